// The sample job printed by the real velmar and tessalin programs as a PDF for
// filing (--batch --filing-copy) and as an ordinary PDF: the filing copy meets the
// PDF/A rules our checker applies, passes qpdf --check, has every font embedded and
// is not encrypted though esign.atf asks for encryption; every PDF's page labels are
// the page numbers printed on its pages.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <regex>
#include <sstream>

#include "common/files.h"
#include "common/settings.h"
#include "pdf/finishing.h"
#include "tests/support/pdfacheck.h"
#include "tests/support/pdfreadback.h"
#include "tests/support/testsupport.h"

namespace {

std::vector<std::string> Labels(const std::string& path, const std::string& password = "") {
    QPDF pdf;
    pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
    QPDFPageLabelDocumentHelper helper(pdf);
    std::vector<std::string> out;
    const size_t pages = QPDFPageDocumentHelper(pdf).getAllPages().size();
    for (size_t k = 0; k < pages; ++k) {
        QPDFObjectHandle label = helper.getLabelForPage(static_cast<long long>(k));
        std::string text = label.getKey("/P").isString() ? label.getKey("/P").getUTF8Value() : "";
        if (label.getKey("/S").isName() && label.getKey("/S").getName() == "/D")
            text += std::to_string(label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1);
        out.push_back(text);
    }
    return out;
}

std::vector<std::string> PageTexts(const qvtest::TempDir& dir, const std::string& pdf) {
    std::string out;
    pdfread::Tool(dir, {"pdftotext", "-layout", pdf, "-"}, out);
    std::vector<std::string> pages;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\f', at);
        if (end == std::string::npos) end = out.size();
        pages.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return pages;
}

// A self-signed certificate with its key, as a PKCS#12 file without a password.
bool MakeCertificate(const std::string& p12Path) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return false;
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Rita Jones"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    PKCS12* p12 = ok ? PKCS12_create("", "signer", key, cert, nullptr, 0, 0, 0, 0, 0) : nullptr;
    ok = p12 != nullptr;
    if (ok) {
        unsigned char* der = nullptr;
        const int len = i2d_PKCS12(p12, &der);
        ok = len > 0;
        if (ok) qvtest::WriteFile(p12Path, std::string(reinterpret_cast<char*>(der), static_cast<size_t>(len)));
        OPENSSL_free(der);
        PKCS12_free(p12);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

class FilingPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        job_ = dir_ / "job";
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {job_}, out, err), 0) << err;
        // esign.atf asks for encryption with a password: a filing copy is not encrypted.
        qv::EsignSettings esign;
        EXPECT_FALSE(esign.Load(job_ + "/esign.atf"));
        esign.setEncryptOnlyWithPassword(0);
        esign.setOpenPassword("secret");
        ASSERT_EQ(esign.Save(job_ + "/esign.atf"), static_cast<int>(qv::EsignSettings::kSize));
        esignBytes_ = qvtest::ReadFile(job_ + "/esign.atf");
    }

    int Run(const std::string& program, const std::vector<std::string>& args, std::string& err) {
        std::string out;
        qvtest::ScopedEnv home("QVHOME", (dir_ / "data").c_str());
        return qvtest::RunProgram(program, args, out, err, "", job_);
    }

    void ExpectFilingCopy(const std::string& pdf) {
        const auto faults = pdfa::CheckPdfA2b(pdf);
        EXPECT_TRUE(faults.empty()) << pdfa::Describe(faults);
        std::string out;
        EXPECT_EQ(pdfread::Tool(dir_, {"qpdf", "--check", pdf}, out), 0) << out;
        EXPECT_EQ(pdfread::Tool(dir_, {"pdffonts", pdf}, out), 0);
        std::istringstream fonts(out);
        int embedded = 0;
        for (std::string line; std::getline(fonts, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, std::regex(R"(\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)")))
                continue;
            EXPECT_EQ(m[1], "yes") << line;
            ++embedded;
        }
        EXPECT_GT(embedded, 0) << out;
        EXPECT_EQ(pdfread::Tool(dir_, {"pdfinfo", pdf}, out), 0);
        EXPECT_NE(out.find("Encrypted:       no"), std::string::npos) << out;
        EXPECT_NE(out.find("Title:           SMITH v. ACME FREIGHT LINES, INC."), std::string::npos) << out;
        // The choice is the suite's own: esign.atf keeps its encryption.
        EXPECT_EQ(qvtest::ReadFile(job_ + "/esign.atf"), esignBytes_);
        EXPECT_TRUE(qv::FilingCopyChosen(dir_ / "data/quorvanta.cfg"));
        for (const char* image : {"/print.atf", "/tessalin.atf"}) {
            if (qv::FileExists(job_ + image)) {
                EXPECT_EQ(qvtest::ReadFile(job_ + image).find("filing"), std::string::npos) << image;
            }
        }
    }

    qvtest::TempDir dir_;
    std::string job_;
    std::string esignBytes_;
};

// Full page: each page is labelled with the number printed at its top right (the
// title page prints none and is page 1); the index pages go on from the last.
TEST_F(FilingPrograms, VelmarFilingCopyMeetsTheRulesAndLabelsItsPages) {
    std::string err;
    ASSERT_EQ(Run("programs/velmar/velmar", {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf", "--filing-copy"},
                  err),
              0)
        << err;
    const std::string pdf = qv::ResolveFileName(job_ + "/SMITH.PDF");
    ExpectFilingCopy(pdf);
    const std::vector<std::string> labels = Labels(pdf);
    const std::vector<std::string> texts = PageTexts(dir_, pdf);
    ASSERT_GE(texts.size(), labels.size());
    ASSERT_GE(labels.size(), 5u);
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k], std::to_string(k + 1)) << "page " << k + 1;
        std::smatch m;
        if (k > 0) {
            ASSERT_TRUE(std::regex_search(texts[k], m, std::regex(R"(^\s*(\d+)\s*\n)"))) << texts[k].substr(0, 200);
            EXPECT_EQ(m[1], labels[k]) << "page " << k + 1;
        }
    }

    // Off again (the option is kept), the same job is an ordinary PDF, encrypted as
    // esign.atf asks, with the same labels and title.
    ASSERT_EQ(Run("programs/velmar/velmar",
                  {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf", "--no-filing-copy"}, err),
              0)
        << err;
    EXPECT_FALSE(qv::FilingCopyChosen(dir_ / "data/quorvanta.cfg"));
    std::string out;
    EXPECT_EQ(pdfread::Tool(dir_, {"pdfinfo", "-upw", "secret", pdf}, out), 0);
    EXPECT_NE(out.find("Encrypted:       yes"), std::string::npos) << out;
    EXPECT_NE(out.find("Title:           SMITH v. ACME FREIGHT LINES, INC."), std::string::npos) << out;
    EXPECT_EQ(Labels(pdf, "secret"), labels);
}

// Condensed: each side is labelled with the range of pages it holds, as its caption
// "Pages 1 to 4" says; the index side with its "Page: N".
TEST_F(FilingPrograms, TessalinFilingCopyMeetsTheRulesAndLabelsItsSides) {
    std::string err;
    ASSERT_EQ(Run("programs/tessalin/tessalin",
                  {"--batch", "job=SMITH.WRK", "--pdf-name", "CSMITH", "--index", "Y", "--filing-copy"}, err),
              0)
        << err;
    const std::string pdf = qv::ResolveFileName(job_ + "/CSMITH.PDF");
    ExpectFilingCopy(pdf);
    const std::vector<std::string> labels = Labels(pdf);
    const std::vector<std::string> texts = PageTexts(dir_, pdf);
    ASSERT_GE(labels.size(), 2u);
    for (size_t k = 0; k < labels.size(); ++k) {
        std::smatch m;
        if (std::regex_search(texts[k], m, std::regex(R"(Page: (\d+))")))
            EXPECT_EQ(labels[k], m[1].str()) << "side " << k + 1;
        else if (std::regex_search(texts[k], m, std::regex(R"(Pages (\d+) to (\d+))")))
            EXPECT_EQ(labels[k], m[1] == m[2] ? m[1].str() : m[1].str() + "-" + m[2].str()) << "side " << k + 1;
        else
            ADD_FAILURE() << "side " << k + 1 << " has no page caption";
    }
    EXPECT_EQ(labels[0], "1-4");
}

// A generated two-volume job of 2,000 pages (the page numbers start again at 1 in
// volume 2), signed at its .ES line, printed by both programs as a filing copy: each
// meets the rules, its signature is valid, and every page or side is labelled with
// its volume and the page numbers it prints.
TEST_F(FilingPrograms, ATwoVolumeJobOf2000PagesSignedByBothPrograms) {
    constexpr int kPagesPerVolume = 1000;
    std::string transcript = ". RC=RJONES\r\n.H1" + std::string(57, ' ') + "#\r\n.H2 ~DOE v. ROE\r\n";
    for (int v = 1; v <= 2; ++v)
        for (int p = 1; p <= kPagesPerVolume; ++p) {
            if (v > 1 || p > 1) transcript += ".PA\r\n";
            if (v > 1 && p == 1) transcript += ".PN 1\r\n";
            transcript += "    Q.   Where were you on the night of the storm?\r\n";
            transcript += "    A.   At home with the witness.\r\n";
            if (v == 2 && p == kPagesPerVolume) transcript += ".ES\r\n";
        }
    qvtest::WriteFile(job_ + "/VOLUMES.TXT", transcript);
    ASSERT_TRUE(MakeCertificate(job_ + "/signer.p12"));
    ASSERT_TRUE(qv::WriteCertificateSetting(job_, "signer.p12"));
    qv::EsignSettings esign;
    EXPECT_TRUE(esign.Load(job_ + "/esign.atf"));
    esign.setSignerName("Rita Jones");
    ASSERT_EQ(esign.Save(job_ + "/esign.atf"), static_cast<int>(qv::EsignSettings::kSize));
    esignBytes_ = qvtest::ReadFile(job_ + "/esign.atf");

    std::string err;
    ASSERT_EQ(Run("programs/velmar/velmar",
                  {"job=VOLUMES.TXT", "/PDF", "--batch", "--pdf-name", "VOLUMES", "--word-index-pdf", "--sign",
                   "--filing-copy"},
                  err),
              0)
        << err;
    const std::string full = qv::ResolveFileName(job_ + "/VOLUMES.PDF");
    ASSERT_TRUE(qv::FileExists(full)) << err;
    auto signedAndFiled = [&](const std::string& pdf) {
        const auto faults = pdfa::CheckPdfA2b(pdf);
        EXPECT_TRUE(faults.empty()) << pdfa::Describe(faults);
        std::string out;
        EXPECT_EQ(pdfread::Tool(dir_, {"qpdf", "--check", pdf}, out), 0) << out;
        pdfread::Tool(dir_, {"pdfsig", pdf}, out);
        EXPECT_NE(out.find("Signature is Valid"), std::string::npos) << out;
        pdfread::Tool(dir_, {"pdfinfo", pdf}, out);
        EXPECT_NE(out.find("Encrypted:       no"), std::string::npos) << out;
        EXPECT_NE(out.find("Title:           DOE v. ROE"), std::string::npos) << out;
    };
    signedAndFiled(full);
    const std::vector<std::string> labels = Labels(full);
    ASSERT_GT(labels.size(), static_cast<size_t>(2 * kPagesPerVolume));
    for (int v = 1; v <= 2; ++v)
        for (int p = 1; p <= kPagesPerVolume; p += 37) {
            const size_t k = static_cast<size_t>((v - 1) * kPagesPerVolume + p - 1);
            EXPECT_EQ(labels[k], std::to_string(v) + ":" + std::to_string(p)) << "page " << k + 1;
        }
    EXPECT_EQ(labels[2 * kPagesPerVolume - 1], "2:1000");

    ASSERT_EQ(Run("programs/tessalin/tessalin",
                  {"--batch", "--pdf-name", "CVOLUMES", "--pages-per-side", "4", "--index", "without", "--sign",
                   "--filing-copy", "job=VOLUMES.TXT"},
                  err),
              0)
        << err;
    const std::string condensed = qv::ResolveFileName(job_ + "/CVOLUMES.PDF");
    ASSERT_TRUE(qv::FileExists(condensed)) << err;
    signedAndFiled(condensed);
    const std::vector<std::string> sides = Labels(condensed);
    ASSERT_EQ(sides.size(), static_cast<size_t>(2 * kPagesPerVolume / 4));
    for (size_t k = 0; k < sides.size(); ++k) {
        const int v = k < sides.size() / 2 ? 1 : 2;
        const int first = static_cast<int>(k % (sides.size() / 2)) * 4 + 1;
        EXPECT_EQ(sides[k], std::to_string(v) + ":" + std::to_string(first) + "-" + std::to_string(first + 3))
            << "side " << k + 1;
    }
}

}  // namespace
