// The digital signature: a signature field with a visible appearance on the chosen
// page, and a detached PKCS#7 (CMS) signature over the whole file, written as an
// incremental update so that the bytes already in the file stay as they were and an
// encrypted file stays encrypted.
#include "pdf/pdfsign.h"

#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "common/cp1252.h"
#include "common/files.h"
#include "render/bitmap.h"
#include "render/fonts.h"
#include "pdf/finishing.h"
#include "pdf/pdfcrypt.h"
#include "pdf/pdfliteral.h"

namespace qv {

// ---------------------------------------------------------------------------------
// Texts and the appearance.

namespace {

// Advance widths of the standard Helvetica face for 1252 bytes 32..126.
const short kHelveticaAscii[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P.._
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `..o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p..~

std::string Hex(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<";
    for (unsigned char c : bytes) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out + ">";
}

std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string PdfTextString(const std::string& cp1252) {
    bool plain = std::all_of(cp1252.begin(), cp1252.end(),
                             [](char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127; });
    if (plain) return cp1252;
    std::string out = "\xFE\xFF";
    for (unsigned char c : cp1252) {
        char32_t cp = Cp1252ToCodePoint(c);  // all inside the basic plane
        out.push_back(static_cast<char>((cp >> 8) & 0xFF));
        out.push_back(static_cast<char>(cp & 0xFF));
    }
    return out;
}

int HelveticaWidth(const std::string& cp1252) {
    int w = 0;
    for (unsigned char c : cp1252) {
        if (c >= 32 && c <= 126)
            w += kHelveticaAscii[c - 32];
        else if (c >= 128)
            w += 667;  // accented capitals are the widest of the rest; never too narrow
    }
    return w;
}

namespace {

// Lines stacked in a box at (x, y) of `width` x `height` points, one common size
// that fits every line's width and the box's height.
std::string TextBlock(double x, double y, double width, double height, const std::vector<std::string>& lines,
                      double maxSize) {
    std::vector<std::string> shown;
    for (const auto& l : lines)
        if (!l.empty()) shown.push_back(l);
    if (shown.empty() || width <= 0 || height <= 0) return {};
    double lineHeight = height / static_cast<double>(shown.size());
    double size = std::min(maxSize, lineHeight / 1.15);
    for (const auto& l : shown) {
        double textWidth = HelveticaWidth(l) / 1000.0;
        if (textWidth > 0 && textWidth * size > width) size = width / textWidth;
    }
    if (size <= 0) return {};
    std::string out = "BT /F1 " + Num(size) + " Tf\n";
    // The block is centred vertically; each baseline sits so that the line's ascent
    // and descent (Helvetica: 0.718 and 0.207) are centred in its share.
    double used = std::min(height, lineHeight * static_cast<double>(shown.size()));
    double top = y + height - (height - used) / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        double cellTop = top - lineHeight * static_cast<double>(i);
        double baseline = cellTop - (lineHeight - size * 0.925) / 2 - size * 0.718;
        out += "1 0 0 1 " + Num(x) + " " + Num(baseline) + " Tm " + PdfLiteral(shown[i]) + " Tj\n";
    }
    return out + "ET\n";
}

}  // namespace

std::string SignatureAppearance(double width, double height, const std::string& name,
                                const std::vector<std::string>& details, int pictureWidth, int pictureHeight) {
    if (width <= 0 || height <= 0) return {};
    if (pictureWidth > 0 && pictureHeight > 0) {
        double scale = std::min(width / pictureWidth, height / pictureHeight);
        double w = pictureWidth * scale, h = pictureHeight * scale;
        return "q " + Num(w) + " 0 0 " + Num(h) + " " + Num((width - w) / 2) + " " + Num((height - h) / 2) +
               " cm /Im1 Do Q\n";
    }
    double margin = std::min(2.0, std::min(width, height) * 0.05);
    double innerW = width - 2 * margin, innerH = height - 2 * margin;
    std::string body;
    bool haveDetails = std::any_of(details.begin(), details.end(), [](const std::string& l) { return !l.empty(); });
    if (width >= 3 * height && !name.empty() && haveDetails) {
        // A wide box: the name large on the left, the details on the right.
        double nameW = innerW * 0.45;
        body += TextBlock(margin, margin, nameW, innerH, {name}, innerH * 0.7);
        body += TextBlock(margin + nameW + margin, margin, innerW - nameW - margin, innerH, details, innerH);
    } else {
        std::vector<std::string> all{name};
        all.insert(all.end(), details.begin(), details.end());
        body += TextBlock(margin, margin, innerW, innerH, all, innerH);
    }
    return body.empty() ? body : "q 0 g\n" + body + "Q\n";
}

bool FindStartXref(const std::string& pdf, int64_t& xrefOffset) {
    size_t pos = pdf.rfind("startxref");
    if (pos == std::string::npos) return false;
    pos += 9;
    while (pos < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[pos]))) ++pos;
    if (pos >= pdf.size() || !std::isdigit(static_cast<unsigned char>(pdf[pos]))) return false;
    int64_t v = 0;
    while (pos < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[pos]))) {
        v = v * 10 + (pdf[pos] - '0');
        if (v > (int64_t(1) << 40)) return false;
        ++pos;
    }
    xrefOffset = v;
    return true;
}

// ---------------------------------------------------------------------------------
// Certificates.

namespace {

constexpr const char* kSignCaption = "Quorvanta - Digital Signature Error";

void TellUnexpected(UserInterface& ui, int code) {
    char text[128];
    std::snprintf(text, sizeof text, "An unexpected error (%d) occurred when applying the digital signature.", code);
    ui.Tell(kSignCaption, text, Icon::Information);
}

// A private OpenSSL library context with the default and the legacy providers
// (older .p12 files protect the certificate with ciphers only the legacy provider
// has), made this thread's default while the signature is made.
class CryptoScope {
public:
    CryptoScope() {
        ctx_ = OSSL_LIB_CTX_new();
        if (!ctx_) return;
        default_ = OSSL_PROVIDER_load(ctx_, "default");
        legacy_ = OSSL_PROVIDER_load(ctx_, "legacy");  // may be missing; new files work without
        ERR_clear_error();
        previous_ = OSSL_LIB_CTX_set0_default(ctx_);
    }
    ~CryptoScope() {
        if (!ctx_) return;
        OSSL_LIB_CTX_set0_default(previous_);
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        if (default_) OSSL_PROVIDER_unload(default_);
        OSSL_LIB_CTX_free(ctx_);
    }
    CryptoScope(const CryptoScope&) = delete;
    CryptoScope& operator=(const CryptoScope&) = delete;
    bool ok() const { return ctx_ && default_; }

private:
    OSSL_LIB_CTX* ctx_ = nullptr;
    OSSL_LIB_CTX* previous_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
};

struct Credentials {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    Credentials() = default;
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;
    ~Credentials() {
        EVP_PKEY_free(key);
        X509_free(cert);
        sk_X509_pop_free(chain, X509_free);
    }
};

// A password held only as long as needed, wiped afterwards.
struct Secret {
    std::string text;
    ~Secret() {
        if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    }
};

enum class LoadResult { Ok, Cancelled, Failed };

LoadResult LoadCredentials(const std::string& path, const PasswordPrompt& ask, Credentials& out, UserInterface& ui) {
    if (path.empty()) {
        ui.Tell(kSignCaption,
                "No signing certificate has been chosen.\nChoose your certificate file (.p12) in the PDF Options.",
                Icon::Information);
        return LoadResult::Failed;
    }
    std::string resolved = ResolveFileName(path);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(resolved.c_str(), "rb"), BIO_free);
    PKCS12* raw = bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr;
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(raw, PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        ui.Tell(kSignCaption, "The signing certificate " + path + " could not be read.", Icon::Information);
        return LoadResult::Failed;
    }
    Secret password;
    bool opened = !PKCS12_mac_present(p12.get()) || PKCS12_verify_mac(p12.get(), "", 0) ||
                  PKCS12_verify_mac(p12.get(), nullptr, 0);
    ERR_clear_error();
    if (!opened) {
        if (!ask) {
            ui.Tell(kSignCaption, "The signing certificate " + path + " needs its password.", Icon::Information);
            return LoadResult::Failed;
        }
        std::optional<std::string> given = ask();
        if (!given) return LoadResult::Cancelled;
        password.text = std::move(*given);
        OPENSSL_cleanse(given->data(), given->size());
        if (!PKCS12_verify_mac(p12.get(), password.text.c_str(), -1)) {
            ERR_clear_error();
            ui.Tell(kSignCaption, "The password of the signing certificate is not correct.", Icon::Information);
            return LoadResult::Failed;
        }
    }
    if (!PKCS12_parse(p12.get(), password.text.c_str(), &out.key, &out.cert, &out.chain) || !out.key || !out.cert) {
        ERR_clear_error();
        ui.Tell(kSignCaption, "The signing certificate " + path + " holds no usable key and certificate.",
                Icon::Information);
        return LoadResult::Failed;
    }
    return LoadResult::Ok;
}

// The DER bytes of a detached CMS signature over the concatenation of `pieces` (fed
// to the digest one after the other, so the signed bytes need no copy of their own);
// empty on failure.
std::string CmsSign(const Credentials& c, std::initializer_list<std::string_view> pieces) {
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(c.cert, c.key, c.chain, nullptr, flags), CMS_ContentInfo_free);
    if (!cms) {
        ERR_clear_error();
        return {};
    }
    BIO* digest = CMS_dataInit(cms.get(), nullptr);
    bool ok = digest != nullptr;
    for (std::string_view piece : pieces) {
        size_t at = 0;
        while (ok && at < piece.size()) {
            int n = static_cast<int>(std::min<size_t>(piece.size() - at, 1 << 20));
            ok = BIO_write(digest, piece.data() + at, n) == n;
            at += static_cast<size_t>(n);
        }
    }
    ok = ok && BIO_flush(digest) == 1 && CMS_dataFinal(cms.get(), digest) == 1;
    if (digest) BIO_free_all(digest);
    if (!ok) {
        ERR_clear_error();
        return {};
    }
    unsigned char* der = nullptr;
    int len = i2d_CMS_ContentInfo(cms.get(), &der);
    if (len <= 0) {
        ERR_clear_error();
        return {};
    }
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(len));
    OPENSSL_free(der);
    return out;
}

// ---------------------------------------------------------------------------------
// Writing objects of the update.

// Serialises an object for the update, re-encrypting its strings with the key of
// the object it is written into. Objects inside are written as references; an
// operator token stands for a reference to an object that only the update has.
class Writer {
public:
    explicit Writer(const PdfObjectCrypt& crypt) : crypt_(crypt) {}

    std::string Object(QPDFObjectHandle h, int num, int gen, bool top = true) const {
        if (!top && h.isIndirect()) return std::to_string(h.getObjectID()) + " " + std::to_string(h.getGeneration()) + " R";
        if (h.isString()) return Hex(crypt_.String(h.getStringValue(), num, gen));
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

std::string Deflate(const std::string& data) {
    std::string out;
    Pl_String sink("signature picture", nullptr, out);
    Pl_Flate flate("signature picture", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

std::string PdfDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d+00'00'", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string ShownDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "Date: %04d.%02d.%02d %02d:%02d:%02d UTC", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

PdfCryptMethod MethodOf(QPDF::encryption_method_e m, bool& known) {
    switch (m) {
        case QPDF::e_none: return PdfCryptMethod::None;
        case QPDF::e_rc4: return PdfCryptMethod::Rc4;
        case QPDF::e_aes: return PdfCryptMethod::Aes128;
        case QPDF::e_aesv3: return PdfCryptMethod::Aes256;
        default: known = false; return PdfCryptMethod::None;
    }
}

// The signature picture as 8-bit RGB rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::string rgb;
};

bool LoadPicture(const std::string& path, Picture& out) {
    Bitmap bmp;
    if (!LoadBitmapFile(path, bmp) || bmp.width <= 0 || bmp.height <= 0) return false;
    out.width = bmp.width;
    out.height = bmp.height;
    out.rgb.resize(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height) * 3);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            uint32_t p = bmp.At(x, y);  // 0xAARRGGBB
            size_t o = (static_cast<size_t>(y) * static_cast<size_t>(bmp.width) + static_cast<size_t>(x)) * 3;
            out.rgb[o] = static_cast<char>((p >> 16) & 0xFF);
            out.rgb[o + 1] = static_cast<char>((p >> 8) & 0xFF);
            out.rgb[o + 2] = static_cast<char>(p & 0xFF);
        }
    return true;
}

struct Update {
    std::string bytes;                    // what is appended to the file
    std::map<int, std::pair<int, size_t>> offsets;  // object -> (generation, offset in `bytes`)

    void Add(int num, int gen, const std::string& body) {
        offsets[num] = {gen, bytes.size()};
        bytes += std::to_string(num) + " " + std::to_string(gen) + " obj\n" + body + "\nendobj\n";
    }
};

// Page `n` (1-based) of the page tree, found through the /Count of each node so
// that only the nodes on the way are read (a long document's other pages, and the
// links they carry, stay unread). Null when there is no such page.
QPDFObjectHandle FindPage(QPDFObjectHandle node, int n) {
    std::set<QPDFObjGen> seen;
    while (n >= 1 && node.isDictionary()) {
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second) break;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) return n == 1 ? node : QPDFObjectHandle::newNull();
        QPDFObjectHandle next;
        for (int i = 0; i < kids.getArrayNItems(); ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            QPDFObjectHandle count = kid.isDictionary() && kid.getKey("/Kids").isArray() ? kid.getKey("/Count")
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
    for (int n = 1;; ++n) {
        std::string name = "Signature" + std::to_string(n);
        if (!names.count(name)) return name;
    }
}

// ---------------------------------------------------------------------------------
// The phases of a signature.

// What the phases of one signature share. The file is read once into `file`, its
// one copy in memory: qpdf parses it in place, the digest reads it in place, and it
// is written out again from there.
// The face a filing copy's signature texts are drawn in, as its font program and
// the measures its font dictionary gives (thousandths of the em).
struct EmbeddedFace {
    std::string file;
    std::string postscriptName;
    std::array<int, 256> widths{};
    std::string bbox;
    int ascent = 0, descent = 0, capHeight = 0;
};

bool LoadSignatureFace(EmbeddedFace& out) {
    FontLibrary fonts;
    FontRequest request;
    request.face = "Arial";
    ResolvedFace resolved;
    if (!fonts.Ok() || !fonts.Resolve(request, resolved) || !ReadWholeFile(resolved.file, out.file)) return false;
    // A TrueType program only (FontFile2): a collection or a CFF font is not one.
    if (out.file.size() < 12 || !(out.file.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || out.file.compare(0, 4, "true") == 0))
        return false;
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Memory_Face(ft, reinterpret_cast<const FT_Byte*>(out.file.data()), static_cast<FT_Long>(out.file.size()),
                                 0, &face) == 0;
    if (ok) ok = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 && face->units_per_EM > 0;
    if (ok) {
        const double scale = 1000.0 / face->units_per_EM;
        const char* ps = FT_Get_Postscript_Name(face);
        out.postscriptName.clear();
        for (const char* c = ps ? ps : "LiberationSans"; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') out.postscriptName += *c;
        for (int c = 32; c <= 255; ++c) {
            const FT_UInt glyph = FT_Get_Char_Index(face, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
            FT_Fixed advance = 0;
            if (glyph != 0 && FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0)
                out.widths[static_cast<size_t>(c)] = static_cast<int>(std::lround(advance * scale));
        }
        out.bbox = std::to_string(std::lround(face->bbox.xMin * scale)) + " " +
                   std::to_string(std::lround(face->bbox.yMin * scale)) + " " +
                   std::to_string(std::lround(face->bbox.xMax * scale)) + " " +
                   std::to_string(std::lround(face->bbox.yMax * scale));
        out.ascent = static_cast<int>(std::lround(face->ascender * scale));
        out.descent = static_cast<int>(std::lround(face->descender * scale));
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        out.capHeight = os2 && os2->version >= 2 ? static_cast<int>(std::lround(os2->sCapHeight * scale)) : out.ascent;
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return ok;
}

struct Signing {
    Signing(const SignatureRequest& r, UserInterface& u) : request(r), ui(u), path(ResolveFileName(r.pdfPath)) {}

    const SignatureRequest& request;
    UserInterface& ui;
    const std::string path;
    std::string file;           // the PDF as read
    int64_t previousXref = 0;   // its last cross-reference section
    bool xrefTable = false;     // that section is a table ("xref"), not a stream
    Picture picture;
    bool withPicture = false;
    std::time_t now = 0;
    // What is appended: it begins with a line end when the file does not end with one.
    Update update;
    size_t byteRangeAt = 0;        // in update.bytes: the '[' of /ByteRange
    size_t contentsAt = 0;         // in update.bytes: the '<' of /Contents
    size_t contentsHexLength = 0;  // the hexadecimal digits reserved for the signature
    int xrefObject = 0;            // a cross-reference stream's object number
    std::string trailerEntries;    // of the update's trailer

    int64_t fileSize() const { return static_cast<int64_t>(file.size()); }
    void TellDamaged() const {
        ui.Tell(kSignCaption, "The PDF file " + request.pdfPath + " is damaged and cannot be signed.",
                Icon::Information);
    }
};

// Reads the file and finds its last cross-reference section; the update adds one of
// the same kind. False (the user told) when it cannot be read or is damaged.
bool ReadForSigning(Signing& s) {
    if (!ReadWholeFile(s.path, s.file)) {
        s.ui.Tell(kSignCaption, "The PDF file " + s.request.pdfPath + " could not be opened for signing.",
                  Icon::Information);
        return false;
    }
    if (!FindStartXref(s.file, s.previousXref) || s.previousXref <= 0 || s.previousXref >= s.fileSize()) {
        s.TellDamaged();
        return false;
    }
    size_t at = static_cast<size_t>(s.previousXref);
    while (at < s.file.size() && std::isspace(static_cast<unsigned char>(s.file[at]))) ++at;
    s.xrefTable = s.file.compare(at, 4, "xref") == 0;
    if (!s.file.empty() && s.file.back() != '\n' && s.file.back() != '\r') s.update.bytes = "\n";
    return true;
}

// The update's objects from the parsed file: the signature dictionary with room for
// the signature, the field and widget on the signed page, its appearance, the page's
// annotations, the form, and what the new trailer carries over.
class UpdateBuilder {
public:
    UpdateBuilder(Signing& s, QPDF& pdf, const PdfObjectCrypt& crypt, const Credentials& credentials)
        : s_(s), pdf_(pdf), crypt_(crypt), writer_(crypt), credentials_(credentials) {}

    bool Build() {
        QPDFObjectHandle page = FindPage(pdf_.getRoot().getKey("/Pages"), s_.request.placement.page);
        if (!page.isDictionary()) {
            s_.ui.Tell(kSignCaption,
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
    void AllocateObjects() {
        QPDFObjectHandle trailer = pdf_.getTrailer();
        next_ = static_cast<int>(std::max<long long>(
            trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValue() : 0, 1));
        // The cross-reference table gives every object number without loading the objects.
        for (const auto& entry : pdf_.getXRefTable()) next_ = std::max(next_, entry.first.getObj() + 1);
        sigObj_ = next_++;
        widgetObj_ = next_++;
        appearanceObj_ = next_++;
        // A filing copy's appearance draws its texts in an embedded font (its font
        // dictionary, descriptor and font file), and a picture with no font at all.
        const bool filing = s_.request.filingCopy;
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
        sig += "/Name" + Hex(crypt_.String(PdfTextString(request.signerName), sigObj_, 0));
        if (!request.text2.empty()) sig += "/Reason" + Hex(crypt_.String(PdfTextString(request.text2), sigObj_, 0));
        if (!request.text3.empty())
            sig += "/ContactInfo" + Hex(crypt_.String(PdfTextString(request.text3), sigObj_, 0));
        sig += "/M" + Hex(crypt_.String(PdfDate(s_.now), sigObj_, 0));
        size_t sigStart = s_.update.bytes.size() + std::to_string(sigObj_).size() + 7;  // after "N 0 obj\n"
        std::string byteRange = "/ByteRange[0 0000000000 0000000000 0000000000]";
        size_t byteRangeInSig = sig.size() + 10;  // the '[' after "/ByteRange"
        sig += byteRange;
        // Room for the signature: a trial signature gives its size (it varies by a
        // few bytes at most), with some to spare.
        std::string trial = CmsSign(credentials_, {"trial"});
        if (trial.empty()) {
            TellUnexpected(s_.ui, 3);
            return false;
        }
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
    void AddWidget(QPDFObjectHandle page) {
        const SignaturePlacement& placement = s_.request.placement;
        double llx = 0, ury = 792;
        QPDFObjectHandle box = QPDFPageObjectHelper(page).getMediaBox();
        if (box.isRectangle()) {
            QPDFObjectHandle::Rectangle rect = box.getArrayAsRectangle();
            llx = std::min(rect.llx, rect.urx);
            ury = std::max(rect.lly, rect.ury);
        }
        width_ = std::max(1, placement.width) / 20.0;
        height_ = std::max(1, placement.height) / 20.0;
        double left = llx + placement.x / 20.0;
        double top = ury - placement.y / 20.0;
        std::string rect = "[" + Num(left) + " " + Num(top - height_) + " " + Num(left + width_) + " " + Num(top) + "]";

        QPDFObjectHandle acroForm = pdf_.getRoot().getKey("/AcroForm");
        QPDFObjectHandle oldFields = acroForm.isDictionary() ? acroForm.getKey("/Fields") : QPDFObjectHandle::newNull();
        std::string widget = "<</Type/Annot/Subtype/Widget/FT/Sig/F 132";
        widget += "/T" + Hex(crypt_.String(PdfTextString(UniqueFieldName(oldFields)), widgetObj_, 0));
        widget += "/Rect" + rect;
        widget += "/P " + std::to_string(page.getObjectID()) + " " + std::to_string(page.getGeneration()) + " R";
        widget += "/V " + std::to_string(sigObj_) + " 0 R";
        widget += "/AP<</N " + std::to_string(appearanceObj_) + " 0 R>>>>";
        s_.update.Add(widgetObj_, 0, widget);
    }

    // The visible appearance: the picture, or the signer's name and the details.
    void AddAppearance() {
        const SignatureRequest& request = s_.request;
        const Picture& picture = s_.picture;
        std::vector<std::string> details = {"Digitally signed by " + request.signerName, request.text2,
                                            request.text3, ShownDate(s_.now)};
        std::string content = SignatureAppearance(width_, height_, request.signerName, details,
                                                  s_.withPicture ? picture.width : 0,
                                                  s_.withPicture ? picture.height : 0);
        std::string stored = crypt_.Stream(content, appearanceObj_, 0);
        std::string resources = "<<";
        if (fontObj_) resources += "/Font<</F1 " + std::to_string(fontObj_) + " 0 R>>";
        if (s_.withPicture) resources += "/XObject<</Im1 " + std::to_string(imageObj_) + " 0 R>>";
        resources += ">>";
        s_.update.Add(appearanceObj_, 0,
                      "<</Type/XObject/Subtype/Form/BBox[0 0 " + Num(width_) + " " + Num(height_) + "]/Resources" +
                          resources + "/Length " + std::to_string(stored.size()) + ">>\nstream\n" + stored +
                          "\nendstream");
        if (fontObj_ && descriptorObj_)
            AddEmbeddedFont();
        else if (fontObj_)
            s_.update.Add(fontObj_, 0, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>");
        if (s_.withPicture) {
            std::string image = crypt_.Stream(Deflate(picture.rgb), imageObj_, 0);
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
        EmbeddedFace face;
        if (!LoadSignatureFace(face)) {
            s_.update.Add(fontObj_, 0, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>");
            s_.update.Add(descriptorObj_, 0, "null");
            s_.update.Add(fontFileObj_, 0, "null");
            return;
        }
        std::string widths = "[";
        for (int c = 32; c <= 255; ++c) widths += std::to_string(face.widths[static_cast<size_t>(c)]) + " ";
        widths.back() = ']';
        const std::string name = "/" + face.postscriptName;
        s_.update.Add(fontObj_, 0,
                      "<</Type/Font/Subtype/TrueType/BaseFont" + name +
                          "/FirstChar 32/LastChar 255/Widths" + widths + "/Encoding/WinAnsiEncoding/FontDescriptor " +
                          std::to_string(descriptorObj_) + " 0 R>>");
        s_.update.Add(descriptorObj_, 0,
                      "<</Type/FontDescriptor/FontName" + name + "/Flags 32/FontBBox[" + face.bbox +
                          "]/ItalicAngle 0/Ascent " + std::to_string(face.ascent) + "/Descent " +
                          std::to_string(face.descent) + "/CapHeight " + std::to_string(face.capHeight) +
                          "/StemV 80/FontFile2 " + std::to_string(fontFileObj_) + " 0 R>>");
        const std::string packed = crypt_.Stream(Deflate(face.file), fontFileObj_, 0);
        s_.update.Add(fontFileObj_, 0,
                      "<</Length1 " + std::to_string(face.file.size()) + "/Filter/FlateDecode/Length " +
                          std::to_string(packed.size()) + ">>\nstream\n" + packed + "\nendstream");
    }

    // The page gets the widget among its annotations.
    void AddToPage(QPDFObjectHandle page) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (annots.isArray() && annots.isIndirect()) {
            QPDFObjectHandle copy = annots.shallowCopy();
            copy.appendItem(Ref(widgetObj_));
            s_.update.Add(annots.getObjectID(), annots.getGeneration(),
                          writer_.Object(copy, annots.getObjectID(), annots.getGeneration()));
        } else {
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
        s_.xrefObject = s_.xrefTable ? 0 : next_++;
        s_.trailerEntries += "/Size " + std::to_string(next_) + "/Prev " + std::to_string(s_.previousXref);
    }

    Signing& s_;
    QPDF& pdf_;
    const PdfObjectCrypt& crypt_;
    Writer writer_;
    const Credentials& credentials_;
    int next_ = 0;
    int sigObj_ = 0, widgetObj_ = 0, appearanceObj_ = 0, fontObj_ = 0, imageObj_ = 0;
    int descriptorObj_ = 0;  // a filing copy's embedded font: its descriptor and file
    int fontFileObj_ = 0;
    double width_ = 0, height_ = 0;  // of the signature's box, in points
};

// Parses the file in place (only the objects on the way to the signed page are read)
// and builds the update's objects. False (the user told) on failure.
bool BuildUpdate(Signing& s, const Credentials& credentials) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(s.path.c_str(), s.file.data(), s.file.size(), s.request.openPassword.c_str());
        if (pdf.anyWarnings()) {
            s.TellDamaged();
            return false;
        }
        PdfObjectCrypt crypt;
        int r = 0, p = 0, v = 0;
        QPDF::encryption_method_e streamMethod, stringMethod, fileMethod;
        if (pdf.isEncrypted(r, p, v, streamMethod, stringMethod, fileMethod)) {
            bool known = true;
            PdfCryptMethod strings = MethodOf(stringMethod, known);
            PdfCryptMethod streams = MethodOf(streamMethod, known);
            if (!known) {
                TellUnexpected(s.ui, 2);
                return false;
            }
            crypt = PdfObjectCrypt(pdf.getEncryptionKey(), v, r, strings, streams);
        }
        return UpdateBuilder(s, pdf, crypt, credentials).Build();
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            s.ui.Tell(kSignCaption,
                      "The PDF file " + s.request.pdfPath + " is encrypted and its password is not the one in esign.atf.",
                      Icon::Information);
        else
            s.ui.Tell(kSignCaption, "The PDF file " + s.request.pdfPath + " could not be read for signing:\n" + e.what(),
                      Icon::Information);
        return false;
    } catch (const std::exception& e) {
        s.ui.Tell(kSignCaption, "The PDF file " + s.request.pdfPath + " could not be read for signing:\n" + e.what(),
                  Icon::Information);
        return false;
    }
}

// The update's cross-reference section (a table or a stream, as the file's last one)
// and trailer, with the byte ranges filled in: everything but the signature's
// hexadecimal string. False (the user told) when they do not fit their room.
bool CloseUpdate(Signing& s) {
    Update& update = s.update;
    const int64_t base = s.fileSize();
    int64_t xrefAt = base + static_cast<int64_t>(update.bytes.size());
    std::vector<std::pair<int, std::pair<int, int64_t>>> entries;
    for (const auto& [num, genOffset] : update.offsets)
        entries.push_back({num, {genOffset.first, base + static_cast<int64_t>(genOffset.second)}});
    if (!s.xrefTable) entries.push_back({s.xrefObject, {0, xrefAt}});
    std::sort(entries.begin(), entries.end());
    // Runs of consecutive object numbers.
    std::vector<std::pair<int, int>> runs;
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
            for (int i = 0; i < run.second; ++i, ++k) {
                char line[32];
                std::snprintf(line, sizeof line, "%010lld %05d n\r\n", static_cast<long long>(entries[k].second.second),
                              entries[k].second.first);
                tail += line;
            }
        }
        tail += "trailer\n<<" + s.trailerEntries + ">>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    } else {
        std::string rows;
        for (const auto& e : entries) {
            int64_t off = e.second.second;
            rows.push_back('\1');
            for (int shift = 32; shift >= 0; shift -= 8) rows.push_back(static_cast<char>((off >> shift) & 0xFF));
            rows.push_back(static_cast<char>((e.second.first >> 8) & 0xFF));
            rows.push_back(static_cast<char>(e.second.first & 0xFF));
        }
        std::string index;
        for (const auto& run : runs) index += std::to_string(run.first) + " " + std::to_string(run.second) + " ";
        index.pop_back();
        tail = std::to_string(s.xrefObject) + " 0 obj\n<</Type/XRef/W[1 5 2]/Index[" + index + "]" +
               s.trailerEntries + "/Length " + std::to_string(rows.size()) + ">>\nstream\n" + rows +
               "\nendstream\nendobj\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    }
    update.bytes += tail;

    const int64_t total = base + static_cast<int64_t>(update.bytes.size());
    const int64_t gapStart = base + static_cast<int64_t>(s.contentsAt);
    const int64_t gapEnd = gapStart + static_cast<int64_t>(s.contentsHexLength) + 2;
    std::string ranges = "0 " + std::to_string(gapStart) + " " + std::to_string(gapEnd) + " " +
                         std::to_string(total - gapEnd);
    const size_t rangeRoom = std::strlen("0 0000000000 0000000000 0000000000");
    if (ranges.size() > rangeRoom) {
        TellUnexpected(s.ui, 4);
        return false;
    }
    ranges.resize(rangeRoom, ' ');
    update.bytes.replace(s.byteRangeAt + 1, rangeRoom, ranges);
    return true;
}

// The signature over the file and the update but the gap, digested in place and
// written into the gap. False (the user told) when it cannot be made or does not fit.
bool SignUpdate(Signing& s, const Credentials& credentials) {
    const std::string_view updateBytes(s.update.bytes);
    std::string der = CmsSign(credentials, {s.file, updateBytes.substr(0, s.contentsAt),
                                            updateBytes.substr(s.contentsAt + s.contentsHexLength + 2)});
    if (der.empty() || der.size() * 2 > s.contentsHexLength) {
        TellUnexpected(s.ui, 5);
        return false;
    }
    std::string hex = Hex(der);  // "<...>"
    s.update.bytes.replace(s.contentsAt + 1, hex.size() - 2, hex, 1, hex.size() - 2);
    return true;
}

// Replaces the file with the file as read followed by the update. Signing works in
// place on the file named, so a read-only file is signed too (and keeps its mode).
bool WriteSigned(const Signing& s) {
    std::string reason;
    bool written = ReplaceFileWith(
        s.path,
        [&](std::FILE* f) {
            return std::fwrite(s.file.data(), 1, s.file.size(), f) == s.file.size() &&
                   std::fwrite(s.update.bytes.data(), 1, s.update.bytes.size(), f) == s.update.bytes.size();
        },
        0644, ReadOnlyFile::Replace, &reason);
    if (!written)
        s.ui.Tell(kSignCaption, "The signed PDF file " + s.request.pdfPath + " could not be written:\n" + reason + ".",
                  Icon::Information);
    return written;
}

}  // namespace

bool SignPdf(const SignatureRequest& request, UserInterface& ui) {
    CryptoScope crypto;
    if (!crypto.ok()) {
        TellUnexpected(ui, 1);
        return false;
    }
    Credentials credentials;
    if (LoadCredentials(request.certificatePath, request.askCertificatePassword, credentials, ui) != LoadResult::Ok)
        return false;
    Signing s(request, ui);
    if (!ReadForSigning(s)) return false;
    s.withPicture = !request.picture.empty() && LoadPicture(request.picture, s.picture);
    s.now = std::time(nullptr);
    return BuildUpdate(s, credentials) && CloseUpdate(s) && SignUpdate(s, credentials) && WriteSigned(s);
}

}  // namespace qv
