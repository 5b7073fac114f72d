// The sample job printed by the real velmar and tessalin programs as a PDF for
// filing (--batch --filing-copy) and as an ordinary PDF: the filing copy meets the
// PDF/A rules our checker applies, passes qpdf --check, has every font embedded and
// is not encrypted though esign.atf asks for encryption; every PDF's page labels are
// the page numbers printed on its pages.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <regex>
#include <sstream>

#include "common/files.h"
#include "common/settings.h"
#include "render/finishing.h"
#include "tests/render/pdfacheck.h"
#include "tests/render/pdfreadback.h"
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

class FilingPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        job_ = dir_ / "job";
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {job_}, out, err), 0) << err;
        // esign.atf asks for encryption with a password: a filing copy is not encrypted.
        qv::EsignSettings esign;
        esign.Load(job_ + "/esign.atf");
        esign.SetI32(183, 0);
        esign.setOpenPassword("secret");
        ASSERT_EQ(esign.Save(job_ + "/esign.atf"), static_cast<int>(qv::EsignSettings::kSize));
        esignBytes_ = qvtest::ReadFile(job_ + "/esign.atf");
    }

    int Run(const std::string& program, std::vector<std::string> args, std::string& err) {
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
            if (!std::regex_search(line, m, std::regex(R"(\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)"))) continue;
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
    ASSERT_EQ(Run("programs/velmar/velmar", {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf", "--filing-copy"}, err),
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
    ASSERT_EQ(Run("programs/velmar/velmar", {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf", "--no-filing-copy"}, err),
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

}  // namespace
