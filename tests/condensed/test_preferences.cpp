/*
 * Checks two settings dialogs by round trip: a test opens the dialog on tessalin.atf, edits
 * fields, calls Ok and loads the file into a fresh settings object. Open must come before the
 * edits, since it fills the fields that Ok writes back. The preferences dialog merges its fields
 * into the stored ones, while the print setup dialog takes its starting fonts from an information
 * record and leaves that record unchanged.
 */
#include <gtest/gtest.h>

#include "common/infofile.h"
#include "common/ui.h"
#include "condensed/preferences.h"
#include "tests/support/testsupport.h"

namespace {

TEST(TessalinPreferencesDialog, StoresItsFieldsAndKeepsTheRest) {
    qvtest::TempDir dir;
    std::string file = dir / "tessalin.atf";
    qv::TessalinSettings before;
    // No edit below touches pagesPerSide, so reading 8 back at the end shows that Ok starts from
    // what the file held and not from defaults.
    before.setPagesPerSide(8);
    before.setAskAppendPdf(1);
    before.setJobSuffix("-c");
    before.setAddSuffix(1);
    before.Save(file);

    qv::TessalinPreferencesDialog d;
    d.Open(file);
    EXPECT_TRUE(d.addSuffix);
    EXPECT_TRUE(d.suffixEnabled);
    EXPECT_EQ(d.suffix, "-c");
    d.SetAddSuffix(false);
    EXPECT_FALSE(d.suffixEnabled);
    d.SetAddSuffix(true);
    EXPECT_EQ(d.focus, qv::TessalinPreferencesDialog::kSuffix);
    d.SetSuffix("-condensed-copy");  // 15 typed, 12 taken
    d.defaultToPdf = true;
    d.askPrintAnother = true;
    d.Ok();

    qv::TessalinSettings after;
    ASSERT_TRUE(after.Load(file));
    EXPECT_EQ(after.defaultToPdf(), 1);
    EXPECT_EQ(after.dontAskToViewPdf(), 0);
    EXPECT_EQ(after.askPrintAnother(), 1);
    EXPECT_EQ(after.addSuffix(), 1);
    EXPECT_EQ(after.jobSuffix(), "-condensed-c");
    EXPECT_EQ(after.askAppendPdf(), 0);  // always stored as 0
    EXPECT_EQ(after.pagesPerSide(), 8);
}

// No legacy print program exists here: the box cannot be ticked, and OK keeps the
// byte the file holds (the editing program may have written 1).
TEST(PrintSetupDialog, KeepsAStoredLegacyPrinterByteAsItIs) {
    EXPECT_FALSE(qv::PrintSetupDialog::kLegacyPrinterEnabled);
    // Both values are tried because a dialog that simply wrote 0 on OK would pass with 0 alone.
    for (int stored : {0, 1}) {
        qvtest::TempDir dir;
        std::string file = dir / "tessalin.atf";
        qv::TessalinSettings before;
        // The file does not exist yet, so Load reports false; the object can still be changed and
        // saved.
        EXPECT_FALSE(before.Load(file));
        before.setLegacyPrinter(stored);
        ASSERT_TRUE(before.Save(file));
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        qv::ScriptedUserInterface ui;
        qv::PrintSetupDialog d;
        d.Open(info, ui, file);
        d.Ok();
        qv::TessalinSettings after;
        ASSERT_TRUE(after.Load(file));
        EXPECT_EQ(after.legacyPrinter(), stored);
    }
}

TEST(PrintSetupDialog, ShowsTheInfoFontsAndStoresOnlyItsValues) {
    qvtest::TempDir dir;
    std::string file = dir / "tessalin.atf";
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    info.setTextWeight(0);
    qv::ScriptedUserInterface ui;
    qv::PrintSetupDialog d;
    d.Open(info, ui, file);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Information");
    EXPECT_EQ(d.header.face, "Arial");
    EXPECT_EQ(d.header.style, "Bold");
    EXPECT_EQ(d.text.face, "Courier New");
    EXPECT_EQ(d.text.size, "7");
    EXPECT_EQ(d.footer.size, "12");
    // The 0 comes from setTextWeight(0) above and is shown as it is; the replacement by 4 happens
    // when Ok stores it.
    EXPECT_EQ(d.textDarkness, "0");
    EXPECT_EQ(d.boxDarkness, "2");

    d.ChangeHeaderFont({"Times New Roman", "Italic", 14, 0x0000FF});
    EXPECT_EQ(d.header.face, "Times New Roman");
    d.SetBoxDarkness("-1");  // one character is taken: "-" reads as 0
    d.SetVerticalAdjust("-3x");
    d.Ok();

    qv::TessalinSettings s;
    ASSERT_TRUE(s.Load(file));
    EXPECT_EQ(s.textDarkness(), 4);  // 0 or less becomes 4
    EXPECT_EQ(s.boxDarkness(), 2);   // 0 or less becomes 2
    EXPECT_EQ(s.legacyPrinter(), 0);
    EXPECT_EQ(s.verticalAdjust(), -3);
    EXPECT_EQ(s.setupHeaderFace(), "Times New Roman");
    EXPECT_EQ(s.setupHeaderStyle(), "Italic");
    EXPECT_EQ(s.setupHeaderSize(), 14);
    EXPECT_EQ(s.setupHeaderColour(), 0x0000FF);
    EXPECT_EQ(info.font(6).face, "Arial");  // the information record is not changed
}

}  // namespace
