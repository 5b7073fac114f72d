// The finishing pass: repair, outline counts and encryption by the esign.atf rules,
// checked with qpdf's command-line tool as an independent reader.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <regex>

#include "common/settings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "tests/support/finishing_support.h"
#include "tests/support/testsupport.h"

namespace {

using qv::EsignSettings;

// Joins both output streams, so a refusal printed on the error stream can be searched like the
// normal listing. The exit code is passed on only when rc is given; callers that leave it null
// notice a failure only through the text they look for.
std::string ShowEncryption(const std::string& pdf, const std::string& password, int* rc = nullptr) {
    std::string out, err;
    int code = fintest::Run("qpdf", {"--show-encryption", "--password=" + password, pdf}, out, err);
    if (rc) *rc = code;
    return out + err;
}

// Strict on purpose: qpdf must exit with 0 and neither stream may contain "WARNING". The report is
// overwritten on each call, so it describes the latest check only. An empty password is still
// passed, as "--password=".
bool CheckClean(const std::string& pdf, const std::string& password, std::string& report) {
    std::string out, err;
    int code = fintest::Run("qpdf", {"--check", "--password=" + password, pdf}, out, err);
    report = out + err;
    return code == 0 && report.find("WARNING") == std::string::npos;
}

// The integers go into the settings unchanged, not reduced to 0 or 1, so a test can also try an
// odd flag such as 7.
EsignSettings Esign(int encryptOnlyWithPassword, const std::string& password, int print, int copy) {
    EsignSettings e;
    e.setEncryptOnlyWithPassword(encryptOnlyWithPassword);
    e.setAllowPrinting(print);
    e.setAllowCopying(copy);
    e.setOpenPassword(password);
    return e;
}

// With neither right the value is -64, whose low six bits are clear. Printing adds 4 and copying
// adds 16, so both give -64 + 4 + 16 = -44.
TEST(FinishingRules, PermissionValueIsMinus64PlusPrintAndCopy) {
    EXPECT_EQ(qv::PdfPermissionValue(false, false), -64);
    EXPECT_EQ(qv::PdfPermissionValue(true, false), -60);
    EXPECT_EQ(qv::PdfPermissionValue(false, true), -48);
    EXPECT_EQ(qv::PdfPermissionValue(true, true), -44);
    // The same 32 bits read as unsigned: 0xFFFFFFC0 + 20 = 0xFFFFFFD4, which is -44 in two's
    // complement.
    EXPECT_EQ(static_cast<uint32_t>(qv::PdfPermissionValue(true, true)), 0xFFFFFFC0u + 4 + 16);
}

// Encryption is left out only when the flag is nonzero and the password is empty. The row with 7
// shows that a flag other than 1 counts as set too.
TEST(FinishingRules, EncryptUnlessOnlyWithPasswordAndNoPassword) {
    struct Case {
        int flag;
        std::string password;
        bool encrypt;
    } cases[] = {{1, "", false}, {1, "pw", true}, {0, "", true}, {0, "pw", true}, {7, "", false}};
    for (const auto& c : cases) {
        qv::PdfSecurity s = qv::SecurityFromEsign(Esign(c.flag, c.password, 1, 0));
        EXPECT_EQ(s.encrypt, c.encrypt) << c.flag << " '" << c.password << "'";
        EXPECT_EQ(s.openPassword, c.password);
        // Every row passes print 1 and copy 0, so the permissions must come through even where
        // encrypt is false.
        EXPECT_TRUE(s.allowPrinting);
        EXPECT_FALSE(s.allowCopying);
    }
    // An unreadable esign.atf counts as "encrypt only with a password", no password.
    qvtest::TempDir dir;
    // The directory is new and holds no esign.atf, so Load fails and the object is then used as
    // that failed Load left it.
    EsignSettings missing;
    EXPECT_FALSE(missing.Load(dir / "esign.atf"));
    EXPECT_FALSE(qv::SecurityFromEsign(missing).encrypt);
}

TEST(FinishPdf, RepairsDamagedCrossReferenceAndOutlineCounts) {
    qvtest::TempDir dir;
    std::string pdf = dir / "nav.pdf";
    fintest::MakePdf(pdf, 3, true);
    std::string report;
    // The starting file must fail the check, or the clean result after FinishPdf would prove
    // nothing about the repair.
    ASSERT_FALSE(CheckClean(pdf, "", report)) << "the drawing library's file should need repair: " << report;

    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(CheckClean(pdf, "", report)) << report;
    EXPECT_NE(ShowEncryption(pdf, "").find("File is not encrypted"), std::string::npos);

    // Visible items: Transcript (open) + its child, Index (closed) = 3; the closed
    // item counts its hidden child negatively.
    QPDF q;
    // FinishPdf writes its result to the path it was given, so this opens the finished file, not
    // the drawn one.
    q.processFile(pdf.c_str());
    QPDFObjectHandle outlines = q.getRoot().getKey("/Outlines");
    EXPECT_EQ(outlines.getKey("/Count").getIntValue(), 3);
    QPDFObjectHandle first = outlines.getKey("/First");
    QPDFObjectHandle second = first.getKey("/Next");
    EXPECT_EQ(first.getKey("/Title").getUTF8Value(), "Transcript");
    EXPECT_EQ(first.getKey("/Count").getIntValue(), 1);
    EXPECT_EQ(second.getKey("/Title").getUTF8Value(), "Index");
    EXPECT_EQ(second.getKey("/Count").getIntValue(), -1);
    // Transcript's child has no items below it, so it carries no count at all, not even a zero.
    EXPECT_FALSE(first.getKey("/First").hasKey("/Count"));
    // The link survived the rewrite.
    QPDFObjectHandle page1 = q.getAllPages().at(0);
    QPDFObjectHandle annots = page1.getKey("/Annots");
    ASSERT_TRUE(annots.isArray());
    EXPECT_EQ(annots.getArrayItem(0).getKey("/Subtype").getName(), "/Link");
}

// One combination of rights with the signed permission value and the lines qpdf should print for
// it. The texts include the colon, so "copying: allowed" style lines cannot match a "not allowed"
// one.
struct EncryptCase {
    int print, copy;
    int32_t p;
    const char* printLine;
    const char* copyLine;
};

TEST(FinishPdf, EncryptsWithThePasswordAndExactPermissionValue) {
    const EncryptCase cases[] = {
        {1, 1, -44, "print low resolution: allowed", "extract for any purpose: allowed"},
        {1, 0, -60, "print low resolution: allowed", "extract for any purpose: not allowed"},
        {0, 1, -48, "print low resolution: not allowed", "extract for any purpose: allowed"},
        {0, 0, -64, "print low resolution: not allowed", "extract for any purpose: not allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("print " + std::to_string(c.print) + " copy " + std::to_string(c.copy));
        // A new directory and PDF for each case, because finishing encrypts the file in place.
        qvtest::TempDir dir;
        std::string pdf = dir / "job.pdf";
        fintest::MakePdf(pdf, 2);
        qv::ScriptedUserInterface ui;
        ASSERT_TRUE(qv::FinishPdf(pdf, qv::SecurityFromEsign(Esign(1, "s3cret", c.print, c.copy)), ui));
        int rc = 0;
        std::string shown = ShowEncryption(pdf, "s3cret", &rc);
        EXPECT_EQ(rc, 0) << shown;
        EXPECT_NE(shown.find("R = 4"), std::string::npos) << shown;
        // The line break ends the number, so a longer value that merely starts with the same
        // digits does not match.
        EXPECT_NE(shown.find("P = " + std::to_string(c.p) + "\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("User password = s3cret"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Supplied password is user password"), std::string::npos) << shown;
        EXPECT_NE(shown.find("stream encryption method: AESv2"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.printLine), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.copyLine), std::string::npos) << shown;
        EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
        std::string report;
        EXPECT_TRUE(CheckClean(pdf, "s3cret", report)) << report;
        // Without the password, or with an empty (owner) password, it stays shut.
        EXPECT_FALSE(CheckClean(pdf, "", report)) << report;
        // The failure must come from the password: a damaged file would also make CheckClean
        // return false.
        EXPECT_NE(report.find("invalid password"), std::string::npos) << report;
        EXPECT_FALSE(CheckClean(pdf, "wrong", report)) << report;
    }
}

// Flag 0 with an empty password encrypts anyway, so anyone can open the file, but only with user
// rights.
TEST(FinishPdf, AlwaysEncryptWithoutPasswordStillHasAPrivateOwnerPassword) {
    qvtest::TempDir dir;
    std::string a = dir / "a.pdf", b = dir / "b.pdf";
    fintest::MakePdf(a, 1);
    fintest::MakePdf(b, 1);
    qv::ScriptedUserInterface ui;
    // Both files are finished with this same object, so a difference between them cannot come from
    // the settings.
    qv::PdfSecurity s = qv::SecurityFromEsign(Esign(0, "", 1, 0));
    ASSERT_TRUE(qv::FinishPdf(a, s, ui));
    ASSERT_TRUE(qv::FinishPdf(b, s, ui));
    std::string shown = ShowEncryption(a, "");
    EXPECT_NE(shown.find("P = -60\n"), std::string::npos) << shown;
    // The empty password opens the file as its user, never as its owner.
    EXPECT_NE(shown.find("Supplied password is user password"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Supplied password is owner password"), std::string::npos) << shown;
    // Each file has its own owner password (so its own /O entry).
    QPDF qa, qb;
    // No password is passed, and the file still opens because its user password is empty.
    qa.processFile(a.c_str());
    qb.processFile(b.c_str());
    std::string oa = qa.getTrailer().getKey("/Encrypt").getKey("/O").getStringValue();
    std::string ob = qb.getTrailer().getKey("/Encrypt").getKey("/O").getStringValue();
    // At revision 4 of the standard security handler, /O is computed from the owner and user
    // passwords alone. The user passwords are both empty here, so different entries mean different
    // owner passwords.
    EXPECT_NE(oa, ob);
}

// Covers a file that is not a PDF and a path with no file. Each must return false and show one
// message.
TEST(FinishPdf, UnreadableFileIsReportedAndLeftAlone) {
    qvtest::TempDir dir;
    std::string pdf = dir.Write("bad.pdf", "this is not a PDF file at all");
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::FinishPdf(pdf, qv::PdfSecurity{}, ui));
    // Stops the test here if nothing was shown, since the next line reads the first message.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - PDF Error");
    EXPECT_EQ(qvtest::ReadFile(pdf), "this is not a PDF file at all");
    EXPECT_FALSE(qv::FinishPdf(dir / "missing.pdf", qv::PdfSecurity{}, ui));
    // The same ui collects both failures, so 2 means the missing file added exactly one message.
    EXPECT_EQ(ui.shown.size(), 2u);
}

TEST(FinishPdf, EncryptByEsignFileAndRefuseToEncryptTwice) {
    qvtest::TempDir dir;
    std::string pdf = dir / "job.pdf";
    fintest::MakePdf(pdf, 1);
    EsignSettings e = Esign(0, "", 0, 1);
    // The settings must be on disk before going on, since EncryptPdfByEsign is given the path and
    // not the object.
    ASSERT_EQ(e.Save(dir / "esign.atf"), 423);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::EncryptPdfByEsign(pdf, dir / "esign.atf", ui));
    // Copying without printing: -64 + 16 = -48.
    EXPECT_NE(ShowEncryption(pdf, "").find("P = -48\n"), std::string::npos);
    // Taken after the first encryption, so the comparison below shows that the refused second call
    // left the encrypted file byte for byte as it was.
    std::string before = qvtest::ReadFile(pdf);
    EXPECT_FALSE(qv::EncryptPdfByEsign(pdf, dir / "esign.atf", ui));
    EXPECT_EQ(qvtest::ReadFile(pdf), before);
}

}  // namespace
