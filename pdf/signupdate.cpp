/*
 * Builds the bytes to append to a PDF so that it gains a signature field, leaving the file's own
 * bytes as they are. One Signing object carries the state through three calls in this order:
 * ReadForSigning loads the file and finds its last cross-reference section, BuildSignatureUpdate
 * parses it with qpdf and writes the new and changed objects, and CloseSignatureUpdate adds the
 * cross-reference section and fills in /ByteRange. Positions kept in the update count from the end
 * of the original file. The /Contents digits are still zeros at the end, leaving room for a
 * signature over the final bytes.
 */
#include "pdf/signupdate.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "common/files.h"
#include "pdf/pdfcrypt.h"
#include "pdf/pdfsyntax.h"

namespace qv {

void SignatureUpdate::Add(int num, int gen, const std::string& body) {
    // The offset is taken before the text is appended, so it points at the object number. A second
    // Add for the same number replaces the recorded offset, and the cross-reference section then
    // leads to the later body.
    offsets[num] = {gen, bytes.size()};
    bytes += std::to_string(num) + " " + std::to_string(gen) + " obj\n" + body + "\nendobj\n";
}

Signing::Signing(const SignatureRequest& r, UserInterface& u) : request(r), ui(u), path(ResolveFileName(r.pdfPath)) {}

void Signing::TellDamaged() const {
    ui.Tell(kSignatureErrorCaption, "The PDF file " + request.pdfPath + " is damaged and cannot be signed.",
            Icon::Information);
}

namespace {

// Serialises an object for the update, re-encrypting its strings with the key of
// the object it is written into. Objects inside are written as references; an
// operator token stands for a reference to an object that only the update has.
class Writer {
public:
    explicit Writer(const PdfObjectCrypt& crypt) : crypt_(crypt) {}

    // Indirect objects below the top one end as references such as "12 0 R", so the recursion
    // stays within one object's body and cannot follow loops between objects. `num` and `gen` stay
    // those of the outer object all the way down, since its key encrypts the strings nested in it.
    std::string Object(QPDFObjectHandle h, int num, int gen, bool top = true) const {
        if (!top && h.isIndirect())
            return std::to_string(h.getObjectID()) + " " + std::to_string(h.getGeneration()) + " R";
        if (h.isString()) return PdfHexString(crypt_.String(h.getStringValue(), num, gen), HexCase::Upper);
        if (h.isArray()) {
            std::string out = "[";
            int n = h.getArrayNItems();
            for (int i = 0; i < n; ++i) {
                if (i) out += " ";
                out += Object(h.getArrayItem(i), num, gen, false);
            }
            return out + "]";
        }
        if (h.isDictionary()) {
            std::string out = "<<";
            for (const auto& key : h.getKeys()) {
                QPDFObjectHandle v = h.getKey(key);
                // In PDF a null value means the same as a missing key.
                if (v.isNull() && !v.isIndirect()) continue;
                out += QPDFObjectHandle::newName(key).unparse() + " " + Object(v, num, gen, false);
            }
            return out + ">>";
        }
        return h.unparse();  // null, booleans, numbers, names, reference tokens
    }

private:
    const PdfObjectCrypt& crypt_;
};

QPDFObjectHandle Ref(int num) { return QPDFObjectHandle::newOperator(std::to_string(num) + " 0 R"); }

// The signing time as a PDF date in UTC.
std::string PdfDate(std::time_t t) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, hence the additions below: time 0 gives
    // D:19700101000000+00'00'.
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d+00'00'", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// Page `n` (1-based) of the page tree, found through the /Count of each node so
// that only the nodes on the way are read (a long document's other pages, and the
// links they carry, stay unread). Null when there is no such page.
QPDFObjectHandle FindPage(QPDFObjectHandle node, int n) {
    std::set<QPDFObjGen> seen;
    while (n >= 1 && node.isDictionary()) {
        // A damaged tree may lead back to a node already visited; stopping here keeps the loop
        // finite.
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second) break;
        QPDFObjectHandle kids = node.getKey("/Kids");
        // A node without /Kids is itself a page, so it fits only when one page is still to be
        // counted off.
        if (!kids.isArray()) return n == 1 ? node : QPDFObjectHandle::newNull();
        QPDFObjectHandle next;
        for (int i = 0; i < kids.getArrayNItems(); ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            // A kid without /Kids is one page. For page 5 with kids of 3 and 4 pages, the first is
            // passed and n becomes 2, which is within 4, so the search goes on in the second kid
            // for its page 2.
            QPDFObjectHandle count = kid.isDictionary() && kid.getKey("/Kids").isArray()
                                         ? kid.getKey("/Count")
                                         : QPDFObjectHandle::newInteger(1);
            long long pagesBelow = count.isInteger() ? count.getIntValue() : 0;
            if (n <= pagesBelow) {
                next = kid;
                break;
            }
            n -= static_cast<int>(pagesBelow);
        }
        if (!next.isInitialized()) break;
        node = next;
    }
    return QPDFObjectHandle::newNull();
}

std::string UniqueFieldName(QPDFObjectHandle fields) {
    std::set<std::string> names;
    if (fields.isArray())
        for (int i = 0; i < fields.getArrayNItems(); ++i) {
            QPDFObjectHandle t = fields.getArrayItem(i).isDictionary() ? fields.getArrayItem(i).getKey("/T")
                                                                       : QPDFObjectHandle::newNull();
            if (t.isString()) names.insert(t.getUTF8Value());
        }
    // Takes the lowest free number: with Signature1 and Signature3 present the result is
    // Signature2. Just the names in the top /Fields array matter, as the new field goes in there.
    for (int n = 1;; ++n) {
        std::string name = "Signature" + std::to_string(n);
        if (!names.count(name)) return name;
    }
}

// The update's objects from the parsed file: the signature dictionary with room for
// the signature, the field and widget on the signed page, its appearance, the page's
// annotations, the form, and what the new trailer carries over.
class UpdateBuilder {
public:
    UpdateBuilder(Signing& s, QPDF& pdf, const PdfObjectCrypt& crypt, const SigningCredentials& credentials)
        : s_(s), pdf_(pdf), crypt_(crypt), writer_(crypt), credentials_(credentials) {}

    // The order matters. AllocateObjects comes before the rest because the objects refer to each
    // other by number, AddWidget sets the box size that AddAppearance draws in, and
    // CarryOverTrailer comes last because it takes the final count of numbers for /Size.
    bool Build() {
        QPDFObjectHandle page = FindPage(pdf_.getRoot().getKey("/Pages"), s_.request.placement.page);
        if (!page.isDictionary()) {
            s_.ui.Tell(kSignatureErrorCaption,
                       "The PDF file has no page " + std::to_string(s_.request.placement.page) +
                           " to place the signature on.",
                       Icon::Information);
            return false;
        }
        AllocateObjects();
        if (!AddSignature()) return false;
        AddWidget(page);
        AddAppearance();
        AddToPage(page);
        AddToForm();
        CarryOverTrailer();
        return true;
    }

private:
    // A text string (1252) of object `num`, encrypted as the file's strings are, in
    // upper-case hexadecimal digits.
    std::string TextString(const std::string& cp1252, int num) const {
        return PdfHexString(crypt_.String(PdfTextString(cp1252), num, 0), HexCase::Upper);
    }

    void AllocateObjects() {
        QPDFObjectHandle trailer = pdf_.getTrailer();
        next_ = static_cast<int>(
            std::max<long long>(trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValue() : 0, 1));
        // The cross-reference table gives every object number without loading the objects.
        for (const auto& entry : pdf_.getXRefTable()) next_ = std::max(next_, entry.first.getObj() + 1);
        sigObj_ = next_++;
        widgetObj_ = next_++;
        appearanceObj_ = next_++;
        // A filing copy's appearance draws its texts in an embedded font (its font
        // dictionary, descriptor and font file), and a picture with no font at all.
        const bool filing = s_.request.filingCopy;
        // 0 stands for an object the update does not have. Starting at 53, a filing copy without a
        // picture takes 53 to 58: signature, widget, appearance, font, descriptor and font file.
        // With a picture it takes 53 to 55, and 56 for the image.
        fontObj_ = filing && s_.withPicture ? 0 : next_++;
        if (filing && fontObj_) {
            descriptorObj_ = next_++;
            fontFileObj_ = next_++;
        }
        imageObj_ = s_.withPicture ? next_++ : 0;
    }

    // The signature dictionary: /Contents stays unencrypted, as readers expect.
    bool AddSignature() {
        const SignatureRequest& request = s_.request;
        std::string sig = "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached";
        sig += "/Name" + TextString(request.signerName, sigObj_);
        if (!request.text2.empty()) sig += "/Reason" + TextString(request.text2, sigObj_);
        if (!request.text3.empty()) sig += "/ContactInfo" + TextString(request.text3, sigObj_);
        sig += "/M" + TextString(PdfDate(s_.now), sigObj_);
        // The 7 is the length of what Add writes between the object number and the body, so with
        // 120 bytes in the update and number 53 the body starts at 129. Nothing may be added to
        // the update between here and the Add below.
        size_t sigStart = s_.update.bytes.size() + std::to_string(sigObj_).size() + 7;  // after "N 0 obj\n"
        // Three numbers of ten digits reserve a fixed width, so CloseSignatureUpdate can overwrite
        // them without moving anything.
        std::string byteRange = "/ByteRange[0 0000000000 0000000000 0000000000]";
        size_t byteRangeInSig = sig.size() + 10;  // the '[' after "/ByteRange"
        sig += byteRange;
        // Room for the signature: a trial signature gives its size (it varies by a
        // few bytes at most), with some to spare.
        std::string trial = CmsSign(credentials_, {"trial"});
        if (trial.empty()) {
            TellUnexpectedSigningFailure(s_.ui, 3);
            return false;
        }
        // Each byte takes two hexadecimal digits: a trial of 1500 bytes reserves 3512 digits. The
        // length of the signed data does not matter to the size, as a detached signature holds
        // just its digest.
        s_.contentsHexLength = (trial.size() + 256) * 2;
        sig += "/Contents";
        size_t contentsInSig = sig.size();
        sig += "<" + std::string(s_.contentsHexLength, '0') + ">";
        sig += ">>";
        s_.update.Add(sigObj_, 0, sig);
        s_.byteRangeAt = sigStart + byteRangeInSig;
        s_.contentsAt = sigStart + contentsInSig;
        return true;
    }

    // The field and its widget in one dictionary, at the requested rectangle: twips
    // from the page's top-left corner become points from its bottom-left.
    void AddWidget(const QPDFObjectHandle& page) {
        const SignaturePlacement& placement = s_.request.placement;
        double llx = 0, ury = 792;
        QPDFObjectHandle box = QPDFPageObjectHelper(page).getMediaBox();
        if (box.isRectangle()) {
            QPDFObjectHandle::Rectangle rect = box.getArrayAsRectangle();
            // A PDF rectangle may name any two opposite corners, so the left and top edges are
            // picked by size.
            llx = std::min(rect.llx, rect.urx);
            ury = std::max(rect.lly, rect.ury);
        }
        // A twip is a twentieth of a point. On a page whose top-left is 0, 792, x 1440, y 720,
        // width 3600 and height 1440 give the rectangle 72 684 252 756. The minimum of 1 keeps the
        // box from being empty.
        width_ = std::max(1, placement.width) / 20.0;
        height_ = std::max(1, placement.height) / 20.0;
        double left = llx + placement.x / 20.0;
        double top = ury - placement.y / 20.0;
        std::string rect = "[" + PdfNumber(left) + " " + PdfNumber(top - height_) + " " + PdfNumber(left + width_) +
                           " " + PdfNumber(top) + "]";

        QPDFObjectHandle acroForm = pdf_.getRoot().getKey("/AcroForm");
        QPDFObjectHandle oldFields = acroForm.isDictionary() ? acroForm.getKey("/Fields") : QPDFObjectHandle::newNull();
        // The flags 132 are 128 for locked and 4 for printed.
        std::string widget = "<</Type/Annot/Subtype/Widget/FT/Sig/F 132";
        widget += "/T" + TextString(UniqueFieldName(oldFields), widgetObj_);
        widget += "/Rect" + rect;
        widget += "/P " + std::to_string(page.getObjectID()) + " " + std::to_string(page.getGeneration()) + " R";
        widget += "/V " + std::to_string(sigObj_) + " 0 R";
        widget += "/AP<</N " + std::to_string(appearanceObj_) + " 0 R>>>>";
        s_.update.Add(widgetObj_, 0, widget);
    }

    // The visible appearance: the picture, or the signer's name and the details.
    void AddAppearance() {
        const SignatureRequest& request = s_.request;
        const SignaturePicture& picture = s_.picture;
        std::vector<std::string> details = {"Digitally signed by " + request.signerName, request.text2, request.text3,
                                            ShownSignatureDate(s_.now)};
        // The content is laid out for a box of the same size as the widget's /Rect, which
        // therefore shows it unscaled.
        std::string content = SignatureAppearance(width_, height_, request.signerName, details,
                                                  s_.withPicture ? picture.width : 0,
                                                  s_.withPicture ? picture.height : 0);
        std::string stored = crypt_.Stream(content, appearanceObj_, 0);
        std::string resources = "<<";
        if (fontObj_) resources += "/Font<</F1 " + std::to_string(fontObj_) + " 0 R>>";
        if (s_.withPicture) resources += "/XObject<</Im1 " + std::to_string(imageObj_) + " 0 R>>";
        resources += ">>";
        s_.update.Add(appearanceObj_, 0,
                      "<</Type/XObject/Subtype/Form/BBox[0 0 " + PdfNumber(width_) + " " + PdfNumber(height_) +
                          "]/Resources" + resources + "/Length " + std::to_string(stored.size()) + ">>\nstream\n" +
                          stored + "\nendstream");
        if (fontObj_ && descriptorObj_)
            AddEmbeddedFont();
        else if (fontObj_)
            s_.update.Add(fontObj_, 0, HelveticaFontDictionary());
        if (s_.withPicture) {
            // Compressed first and encrypted second, as a reader decrypts before it applies
            // /Filter.
            std::string image = crypt_.Stream(PdfDeflate(picture.rgb), imageObj_, 0);
            s_.update.Add(imageObj_, 0,
                          "<</Type/XObject/Subtype/Image/Width " + std::to_string(picture.width) + "/Height " +
                              std::to_string(picture.height) +
                              "/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/FlateDecode/Length " +
                              std::to_string(image.size()) + ">>\nstream\n" + image + "\nendstream");
        }
    }

    // The sans-serif face of the Helvetica measures (Liberation Sans, which takes the
    // place of Arial) embedded whole, with its widths for the 1252 characters, as a
    // simple TrueType font: every font of a filing copy is embedded. Helvetica itself
    // when no such face is installed.
    void AddEmbeddedFont() {
        SignatureFace face;
        if (!LoadSignatureFace(face)) {
            s_.update.Add(fontObj_, 0, HelveticaFontDictionary());
            // These two numbers are already allotted, so they get null objects and the new numbers
            // stay without a gap.
            s_.update.Add(descriptorObj_, 0, "null");
            s_.update.Add(fontFileObj_, 0, "null");
            return;
        }
        s_.update.Add(fontObj_, 0, EmbeddedFontDictionary(face, descriptorObj_));
        s_.update.Add(descriptorObj_, 0, EmbeddedFontDescriptor(face, fontFileObj_));
        const std::string packed = crypt_.Stream(PdfDeflate(face.file), fontFileObj_, 0);
        s_.update.Add(fontFileObj_, 0,
                      "<</Length1 " + std::to_string(face.file.size()) + "/Filter/FlateDecode/Length " +
                          std::to_string(packed.size()) + ">>\nstream\n" + packed + "\nendstream");
    }

    // The page gets the widget among its annotations.
    void AddToPage(QPDFObjectHandle page) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (annots.isArray() && annots.isIndirect()) {
            // An array with its own object number is rewritten alone under that number, and the
            // page stays untouched. Working on a copy keeps qpdf's parsed document as it was.
            QPDFObjectHandle copy = annots.shallowCopy();
            copy.appendItem(Ref(widgetObj_));
            s_.update.Add(annots.getObjectID(), annots.getGeneration(),
                          writer_.Object(copy, annots.getObjectID(), annots.getGeneration()));
        } else {
            // An array inside the page, or none yet, means the whole page dictionary has to be
            // written again.
            QPDFObjectHandle copy = annots.isArray() ? annots.shallowCopy() : QPDFObjectHandle::newArray();
            copy.appendItem(Ref(widgetObj_));
            QPDFObjectHandle pageCopy = page.shallowCopy();
            pageCopy.replaceKey("/Annots", copy);
            s_.update.Add(page.getObjectID(), page.getGeneration(),
                          writer_.Object(pageCopy, page.getObjectID(), page.getGeneration()));
        }
    }

    // The form gets the field; signatures exist and the file is to be appended to only.
    void AddToForm() {
        QPDFObjectHandle root = pdf_.getRoot();
        QPDFObjectHandle acroForm = root.getKey("/AcroForm");
        QPDFObjectHandle oldFields = acroForm.isDictionary() ? acroForm.getKey("/Fields") : QPDFObjectHandle::newNull();
        QPDFObjectHandle form = acroForm.isDictionary() ? acroForm.shallowCopy() : QPDFObjectHandle::newDictionary();
        // A /Fields array that is its own object is replaced by itself, and the form keeps its
        // reference to it; otherwise the array goes into the new form dictionary.
        if (oldFields.isArray() && oldFields.isIndirect()) {
            QPDFObjectHandle fields = oldFields.shallowCopy();
            fields.appendItem(Ref(widgetObj_));
            s_.update.Add(oldFields.getObjectID(), oldFields.getGeneration(),
                          writer_.Object(fields, oldFields.getObjectID(), oldFields.getGeneration()));
        } else {
            QPDFObjectHandle fields = oldFields.isArray() ? oldFields.shallowCopy() : QPDFObjectHandle::newArray();
            fields.appendItem(Ref(widgetObj_));
            form.replaceKey("/Fields", fields);
        }
        form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
        // A form inside the catalog, or a new one, has no number of its own, so the catalog is
        // written again with the form in it.
        if (acroForm.isDictionary() && acroForm.isIndirect()) {
            s_.update.Add(acroForm.getObjectID(), acroForm.getGeneration(),
                          writer_.Object(form, acroForm.getObjectID(), acroForm.getGeneration()));
        } else {
            QPDFObjectHandle catalog = root.shallowCopy();
            catalog.replaceKey("/AcroForm", form);
            s_.update.Add(root.getObjectID(), root.getGeneration(),
                          writer_.Object(catalog, root.getObjectID(), root.getGeneration()));
        }
    }

    // What the new trailer carries over (never encrypted).
    void CarryOverTrailer() {
        QPDFObjectHandle trailer = pdf_.getTrailer();
        PdfObjectCrypt plain;
        Writer plainWriter(plain);
        for (const char* key : {"/Root", "/Info", "/ID", "/Encrypt"}) {
            QPDFObjectHandle value = trailer.getKey(key);
            if (value.isNull() && !value.isIndirect()) continue;
            s_.trailerEntries += std::string(key) + " " + plainWriter.Object(value, 0, 0, false);
        }
        // A cross-reference stream is an object itself and takes the last number, before /Size is
        // written: if 57 is next, it becomes object 57 and /Size is 58. No number may be handed
        // out after this.
        s_.xrefObject = s_.xrefTable ? 0 : next_++;
        s_.trailerEntries += "/Size " + std::to_string(next_) + "/Prev " + std::to_string(s_.previousXref);
    }

    Signing& s_;
    QPDF& pdf_;
    const PdfObjectCrypt& crypt_;
    Writer writer_;
    const SigningCredentials& credentials_;
    int next_ = 0;
    int sigObj_ = 0, widgetObj_ = 0, appearanceObj_ = 0, fontObj_ = 0, imageObj_ = 0;
    int descriptorObj_ = 0;  // a filing copy's embedded font: its descriptor and file
    int fontFileObj_ = 0;
    double width_ = 0, height_ = 0;  // of the signature's box, in points
};

}  // namespace

bool ReadForSigning(Signing& s) {
    if (!ReadWholeFile(s.path, s.file)) {
        s.ui.Tell(kSignatureErrorCaption, "The PDF file " + s.request.pdfPath + " could not be opened for signing.",
                  Icon::Information);
        return false;
    }
    if (!FindStartXref(s.file, s.previousXref) || s.previousXref <= 0 || s.previousXref >= s.fileSize()) {
        s.TellDamaged();
        return false;
    }
    size_t at = static_cast<size_t>(s.previousXref);
    while (at < s.file.size() && std::isspace(static_cast<unsigned char>(s.file[at]))) ++at;
    // The update continues in the form the file ends with: a table when the keyword xref stands
    // here, a cross-reference stream otherwise. `at` is at most the file's size, so compare cannot
    // throw.
    s.xrefTable = s.file.compare(at, 4, "xref") == 0;
    // Keeps the first new object on a line of its own. The byte belongs to the update, so the
    // offsets Add records allow for it.
    if (!s.file.empty() && s.file.back() != '\n' && s.file.back() != '\r') s.update.bytes = "\n";
    return true;
}

bool BuildSignatureUpdate(Signing& s, const SigningCredentials& credentials) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from this buffer without copying it, so s.file must not change while `pdf`
        // exists.
        pdf.processMemoryFile(s.path.c_str(), s.file.data(), s.file.size(), s.request.openPassword.c_str());
        // qpdf repairs a broken file and warns; offsets in such a file cannot be relied on for an
        // appended section, so it is refused.
        if (pdf.anyWarnings()) {
            s.TellDamaged();
            return false;
        }
        PdfObjectCrypt crypt;
        if (!PdfObjectCryptOf(pdf, crypt)) {
            TellUnexpectedSigningFailure(s.ui, 2);
            return false;
        }
        return UpdateBuilder(s, pdf, crypt, credentials).Build();
    } catch (const QPDFExc& e) {
        // QPDFExc is a std::exception too, so its handler has to stay before the general one.
        if (e.getErrorCode() == qpdf_e_password)
            s.ui.Tell(kSignatureErrorCaption,
                      "The PDF file " + s.request.pdfPath +
                          " is encrypted and its password is not the one in esign.atf.",
                      Icon::Information);
        else
            s.ui.Tell(kSignatureErrorCaption,
                      "The PDF file " + s.request.pdfPath + " could not be read for signing:\n" + e.what(),
                      Icon::Information);
        return false;
    } catch (const std::exception& e) {
        s.ui.Tell(kSignatureErrorCaption,
                  "The PDF file " + s.request.pdfPath + " could not be read for signing:\n" + e.what(),
                  Icon::Information);
        return false;
    }
}

// Call it once, after BuildSignatureUpdate has succeeded: it needs the trailer entries and the two
// positions set there. The section must be appended before the ranges are worked out, as they
// reach to the end of the file.
bool CloseSignatureUpdate(Signing& s) {
    SignatureUpdate& update = s.update;
    const int64_t base = s.fileSize();
    int64_t xrefAt = base + static_cast<int64_t>(update.bytes.size());
    std::vector<std::pair<int, std::pair<int, int64_t>>> entries;
    for (const auto& [num, genOffset] : update.offsets)
        entries.push_back({num, {genOffset.first, base + static_cast<int64_t>(genOffset.second)}});
    // A cross-reference stream lists itself as well.
    if (!s.xrefTable) entries.push_back({s.xrefObject, {0, xrefAt}});
    std::sort(entries.begin(), entries.end());
    // Runs of consecutive object numbers.
    std::vector<std::pair<int, int>> runs;
    // Objects 5, 12, 13 and 14 make the runs (5, 1) and (12, 3); this needs the entries in
    // ascending order.
    for (const auto& e : entries) {
        if (!runs.empty() && runs.back().first + runs.back().second == e.first)
            ++runs.back().second;
        else
            runs.push_back({e.first, 1});
    }
    std::string tail;
    if (s.xrefTable) {
        tail = "xref\n";
        size_t k = 0;
        for (const auto& run : runs) {
            tail += std::to_string(run.first) + " " + std::to_string(run.second) + "\n";
            for (int i = 0; i < run.second; ++i, ++k)
                AppendXrefRow(tail, entries[k].second.second, entries[k].second.first, true, XrefLineEnd::CrLf);
        }
        tail += "trailer\n<<" + s.trailerEntries + ">>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    } else {
        std::string rows;
        for (const auto& e : entries) {
            int64_t off = e.second.second;
            rows.push_back('\1');
            // Five bytes of offset, highest first, between the type 1 and two bytes of generation,
            // as /W says: offset 70000 at generation 0 becomes 01 00 00 01 11 70 00 00.
            for (int shift = 32; shift >= 0; shift -= 8) rows.push_back(static_cast<char>((off >> shift) & 0xFF));
            rows.push_back(static_cast<char>((e.second.first >> 8) & 0xFF));
            rows.push_back(static_cast<char>(e.second.first & 0xFF));
        }
        std::string index;
        for (const auto& run : runs) index += std::to_string(run.first) + " " + std::to_string(run.second) + " ";
        index.pop_back();
        tail = std::to_string(s.xrefObject) + " 0 obj\n<</Type/XRef/W[1 5 2]/Index[" + index + "]" + s.trailerEntries +
               "/Length " + std::to_string(rows.size()) + ">>\nstream\n" + rows + "\nendstream\nendobj\nstartxref\n" +
               std::to_string(xrefAt) + "\n%%EOF\n";
    }
    update.bytes += tail;

    const int64_t total = base + static_cast<int64_t>(update.bytes.size());
    const int64_t gapStart = base + static_cast<int64_t>(s.contentsAt);
    // The 2 counts the '<' and '>', which the signed ranges leave out along with the digits. With
    // a start of 10500, 3512 digits and a total of 15000, the gap ends at 14014 and the ranges are
    // 0 10500 14014 986.
    const int64_t gapEnd = gapStart + static_cast<int64_t>(s.contentsHexLength) + 2;
    std::string ranges =
        "0 " + std::to_string(gapStart) + " " + std::to_string(gapEnd) + " " + std::to_string(total - gapEnd);
    const size_t rangeRoom = std::strlen("0 0000000000 0000000000 0000000000");
    // A longer text would overwrite what follows the reserved numbers.
    if (ranges.size() > rangeRoom) {
        TellUnexpectedSigningFailure(s.ui, 4);
        return false;
    }
    // PDF allows spaces before the ']', and the unchanged length keeps the offsets right. The
    // numbers have to be in place before the signature is made, because /ByteRange lies within the
    // signed bytes.
    ranges.resize(rangeRoom, ' ');
    update.bytes.replace(s.byteRangeAt + 1, rangeRoom, ranges);
    return true;
}

}  // namespace qv
