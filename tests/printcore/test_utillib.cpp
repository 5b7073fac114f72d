// The print-progress logic and the suite's own utility library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "printcore/progress.h"
#include "printcore/utillib.h"
#include "tests/support/testsupport.h"

namespace {

// Drives the print-progress state without a dialog, and the built-in utility library against
// settings files in a temporary directory. The progress test takes one object through two jobs and
// logs each enabling or disabling of the main window in a vector, so later checks rest on the
// order of the earlier calls. The library tests replace the user with scripted answers or an
// editing callback, then read the files back to see what was really saved.
TEST(PrintProgressLogic, TextsAbortFlagAndMainWindow) {
    std::vector<bool> window;
    qv::PrintProgress p(qv::PrintProgress::kFullPageCaption, [&](bool on) { window.push_back(on); });
    EXPECT_EQ(p.caption(), "VELMAR");
    p.Begin("/jobs/SMITH.TRN");
    EXPECT_TRUE(p.open());
    EXPECT_FALSE(p.aborted());
    EXPECT_EQ(window, std::vector<bool>{false});
    EXPECT_EQ(p.pathText(), "/jobs/SMITH.TRN");
    p.ShowCopy(2, 10);
    EXPECT_EQ(p.copyText(), "  2 of  10");
    p.ShowPage(1);
    EXPECT_EQ(p.pageText(), "    1");
    // Of pages 2 to 9 only page 5 reports true, and only then does the shown text change: after
    // page 9 it still reads 5.
    for (long page = 2; page <= 9; ++page) EXPECT_EQ(p.PagePrinted(page), page == 5);
    EXPECT_EQ(p.pageText(), "    5");
    // Six digits do not fit the five-character field; the number is shown whole, not cut.
    EXPECT_TRUE(p.PagePrinted(123455));
    EXPECT_EQ(p.pageText(), "123455");

    // The abort procedure pumps until nothing is pending; the Cancel button's
    // command sets the flag, enables the window and closes the dialog.
    int pending = 3;
    // Traced: pending goes 3 to 2, then 2 to 1, where Command runs as if Cancel were pressed. This
    // pump still returns true, so only the abort flag can stop the loop with 1 left.
    auto pump = [&] {
        if (pending == 0) return false;
        if (--pending == 1) p.Command();
        return true;
    };
    std::function<bool()> proc = p.MakeAbortProcedure(pump);
    EXPECT_FALSE(proc());
    EXPECT_EQ(pending, 1) << "stops pumping once the flag is set";
    EXPECT_TRUE(p.aborted());
    EXPECT_FALSE(p.open());
    EXPECT_EQ(window, (std::vector<bool>{false, true}));
    p.End();
    EXPECT_EQ(window.size(), 2u) << "a closed dialog does not enable twice";

    // A new job clears the flag; with nothing pending the procedure goes on.
    p.Begin("/jobs/JONES.TRN");
    EXPECT_TRUE(p.AbortProcedure([] { return false; }));
    p.End();
    EXPECT_EQ(window, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(qv::PrintProgress(qv::PrintProgress::kCondensedCaption).caption(), "Tessaline");
}

TEST(UtilityLibrary, QuestionAskedAndAnswerRemembered) {
    qvtest::TempDir dir;
    qv::SettingsImage<736> print;
    // A value away from the answer's offset, so that comparing the whole image later also shows
    // the other settings were written.
    print.SetI32(12, 77);
    // The record refers to the image itself: remembering the answer changes `print` at offset 696,
    // so `print` must outlive the record.
    qv::QuestionRecord r = qv::QuestionRecord::For(print, 696, dir / "print.atf", "Change the fonts?");
    EXPECT_FALSE(r.Answered());
    qv::BuiltInUtilityLibrary lib(dir.path());
    qv::ScriptedUserInterface ui;
    ui.answers = {qv::Answer::No};
    EXPECT_FALSE(lib.AskQuestion(r, ui));
    // The script held a single answer and the first question used it up.
    EXPECT_TRUE(lib.AskQuestion(r, ui)) << "Yes is the default";
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Change Font");
    EXPECT_EQ(ui.shown[0].text, "Change the fonts?");
    EXPECT_EQ(ui.shown[0].buttons, qv::Buttons::YesNo);

    ASSERT_TRUE(qv::BuiltInUtilityLibrary::RememberAnswer(r));
    EXPECT_TRUE(r.Answered());
    EXPECT_EQ(print.I32(696), 1);
    qv::SettingsImage<736> back;
    ASSERT_EQ(back.Read(dir / "print.atf"), 736);
    EXPECT_EQ(back.bytes, print.bytes);

    // Texts longer than the record's fields are cut to them.
    r.caption = std::string(60, 'C');
    r.question = std::string(400, 'Q');
    EXPECT_TRUE(lib.AskQuestion(r, ui));
    EXPECT_EQ(ui.shown.back().caption.size(), 40u);
    EXPECT_EQ(ui.shown.back().text.size(), 299u);
    EXPECT_EQ(lib.LookUpDefinition("plaintiff"), "");
}

TEST(UtilityLibrary, EditingEsignKeepsItPrivate) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "esign.atf", std::string(423, '\0'));
    ::chmod((dir / "esign.atf").c_str(), 0644);
    int calls = 0;
    // The callback takes the place of the editing dialog. It changes the settings and certificate
    // name through references, and its result decides whether they are saved.
    qv::BuiltInUtilityLibrary lib(dir.path(), [&](qv::EsignSettings& e, std::string& cert) {
        ++calls;
        e.setSignerName("Pat Reporter");
        e.setOpenPassword("new-secret");
        cert = "me.p12";
        return calls == 1;  // the second time the user cancels
    });
    qv::ScriptedUserInterface ui;
    lib.EditSignatureSettings(ui);
    qv::EsignSettings e;
    ASSERT_TRUE(e.Load(dir / "esign.atf"));
    EXPECT_EQ(e.signerName(), "Pat Reporter");
    EXPECT_EQ(e.openPassword(), "new-secret");
    // A bare file name comes back joined to the directory, while the absolute path written further
    // down comes back as it is.
    EXPECT_EQ(qv::ReadCertificateSetting(dir.path()), dir / "me.p12");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "esign.atf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(qvtest::ReadFile(dir / "esign.atf").size(), 423u);

    std::string before = qvtest::ReadFile(dir / "esign.atf");
    // The certificate is changed between the two edits, so a cancelled edit that still stored
    // "me.p12" would show.
    EXPECT_TRUE(qv::WriteCertificateSetting(dir.path(), "/other.p12"));
    lib.EditSignatureSettings(ui);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(qvtest::ReadFile(dir / "esign.atf"), before);
    EXPECT_EQ(qv::ReadCertificateSetting(dir.path()), "/other.p12");
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
