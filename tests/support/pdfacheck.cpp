/*
 * Reads a PDF file and lists where it breaks rules of PDF/A-2b, as pairs of a clause number and a
 * description. A Checker keeps the raw bytes beside the document qpdf parsed from them, since the
 * header, the end of the file and signature ranges can only be judged on bytes. One pass walks the
 * indirect objects and hands dictionaries on by their keys; later passes start from the catalog,
 * the pages, the metadata and the signatures. All of them report through one method that drops
 * repeats, so the result keeps the order of first discovery.
 */
#include "tests/support/pdfacheck.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace pdfa {

namespace {

// One object serves one file and one Run: the fault list, the set of seen faults and the qpdf
// document are filled as it goes and not cleared.
class Checker {
public:
    explicit Checker(const std::string& path) : path_(path) {}

    // Loads the bytes first because Header, Trailer and Signatures index into them. Only the parse
    // is guarded here: an exception that a later check does not catch itself goes on to the
    // caller.
    std::vector<Fault> Run() {
        std::ifstream in(path_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Runs before the parse, so a header fault is still in the result when qpdf cannot read
        // the file at all.
        Header();
        try {
            // Keeps qpdf from printing its warnings about a damaged file; the faults are told
            // through the returned list instead.
            pdf_.setSuppressWarnings(true);
            pdf_.processFile(path_.c_str());
        } catch (const std::exception& e) {
            Add("6.1", std::string("the file cannot be read: ") + e.what());
            // Without a parsed document none of the later checks has anything to work on, so the
            // faults found so far are the whole answer.
            return faults_;
        }
        Trailer();
        const std::vector<QPDFObjectHandle> all = pdf_.getAllObjects();
        // The limit is 2^23 - 1.
        if (all.size() > 8388607) Add("6.1.13", "more than 8,388,607 indirect objects");
        // Depth 0 marks an object taken from the table of indirect objects; Walk relies on it to
        // tell such an object from a reference met inside another one.
        for (const QPDFObjectHandle& object : all) Walk(object, "", 0);
        Catalog();
        InlineImages();
        Annotations();
        OutputIntents();
        Metadata();
        Signatures();
        return faults_;
    }

private:
    // The clause and the text together form the key. Texts that carry a name, such as a font's,
    // therefore give one fault for each name, while a fixed text appears once however many objects
    // share the fault.
    void Add(const std::string& clause, const std::string& what) {
        // One fault of each kind is enough to name it.
        if (seen_.insert(clause + "|" + what).second) faults_.push_back({clause, what});
    }

    // 6.1.2: "%PDF-1.n" (n at most 7) and a comment of at least four bytes above 127.
    void Header() {
        static const std::regex header(R"(^%PDF-1\.[0-7](\r\n|\r|\n)%)");
        std::smatch m;
        // 64 bytes are ample: the version takes 8, the line end at most 2, the percent sign 1 and
        // the comment's bytes 4.
        const std::string head = bytes_.substr(0, 64);
        if (!std::regex_search(head, m, header)) {
            Add("6.1.2", "the header is not %PDF-1.0 to %PDF-1.7 followed by a comment line");
            return;
        }
        // The match ends just after the comment's percent sign, so its length is the offset of the
        // first comment byte. With "%PDF-1.7", one line feed and "%" that is 8 + 1 + 1 = 10, and
        // bytes 10 to 13 are tested.
        const size_t at = static_cast<size_t>(m.length(0));
        // The bound on the index comes first because a short file may end inside the comment,
        // which counts as the same fault. The cast is needed where char is signed, as bytes above
        // 127 would be negative there.
        for (size_t k = 0; k < 4; ++k)
            if (at + k >= head.size() || static_cast<unsigned char>(head[at + k]) <= 127)
                Add("6.1.2", "the header's comment does not begin with four bytes above 127");
    }

    // 6.1.3: an identifier, no encryption, nothing after the last end-of-file marker
    // but a line end.
    void Trailer() {
        QPDFObjectHandle trailer = pdf_.getTrailer();
        QPDFObjectHandle id = trailer.getKey("/ID");
        // A missing key comes back from qpdf as a null object, not an exception, so the type test
        // also covers an absent /ID. The tests run left to right, and the items are read only once
        // the array is known to hold two.
        if (!id.isArray() || id.getArrayNItems() != 2 || !id.getArrayItem(0).isString() ||
            !id.getArrayItem(1).isString())
            Add("6.1.3", "the trailer has no file identifier");
        if (trailer.hasKey("/Encrypt")) Add("6.1.3", "the file is encrypted");
        // Searches from the end because each incremental update appends its own marker, and only
        // the last one closes the file.
        const size_t eof = bytes_.rfind("%%EOF");
        if (eof == std::string::npos) {
            Add("6.1.3", "no end-of-file marker");
        } else {
            // 5 is the length of the marker. If the file ends right there, the offset equals the
            // size and substr gives an empty string, which passes.
            const std::string tail = bytes_.substr(eof + 5);
            if (!(tail.empty() || tail == "\n" || tail == "\r\n" || tail == "\r"))
                Add("6.1.3", "data after the last end-of-file marker");
        }
    }

    // qpdf keeps the leading slash in a name, so callers pass it too. A null object, as an absent
    // key gives, is simply not a name and yields false.
    static bool IsName(QPDFObjectHandle o, const char* name) { return o.isName() && o.getName() == name; }

    // Every object, its dictionaries and arrays; direct objects once each.
    void Walk(QPDFObjectHandle o, const std::string& key, int depth) {
        // Stopping at references also ends cycles, such as a page that points to its parent, which
        // points back to its pages.
        if (depth > 0 && o.isIndirect()) return;  // checked as an object of its own
        // Bounds the recursion for deeply nested direct objects; 64 levels are followed.
        if (depth > 64) return;
        if (o.isInteger()) {
            const long long v = o.getIntValue();
            // The accepted range is -2^31 to 2^31 - 1; the value is held in 64 bits so that one
            // just outside can be seen.
            if (v > 2147483647LL || v < -2147483648LL) Add("6.1.13", "an integer beyond 32 bits");
        } else if (o.isReal()) {
            if (std::fabs(o.getNumericValue()) > 3.403e38) Add("6.1.13", "a real number beyond its range");
        } else if (o.isString()) {
            // Counts the bytes of the decoded string, not its escaped or hexadecimal form in the
            // file.
            if (o.getStringValue().size() > 32767) Add("6.1.13", "a string longer than 32,767 bytes");
        } else if (o.isName()) {
            // The name includes its slash, so 128 characters here are the 127 allowed bytes plus
            // one.
            if (o.getName().size() > 128) Add("6.1.13", "a name longer than 127 bytes");
        } else if (o.isArray()) {
            for (int k = 0; k < o.getArrayNItems(); ++k) Walk(o.getArrayItem(k), key, depth + 1);
        } else if (o.isStream()) {
            // A stream needs its own checks on the data as well as those for its dictionary. The
            // dictionary is handed on here with the stream flag set, and only its values are
            // walked, so it is not examined twice.
            Stream(o);
            Dictionary(o.getDict(), true);
            for (const auto& k : o.getDict().getKeys()) Walk(o.getDict().getKey(k), k, depth + 1);
        } else if (o.isDictionary()) {
            Dictionary(o, false);
            for (const auto& k : o.getKeys()) Walk(o.getKey(k), k, depth + 1);
        }
    }

    // 6.1.7: a stream's length is its data's; no external data; 6.1.7.2: no LZW or
    // Crypt filter.
    void Stream(QPDFObjectHandle s) {
        QPDFObjectHandle d = s.getDict();
        for (const char* k : {"/F", "/FFilter", "/FDecodeParms"})
            if (d.hasKey(k)) Add("6.1.7", std::string("a stream dictionary holds ") + k);
        QPDFObjectHandle filter = d.getKey("/Filter");
        // /Filter may be absent, a single name or an array of names; gathering them in one list
        // lets a single loop test each form.
        std::vector<QPDFObjectHandle> filters;
        if (filter.isArray())
            for (int k = 0; k < filter.getArrayNItems(); ++k) filters.push_back(filter.getArrayItem(k));
        else if (!filter.isNull())
            filters.push_back(filter);
        for (QPDFObjectHandle f : filters)
            if (IsName(f, "/LZWDecode") || IsName(f, "/Crypt")) Add("6.1.7.2", "a stream uses " + f.getName());
        QPDFObjectHandle length = d.getKey("/Length");
        try {
            // /Length counts the bytes as stored, so the raw data is measured before any filter is
            // undone. The data is not fetched when /Length is missing or not an integer.
            if (length.isInteger() && static_cast<size_t>(length.getIntValue()) != s.getRawStreamData()->getSize())
                Add("6.1.7.1", "a stream's /Length is not its data's length");
        } catch (const std::exception&) {
            Add("6.1.7.1", "a stream's data cannot be read");
        }
    }

    // Works out what a dictionary is from its keys and passes it to the method for that kind. A
    // dictionary can meet several tests, and they are independent, so their order affects only the
    // order of the faults.
    void Dictionary(QPDFObjectHandle d, bool stream) {
        QPDFObjectHandle type = d.getKey("/Type"), subtype = d.getKey("/Subtype");
        // 6.5.1, and a filing copy's own rule: no action other than a go-to.
        if (d.hasKey("/JS") || IsName(d.getKey("/S"), "/JavaScript")) Add("6.5.1", "JavaScript");
        // An action need not carry a /Type, so it is also found by the key that holds it.
        // /OpenAction may be a destination array instead, which is no action and is passed over.
        for (const char* k : {"/A", "/OpenAction"}) {
            QPDFObjectHandle a = d.getKey(k);
            if (a.isDictionary()) Action(a);
        }
        // An action that has a /Type and also hangs under /A is examined twice; Add drops the
        // repeat.
        if (IsName(type, "/Action")) Action(d);
        // 6.5.2: no additional actions (catalog, pages; annotations and fields by 6.4.1).
        if (d.hasKey("/AA")) Add("6.5.2", "an additional-actions dictionary");
        // 6.8: no embedded files.
        if (d.hasKey("/EF") || d.hasKey("/EmbeddedFiles") || IsName(type, "/EmbeddedFile"))
            Add("6.8", "an embedded file");
        // 6.2.4.3: with an RGB output intent, no uncalibrated CMYK.
        for (const auto& k : d.getKeys())
            if (IsName(d.getKey(k), "/DeviceCMYK")) Add("6.2.4.3", "DeviceCMYK colour with an RGB output intent");
        // The subtype alone is not enough: an image XObject is a stream, so a plain dictionary
        // with the same subtype is not put through Image.
        if (stream && IsName(subtype, "/Image")) Image(d);
        // 6.2.9: form XObjects without PostScript or OPI; no reference or PostScript
        // XObjects.
        if (IsName(subtype, "/Form")) {
            if (d.hasKey("/OPI") || d.hasKey("/PS") || IsName(d.getKey("/Subtype2"), "/PS"))
                Add("6.2.9", "a form XObject with PostScript or OPI");
            if (d.hasKey("/Ref")) Add("6.2.9", "a reference XObject");
        }
        if (IsName(subtype, "/PS")) Add("6.2.9", "a PostScript XObject");
        // 6.2.6: the standard rendering intents only.
        QPDFObjectHandle intent = d.getKey("/Intent");
        static const std::set<std::string> kIntents = {"/RelativeColorimetric", "/AbsoluteColorimetric", "/Perceptual",
                                                       "/Saturation"};
        // An absent intent is allowed, so only a value that is a name is looked up. The same holds
        // for /RI and /BM below.
        if (intent.isName() && !kIntents.count(intent.getName()))
            Add("6.2.6", "a rendering intent outside the standard");
        QPDFObjectHandle ri = d.getKey("/RI");
        if (ri.isName() && !kIntents.count(ri.getName())) Add("6.2.6", "a rendering intent outside the standard");
        if (IsName(type, "/ExtGState")) GraphicsState(d);
        if (IsName(type, "/Font")) Font(d);
        // 6.2.10: blend modes of the standard only.
        QPDFObjectHandle bm = d.getKey("/BM");
        static const std::set<std::string> kBlends = {"/Normal",    "/Compatible", "/Multiply",   "/Screen",
                                                      "/Overlay",   "/Darken",     "/Lighten",    "/ColorDodge",
                                                      "/ColorBurn", "/HardLight",  "/SoftLight",  "/Difference",
                                                      "/Exclusion", "/Hue",        "/Saturation", "/Color",
                                                      "/Luminosity"};
        if (bm.isName() && !kBlends.count(bm.getName())) Add("6.2.10", "a blend mode outside the standard");
        // 6.10: no alternate presentations or presentation steps.
        if (d.hasKey("/AlternatePresentations") || d.hasKey("/PresSteps"))
            Add("6.10", "an alternate presentation or presentation steps");
    }

    // The fault names the action's type, so a file with both /URI and /Launch actions gets two
    // faults. An action without a name under /S is shown as "?".
    void Action(QPDFObjectHandle a) {
        QPDFObjectHandle s = a.getKey("/S");
        if (!IsName(s, "/GoTo") && !IsName(s, "/GoToR"))
            Add("6.5.1", "an action other than GoTo: " + (s.isName() ? s.getName() : std::string("?")));
        // Actions can be chained, and a permitted first action could lead to one that is not, so
        // the follower goes through the same test.
        if (a.getKey("/Next").isDictionary()) Action(a.getKey("/Next"));
    }

    // 6.2.8: no interpolation, alternates or OPI; standard bit depths.
    void Image(QPDFObjectHandle d) {
        QPDFObjectHandle interpolate = d.getKey("/Interpolate");
        // The type is tested before the value is read, as qpdf warns or throws when an object is
        // asked for a value of another type.
        if (interpolate.isBool() && interpolate.getBoolValue()) Add("6.2.8", "an image with /Interpolate true");
        if (d.hasKey("/Alternates")) Add("6.2.8", "an image with alternates");
        if (d.hasKey("/OPI")) Add("6.2.8", "an image with OPI");
        QPDFObjectHandle bits = d.getKey("/BitsPerComponent");
        if (bits.isInteger()) {
            const long long b = bits.getIntValue();
            // A missing or non-integer depth does not reach this test; image masks, for example,
            // may omit it.
            if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16) Add("6.2.8", "an image of an unusual bit depth");
        }
    }

    // 6.2.5: no transfer functions or halftone origins.
    void GraphicsState(QPDFObjectHandle d) {
        // The two keys differ: /TR is a fault whatever it holds, while /TR2 may be absent or name
        // the device's default.
        if (d.hasKey("/TR")) Add("6.2.5", "a graphics state with a transfer function");
        QPDFObjectHandle tr2 = d.getKey("/TR2");
        if (!tr2.isNull() && !IsName(tr2, "/Default")) Add("6.2.5", "a graphics state with TR2 other than Default");
        if (d.hasKey("/HTP")) Add("6.2.5", "a graphics state with HTP");
        if (d.hasKey("/HTO")) Add("6.2.5", "a graphics state with HTO");
        QPDFObjectHandle ht = d.getKey("/HT");
        // /HT can also be a name or a stream; only the dictionary form is examined here.
        if (ht.isDictionary()) {
            QPDFObjectHandle kind = ht.getKey("/HalftoneType");
            if (kind.isInteger() && kind.getIntValue() != 1 && kind.getIntValue() != 5)
                Add("6.2.5", "a halftone of a type other than 1 or 5");
            if (ht.hasKey("/HalftoneName")) Add("6.2.5", "a named halftone");
        }
    }

    // 6.2.11: every font embedded, composite fonts with their glyph maps, simple
    // TrueType fonts by a standard encoding.
    void Font(QPDFObjectHandle f) {
        QPDFObjectHandle subtype = f.getKey("/Subtype");
        // A Type 3 font draws its glyphs with content streams inside the PDF, so it has no font
        // program that could be embedded.
        if (IsName(subtype, "/Type3")) return;
        if (IsName(subtype, "/Type0")) {
            QPDFObjectHandle kids = f.getKey("/DescendantFonts");
            if (!kids.isArray() || kids.getArrayNItems() != 1) {
                Add("6.2.11.3", "a composite font without one descendant font");
                // The checks below read the single descendant, so they cannot go on without it.
                return;
            }
            QPDFObjectHandle cid = kids.getArrayItem(0);
            if (IsName(cid.getKey("/Subtype"), "/CIDFontType2")) {
                // The glyphs of an embedded TrueType program are picked by index, so the file has
                // to say how character identifiers become indices: by a stream holding a table, or
                // by /Identity when the two are equal.
                QPDFObjectHandle map = cid.getKey("/CIDToGIDMap");
                if (!map.isStream() && !IsName(map, "/Identity"))
                    Add("6.2.11.3.2", "a CIDFontType2 font without CIDToGIDMap");
            }
            // The font descriptor of a composite font belongs to its descendant, not to the Type 0
            // dictionary.
            Embedded(cid);
            return;
        }
        if (!f.hasKey("/BaseFont")) Add("6.2.11.2", "a font without BaseFont");
        if (!f.getKey("/Widths").isArray() || !f.getKey("/FirstChar").isInteger() || !f.getKey("/LastChar").isInteger())
            Add("6.2.11.2", "a simple font without FirstChar, LastChar and Widths");
        Embedded(f);
        if (IsName(subtype, "/TrueType")) {
            QPDFObjectHandle descriptor = f.getKey("/FontDescriptor");
            // Missing flags count as 0, which makes the font non-symbolic and so requires one of
            // the two named encodings.
            const long long flags = descriptor.isDictionary() && descriptor.getKey("/Flags").isInteger()
                                        ? descriptor.getKey("/Flags").getIntValue()
                                        : 0;
            // 4 is the Symbolic bit. Flags of 32 give 32 & 4 = 0, a non-symbolic font; flags of 4
            // give a symbolic one, which must have no /Encoding.
            const bool symbolic = (flags & 4) != 0;
            QPDFObjectHandle encoding = f.getKey("/Encoding");
            if (!symbolic && !IsName(encoding, "/WinAnsiEncoding") && !IsName(encoding, "/MacRomanEncoding"))
                Add("6.2.11.6", "a non-symbolic TrueType font without WinAnsi or MacRoman encoding");
            if (symbolic && f.hasKey("/Encoding")) Add("6.2.11.6", "a symbolic TrueType font with an encoding");
        }
    }

    void Embedded(QPDFObjectHandle f) {
        QPDFObjectHandle descriptor = f.getKey("/FontDescriptor");
        const std::string name = f.getKey("/BaseFont").isName() ? f.getKey("/BaseFont").getName() : std::string("?");
        // Which of the three keys is used depends on the format of the font program, and one
        // stream is enough. A font without a descriptor, as the standard 14 fonts may be, counts
        // as not embedded.
        if (!descriptor.isDictionary() ||
            !(descriptor.getKey("/FontFile").isStream() || descriptor.getKey("/FontFile2").isStream() ||
              descriptor.getKey("/FontFile3").isStream()))
            Add("6.2.11.4.1", "the font " + name + " is not embedded");
    }

    // 6.1.12, 6.4.1, 6.4.2, 6.9, 6.11 and the JavaScript and embedded files of the
    // name dictionary.
    void Catalog() {
        QPDFObjectHandle root = pdf_.getRoot();
        QPDFObjectHandle perms = root.getKey("/Perms");
        if (perms.isDictionary())
            for (const auto& k : perms.getKeys())
                if (k != "/DocMDP" && k != "/UR3") Add("6.1.12", "a permissions entry " + k);
        QPDFObjectHandle form = root.getKey("/AcroForm");
        if (form.isDictionary()) {
            QPDFObjectHandle need = form.getKey("/NeedAppearances");
            // Only a value of true is a fault; a key that says false asks the viewer for nothing.
            if (need.isBool() && need.getBoolValue()) Add("6.4.1", "the form asks for appearances to be made");
            if (form.hasKey("/XFA")) Add("6.4.2", "an XFA form");
        }
        if (root.hasKey("/NeedsRendering")) Add("6.4.2", "NeedsRendering in the catalog");
        QPDFObjectHandle names = root.getKey("/Names");
        if (names.isDictionary()) {
            if (names.hasKey("/JavaScript")) Add("6.5.1", "JavaScript in the name dictionary");
            // Dictionary reports the same key in other words, so Add keeps both faults: one tells
            // that files are embedded, the other where they hang.
            if (names.hasKey("/EmbeddedFiles")) Add("6.8", "embedded files in the name dictionary");
        }
        QPDFObjectHandle oc = root.getKey("/OCProperties");
        if (oc.isDictionary()) {
            // /D is the default configuration, and the two tests below apply to it alone.
            QPDFObjectHandle d = oc.getKey("/D");
            if (!d.isDictionary() || !d.getKey("/Name").isString())
                Add("6.9", "an optional content configuration without a name");
            if (d.isDictionary() && d.hasKey("/AS")) Add("6.9", "an optional content configuration with AS");
        }
        if (root.hasKey("/Requirements")) Add("6.11", "a Requirements entry in the catalog");
    }

    // 6.1.10: inline images in the pages' content without LZW or interpolation.
    void InlineImages() {
        // The second group is the text between BI and ID, which is the image's dictionary. The
        // lazy match stops at the first ID, so one match does not run on into a later image.
        static const std::regex inlineImage(R"((^|\s)BI\s([\s\S]*?)\sID\s)");
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf_).getAllPages()) {
            std::string content;
            try {
                for (QPDFObjectHandle stream : page.getPageContents()) {
                    auto data = stream.getStreamData(qpdf_dl_generalized);
                    content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
                    // A page's streams form one content, and an image's dictionary may begin in
                    // one and end in the next. They are joined before the search, with a line end
                    // so that tokens at the seam do not merge.
                    content += '\n';
                }
            } catch (const std::exception&) {
                Add("6.2.2", "a page's content cannot be read");
                // A stream that cannot be decoded leaves the page's content incomplete, so the
                // page is given up and the next one is read.
                continue;
            }
            // A cheap search that spares pages without the letters the slow regular expression.
            if (content.find("BI") == std::string::npos) continue;
            for (auto it = std::sregex_iterator(content.begin(), content.end(), inlineImage);
                 it != std::sregex_iterator(); ++it) {
                const std::string dict = (*it)[2];
                if (std::regex_search(dict, std::regex(R"(/(I|Interpolate)\s*true)")))
                    Add("6.1.10", "an inline image with interpolation");
                // The word boundary makes the whole name match: both the short and the long form
                // are found, but not a longer name that merely starts with LZW.
                if (std::regex_search(dict, std::regex(R"(/(LZW|LZWDecode)\b)")))
                    Add("6.1.10", "an inline image with the LZW filter");
            }
        }
    }

    // 6.3: annotation types, flags and appearances; 6.4.1: widgets without actions.
    void Annotations() {
        static const std::set<std::string> kForbidden = {"/3D", "/Sound", "/Screen", "/Movie", "/FileAttachment"};
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf_).getAllPages()) {
            QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
            if (!annots.isArray()) continue;
            for (int k = 0; k < annots.getArrayNItems(); ++k) {
                QPDFObjectHandle a = annots.getArrayItem(k);
                if (!a.isDictionary()) continue;
                QPDFObjectHandle subtype = a.getKey("/Subtype");
                const std::string kind = subtype.isName() ? subtype.getName() : std::string("?");
                if (kForbidden.count(kind)) Add("6.3.1", "an annotation of type " + kind);
                QPDFObjectHandle flags = a.getKey("/F");
                // Pop-up annotations need no flags, so the flag test leaves them out.
                if (kind != "/Popup") {
                    if (!flags.isInteger()) {
                        Add("6.3.2", "a " + kind + " annotation without flags");
                    } else {
                        const long long f = flags.getIntValue();
                        // Print (4) must be set, and Invisible (1), Hidden (2), NoView (32) and
                        // ToggleNoView (256) must be clear. 4 passes, and so does 132 (4 + 128,
                        // locked); 6 fails because it includes 2, and 0 because it lacks 4.
                        if ((f & 4) == 0 || (f & (1 | 2 | 32 | 256)) != 0)
                            Add("6.3.2", "a " + kind + " annotation not printed, or hidden");
                    }
                }
                QPDFObjectHandle ca = a.getKey("/CA");
                if (ca.isNumber() && ca.getNumericValue() != 1.0) Add("6.3.2", "an annotation with CA other than 1");
                QPDFObjectHandle ap = a.getKey("/AP");
                bool zeroRect = false;
                QPDFObjectHandle rect = a.getKey("/Rect");
                if (rect.isRectangle()) {
                    auto r = rect.getArrayAsRectangle();
                    zeroRect = r.llx == r.urx || r.lly == r.ury;
                }
                if (kind != "/Popup" && kind != "/Link" && !zeroRect && !ap.isDictionary())
                    Add("6.3.3", "a " + kind + " annotation without an appearance");
                if (ap.isDictionary()) {
                    for (const auto& key : ap.getKeys())
                        if (key != "/N") Add("6.3.3", "an appearance dictionary with " + key);
                    QPDFObjectHandle n = ap.getKey("/N");
                    // A button's normal appearance is a dictionary with one stream per state, such
                    // as on and off; other annotations have the stream itself under /N.
                    const bool button = IsName(a.getKey("/FT"), "/Btn");
                    if (button ? !n.isDictionary() : !n.isStream())
                        Add("6.3.3", "a normal appearance of the wrong kind");
                }
                if (kind == "/Widget" && (a.hasKey("/A") || a.hasKey("/AA"))) Add("6.4.1", "a widget with an action");
            }
        }
    }

    // 6.2.3: one output profile, an RGB (or grey) monitor or printer profile of ICC
    // version 4 or earlier.
    void OutputIntents() {
        QPDFObjectHandle intents = pdf_.getRoot().getKey("/OutputIntents");
        if (!intents.isArray() || intents.getArrayNItems() == 0) {
            Add("6.2.3", "no output intent");
            return;
        }
        // Profiles are told apart by object number, so two intents that share one stream count
        // once, while two streams with equal bytes count as two.
        std::set<QPDFObjGen> profiles;
        bool pdfa = false;
        for (int k = 0; k < intents.getArrayNItems(); ++k) {
            QPDFObjectHandle intent = intents.getArrayItem(k);
            if (!intent.isDictionary()) continue;
            // Set before the profile is looked at: an intent with a bad profile gets a fault for
            // the profile, but not also the one for a missing PDF/A intent.
            if (IsName(intent.getKey("/S"), "/GTS_PDFA1")) pdfa = true;
            QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
            if (!profile.isStream()) {
                if (IsName(intent.getKey("/S"), "/GTS_PDFA1")) Add("6.2.3", "the output intent has no profile");
                continue;
            }
            profiles.insert(profile.getObjGen());
            std::string icc;
            try {
                icc = profile.getStreamData(qpdf_dl_generalized)->getSize() > 0
                          ? std::string(reinterpret_cast<const char*>(
                                            profile.getStreamData(qpdf_dl_generalized)->getBuffer()),
                                        profile.getStreamData(qpdf_dl_generalized)->getSize())
                          : std::string();
            } catch (const std::exception&) {
                Add("6.2.3", "the output profile cannot be read");
                continue;
            }
            // An ICC profile starts with a header of 128 bytes that has the signature "acsp" at
            // offset 36. The length test comes first, so the fixed offsets read below are within
            // the string.
            if (icc.size() < 128 || icc.compare(36, 4, "acsp") != 0) {
                Add("6.2.3", "the output profile is not an ICC profile");
                continue;
            }
            // Both are four-character codes, padded with spaces when shorter, which is why the
            // comparison below has "RGB " with a trailing blank.
            const std::string deviceClass = icc.substr(12, 4), space = icc.substr(16, 4);
            if (deviceClass != "mntr" && deviceClass != "prtr")
                Add("6.2.3", "the output profile's class is " + deviceClass);
            // Byte 8 is the major version, so 4.3 reads as 4 and passes.
            if (static_cast<unsigned char>(icc[8]) > 4) Add("6.2.3", "the output profile's version is above 4");
            const long long n =
                profile.getDict().getKey("/N").isInteger() ? profile.getDict().getKey("/N").getIntValue() : 0;
            // A missing /N became 0 above, which matches none of the three spaces and so is
            // reported for each of them.
            if ((space == "RGB " && n != 3) || (space == "GRAY" && n != 1) || (space == "CMYK" && n != 4))
                Add("6.2.4.2", "the output profile's /N does not match its colour space");
        }
        if (!pdfa) Add("6.2.3", "no GTS_PDFA1 output intent");
        if (profiles.size() > 1) Add("6.2.3", "output intents with different profiles");
    }

    // The ampersand is decoded last. Otherwise "&amp;lt;" would first become "&lt;" and then "<",
    // where the right result is "&lt;". Each search resumes after the replaced character, so a
    // decoded "&" is not read again.
    static std::string XmlDecode(std::string s) {
        static const std::pair<const char*, const char*> kEntities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto& [entity, text] : kEntities)
            for (size_t at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1))
                s.replace(at, std::char_traits<char>::length(entity), text);
        return s;
    }

    // A property's text: as an element, in an rdf:Alt or rdf:Seq (first item), or as
    // an attribute.
    static std::optional<std::string> Property(const std::string& xmp, const std::string& name) {
        // The name goes into the expressions unescaped, so it must hold no regex special
        // characters. An empty property gives an empty string and a missing one gives no value;
        // Metadata tells the two apart.
        std::smatch m;
        const std::regex element("<" + name + R"(>\s*(?:<rdf:(?:Alt|Seq|Bag)>\s*<rdf:li[^>]*>)?([^<]*)<)");
        if (std::regex_search(xmp, m, element)) return XmlDecode(m[1]);
        const std::regex attribute(name + R"re(\s*=\s*"([^"]*)")re");
        if (std::regex_search(xmp, m, attribute)) return XmlDecode(m[1]);
        return std::nullopt;
    }

    // A date as seconds since 1970 (UTC): PDF dates and XMP dates.
    static std::optional<long long> PdfDateSeconds(const std::string& text) {
        // Only the year is required, and text after the recognised parts is ignored. An omitted
        // month or day becomes 1, an omitted time part 0.
        static const std::regex re(
            R"(^(?:D:)?(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?(Z|[+-]\d{2}'?\d{2}'?)?.*$)");
        std::smatch m;
        if (!std::regex_match(text, m, re)) return std::nullopt;
        auto field = [&](int k, int fallback) { return m[k].matched ? std::stoi(m[k]) : fallback; };
        return Seconds(field(1, 0), field(2, 1), field(3, 1), field(4, 0), field(5, 0), field(6, 0), m[7].str());
    }
    static std::optional<long long> XmpDateSeconds(const std::string& text) {
        // The groups are nested, so a part can appear only if the one before it does. Fractions of
        // a second are accepted but dropped, since PDF dates have none to compare them with.
        static const std::regex re(
            R"(^(\d{4})(?:-(\d{2})(?:-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?(Z|[+-]\d{2}:\d{2})?)?)?)?$)");
        std::smatch m;
        if (!std::regex_match(text, m, re)) return std::nullopt;
        auto field = [&](int k, int fallback) { return m[k].matched ? std::stoi(m[k]) : fallback; };
        return Seconds(field(1, 0), field(2, 1), field(3, 1), field(4, 0), field(5, 0), field(6, 0), m[7].str());
    }
    // Brings both notations to one number, so that the same moment written in different zones
    // compares equal.
    static long long Seconds(int y, int mo, int d, int h, int mi, int s, const std::string& zone) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        // timegm reads the fields as UTC; mktime would use the zone of the machine and make the
        // result depend on it.
        long long t = static_cast<long long>(timegm(&tm));
        // "Z" and a missing zone both skip the shift, so a time without a zone is taken as UTC.
        if (zone.size() >= 3 && (zone[0] == '+' || zone[0] == '-')) {
            // Keeping just the digits makes the PDF form +01'00' and the XMP form +01:00 the same
            // "0100".
            std::string digits;
            for (char c : zone)
                if (c >= '0' && c <= '9') digits += c;
            const int offset =
                std::stoi(digits.substr(0, 2)) * 3600 + (digits.size() >= 4 ? std::stoi(digits.substr(2, 2)) * 60 : 0);
            // Clocks east of UTC are ahead, so their offset is taken off. One hour past the epoch
            // at +01:00 gives 3600 - 3600 = 0; at -05:30 the offset is 19800 and is added.
            t -= zone[0] == '+' ? offset : -offset;
        }
        return t;
    }

    // 6.6.2.1: the catalog's XMP packet; 6.6.4: the PDF/A identification; 6.6.2.3:
    // the information dictionary's entries equal to their XMP properties.
    void Metadata() {
        QPDFObjectHandle metadata = pdf_.getRoot().getKey("/Metadata");
        if (!metadata.isStream() || !IsName(metadata.getDict().getKey("/Type"), "/Metadata") ||
            !IsName(metadata.getDict().getKey("/Subtype"), "/XML")) {
            Add("6.6.2.1", "no metadata stream of type Metadata, subtype XML in the catalog");
            // Everything below reads the packet's text, so there is nothing more to compare
            // without it.
            return;
        }
        std::string xmp;
        try {
            auto data = metadata.getStreamData(qpdf_dl_generalized);
            xmp.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        } catch (const std::exception&) {
            Add("6.6.2.1", "the metadata cannot be read");
            return;
        }
        std::smatch m;
        if (std::regex_search(xmp, m, std::regex(R"(<\?xpacket begin=[^?]*\?>)"))) {
            const std::string head = m[0];
            if (head.find("bytes=") != std::string::npos || head.find("encoding=") != std::string::npos)
                Add("6.6.2.1", "the packet header has bytes or encoding attributes");
        } else {
            Add("6.6.2.1", "the metadata is not an XMP packet");
        }
        // Only the schemas XMP predefines and the PDF/A identification.
        static const std::set<std::string> kSchemas = {"http://purl.org/dc/elements/1.1/",
                                                       "http://ns.adobe.com/xap/1.0/",
                                                       "http://ns.adobe.com/pdf/1.3/",
                                                       "http://www.aiim.org/pdfa/ns/id/",
                                                       "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
                                                       "adobe:ns:meta/"};
        static const std::regex ns(R"re(xmlns:([A-Za-z]+)="([^"]*)")re");
        // Schemas are judged by their address, not their prefix, so a known prefix bound to
        // another address is still reported.
        for (auto it = std::sregex_iterator(xmp.begin(), xmp.end(), ns); it != std::sregex_iterator(); ++it)
            if (!kSchemas.count((*it)[2])) Add("6.6.2.3.1", "a schema without an extension schema: " + (*it)[2].str());
        // A missing property is treated as an empty one, which is not "2" and so gives the same
        // fault as a wrong value.
        if (Property(xmp, "pdfaid:part").value_or("") != "2") Add("6.6.4", "pdfaid:part is not 2");
        const std::string conformance = Property(xmp, "pdfaid:conformance").value_or("");
        if (conformance != "B" && conformance != "U" && conformance != "A")
            Add("6.6.4", "pdfaid:conformance is not A, B or U");

        QPDFObjectHandle info = pdf_.getTrailer().getKey("/Info");
        // The information dictionary is optional; without it there are no entries that could
        // disagree with the metadata.
        if (!info.isDictionary()) return;
        struct Pair {
            const char* key;
            const char* property;
            bool date;
        };
        for (const Pair& p :
             {Pair{"/Title", "dc:title", false}, Pair{"/Author", "dc:creator", false},
              Pair{"/Subject", "dc:description", false}, Pair{"/Creator", "xmp:CreatorTool", false},
              Pair{"/Producer", "pdf:Producer", false}, Pair{"/Keywords", "pdf:Keywords", false},
              Pair{"/CreationDate", "xmp:CreateDate", true}, Pair{"/ModDate", "xmp:ModifyDate", true}}) {
            QPDFObjectHandle value = info.getKey(p.key);
            // The comparison runs one way: an entry that is absent here is skipped, even if the
            // metadata has the property.
            if (!value.isString()) continue;
            const std::optional<std::string> property = Property(xmp, p.property);
            if (!property) {
                Add("6.6.2.3", std::string(p.key) + " has no " + p.property + " in the metadata");
                continue;
            }
            if (p.date) {
                const auto a = PdfDateSeconds(value.getStringValue()), b = XmpDateSeconds(*property);
                // A date that either pattern cannot read counts as a difference, so two unreadable
                // dates do not pass as equal.
                if (!a || !b || *a != *b) Add("6.6.2.3", std::string(p.key) + " and " + p.property + " differ");
            } else if (value.getUTF8Value() != *property) {
                Add("6.6.2.3", std::string(p.key) + " and " + p.property + " differ");
            }
        }
    }

    // 6.4.3: a signature's byte range covers the whole file but its own value.
    void Signatures() {
        // Looks for signature dictionaries by their /ByteRange key among the indirect objects,
        // whether or not a form field refers to them.
        for (QPDFObjectHandle o : pdf_.getAllObjects()) {
            if (!o.isDictionary() || !o.getKey("/ByteRange").isArray()) continue;
            QPDFObjectHandle range = o.getKey("/ByteRange");
            QPDFObjectHandle contents = o.getKey("/Contents");
            if (range.getArrayNItems() != 4 || !contents.isString()) {
                Add("6.4.3", "a signature without a byte range of two parts");
                continue;
            }
            long long v[4];
            // -1 stands for an item that is not an integer.
            for (int k = 0; k < 4; ++k)
                v[k] = range.getArrayItem(k).isInteger() ? range.getArrayItem(k).getIntValue() : -1;
            // The value is written in hexadecimal, two digits a byte, between angle brackets. A
            // value of 8192 bytes takes 8192 * 2 + 2 = 16386 bytes of the file.
            const long long hex = static_cast<long long>(contents.getStringValue().size()) * 2 + 2;
            // The range must start at 0, skip just the value and end with the file. With that
            // value, [0 1000 17386 500] fits a file of 17886 bytes: 1000 + 16386 = 17386, the
            // brackets are at 1000 and 17385, and 17386 + 500 is the size.
            if (v[0] != 0 || v[2] != v[1] + hex || v[2] + v[3] != static_cast<long long>(bytes_.size()) ||
                bytes_[static_cast<size_t>(v[1])] != '<' || bytes_[static_cast<size_t>(v[2] - 1)] != '>')
                Add("6.4.3", "a signature's byte range does not cover the whole file but its value");
        }
    }

    std::string path_;
    // The file exactly as stored; offsets in it are file offsets, which the signature check
    // depends on.
    std::string bytes_;
    QPDF pdf_;
    std::vector<Fault> faults_;
    // Holds the keys of the faults already in the list; only Add changes either, which keeps them
    // in step.
    std::set<std::string> seen_;
};

}  // namespace

// Each call builds a fresh Checker, so no faults carry over between files. An empty result means
// that none of these checks found a fault.
std::vector<Fault> CheckPdfA2b(const std::string& path) { return Checker(path).Run(); }

// Gives one line for each fault, such as "6.8: an embedded file", and an empty string when there
// are none.
std::string Describe(const std::vector<Fault>& faults) {
    std::string out;
    for (const Fault& f : faults) out += f.clause + ": " + f.what + "\n";
    return out;
}

// Kept by hand beside the calls to Add: a check under a new clause needs its number here too. The
// "6.1" reported for an unreadable file is not in the list.
std::vector<std::string> CheckedClauses() {
    return {"6.1.2",     "6.1.3",    "6.1.7",    "6.1.10",     "6.2.2",      "6.2.6",    "6.2.9",   "6.1.7.1",
            "6.1.7.2",   "6.1.12",   "6.1.13",   "6.2.3",      "6.2.4.2",    "6.2.4.3",  "6.2.5",   "6.2.8",
            "6.2.10",    "6.2.11.2", "6.2.11.3", "6.2.11.3.2", "6.2.11.4.1", "6.2.11.6", "6.3.1",   "6.3.2",
            "6.3.3",     "6.4.1",    "6.4.2",    "6.4.3",      "6.5.1",      "6.5.2",    "6.6.2.1", "6.6.2.3",
            "6.6.2.3.1", "6.6.4",    "6.8",      "6.9",        "6.10",       "6.11"};
}

}  // namespace pdfa
