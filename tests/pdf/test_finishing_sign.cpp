// Digital signatures: checked with poppler's pdfsig (validity), qpdf (structure,
// decryption of what the update added) and pdftoppm (where the appearance shows).
#include <gtest/gtest.h>

#include <openssl/pkcs12.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <fstream>

#include "common/settings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "pdf/pdfsign.h"
#include "pdf/pdfsyntax.h"
#include "pdf/signappearance.h"
#include "render/bitmap.h"
#include "tests/support/finishing_support.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

namespace {

// Standard output and error come back joined and the exit status is dropped, so callers judge a
// signature purely by searching the text. An empty password leaves out `-upw`; the file name has
// to stay last.
std::string PdfSig(const std::string& pdf, const std::string& password = "") {
    std::string out, err;
    std::vector<std::string> args;
    if (!password.empty()) args = {"-upw", password};
    args.push_back(pdf);
    fintest::Run("pdfsig", args, out, err);
    return out + err;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// A rendered page as grey or colour pixels (netpbm from pdftoppm).
struct Raster {
    // Samples are one byte each, row by row from the top, with the channels of a pixel side by
    // side. `At` checks no bounds; it relies on `Render` having returned true, which means
    // `pixels` has exactly width * height * channels bytes.
    int width = 0, height = 0, channels = 1;
    std::string pixels;
    unsigned char At(int x, int y, int c = 0) const {
        // The cast matters where `char` is signed: white (255) would otherwise read as -1 and
        // count as dark. In a grey page 612 wide, the pixel at x 72, y 144 is byte 144 * 612 + 72
        // = 88200.
        return static_cast<unsigned char>(pixels[(static_cast<size_t>(y) * width + x) * channels + c]);
    }
};

// Draws one page through pdftoppm and loads the image into `out`. At 72 dots per inch a pixel is a
// point, so tests can compare pixel positions with page measures directly, counting rows from the
// top. Returns false when the tool fails or the image is not of the expected form; `out` may then
// be partly filled.
bool Render(const std::string& pdf, int page, const std::string& password, bool colour, const std::string& prefix,
            Raster& out) {
    std::string o, e;
    std::vector<std::string> args = {"-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-singlefile"};
    if (!colour) args.push_back("-gray");
    if (!password.empty()) {
        args.push_back("-upw");
        args.push_back(password);
    }
    args.push_back(pdf);
    args.push_back(prefix);
    if (fintest::Run("pdftoppm", args, o, e) != 0) return false;
    // With `-singlefile` pdftoppm adds no page number to the prefix, only the extension, which
    // depends on whether `-gray` was given.
    std::string data = qvtest::ReadFile(prefix + (colour ? ".ppm" : ".pgm"));
    int maxval = 0, consumed = 0;
    char magic[3] = {};
    // `%n` stores how many characters the header took but is not counted in the result, so a full
    // match gives 4, not 5.
    if (std::sscanf(data.c_str(), "%2s %d %d %d%n", magic, &out.width, &out.height, &maxval, &consumed) != 4)
        return false;
    out.channels = colour ? 3 : 1;
    // Exactly one white-space byte parts the header from the pixels. Skipping more would be wrong,
    // since a pixel may itself have the value of a space or line end.
    out.pixels = data.substr(static_cast<size_t>(consumed) + 1);
    // This also turns away images with two bytes per sample, which `At` could not index.
    return out.pixels.size() == static_cast<size_t>(out.width) * out.height * out.channels;
}

// Bounding box of the pixels darker than `threshold` below row `fromY`.
struct Box {
    // The start values lie beyond any page, so the first dark pixel sets all four edges. `right`
    // stays -1 if there is none, which is what `empty` tests. All edges are inclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// Row `fromY` itself is searched too. Only channel 0 is read, so the raster should be a grey one.
// A pixel equal to `threshold` does not count as dark.
Box DarkBox(const Raster& r, int fromY, int threshold = 128) {
    Box b;
    for (int y = fromY; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.At(x, y) < threshold) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// googletest builds a new fixture for each test, so every test has its own directory and
// certificate and starts with `prompts` at 0.
class SignFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"pdfsig", "qpdf", "pdftoppm"}) QV_REQUIRE_PROVIDED(fintest::HaveProgram(tool), tool);
        p12 = dir / "signer.p12";
        ASSERT_TRUE(fintest::MakeCertificate(p12, "Pat Reporter", "cert-pw"));
    }

    // A request that succeeds as it stands on a file without an open password; tests change single
    // fields to reach other cases. Pages count from 1.
    qv::SignatureRequest Request(const std::string& pdf, int page = 1) {
        qv::SignatureRequest r;
        r.pdfPath = pdf;
        r.signerName = "Pat Reporter";
        r.text2 = "CSR No. 1234";
        r.text3 = "Sacramento, California";
        // Page, then left, top, width and height in twips, a twentieth of a point: 1440 is 72 pt.
        r.placement = {page, 1440, 2880, 4320, 480};
        r.certificatePath = p12;
        // The callback holds `this`, so a request must not outlive its fixture. Counting the calls
        // lets tests tell whether the password was asked for, and how often.
        r.askCertificatePassword = [this]() -> std::optional<std::string> {
            ++prompts;
            return std::string("cert-pw");
        };
        return r;
    }

    qvtest::TempDir dir;
    std::string p12;
    int prompts = 0;
};

TEST_F(SignFixture, SignatureIsValidAndCoversTheWholeFile) {
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 2);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    // Taken after `FinishPdf` and before `SignPdf`, so the comparison below concerns only what
    // signing did to the file.
    std::string before = qvtest::ReadFile(pdf);
    ASSERT_TRUE(qv::SignPdf(Request(pdf, 2), ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(prompts, 1);

    std::string after = qvtest::ReadFile(pdf);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "an incremental update keeps the earlier bytes";

    std::string sig = PdfSig(pdf);
    EXPECT_NE(sig.find("Signature Field Name: Signature1"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signer Certificate Common Name: Pat Reporter"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signature Type: adbe.pkcs7.detached"), std::string::npos) << sig;
    // pdfsig says this only when the signed byte range reaches the end of the file; a signature
    // can be valid without covering everything.
    EXPECT_NE(sig.find("Total document signed"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;

    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", pdf}, out, err), 0) << out << err;
    EXPECT_EQ((out + err).find("WARNING"), std::string::npos) << out << err;
}

// Checks the placement twice: in the file's objects with qpdf, then in the rendered page, since a
// correct `/Rect` does not prove that the appearance is drawn inside it.
TEST_F(SignFixture, FieldSitsOnTheRequestedPageAndRectangle) {
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 3);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    ASSERT_TRUE(qv::SignPdf(Request(pdf, 2), ui));

    QPDF q;
    q.processFile(pdf.c_str());
    std::vector<QPDFObjectHandle> pages = q.getAllPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[0].hasKey("/Annots"));
    EXPECT_FALSE(pages[2].hasKey("/Annots"));
    QPDFObjectHandle annots = pages[1].getKey("/Annots");
    ASSERT_TRUE(annots.isArray());
    ASSERT_EQ(annots.getArrayNItems(), 1);
    QPDFObjectHandle widget = annots.getArrayItem(0);
    EXPECT_EQ(widget.getKey("/FT").getName(), "/Sig");
    QPDFObjectHandle::Rectangle r = widget.getKey("/Rect").getArrayAsRectangle();
    // 1440, 2880 twips from the top-left, 4320 x 480: 72 pt in, 144 pt down, 216 x 24.
    EXPECT_DOUBLE_EQ(r.llx, 72);
    EXPECT_DOUBLE_EQ(r.urx, 288);
    // PDF measures upwards from the bottom of the page, here 792 pt high, so a top edge 144 pt
    // down lies at 648 and the bottom edge, 24 pt lower, at 624.
    EXPECT_DOUBLE_EQ(r.ury, 792 - 144);
    EXPECT_DOUBLE_EQ(r.lly, 792 - 168);
    QPDFObjectHandle fields = q.getRoot().getKey("/AcroForm").getKey("/Fields");
    ASSERT_EQ(fields.getArrayNItems(), 1);
    // The form field and the page's annotation must be one and the same object, not two alike.
    EXPECT_EQ(fields.getArrayItem(0).getObjGen(), widget.getObjGen());
    // Bit 1 says that signatures exist, bit 2 that the file may only be appended to; together they
    // make 3.
    EXPECT_EQ(q.getRoot().getKey("/AcroForm").getKey("/SigFlags").getIntValue(), 3);

    // The appearance shows inside that rectangle and nowhere else below the page's
    // own mark (which ends above 100 pt).
    Raster raster;
    ASSERT_TRUE(Render(pdf, 2, "", false, dir / "page", raster));
    Box b = DarkBox(raster, 100);
    ASSERT_FALSE(b.empty());
    // Raster rows count from the top, so the requested 144 to 168 pt are the rows as they stand,
    // without the turn that `/Rect` needs.
    EXPECT_GE(b.left, 72);
    EXPECT_LE(b.right, 288);
    EXPECT_GE(b.top, 144);
    EXPECT_LE(b.bottom, 168);
    EXPECT_GT(b.right - b.left, 150) << "the texts fill a good part of the box";
}

TEST_F(SignFixture, EncryptedFileStaysEncryptedAndTheSignatureValid) {
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 2);
    qv::ScriptedUserInterface ui;
    qv::PdfSecurity security;
    security.encrypt = true;
    security.openPassword = "s3cret";
    security.allowPrinting = true;
    ASSERT_TRUE(qv::FinishPdf(pdf, security, ui));
    qv::SignatureRequest r = Request(pdf, 1);
    // A name outside ASCII in code page 1252: F3 is an o with an acute accent, read back below as
    // UTF-8 C3 B3. It exercises text conversion and string encryption together.
    r.signerName = "Pat Rep\xF3rter";
    r.openPassword = "s3cret";
    ASSERT_TRUE(qv::SignPdf(r, ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);

    std::string sig = PdfSig(pdf, "s3cret");
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;
    EXPECT_NE(sig.find("Total document signed"), std::string::npos) << sig;

    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", "--password=s3cret", pdf}, out, err), 0) << out << err;
    EXPECT_EQ((out + err).find("WARNING"), std::string::npos) << out << err;
    EXPECT_NE(fintest::Run("qpdf", {"--check", pdf}, out, err), 0) << "still needs its password";

    // What the update added decrypts to what was written: strings were encrypted
    // with the file's key, the signature's /Contents was left as it is.
    QPDF q;
    q.processFile(pdf.c_str(), "s3cret");
    QPDFObjectHandle page1 = q.getAllPages().at(0);
    QPDFObjectHandle widget = page1.getKey("/Annots").getArrayItem(0);
    EXPECT_EQ(widget.getKey("/T").getUTF8Value(), "Signature1");
    QPDFObjectHandle v = widget.getKey("/V");
    EXPECT_EQ(v.getKey("/Name").getUTF8Value(), "Pat Rep\xC3\xB3rter");
    // The request's `text2` serves twice: as the signature's reason and as a line of the
    // appearance, checked below.
    EXPECT_EQ(v.getKey("/Reason").getUTF8Value(), "CSR No. 1234");
    // The appearance stream decrypts to a content stream with the texts.
    std::shared_ptr<Buffer> content = widget.getKey("/AP").getKey("/N").getStreamData();
    std::string text(reinterpret_cast<const char*>(content->getBuffer()), content->getSize());
    EXPECT_NE(text.find("(CSR No. 1234) Tj"), std::string::npos) << text;
}

TEST_F(SignFixture, LegacyCertificateFileIsReadThroughTheLegacyProvider) {
    std::string old = dir / "old.p12";
    ASSERT_TRUE(fintest::MakeCertificate(old, "Old Signer", "old-pw", true));
    {
        // The fixture needs the legacy provider: the default one cannot open it.
        FILE* f = std::fopen(old.c_str(), "rb");
        // This only decodes the outer structure and needs no password, so it succeeds even for old
        // ciphers. The failure expected of the default provider comes in `PKCS12_parse`, which
        // does the decrypting.
        PKCS12* legacy = d2i_PKCS12_fp(f, nullptr);
        std::fclose(f);
        ASSERT_NE(legacy, nullptr);
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        EXPECT_EQ(PKCS12_parse(legacy, "old-pw", &key, &cert, nullptr), 0);
        // After the failed parse `key` and `cert` are null, which the OpenSSL free functions
        // accept.
        EVP_PKEY_free(key);
        X509_free(cert);
        PKCS12_free(legacy);
    }
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 1);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    qv::SignatureRequest r = Request(pdf);
    r.certificatePath = old;
    r.askCertificatePassword = [] { return std::optional<std::string>("old-pw"); };
    ASSERT_TRUE(qv::SignPdf(r, ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    std::string sig = PdfSig(pdf);
    EXPECT_NE(sig.find("Signer Certificate Common Name: Old Signer"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;
}

// The request keeps its counting callback, so a count of 0 proves that an empty password opens the
// certificate without the user being asked.
TEST_F(SignFixture, CertificateWithoutPasswordIsNotPromptedFor) {
    std::string open = dir / "open.p12";
    ASSERT_TRUE(fintest::MakeCertificate(open, "Open Signer", ""));
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 1);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    qv::SignatureRequest r = Request(pdf);
    r.certificatePath = open;
    ASSERT_TRUE(qv::SignPdf(r, ui));
    EXPECT_EQ(prompts, 0);
    EXPECT_NE(PdfSig(pdf).find("Signature is Valid."), std::string::npos);
}

// Each case changes one thing in a request that would otherwise succeed, so the refusal can be put
// down to that change. The bytes are compared after each case, which also leaves the file fit for
// the next.
TEST_F(SignFixture, FailuresLeaveTheFileUnchanged) {
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 2);
    qv::ScriptedUserInterface finishUi;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, finishUi));
    const std::string before = qvtest::ReadFile(pdf);

    struct Case {
        const char* what;
        std::function<void(qv::SignatureRequest&)> change;
        const char* message;  // empty: no message (cancelled)
    };
    // An empty optional from the callback means that the user cancelled, unlike a wrong password,
    // and must pass without a message. The file has two pages, so 3 is the first number past the
    // end and 0 the last one before the start.
    const Case cases[] = {
        {"wrong password",
         [](qv::SignatureRequest& r) { r.askCertificatePassword = [] { return std::optional<std::string>("nope"); }; },
         "The password of the signing certificate is not correct."},
        {"cancelled",
         [](qv::SignatureRequest& r) { r.askCertificatePassword = [] { return std::optional<std::string>(); }; }, ""},
        {"no certificate", [](qv::SignatureRequest& r) { r.certificatePath.clear(); },
         "No signing certificate has been chosen.\nChoose your certificate file (.p12) in the PDF Options."},
        {"page out of range", [](qv::SignatureRequest& r) { r.placement.page = 3; },
         "The PDF file has no page 3 to place the signature on."},
        {"page zero", [](qv::SignatureRequest& r) { r.placement.page = 0; },
         "The PDF file has no page 0 to place the signature on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so that the count of messages below belongs to this case
        // alone.
        qv::ScriptedUserInterface ui;
        qv::SignatureRequest r = Request(pdf);
        c.change(r);
        EXPECT_FALSE(qv::SignPdf(r, ui));
        if (*c.message) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Digital Signature Error");
            EXPECT_EQ(ui.shown[0].text, c.message);
        } else {
            EXPECT_TRUE(ui.shown.empty());
        }
        EXPECT_EQ(qvtest::ReadFile(pdf), before);
    }
    // An encrypted file and the wrong (esign.atf) password.
    qv::PdfSecurity security;
    security.encrypt = true;
    security.openPassword = "right";
    ASSERT_TRUE(qv::FinishPdf(pdf, security, finishUi));
    // Finishing again with a password changed the file, so the earlier `before` no longer serves
    // as the reference.
    const std::string encrypted = qvtest::ReadFile(pdf);
    qv::ScriptedUserInterface ui;
    qv::SignatureRequest r = Request(pdf);
    r.openPassword = "wrong";
    EXPECT_FALSE(qv::SignPdf(r, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("password"), std::string::npos);
    EXPECT_EQ(qvtest::ReadFile(pdf), encrypted);
}

TEST_F(SignFixture, PictureBecomesTheVisibleAppearance) {
    qv::Bitmap bmp;
    bmp.width = 40;
    bmp.height = 20;
    // 40 * 20 = 800 pixels, opaque red in the order alpha, red, green, blue. Red sets the picture
    // apart from black text, which is why this test renders in colour.
    bmp.pixels.assign(800, 0xFFFF0000);  // red
    std::string picture = dir.Write("esign.bmp", qv::EncodeBitmap(bmp, 24));
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 1);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    qv::SignatureRequest r = Request(pdf);
    r.placement = {1, 1440, 2880, 800, 1200};  // 40 x 60 pt, as with a picture on the page
    r.picture = picture;
    ASSERT_TRUE(qv::SignPdf(r, ui));
    EXPECT_NE(PdfSig(pdf).find("Signature is Valid."), std::string::npos);

    Raster raster;
    ASSERT_TRUE(Render(pdf, 1, "", true, dir / "page", raster));
    // Red pixels: the picture, scaled to the box's width (40 pt) keeping its shape
    // (20 pt high), centred in the 60 pt height: rows 164..184, columns 72..112.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (raster.At(x, y, 0) > 200 && raster.At(x, y, 1) < 60 && raster.At(x, y, 2) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no red pixels";
    EXPECT_NEAR(left, 72, 1);
    // The box's last column is inclusive: 72 + 40 - 1 = 111. The rows follow from 144 + (60 - 20)
    // / 2 = 164 and 164 + 20 - 1 = 183. One pixel of play allows for rounding at the edges.
    EXPECT_NEAR(right, 111, 1);
    EXPECT_NEAR(top, 164, 1);
    EXPECT_NEAR(bottom, 183, 1);
}

// The second update is appended behind the first, so the bytes the first signature covers stay as
// they were and both must validate. The first no longer covers the whole file, so total coverage
// is not asked for here.
TEST_F(SignFixture, SecondSignatureKeepsTheFirstAndUsesANewField) {
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 1);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    ASSERT_TRUE(qv::SignPdf(Request(pdf), ui));
    qv::SignatureRequest r = Request(pdf);
    // 5760 twips is 288 pt down, well clear of the first box, which ends at 168 pt.
    r.placement.y = 5760;
    ASSERT_TRUE(qv::SignPdf(r, ui));
    std::string sig = PdfSig(pdf);
    EXPECT_NE(sig.find("Signature Field Name: Signature1"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signature Field Name: Signature2"), std::string::npos) << sig;
    EXPECT_EQ(Count(sig, "Signature Validation: Signature is Valid."), 2u) << sig;
}

TEST_F(SignFixture, FileWithCrossReferenceStreamsGetsAStreamUpdate) {
    std::string plain = dir / "plain.pdf", pdf = dir / "objstm.pdf";
    fintest::MakePdf(plain, 2);
    std::string out, err;
    // Generating object streams makes qpdf write a cross-reference stream in place of a table. The
    // result is signed directly, without `FinishPdf`, so `SignPdf` meets that form.
    ASSERT_EQ(fintest::Run("qpdf", {"--object-streams=generate", plain, pdf}, out, err), 0) << err;
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::SignPdf(Request(pdf, 2), ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    std::string sig = PdfSig(pdf);
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", pdf}, out, err), 0) << out << err;
    EXPECT_EQ((out + err).find("WARNING"), std::string::npos) << out << err;
    std::string bytes = qvtest::ReadFile(pdf);
    size_t last = bytes.rfind("/Type/XRef");
    // Needed before the comparison below: a failed search gives the largest `size_t`, which would
    // pass as "greater".
    EXPECT_NE(last, std::string::npos);
    // The last cross-reference stream stands behind the signature's `/ByteRange`, so it belongs to
    // the update and not to the file qpdf wrote.
    EXPECT_GT(last, bytes.rfind("/ByteRange"));
}

// A file whose last line has no line end ("%%EOF" at the very end): the update starts
// on a line of its own, every offset counts that line end, and the signature covers it.
TEST_F(SignFixture, FileEndingWithoutALineEndIsSignedValidly) {
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 2);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    std::string before = qvtest::ReadFile(pdf);
    while (!before.empty() && (before.back() == '\n' || before.back() == '\r')) before.pop_back();
    // Makes sure that stripping the line ends left the marker as the very last bytes; otherwise
    // the test would not reach its case.
    ASSERT_EQ(before.compare(before.size() - 5, 5, "%%EOF"), 0);
    qvtest::WriteFile(pdf, before);

    ASSERT_TRUE(qv::SignPdf(Request(pdf, 1), ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    std::string after = qvtest::ReadFile(pdf);
    // The update must add more than the one line end checked below.
    ASSERT_GT(after.size(), before.size() + 1);
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "an incremental update keeps the earlier bytes";
    EXPECT_EQ(after[before.size()], '\n');

    std::string sig = PdfSig(pdf);
    EXPECT_NE(sig.find("Total document signed"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;
    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", pdf}, out, err), 0) << out << err;
    EXPECT_EQ((out + err).find("WARNING"), std::string::npos) << out << err;
}

TEST(SignatureParts, TextStringsAndStartXref) {
    EXPECT_EQ(qv::PdfTextString("Plain text"), "Plain text");
    // Text outside ASCII becomes big-endian UTF-16 behind the mark FE FF. The explicit length 4 is
    // needed because the expected bytes hold a zero, at which a plain C string would end.
    EXPECT_EQ(qv::PdfTextString("\xE9"), std::string("\xFE\xFF\x00\xE9", 4));
    EXPECT_EQ(qv::PdfTextString("\x80"), std::string("\xFE\xFF\x20\xAC", 4));  // the euro sign
    int64_t off = 0;
    // The last marker counts, as each incremental update appends its own: 4567 is wanted, not 123.
    // Both kinds of line end are accepted.
    EXPECT_TRUE(qv::FindStartXref("...startxref\n123\n%%EOF\n...startxref\r\n4567\r\n%%EOF", off));
    EXPECT_EQ(off, 4567);
    EXPECT_FALSE(qv::FindStartXref("no marker here", off));
    // A marker with no number after it is refused just like a missing one.
    EXPECT_FALSE(qv::FindStartXref("startxref\n%%EOF", off));
}

TEST(SignatureParts, AppearanceFitsTextsIntoTheBox) {
    // Reads the number after the first `/F1 ` at or after `from`, which is the font size, and
    // gives -1 if there is none.
    auto sizeOf = [](const std::string& content, size_t from = 0) {
        double size = 0;
        size_t at = content.find("/F1 ", from);
        if (at == std::string::npos || std::sscanf(content.c_str() + at + 4, "%lf", &size) != 1) return -1.0;
        return size;
    };
    // A text far too long for a narrow box gets a size at which it fits the width.
    std::string narrow = qv::SignatureAppearance(100, 40, std::string(60, 'W'), {}, 0, 0);
    double size = sizeOf(narrow);
    // A W in Helvetica is 0.944 of the font size wide, so 60 of them take 56.64 times the size.
    // Within 100 pt less 2 pt at each side that allows about 1.69.
    EXPECT_LE(60 * 0.944 * size, 100 - 2 * 2 + 0.01);
    // Also catches the -1 of a failed search, which would pass the upper limit above.
    EXPECT_GT(size, 1.0);
    // A wide box: the name in its own, larger block on the left.
    std::string wide = qv::SignatureAppearance(216, 24, "Pat Reporter", {"CSR 1", "Date: today"}, 0, 0);
    double nameSize = sizeOf(wide);
    // Starting one character past the first `/F1 ` finds the next one, the size used for the
    // details.
    double detailSize = sizeOf(wide, wide.find("/F1 ") + 1);
    EXPECT_GT(nameSize, detailSize);
    // The name may take 45 percent of the width inside the margins: 212 * 0.45 = 95.4 pt.
    // `HelveticaWidth` counts in thousandths of the font size, hence the division.
    EXPECT_LE(nameSize * qv::HelveticaWidth("Pat Reporter") / 1000.0, (216 - 4) * 0.45 + 0.01);
    // One text for the name and one for each of the two details.
    EXPECT_EQ(Count(wide, " Tj"), 3u);
    // Empty lines take no room; nothing to show draws nothing.
    std::string stacked = qv::SignatureAppearance(100, 60, "A", {"", "B"}, 0, 0);
    EXPECT_EQ(Count(stacked, " Tj"), 2u);
    EXPECT_EQ(qv::SignatureAppearance(200, 40, "", {"", ""}, 0, 0), "");
    // A picture replaces the texts.
    std::string picture = qv::SignatureAppearance(40, 60, "A", {"B"}, 40, 20);
    // The `cm` operator stretches the unit square in which PDF draws images to 40 by 20 pt. The
    // picture already fills the width, so it keeps its size and moves up by (60 - 20) / 2 = 20 to
    // sit in the middle.
    EXPECT_EQ(picture, "q 40 0 0 20 0 20 cm /Im1 Do Q\n");
}

}  // namespace
