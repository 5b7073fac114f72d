// The filing copy (PDF/A-2b) and the page labels and opening view of every PDF, read
// back with our own checker of the PDF/A rules (tests/support/pdfacheck.h, on qpdf's
// library) and with qpdf --check and poppler's pdffonts and pdfinfo.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cairo-pdf.h>
#include <cairo.h>

#include <optional>
#include <regex>

#include "common/files.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "pdf/pdfnavigation.h"
#include "render/bitmap.h"
#include "tests/support/finishing_support.h"
#include "tests/support/pdfacheck.h"
#include "tests/support/testsupport.h"

namespace {

// The labels of every page as qpdf's page label helper gives them.
std::vector<std::string> Labels(const std::string& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFPageLabelDocumentHelper labels(pdf);
    std::vector<std::string> out;
    const size_t pages = QPDFPageDocumentHelper(pdf).getAllPages().size();
    for (size_t k = 0; k < pages; ++k) {
        QPDFObjectHandle label = labels.getLabelForPage(static_cast<long long>(k));
        std::string text = label.isDictionary() && label.getKey("/P").isString() ? label.getKey("/P").getUTF8Value()
                                                                                 : "";
        if (label.isDictionary()) {
            long long n = label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1;
            QPDFObjectHandle style = label.getKey("/S");
            if (style.isName() && style.getName() == "/D") text += std::to_string(n);
            if (style.isName() && (style.getName() == "/r" || style.getName() == "/R")) {
                static const char* const kNumerals[] = {"",   "i",   "ii",   "iii", "iv", "v",
                                                        "vi", "vii", "viii", "ix",  "x"};
                std::string roman = n >= 1 && n <= 10 ? kNumerals[n] : "?";
                if (style.getName() == "/R")
                    for (char& c : roman) c = static_cast<char>(c - 'a' + 'A');
                text += roman;
            }
        }
        out.push_back(text);
    }
    return out;
}

std::string Tool(const std::string& program, const std::vector<std::string>& args, int* rc = nullptr) {
    std::string out, err;
    const int code = fintest::Run(program, args, out, err);
    if (rc) *rc = code;
    return out + err;
}

// A job drawn on the PDF device: three pages of text, a picture on page 2, an outline
// with destinations, links to them and one to a web address, and page labels.
struct DrawnJob {
    qvtest::TempDir dir;
    std::string pdf = dir / "job.pdf";

    bool Print(bool filing, const qv::PdfSecurity& security, qv::UserInterface& ui) {
        qv::Bitmap picture;
        picture.width = 8;
        picture.height = 8;
        for (int i = 0; i < 64; ++i) picture.pixels.push_back(i % 3 ? 0xFF2040C0u : 0xFFFFFFFFu);
        const std::string bmp = dir.Write("logo.bmp", qv::EncodeBitmap(picture, 24));
        qv::PdfDevice device(ui);
        device.SetSecurity(security);
        device.SetFilingCopy(filing, "Rita Jones");
        device.SetDocumentTitle("SMITH v. ACME FREIGHT LINES, INC.");
        if (!device.StartDocument("job.txt", pdf)) return false;
        qv::FontRequest courier;
        courier.face = "Courier New";
        courier.height = -160;
        device.SelectFont(device.CreateFont(courier));
        const char* labels[] = {"iv", "1", "2"};
        for (int page = 0; page < 3; ++page) {
            EXPECT_TRUE(device.StartPage());
            device.SetPageLabel(labels[page]);
            device.DrawText(1200, 1200, "Page text " + std::to_string(page + 1));
            const int mark = device.SetBookmark(0, "Mark " + std::to_string(page + 1));
            EXPECT_GT(mark, 0);
            device.DrawText(1200, 2400, "to mark 1");
            EXPECT_TRUE(device.SetHyperlink("#Mark 1"));
            if (page == 1) {
                EXPECT_TRUE(device.DrawBitmap(1200, 3600, 2400, 2400, bmp));
                device.DrawText(1200, 7200, "www.example.com");
                EXPECT_TRUE(device.SetHyperlink("https://www.example.com/"));
            }
            EXPECT_TRUE(device.EndPage());
        }
        return device.EndDocument();
    }
};

qv::PdfSecurity Encrypted() {
    qv::PdfSecurity s;
    s.encrypt = true;
    s.openPassword = "secret";
    return s;
}

TEST(FilingCopy, MeetsTheRulesAndIsNeverEncrypted) {
    qv::ScriptedUserInterface ui;
    DrawnJob job;
    ASSERT_TRUE(job.Print(true, Encrypted(), ui));
    const auto faults = pdfa::CheckPdfA2b(job.pdf);
    EXPECT_TRUE(faults.empty()) << pdfa::Describe(faults);

    int rc = 0;
    std::string check = Tool("qpdf", {"--check", job.pdf}, &rc);
    EXPECT_EQ(rc, 0) << check;
    std::string info = Tool("pdfinfo", {job.pdf});
    EXPECT_NE(info.find("Encrypted:       no"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           SMITH v. ACME FREIGHT LINES, INC."), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Rita Jones"), std::string::npos) << info;
    std::string fonts = Tool("pdffonts", {job.pdf});
    EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;
    EXPECT_EQ(std::regex_search(fonts, std::regex(R"(\n\S+\s+\S.*\s+no\s+(yes|no)\s+(yes|no)\s+\d+)")), false) << fonts;

    QPDF pdf;
    pdf.processFile(job.pdf.c_str());
    QPDFObjectHandle root = pdf.getRoot();
    EXPECT_EQ(root.getKey("/PageMode").getName(), "/UseOutlines");
    EXPECT_TRUE(root.getKey("/ViewerPreferences").getKey("/DisplayDocTitle").getBoolValue());
    // Every link is printed and goes to a place in the file; the web address is no link.
    int links = 0;
    for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
        for (int k = 0; annots.isArray() && k < annots.getArrayNItems(); ++k) {
            QPDFObjectHandle a = annots.getArrayItem(k);
            ++links;
            EXPECT_EQ(a.getKey("/F").getIntValue() & 4, 4);
            EXPECT_FALSE(a.hasKey("/A"));
        }
    }
    EXPECT_EQ(links, 4);
    // The XMP packet names the conformance and repeats the information dictionary.
    std::string xmp;
    {
        auto data = root.getKey("/Metadata").getStreamData(qpdf_dl_generalized);
        xmp.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    EXPECT_NE(xmp.find("<pdfaid:part>2</pdfaid:part>"), std::string::npos);
    EXPECT_NE(xmp.find("<pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos);
    EXPECT_NE(xmp.find("SMITH v. ACME FREIGHT LINES, INC."), std::string::npos);
    EXPECT_NE(xmp.find("<rdf:li>Rita Jones</rdf:li>"), std::string::npos);
    EXPECT_EQ(Labels(job.pdf), (std::vector<std::string>{"iv", "1", "2"}));
    EXPECT_TRUE(ui.shown.empty());
}

// The same job as an ordinary copy: encrypted as asked, and our checker finds what a
// filing copy mends (so a passing filing copy is no checker that cannot fail).
TEST(FilingCopy, AnOrdinaryCopyFailsTheRulesTheFilingCopyMeets) {
    qv::ScriptedUserInterface ui;
    DrawnJob job;
    ASSERT_TRUE(job.Print(false, qv::PdfSecurity{}, ui));
    const std::string faults = pdfa::Describe(pdfa::CheckPdfA2b(job.pdf));
    for (const char* clause : {"6.2.3:", "6.6.2.1:", "6.3.2:", "6.5.1:"})
        EXPECT_NE(faults.find(clause), std::string::npos) << clause << "\n" << faults;
    // cairo asks for its pictures to be smoothed; the filing copy asks for no smoothing.
    EXPECT_NE(faults.find("6.2.8: an image with /Interpolate true"), std::string::npos) << faults;
    // Every PDF opens on its bookmarks, shows its title and carries its labels.
    QPDF pdf;
    pdf.processFile(job.pdf.c_str());
    EXPECT_EQ(pdf.getRoot().getKey("/PageMode").getName(), "/UseOutlines");
    EXPECT_TRUE(pdf.getRoot().getKey("/ViewerPreferences").getKey("/DisplayDocTitle").getBoolValue());
    EXPECT_EQ(Labels(job.pdf), (std::vector<std::string>{"iv", "1", "2"}));

    DrawnJob sealed;
    ASSERT_TRUE(sealed.Print(false, Encrypted(), ui));
    std::string info = Tool("pdfinfo", {"-upw", "secret", sealed.pdf});
    EXPECT_NE(info.find("Encrypted:       yes"), std::string::npos) << info;
}

// A drawn document not of the plain kind the writer takes whole (here an older
// header) is rewritten by qpdf first; its pictures lose their smoothing there, and the
// file meets the rules all the same.
TEST(FilingCopy, ADocumentRewrittenFirstIsAFilingCopyToo) {
    qvtest::TempDir dir;
    std::string drawn;
    {
        cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
            [](void* closure, const unsigned char* data, unsigned int length) {
                static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
                return CAIRO_STATUS_SUCCESS;
            },
            &drawn, 612, 792);
        cairo_t* cr = cairo_create(pdf);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
        cairo_scale(cr, 20, 20);
        cairo_set_source_surface(cr, image, 1, 1);
        cairo_paint(cr);
        cairo_surface_destroy(image);
        cairo_destroy(cr);
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
    }
    ASSERT_NE(drawn.find("/Interpolate true"), std::string::npos) << "cairo smooths its pictures";
    ASSERT_EQ(drawn.compare(0, 8, "%PDF-1.5"), 0);
    drawn.replace(0, 8, "%PDF-1.4");
    qv::ScriptedUserInterface ui;
    qv::PdfNavigation nav;
    nav.title = "DOE v. ROE";
    nav.pageLabels = {"7"};
    const std::string path = dir / "rewritten.pdf";
    ASSERT_TRUE(qv::WriteFinishedPdf(drawn, nav, Encrypted(), path, ui, {}, true));
    const auto faults = pdfa::CheckPdfA2b(path);
    EXPECT_TRUE(faults.empty()) << pdfa::Describe(faults);
    EXPECT_EQ(Labels(path), (std::vector<std::string>{"7"}));
}

class SignedFilingCopy : public ::testing::TestWithParam<bool> {};

// A signed filing copy stays PDF/A: the signature's appearance draws its texts in an
// embedded font (or draws only the picture); an ordinary copy's signature uses a font
// that is not embedded, which the checker finds.
TEST_P(SignedFilingCopy, StaysPdfA) {
    const bool picture = GetParam();
    qv::ScriptedUserInterface ui;
    DrawnJob job;
    ASSERT_TRUE(job.Print(true, qv::PdfSecurity{}, ui));
    const std::string p12 = job.dir / "signer.p12";
    ASSERT_TRUE(fintest::MakeCertificate(p12, "Rita Jones", "cert-pw"));
    auto request = [&](const std::string& pdf, bool filing) {
        qv::SignatureRequest r;
        r.pdfPath = pdf;
        r.signerName = "Rita Jones";
        r.text2 = "CSR No. 1187";
        r.text3 = "Caf\xE9 Street";  // outside ASCII: a 1252 character of the embedded font
        r.placement = {3, 1440, 2880, 4320, 480};
        r.certificatePath = p12;
        r.askCertificatePassword = [] { return std::optional<std::string>("cert-pw"); };
        r.filingCopy = filing;
        if (picture) {
            qv::Bitmap b;
            b.width = 4;
            b.height = 2;
            b.pixels.assign(8, 0xFF102030u);
            r.picture = job.dir.Write("esign.bmp", qv::EncodeBitmap(b, 24));
        }
        return r;
    };
    ASSERT_TRUE(qv::SignPdf(request(job.pdf, true), ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    const auto faults = pdfa::CheckPdfA2b(job.pdf);
    EXPECT_TRUE(faults.empty()) << pdfa::Describe(faults);
    int rc = 0;
    std::string check = Tool("qpdf", {"--check", job.pdf}, &rc);
    EXPECT_EQ(rc, 0) << check;
    std::string fonts = Tool("pdffonts", {job.pdf});
    EXPECT_EQ(fonts.find("Helvetica"), std::string::npos) << fonts;
    std::string sig = Tool("pdfsig", {job.pdf});
    EXPECT_NE(sig.find("Signature is Valid"), std::string::npos) << sig;

    if (!picture) {
        DrawnJob plain;
        ASSERT_TRUE(plain.Print(true, qv::PdfSecurity{}, ui));
        ASSERT_TRUE(qv::SignPdf(request(plain.pdf, false), ui));
        const std::string found = pdfa::Describe(pdfa::CheckPdfA2b(plain.pdf));
        EXPECT_NE(found.find("6.2.11.4.1: the font /Helvetica is not embedded"), std::string::npos) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(TextAndPicture, SignedFilingCopy, ::testing::Bool());

// The label tree: runs counting on by one share a range; roman numerals, prefixes and
// labels that are no number.
TEST(PageLabels, RunsShareARange) {
    struct Case {
        std::vector<std::string> labels;
        std::string tree;
    };
    const Case cases[] = {
        {{}, ""},
        {{"1", "2", "3"}, "<</Nums[0<</S/D>>]>>"},
        {{"i", "ii", "iii", "1", "2"}, "<</Nums[0<</S/r>>3<</S/D>>]>>"},
        {{"1:1", "1:2", "2:1", "2:2"}, "<</Nums[0<</S/D/P(1:)>>2<</S/D/P(2:)>>]>>"},
        {{"1-4", "5-8", "9"}, "<</Nums[0<</S/D/P(1-)/St 4>>1<</S/D/P(5-)/St 8>>2<</S/D/St 9>>]>>"},
        // A page without a label is labelled by its place in the file.
        {{"14", "15", "", "17"}, "<</Nums[0<</S/D/St 14>>2<</S/D/St 3>>3<</S/D/St 17>>]>>"},
        {{"XIV", "XV", "A"}, "<</Nums[0<</S/R/St 14>>2<</P(A)>>]>>"},
        {{"007", "8"}, "<</Nums[0<</P(007)>>1<</S/D/St 8>>]>>"},  // leading zeros are no page number
        {{"1:iv", "1:v", "1:6"}, "<</Nums[0<</S/r/P(1:)/St 4>>2<</S/D/P(1:)/St 6>>]>>"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::PageLabelTree(c.labels), c.tree) << c.labels.size();
}

TEST(PageLabels, XmpDates) {
    const std::pair<const char*, const char*> cases[] = {
        {"D:20270103195942Z", "2027-01-03T19:59:42Z"},
        {"D:20270103195942+00'00'", "2027-01-03T19:59:42Z"},
        {"D:20270103195942-05'00'", "2027-01-03T19:59:42-05:00"},
        {"D:2027", "2027-01-01T00:00:00Z"},
        {"20270103", "2027-01-03T00:00:00Z"},
        {"D:2027010", ""},
        {"yesterday", ""},
    };
    for (const auto& [pdf, xmp] : cases) EXPECT_EQ(qv::XmpDateFromPdfDate(pdf), xmp) << pdf;
}

TEST(FilingCopy, TheProfileIsAnRgbMonitorProfile) {
    const std::string icc = qv::SrgbIccProfile();
    ASSERT_GE(icc.size(), 128u);
    EXPECT_EQ(icc.substr(36, 4), "acsp");
    EXPECT_EQ(icc.substr(12, 4), "mntr");
    EXPECT_EQ(icc.substr(16, 4), "RGB ");
    EXPECT_EQ(static_cast<int>(icc[8]), 2);
}

// The profile's header dates it; with SOURCE_DATE_EPOCH set that is the epoch's time
// (2023-11-14 22:13:20 UTC for 1700000000), so a filing copy repeats byte for byte.
TEST(FilingCopy, TheProfileIsDatedAtTheReproducibleTime) {
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    const std::string icc = qv::SrgbIccProfile();
    ASSERT_GE(icc.size(), 128u);
    auto field = [&](size_t k) {
        return static_cast<unsigned char>(icc[24 + 2 * k]) * 256 + static_cast<unsigned char>(icc[25 + 2 * k]);
    };
    const int expected[6] = {2023, 11, 14, 22, 13, 20};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(field(k), expected[k]) << "date field " << k;
    EXPECT_EQ(icc.substr(36, 4), "acsp") << "the rest of the header stays";
}

// The choice lives in the suite's own settings file, its other lines kept.
TEST(FilingCopy, ChoiceIsKeptInTheSuiteSettings) {
    qvtest::TempDir dir;
    const std::string cfg = dir / "quorvanta.cfg";
    EXPECT_FALSE(qv::FilingCopyChosen(cfg));
    qvtest::WriteFile(cfg, "# mine\naudio.speed = 3\n");
    ASSERT_TRUE(qv::SaveFilingCopyChoice(true, nullptr, cfg));
    EXPECT_TRUE(qv::FilingCopyChosen(cfg));
    const std::string text = qvtest::ReadFile(cfg);
    EXPECT_NE(text.find("# mine"), std::string::npos);
    EXPECT_NE(text.find("audio.speed = 3"), std::string::npos);
    ASSERT_TRUE(qv::SaveFilingCopyChoice(false, nullptr, cfg));
    EXPECT_FALSE(qv::FilingCopyChosen(cfg));
}

}  // namespace
