// The end of a PDF job, the converter connection's settings, the certificate
// setting, and qvtool's encrypt and sign commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "pdf/pdfnavigation.h"
#include "tests/support/finishing_support.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

namespace {

// Checks the last steps of a PDF job by running them on real files and reading the results back
// with outside tools. FinishPdfJob takes its choices from esign.atf and the certificate setting in
// the job's directory, so the tests write those first, then finish the job through a scripted user
// interface that records each message. PdfSig and ShowEncryption then report what pdfsig and qpdf
// find in the finished file. Other tests cover the converter's settings, the stored certificate
// path, and qvtool's exit statuses and messages.
std::string PdfSig(const std::string& pdf, const std::string& password = "") {
    std::string out, err;
    std::vector<std::string> args;
    if (!password.empty()) args = {"-upw", password};
    args.push_back(pdf);
    // The exit status is not looked at: callers also pass unsigned files and search the combined
    // output for the wording they expect.
    fintest::Run("pdfsig", args, out, err);
    return out + err;
}

// The password must open the file for qpdf to report its encryption. Pass "" for a file that is
// unencrypted or has an empty open password.
std::string ShowEncryption(const std::string& pdf, const std::string& password) {
    std::string out, err;
    fintest::Run("qpdf", {"--show-encryption", "--password=" + password, pdf}, out, err);
    return out + err;
}

// The last two arguments decide the encryption: (1, "open-pw") encrypts with that password, (0,
// "") encrypts with an empty one, and (1, "") does not encrypt. Printing and copying are both
// allowed, which is what the tests' "P = -44" shows: bits 4 and 16 are set, while 8 (modify) and
// 32 (annotate) are clear.
qv::EsignSettings Esign(const std::string& name, int onlyWithPassword, const std::string& password) {
    qv::EsignSettings e;
    e.setSignerName(name);
    e.setSignText2("CSR No. 1234");
    e.setSignText3("County of Sacramento");
    e.setEncryptOnlyWithPassword(onlyWithPassword);
    e.setAllowPrinting(1);
    e.setAllowCopying(1);
    e.setOpenPassword(password);
    return e;
}

// Runs with PATH pointing at an empty directory, so no desktop viewer can start.
class NoViewer {
public:
    explicit NoViewer(const std::string& emptyDir) {
        const char* p = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        old_ = p ? p : "";
        ::setenv("PATH", emptyDir.c_str(), 1);
    }
    // PATH belongs to the whole process, and later tests need it to find pdfsig and qpdf.
    ~NoViewer() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

// Follows one converter through its connection: an empty name still connects, a name reconfigures
// it, and nullopt ends it. Only the call that opens a connection reads the last argument for the
// page: 0xC0 gives paper 5 and orientation 2, and 0 gives 1 and 1.
TEST(PdfConverter, FirstCallSetsThePageLaterCallsTheFileAndAbsentNameEnds) {
    qv::PdfConverter c;
    EXPECT_TRUE(qv::ConfigurePdfConverter(c, std::string(), 0x100, false, 0xC0));
    EXPECT_TRUE(c.active);
    EXPECT_EQ(c.printerName, "Quorvanta PDF Printer");
    EXPECT_EQ(c.resolution, 1200);
    EXPECT_EQ(c.paperSize, 5);
    EXPECT_EQ(c.orientation, 2);
    EXPECT_EQ(c.horizontalMargin, 0);
    EXPECT_EQ(c.fileNameOptions, 0x00200013u) << "extra options only with a file name";
    EXPECT_EQ(c.defaultFileName, "");

    // Reconfiguring keeps paper and orientation; the name and options change.
    EXPECT_TRUE(qv::ConfigurePdfConverter(c, std::string("SMITH"), 0x100, true, 0));
    EXPECT_EQ(c.paperSize, 5);
    EXPECT_EQ(c.orientation, 2);
    // 0x00200013 from the first call, plus the 0x100 passed as extra options, plus 0x08000000 that
    // comes with append.
    EXPECT_EQ(c.fileNameOptions, 0x08200113u);
    EXPECT_TRUE(c.append());
    EXPECT_EQ(c.defaultFileName, "SMITH");

    // An absent name is not an empty one: nullopt closes the connection and returns false, so
    // false here is not a failure.
    EXPECT_FALSE(qv::ConfigurePdfConverter(c, std::nullopt, 0, false, 0));
    EXPECT_FALSE(c.active);

    // A new connection starts from the requests again, and the notes viewer's name.
    EXPECT_TRUE(qv::ConfigurePdfConverter(c, std::string(), 0, false, 0, "Quorvanta PDF Converter"));
    EXPECT_EQ(c.paperSize, 1);
    EXPECT_EQ(c.orientation, 1);
    EXPECT_EQ(c.printerName, "Quorvanta PDF Converter");
    EXPECT_TRUE(qv::IsPdfPrinterName(c.printerName));
    EXPECT_FALSE(qv::IsPdfPrinterName("Laser"));
}

TEST(CertificateSetting, KeptBesideEsignWithRelativePathsFromThere) {
    qvtest::TempDir dir;
    EXPECT_EQ(qv::ReadCertificateSetting(dir.path()), "");
    ASSERT_TRUE(qv::WriteCertificateSetting(dir.path(), "certs/me.p12"));
    EXPECT_EQ(qv::ReadCertificateSetting(dir.path()), dir / "certs/me.p12");
    ASSERT_TRUE(qv::WriteCertificateSetting(dir.path(), "/abs/me.p12"));
    EXPECT_EQ(qv::ReadCertificateSetting(dir.path()), "/abs/me.p12");
    // A value holding a line break is refused before the stored one is touched, so the next read
    // still gives the earlier path.
    EXPECT_FALSE(qv::WriteCertificateSetting(dir.path(), "two\nlines"));
    EXPECT_EQ(qv::ReadCertificateSetting(dir.path()), "/abs/me.p12");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "esign.cfg").c_str(), &st), 0);
    // Only the owner may read or write the setting.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Gives each test a fresh two-page PDF, a job pointing at it and a connected converter. The
// directory holds no esign.atf and no certificate setting until a test writes them.
class PdfJob : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"pdfsig", "qpdf"}) QV_REQUIRE_PROVIDED(fintest::HaveProgram(tool), tool);
        pdf = dir / "SMITH.PDF";
        fintest::MakePdf(pdf, 2);
        job.pdfPath = pdf;
        job.settingsDirectory = dir.path();
        // Matches the password the tests give to MakeCertificate; change both together.
        job.askCertificatePassword = [] { return std::optional<std::string>("pw"); };
        ASSERT_TRUE(qv::ConfigurePdfConverter(converter, std::string("SMITH"), 0, false, 0));
    }
    qvtest::TempDir dir;
    std::string pdf;
    qv::PdfJobEnd job;
    qv::PdfConverter converter;
};

// The whole path with nothing going wrong: the view question is the only thing shown, so one
// message also means that no step reported an error.
TEST_F(PdfJob, EncryptsSignsEndsTheConnectionAndAsksToView) {
    ASSERT_EQ(Esign("Pat Reporter", 1, "open-pw").Save(dir / "esign.atf"), 423);
    ASSERT_TRUE(fintest::MakeCertificate(dir / "me.p12", "Pat Reporter", "pw"));
    ASSERT_TRUE(qv::WriteCertificateSetting(dir.path(), "me.p12"));
    job.sign = true;
    job.signatureLineSeen = true;
    // The page, counted from 1, then the four numbers of the signature's rectangle.
    job.placement = {2, 1440, 1440, 4320, 480};
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdfJob(job, converter, ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    EXPECT_FALSE(converter.active);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].question);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - View PDF?");
    EXPECT_EQ(ui.shown[0].text, "Do you wish to view the PDF file? ");
    EXPECT_EQ(ui.shown[0].buttons, qv::Buttons::YesNo);
    EXPECT_EQ(ui.shown[0].answer, qv::Answer::No) << "No is the default";

    EXPECT_NE(ShowEncryption(pdf, "open-pw").find("P = -44\n"), std::string::npos);
    // A valid signature on an encrypted file also shows the order of the steps: encrypting after
    // signing would rewrite the signed bytes and break the signature.
    std::string sig = PdfSig(pdf, "open-pw");
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;
}

// A missing signature line is not a failure: the job returns true after an information message,
// and the file is still a sound PDF.
TEST_F(PdfJob, WithoutEsLineTellsAndLeavesTheFileUnsigned) {
    // No esign.atf: "encrypt only with a password" and no password, so no encryption.
    job.sign = true;
    job.signatureLineSeen = false;
    // With the view question off, the count of messages below covers the signing step alone.
    job.askToView = false;
    qv::ScriptedUserInterface ui;
    EXPECT_TRUE(qv::FinishPdfJob(job, converter, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - No .ES");
    EXPECT_EQ(ui.shown[0].text, "Digital Signature box was checked,\nbut no .es dot command was found.");
    EXPECT_EQ(ui.shown[0].icon, qv::Icon::Information);
    EXPECT_NE(ShowEncryption(pdf, "").find("File is not encrypted"), std::string::npos);
    EXPECT_NE(PdfSig(pdf).find("does not contain any signatures"), std::string::npos);
    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", pdf}, out, err), 0);
}

// Signing comes last, so its failure makes the result false but undoes nothing: the connection is
// ended and the encryption stays in the file.
TEST_F(PdfJob, SigningFailureIsReportedAndTheFileStaysFinished) {
    ASSERT_EQ(Esign("Pat Reporter", 0, "").Save(dir / "esign.atf"), 423);
    job.sign = true;
    job.signatureLineSeen = true;
    job.askToView = false;
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::FinishPdfJob(job, converter, ui));  // no certificate chosen
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Digital Signature Error");
    EXPECT_FALSE(converter.active);
    // Encrypted (always-encrypt, empty password), unsigned.
    EXPECT_NE(ShowEncryption(pdf, "").find("P = -44\n"), std::string::npos);
}

// Failing to open a viewer does not fail the job, since the PDF is already complete. The second
// message is a plain notice under the question's caption.
TEST_F(PdfJob, ViewAnswerYesWithoutViewerIsReported) {
    job.askToView = true;
    qv::ScriptedUserInterface ui;
    ui.answers.push_back(qv::Answer::Yes);
    // Set only after SetUp has looked for the tools on the real PATH.
    NoViewer noViewer(dir / "home");
    EXPECT_TRUE(qv::FinishPdfJob(job, converter, ui));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].caption, "Quorvanta - View PDF?");
    EXPECT_FALSE(ui.shown[1].question);
}

// One file goes through every step, so the two refused signings must leave it fit for the last
// one. Exit status 2 is a usage error, 1 a failure in the work itself, 0 success. The
// certificate's password is given on standard input.
TEST(Qvtool, EncryptAndSignFiles) {
    QV_REQUIRE_PROVIDED(fintest::HaveProgram("pdfsig") && fintest::HaveProgram("qpdf"), "pdfsig or qpdf");
    qvtest::TempDir dir;
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 2);
    ASSERT_EQ(Esign("Pat Reporter", 1, "s3cret").Save(dir / "esign.atf"), 423);
    ASSERT_TRUE(fintest::MakeCertificate(dir / "me.p12", "Pat Reporter", "cert-pw"));
    std::string out, err;
    // The current directory's esign.atf.
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"encrypt", "job.pdf"}, out, err, "", dir.path()), 0) << err;
    EXPECT_NE(ShowEncryption(pdf, "s3cret").find("P = -44\n"), std::string::npos);

    // Three numbers where the rectangle needs four.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"sign", pdf, "--p12", dir / "me.p12", "--page", "2", "--rect", "1440,2880,4320"}, out,
                                 err, "cert-pw\n"),
              2);  // a usage error
    EXPECT_NE(err.find("rectangle"), std::string::npos) << err;
    // This run is not started in the job's directory as encrypt was, so --esign names the settings
    // file.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"sign", pdf, "--p12", dir / "me.p12", "--page", "2", "--rect", "1440,2880,4320,480",
                                  "--esign", dir / "esign.atf"},
                                 out, err, "wrong\n"),
              1);
    EXPECT_NE(err.find("The password of the signing certificate is not correct."), std::string::npos) << err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"sign", pdf, "--p12", dir / "me.p12", "--page", "2", "--rect", "1440,2880,4320,480",
                                  "--esign", dir / "esign.atf"},
                                 out, err, "cert-pw\n"),
              0)
        << err;
    EXPECT_EQ(err.find("cert-pw"), std::string::npos) << "the password is never echoed";
    std::string sig = PdfSig(pdf, "s3cret");
    EXPECT_NE(sig.find("Signer Certificate Common Name: Pat Reporter"), std::string::npos) << sig;
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;

    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"encrypt", dir / "missing.pdf"}, out, err), 1);
}

}  // namespace

namespace {

// A job written in three parts (two pages each): the signature's page is in the second.
TEST_F(PdfJob, AJobInPartsIsSignedInThePartThatHoldsTheSignaturePage) {
    // SplitPartPath counts parts from 1, while this vector and the loop below count from 0.
    std::vector<std::string> parts;
    for (int k = 1; k <= 3; ++k) parts.push_back(qv::SplitPartPath(pdf, k));
    for (int k = 0; k < 3; ++k) {
        // Each part drawn alone: pages 2k+1 and 2k+2 of the job.
        const std::string path = dir / ("part" + std::to_string(k) + ".pdf");
        fintest::MakePdf(path, 2);
        qv::ScriptedUserInterface told;
        ASSERT_TRUE(qv::WriteFinishedPdf(qvtest::ReadFile(path), qv::PdfNavigation{}, qv::PdfSecurity{},
                                         parts[static_cast<size_t>(k)], told));
    }
    // No open password and "only with a password": the parts stay unencrypted, so the checks below
    // open them without one.
    ASSERT_EQ(Esign("Pat Reporter", 1, "").Save(dir / "esign.atf"), 423);
    ASSERT_TRUE(fintest::MakeCertificate(dir / "me.p12", "Pat Reporter", "pw"));
    ASSERT_TRUE(qv::WriteCertificateSetting(dir.path(), "me.p12"));
    // The parts are already finished files, written above by WriteFinishedPdf.
    job.writtenFinished = true;
    job.parts = parts;
    // The job's pages that come before each part. Page 4 has index 3, which lies from 2 up to 4,
    // so it falls in the second part at index 3 - 2 = 1, its second page.
    job.partFirstPages = {0, 2, 4};
    job.sign = true;
    job.signatureLineSeen = true;
    job.placement = {4, 1440, 1440, 4320, 480};  // the job's page 4: the second part's page 2
    job.askToView = false;
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdfJob(job, converter, ui)) << (ui.shown.empty() ? "" : ui.shown[0].text);
    EXPECT_EQ(PdfSig(parts[0], "").find("Signature is Valid"), std::string::npos);
    EXPECT_NE(PdfSig(parts[1], "").find("Signature Validation: Signature is Valid."), std::string::npos);
    EXPECT_EQ(PdfSig(parts[2], "").find("Signature is Valid"), std::string::npos);
    // On the part's second page.
    QPDF signedPart;
    signedPart.processFile(parts[1].c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(signedPart).getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    // A signature field appears on its page as an annotation, so /Annots shows which page received
    // it.
    EXPECT_FALSE(pages[0].getObjectHandle().hasKey("/Annots"));
    EXPECT_TRUE(pages[1].getObjectHandle().hasKey("/Annots"));
}

}  // namespace
