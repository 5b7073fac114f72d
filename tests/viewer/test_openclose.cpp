/*
 * Runs whole sessions of the viewer, from opening a job to closing it or leaving the program, over
 * files in the fixture's directory. File choices, answers and dialog results are queued before the
 * command that uses them, and the tests then look at the messages shown, the rows and the files
 * left behind. The job database JOB.d$$ tells whether a job is open: it must be there during the
 * session and gone after a close, an exit or an abandoned open. Several tests open the job a
 * second time to show that a change reached the disk and was not just in memory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dictionaries/batchfile.h"
#include "dictionaries/batchupdate.h"
#include "viewerfixture.h"

using namespace qv::viewer;
using viewertest::Entry;
using viewertest::Outline;
using viewertest::St;
using viewertest::ViewerFixture;

namespace {

// No STENO.ATF has been written when the viewer starts, so these values are the defaults.
TEST(StartUp, MissingSettingsShowTranslationAndStopAtFlagsAndUntranslates) {
    ViewerFixture f;
    f.Start();
    EXPECT_EQ(f.v().settings().showTranslation(), 1);
    EXPECT_EQ(f.v().settings().homeStopsAtFlags(), 1);
    EXPECT_EQ(f.v().settings().homeStopsAtUntranslates(), 1);
    EXPECT_EQ(f.v().settings().homeStopsAtJobBreaks(), 0);
    EXPECT_EQ(f.v().DisplayFontFace(), "Courier New");
}

TEST(Open, CancelInTheFileDialogKeepsTheFirstMenu) {
    ViewerFixture f;
    f.Start();
    // An empty file choice stands for Cancel in the file dialog.
    f.ui.fileChoices.push_back("");
    f.v().Run(kCmdOpen);
    ASSERT_EQ(f.ui.fileRequests.size(), 1u);
    EXPECT_EQ(f.ui.fileRequests[0], "Open Note File");
    EXPECT_FALSE(f.v().noteFileOpen());
    EXPECT_EQ(f.v().menuSet(), MenuSet::NoNoteFile);
    EXPECT_TRUE(f.ui.shown.empty());
    // Without a note file the notes keys do nothing; Ctrl+O opens.
    f.Key(Key::PageDown);
    f.ui.fileChoices.push_back("");
    // Without a note file Ctrl+O opens at once; with one open it waits for a second key, as in
    // Ctrl+O H and Ctrl+O F further down. The count of 2 also shows that PageDown asked for
    // nothing.
    f.Key('o', true);
    EXPECT_EQ(f.ui.fileRequests.size(), 2u);
}

TEST(Open, CancelInTheJobDictionaryDialogRemovesTheJobDatabase) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    f.dialogs.chooseJobDictOk = false;
    EXPECT_FALSE(f.Open());
    // The whole list is compared, so no other dialog may have come up before the cancelled one.
    EXPECT_EQ(f.dialogs.shown, std::vector<std::string>{"CHOOSEJOBDICT"});
    EXPECT_FALSE(qv::FileExists(f.dir / "JOB.d$$"));
    EXPECT_EQ(f.v().menuSet(), MenuSet::NoNoteFile);
}

TEST(Open, MissingPersonalDictionaryAsksAndNoClosesTheJob) {
    ViewerFixture f;
    // WritePersonal is left out on purpose: the missing dictionary is what brings up the question.
    f.WriteLongNotes(10);
    f.ui.answers.push_back(qv::Answer::No);
    EXPECT_FALSE(f.Open());
    ASSERT_FALSE(f.ui.shown.empty());
    EXPECT_EQ(f.ui.shown.back().caption, "Quorvanta - PER Error ");
    EXPECT_EQ(f.ui.shown.back().text, " Unable to find the personal dictionary.\nIs this the correct reporter code? ");
    EXPECT_FALSE(qv::FileExists(f.dir / "JOB.d$$"));
    // Yes goes on without it: every stroke is untranslated.
    f.ui.answers.push_back(qv::Answer::Yes);
    f.ui.fileChoices.push_back(f.dir / "JOB.NOT");
    f.v().Run(kCmdOpen);
    ASSERT_TRUE(f.v().noteFileOpen());
    EXPECT_EQ(f.v().Rows()[0].translation, "[KAT]");
}

TEST(Open, MissingInformationFileAsksAndYesGoesOn) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    // Just the information file is taken away. The personal dictionary stays, so after Yes the
    // first stroke must still translate to "cat".
    std::remove((f.dir / "RJONES.INF").c_str());
    f.ui.answers.push_back(qv::Answer::Yes);
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.ui.shown.front().caption, "Quorvanta - Information File Error");
    EXPECT_EQ(f.v().Rows()[0].translation, "cat");
}

TEST(Open, RecordsTheJobAndFillsTheWindow) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(50);
    ASSERT_TRUE(f.Open());
    std::string job, code;
    // Reads the job and reporter code back from the directory, so this checks what was recorded
    // there and not the viewer's own state.
    qv::FindCurrentJob(f.dir.path(), job, code);
    EXPECT_EQ(job, "JOB");
    EXPECT_EQ(code, "RJONES");
    EXPECT_TRUE(qv::FileExists(f.dir / "JOB.d$$"));
    EXPECT_EQ(f.v().top(), 0);
    EXPECT_EQ(f.v().caret(), 0);
    // The file dialog starts at the last job the next time.
    f.ui.fileChoices.push_back("");
    // Cancelling here does not bring the first job back: it ends with no note file open and no
    // database.
    f.v().Run(kCmdOpen);
    ASSERT_EQ(f.ui.fileRequests.size(), 2u);
    // Open while open closed the first job before asking.
    EXPECT_FALSE(f.v().noteFileOpen());
    EXPECT_FALSE(qv::FileExists(f.dir / "JOB.d$$"));
}

TEST(Close, SavesAChangedJobDictionaryAndRemovesTheDatabase) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes({St("TKOG"), St("KAT"), St("-T")});
    f.dir.Write("OTHER.JOB", notestest::DictImage({Entry(Outline({"TKOG"}), "Doug")}));
    // The scripted job dictionary dialog appends this file while the job opens, which is why the
    // job counts as changed before a key is pressed.
    f.dialogs.appendFiles = {f.dir / "OTHER.JOB"};
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.v().Rows()[0].translation, "Doug");
    EXPECT_TRUE(f.v().jobState().changed);
    f.v().Run(kCmdClose);
    EXPECT_FALSE(f.v().noteFileOpen());
    EXPECT_EQ(f.v().menuSet(), MenuSet::NoNoteFile);
    EXPECT_EQ(f.v().Title(), "Quorvanta View Notes Program");
    EXPECT_FALSE(qv::FileExists(f.dir / "JOB.d$$"));
    // JOB.JOB now holds the appended entry: the next Open translates with it.
    ASSERT_TRUE(qv::FileExists(qv::ResolveFileName(f.dir / "JOB.JOB")));
    // With nothing left to append, "Doug" can come only from the JOB.JOB that Close wrote; blue
    // marks it as a job dictionary translation.
    f.dialogs.appendFiles.clear();
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.v().Rows()[0].translation, "Doug");
    EXPECT_EQ(f.v().Rows()[0].translationColour, kBlue);
}

TEST(Close, MergesThePersonalBatchWhenUpdatingIsOn) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes({St("STPH"), St("KAT"), St("-T")});
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.v().Rows()[0].translation, "[STPH-]");
    // An entry queued for the personal dictionary while the job was open.
    {
        // The inner block destroys batch before Close merges the same file.
        qv::BatchFile batch;
        ASSERT_TRUE(batch.Open(f.dir / "RJONES.BTH"));
        qv::JobRecord r;
        r.setOutline(Outline({"STPH"}));
        r.setText("question");
        r.setFlags(qv::JobRecord::kUpdatePersonal);
        r.setBatchSlot(1);
        // Checks that the record, with its flag and slot, is one the update accepts; otherwise a
        // missing merge below could be the record's fault.
        ASSERT_TRUE(qv::BatchRecordIsTaken(r));
        ASSERT_TRUE(batch.Append(r));
    }
    // The record was put in the file directly, so the test has to set the flag that tells Close
    // there is something to merge. The setting must be on as well.
    f.jobState().personalBatchAdded = true;
    f.settings().setUpdatePersonalDictionary(1);
    f.v().Run(kCmdClose);
    EXPECT_TRUE(f.ui.Saw("Personal Dictionary Updated."));
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.v().Rows()[0].translation, "question");
}

TEST(Close, WithoutUpdatingThePersonalDictionaryStaysAsItWas) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes({St("STPH"), St("KAT"), St("-T")});
    ASSERT_TRUE(f.Open());
    f.jobState().personalBatchAdded = true;
    // The flag is on as in the merging test, so the setting alone has to hold the update back. The
    // file is compared byte for byte.
    f.settings().setUpdatePersonalDictionary(0);
    std::string before = qvtest::ReadFile(f.dir / "RJONES.PER");
    f.v().Run(kCmdClose);
    EXPECT_FALSE(f.ui.Saw("Personal Dictionary Updated."));
    EXPECT_EQ(qvtest::ReadFile(f.dir / "RJONES.PER"), before);
}

TEST(Exit, AsksWithANoteFileOpenAndNoKeepsIt) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    f.ui.answers.push_back(qv::Answer::No);
    f.Key('x', false, false);  // plain X is nothing
    EXPECT_TRUE(f.v().Key(KeyPress::Char('x', false, false, true)));
    // One message after two key presses shows that plain X asked nothing and left the queued No
    // for the second press.
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].caption, "Quorvanta - Confirm Exit");
    EXPECT_EQ(f.ui.shown[0].text, "Are you sure you want to exit?");
    EXPECT_EQ(f.ui.shown[0].buttons, qv::Buttons::YesNo);
    EXPECT_TRUE(f.v().noteFileOpen());
    EXPECT_FALSE(f.v().quitRequested());
    f.ui.answers.push_back(qv::Answer::Yes);
    // F10 leads to the same exit. After Yes the note file is closed as well, so the job database
    // must be gone by the time quitting is requested.
    f.Key(Key::F10);
    EXPECT_FALSE(f.v().noteFileOpen());
    EXPECT_TRUE(f.v().quitRequested());
    EXPECT_FALSE(qv::FileExists(f.dir / "JOB.d$$"));
}

TEST(Exit, WithoutANoteFileLeavesAtOnce) {
    ViewerFixture f;
    f.Start();
    EXPECT_TRUE(f.v().RequestClose());
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(Preferences, EditSettingsAreWrittenOnlyWhenSetBreakChanged) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    PreferencesModel m;
    // The model starts from the current settings, so the fields set below are the only differences
    // the viewer can find.
    m.Init(f.v().settings(), f.v().editSettings());
    m.fastEdit = true;
    m.stopAtJobBreaks = true;
    f.dialogs.preferences = m;
    f.v().Run(kCmdPreferences);
    EXPECT_FALSE(qv::FileExists(f.dir / "EDIT.ATF"));
    qv::StenoSettings saved;
    saved.Load(f.dir / "STENO.ATF");
    EXPECT_EQ(saved.fastEdit(), 1);
    EXPECT_EQ(saved.homeStopsAtJobBreaks(), 1);
    // The model still holds the choices of the first round; the break fields are what is new, and
    // they bring EDIT.ATF into being. The minutes are text here and the number 15 in the file.
    m.setBreak = true;
    m.breakMinutes = "15";
    f.dialogs.preferences = m;
    f.v().Run(kCmdPreferences);
    ASSERT_TRUE(qv::FileExists(f.dir / "EDIT.ATF"));
    qv::EditSettings edit;
    edit.Read(f.dir / "EDIT.ATF");
    EXPECT_EQ(edit.setBreak(), 1);
    EXPECT_EQ(edit.breakInterval(), 15);
    // Cancel changes nothing.
    f.dialogs.preferences.reset();
    f.v().Run(kCmdPreferences);
    EXPECT_EQ(f.v().editSettings().breakInterval(), 15);
}

TEST(Commands, HelpContextsAndDialogs) {
    ViewerFixture f;
    f.Start();
    f.Key(Key::F1);
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    f.Key(Key::F1);
    f.Key('o', true);
    f.Key('h');
    // The first F1 came before a note file was open and gives 1; F1 and Ctrl+O H with the notes
    // open both give 3000.
    EXPECT_EQ(f.dialogs.helpContexts, (std::vector<uint32_t>{1, 3000, 3000}));
    f.v().Run(kCmdNoteFileInfo);
    f.v().Run(kCmdAbout);
    EXPECT_EQ(f.dialogs.shown.back(), "About");
    EXPECT_EQ(f.dialogs.shown[f.dialogs.shown.size() - 2], "NOTEFILEINFO");
    // Ctrl+O F toggles Fast Edit without saving it.
    bool before = f.v().fastEdit();
    f.Key('o', true);
    f.Key('f');
    EXPECT_NE(f.v().fastEdit(), before);
    EXPECT_FALSE(qv::FileExists(f.dir / "STENO.ATF"));
}

}  // namespace

namespace {

TEST(DigitKeys, AddTheStrokesUpToTheCaretToTheJobDictionary) {
    ViewerFixture f;
    f.WritePersonal();
    // STPH stands at records 1 and 3, but TKOG follows it just at record 1. One entry for STPH
    // therefore changes both rows, and a later one for STPH TKOG changes row 1 alone.
    f.WriteNotes({St("KAT"), St("STPH"), St("TKOG"), St("STPH"), St("-T"), St("TKOG")});
    ASSERT_TRUE(f.Open());
    f.Key(Key::Down);
    EXPECT_EQ(f.v().Rows()[1].translation, "[STPH-]");
    // "1" takes the caret stroke; OK stores it in the job database.
    f.dialogs.jobDictTexts.push_back("question");
    f.Key('1');
    EXPECT_EQ(f.dialogs.shown.back(), "JOBDICTDLG");
    auto rows = f.v().Rows();
    EXPECT_EQ(rows[1].translation, "question");
    EXPECT_EQ(rows[1].translationColour, kBlue);
    EXPECT_EQ(rows[3].translation, "question");
    EXPECT_TRUE(f.v().jobState().changed);
    // "2" at record 2 takes records 1 and 2; with Fast Edit and translation on, the
    // Home search runs at once (no untranslate is left: the message).
    f.settings().setHomeStopsAtUntranslates(1);
    f.Key('o', true);
    f.Key('f');
    ASSERT_TRUE(f.v().fastEdit());
    f.Key(Key::Down);
    f.dialogs.jobDictTexts.push_back("question dog");
    f.Key('2');
    EXPECT_EQ(f.v().Rows()[1].translation, "question dog");
    EXPECT_EQ(f.ui.shown.back().text, kNoMoreHomeStopsText);
    // Cancel changes nothing; a digit larger than the strokes up to the caret does nothing.
    size_t shown = f.dialogs.shown.size();
    // Ctrl+Up puts the caret on record 0, where there is one stroke to take, so "3" must not open
    // the dialog.
    f.Key(Key::Up, true);
    f.Key('3');
    EXPECT_EQ(f.dialogs.shown.size(), shown);
    // Close writes the job dictionary, which the next Open translates with.
    f.v().Run(kCmdClose);
    ASSERT_TRUE(f.Open());
    // Record 3 is followed by -T, so the two-stroke entry does not fit and the single STPH entry
    // still gives "question".
    EXPECT_EQ(f.v().Rows()[3].translation, "question");
}

}  // namespace

namespace {

// A directory in place of the batch file makes opening it for writing fail whatever rights the
// user running the test has. The job must still open and close, with a warning and no question to
// answer.
TEST(Open, ABatchFileThatCannotBeOpenedIsToldAndTheNotesStillOpen) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes({St("STPH"), St("KAT"), St("-T")});
    // Where the personal dictionary's batch file goes stands a directory.
    ASSERT_EQ(mkdir((f.dir / "RJONES.BTH").c_str(), 0755), 0);
    ASSERT_TRUE(f.Open());
    ASSERT_FALSE(f.ui.shown.empty());
    EXPECT_EQ(f.ui.shown.back().caption, "Quorvanta - Error");
    EXPECT_EQ(f.ui.shown.back().text,
              "Unable to open RJONES.BTH. Words added to the job dictionary cannot be kept for the personal "
              "dictionary.");
    EXPECT_EQ(f.ui.shown.back().icon, qv::Icon::Warning);
    EXPECT_TRUE(f.v().noteFileOpen());
    f.v().Run(kCmdClose);
    EXPECT_FALSE(f.v().noteFileOpen());
}

}  // namespace
