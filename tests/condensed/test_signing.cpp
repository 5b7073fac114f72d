// tessalin signs with a password-protected certificate as velmar does: the flow asks
// its host for the password (the window's password box, standard input in --batch).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "condensed/printflow.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/printers.h"
#include "tests/condensed/condensed_testing.h"
#include "tests/condensed/signedjob.h"
#include "tests/support/finishing_support.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

namespace {

using D = qv::TessalinPrintOptionsDialog;

// A job with a .ES line, its information file, esign.atf with a signer (no
// encryption) and esign.cfg naming a certificate protected by "cert-pw".
struct SignedJob {
    qvtest::TempDir dir;
    SignedJob() { EXPECT_TRUE(ctest::WriteSignedJob(dir)); }
    // Joins what pdfsig writes to standard output and to standard error, and ignores its exit
    // code, so the tests search one text whatever the outcome was.
    std::string Signatures(const std::string& pdf) {
        std::string out, err;
        fintest::Run("pdfsig", {pdf}, out, err);
        return out + err;
    }
};

// Plays the window's part in the print flow: it fills in the options as a user would, supplies the
// output device and answers the password question, counting how often it was asked.
class SigningHost : public qv::TessalinHost {
public:
    // An empty optional stands for a cancelled password box, which differs from an empty password.
    std::optional<std::string> password;
    int asked = 0;
    bool RunPrintOptions(D& dialog, qv::CondensedOptions& options, qv::PdfConverter& converter) override {
        dialog.Type(D::kPdfName, "signed");
        // The click is made only on an unchecked box, so a dialog that opens with signing already
        // chosen is left as it is.
        if (!dialog.Control(D::kDigitallySign).checked) dialog.Click(D::kDigitallySign);
        return dialog.Ok(options, converter);
    }
    std::unique_ptr<qv::PrintDevice> CreateDevice(const std::string&, const qv::PageSettings&,
                                                  qv::UserInterface& ui) override {
        // The device name and page settings are ignored: whatever printer was chosen, the flow
        // draws on a PDF device with the tests' fonts.
        return std::make_unique<qv::PdfDevice>(ui, 0u, ctest::Fonts());
    }
    std::optional<std::string> AskCertificatePassword() override {
        ++asked;
        return password;
    }
};

// Builds the program state without parsing any arguments: the directory and the single PDF printer
// are set before StartTessalin, the job after it. The paths point into the job's temporary
// directory, so the SignedJob has to outlive the run.
qv::TessalinProgram ProgramFor(const SignedJob& job) {
    qv::TessalinProgram program;
    program.currentDirectory = job.dir.path();
    qv::PrinterChoice printers;
    printers.names = {qv::kPdfPrinterName};
    printers.selected = 0;
    program.printers = printers;
    qv::StartTessalin(program);
    program.commandLine.hasJob = true;
    program.commandLine.job = job.dir / "SMITH.WRK";
    return program;
}

TEST(TessalinSigning, AsksForTheCertificatesPasswordAndSigns) {
    QV_REQUIRE_PROVIDED(fintest::HaveProgram("pdfsig"), "pdfsig");
    SignedJob job;
    qv::TessalinProgram program = ProgramFor(job);
    SigningHost host;
    host.password = "cert-pw";
    qv::ScriptedUserInterface ui;
    // Starts false here and true in the cancelled case, so each expected value must have been
    // written by the flow.
    bool printed = false;
    qv::RunTessalinPrintFlow(program, host, ui, &printed);
    EXPECT_TRUE(printed);
    EXPECT_EQ(host.asked, 1);
    for (const auto& m : ui.shown) EXPECT_EQ(m.text.find("needs its password"), std::string::npos) << m.text;
    std::string sig = job.Signatures(job.dir / "signed.PDF");
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig;
}

TEST(TessalinSigning, ACancelledPasswordLeavesThePdfUnsigned) {
    QV_REQUIRE_PROVIDED(fintest::HaveProgram("pdfsig"), "pdfsig");
    SignedJob job;
    qv::TessalinProgram program = ProgramFor(job);
    SigningHost host;  // no password: the user cancelled
    qv::ScriptedUserInterface ui;
    bool printed = true;
    qv::RunTessalinPrintFlow(program, host, ui, &printed);
    EXPECT_FALSE(printed);
    // One question only: a cancelled box is not shown a second time.
    EXPECT_EQ(host.asked, 1);
    // The user cancelled: asked, not told that the password is missing.
    for (const auto& m : ui.shown) EXPECT_EQ(m.text.find("needs its password"), std::string::npos) << m.text;
    EXPECT_EQ(job.Signatures(job.dir / "signed.PDF").find("Signature is Valid"), std::string::npos);
}

// --batch reads the password from standard input, as velmar's --batch does.
TEST(TessalinSigning, BatchReadsThePasswordFromStandardInput) {
    QV_REQUIRE_PROVIDED(fintest::HaveProgram("pdfsig"), "pdfsig");
    SignedJob job;
    std::string out, err;
    // The password goes in as a line of standard input. Its line end must not be taken as part of
    // the password, or the certificate would not open and no valid signature would follow.
    ASSERT_EQ(qvtest::RunProgram("programs/tessalin/tessalin",
                                 {"--batch", "job=SMITH.WRK", "--pdf-name", "batch", "--sign"}, out, err, "cert-pw\n",
                                 job.dir.path()),
              0)
        << err;
    std::string sig = job.Signatures(job.dir / "batch.PDF");
    EXPECT_NE(sig.find("Signature Validation: Signature is Valid."), std::string::npos) << sig << err;
}

}  // namespace
