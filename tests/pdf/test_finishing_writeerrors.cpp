// The rewrites of PDF files in place, killed anywhere and made to fail with a full disk
// and input/output errors at the system call: `qvtool encrypt` (the finishing pass),
// signing, the certificate setting esign.cfg, and a read-only PDF encrypted in place
// (the command names the file, so it counts as asked, and the file keeps its mode).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "printcore/utillib.h"
#include "tests/support/finishing_support.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

// A PDF made once and copied: each run of a case starts from the same bytes (a drawn
// PDF carries the time it was made).
std::string PdfBytes(int pages, bool navigation) {
    qvtest::TempDir dir;
    fintest::MakePdf(dir / "made.pdf", pages, navigation);
    return qvtest::ReadFile(dir / "made.pdf");
}

void EsignWithPassword(const std::string& dir) {
    qv::EsignSettings e;
    e.setOpenPassword("open-pw");
    e.Save(dir + "/esign.atf");
}

qvtest::RewriteCase EncryptCommandCase() {
    qvtest::RewriteCase c;
    c.setUp = [pdf = PdfBytes(3, true)](const std::string& dir) {
        qvtest::WriteFile(dir + "/OUT.PDF", pdf);
        EsignWithPassword(dir);
    };
    c.command = {std::string(QV_TEST_BINARY_DIR) + "/qvtool/qvtool", "encrypt", "OUT.PDF"};
    c.targets = {"OUT.PDF"};
    c.same = qvtest::SamePdfApartFromItsRandomParts;
    return c;
}

// One certificate for every run of a case: made once, outside the job directory.
const std::string& Certificate() {
    static qvtest::TempDir* keep = new qvtest::TempDir;  // outlives the tests
    static const std::string path = [] {
        std::string p = *keep / "signer.p12";
        fintest::MakeCertificate(p, "Pat Reporter", "cert-pw");
        return p;
    }();
    return path;
}

qvtest::RewriteCase SignCase() {
    qvtest::RewriteCase c;
    const std::string& p12 = Certificate();
    c.setUp = [pdf = PdfBytes(2, false)](const std::string& dir) { qvtest::WriteFile(dir + "/SIGNED.PDF", pdf); };
    c.run = [p12](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::SignatureRequest r;
        r.pdfPath = dir + "/SIGNED.PDF";
        r.signerName = "Pat Reporter";
        r.placement = {1, 1440, 2880, 4320, 480};
        r.certificatePath = p12;
        r.askCertificatePassword = []() -> std::optional<std::string> { return std::string("cert-pw"); };
        return qv::SignPdf(r, ui);
    };
    c.targets = {"SIGNED.PDF"};
    c.same = qvtest::SameSignedPdfApartFromItsRandomParts;
    return c;
}

qvtest::RewriteCase CertificateSettingCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        EsignWithPassword(dir);
        EXPECT_TRUE(qv::WriteCertificateSetting(dir, "old.p12"));
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::BuiltInUtilityLibrary lib(dir, [](qv::EsignSettings& settings, std::string& certificate) {
            settings.setSignerName("Pat Reporter");
            certificate = "/keys/new-signer.p12";
            return true;
        });
        lib.EditSignatureSettings(ui);
        return ui.shown.empty();
    };
    c.targets = {"esign.atf", "esign.cfg"};
    return c;
}

TEST(KillSafety, EncryptCommand) { qvtest::CheckKillAnywhere(EncryptCommandCase(), 24); }
TEST(KillSafety, Sign) { qvtest::CheckKillAnywhere(SignCase(), 24); }
TEST(KillSafety, CertificateSetting) { qvtest::CheckKillAnywhere(CertificateSettingCase()); }
TEST(FullDisk, EncryptCommand) { qvtest::CheckFullDisk(EncryptCommandCase()); }
TEST(FullDisk, Sign) { qvtest::CheckFullDisk(SignCase()); }
TEST(WriteErrors, EncryptCommand) { qvtest::CheckWriteErrors(EncryptCommandCase()); }
TEST(WriteErrors, Sign) { qvtest::CheckWriteErrors(SignCase()); }
TEST(WriteErrors, CertificateSetting) { qvtest::CheckWriteErrors(CertificateSettingCase()); }

TEST(ReadOnlyPdf, EncryptingInPlaceCountsAsAskedAndKeepsTheMode) {
    qvtest::TempDir dir;
    fintest::MakePdf(dir / "OUT.PDF", 1);
    EsignWithPassword(dir.path());
    ASSERT_EQ(::chmod((dir / "OUT.PDF").c_str(), 0444), 0);
    const std::string before = qvtest::ReadFile(dir / "OUT.PDF");
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"encrypt", "OUT.PDF"}, out, err, "", dir.path()), 0) << err;
    EXPECT_NE(qvtest::ReadFile(dir / "OUT.PDF"), before);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "OUT.PDF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

}  // namespace
