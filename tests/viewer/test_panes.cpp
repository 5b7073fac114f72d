#include <gtest/gtest.h>

#include "viewerfixture.h"

using namespace qv::viewer;
using viewertest::St;
using viewertest::ViewerFixture;

namespace {

TEST(Panes, ShortNotesStartAtTheFirstRecordAndLeaveTheRestEmpty) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes({St("KAT"), St("-T"), St("TKOG"), St("STPH")});
    ASSERT_TRUE(f.Open());
    auto rows = f.v().Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].record, 0);
    EXPECT_EQ(rows[3].record, 3);
    for (size_t i = 4; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].record, -1);
        EXPECT_EQ(rows[i].stroke, std::string(24, ' '));
        EXPECT_TRUE(rows[i].translation.empty());
    }
    // Translation beside the strokes; the untranslated stroke in brackets and red.
    EXPECT_EQ(rows[0].translation, "cat");
    EXPECT_EQ(rows[0].translationColour, kBlack);
    EXPECT_EQ(rows[3].translation, "[STPH-]");
    EXPECT_EQ(rows[3].translationColour, kRed);
    // Translated records show ">" in column 0; the caret row is white on blue.
    EXPECT_EQ(rows[1].stroke[0], '>');
    EXPECT_TRUE(rows[0].caret);
    EXPECT_EQ(rows[0].strokeColour, kWhite);
    EXPECT_EQ(rows[0].strokeBackground, kBlue);
    EXPECT_EQ(rows[1].strokeBackground, kNoBackground);
    EXPECT_EQ(f.v().Title(), "  View Notes - JOB");
    EXPECT_EQ(f.v().StatusReporter(), "  RC=RJONES");
    EXPECT_EQ(f.v().StatusPosition(), "  Fold: 1 of 1       Stroke: 1 of 4");
    EXPECT_EQ(f.v().StatusMarks(), std::string(std::string(" Beg Fold: 1-01       End Fold: 1-01").size(), ' '));
    // Ctrl+Home does nothing with notes shorter than the window.
    f.Key(Key::Down);
    f.Key(Key::Home, true);
    EXPECT_EQ(f.v().caret(), 1);
}

TEST(Panes, FoldNumbersOnEveryThirtySecondRecordAndStrokeNumbersInGreen) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(100);
    ASSERT_TRUE(f.Open());
    f.v().Run(kCmdMoveToFold);  // no fold chosen yet: nothing
    EXPECT_EQ(f.v().top(), 0);
    auto rows = f.v().Rows();
    EXPECT_EQ(rows[0].number, "    1");
    EXPECT_EQ(rows[0].numberColour, kRed);
    EXPECT_EQ(rows[1].number, "     ");
    f.dialogs.folds.push_back(2);
    f.v().Run(kCmdFoldNumber);
    EXPECT_EQ(f.v().top(), 32);
    EXPECT_EQ(f.v().caret(), 32);
    rows = f.v().Rows();
    EXPECT_EQ(rows[0].number, "    2");
    EXPECT_EQ(rows[1].number, "     ");
    EXPECT_EQ(f.v().StatusPosition(), "  Fold: 2 of 4       Stroke: 33 of 100");
    f.v().Run(kCmdViewStrokeNumbers);
    rows = f.v().Rows();
    EXPECT_EQ(rows[1].number, "    34");
    EXPECT_EQ(rows[1].numberColour, kGreen);
    EXPECT_EQ(f.v().Header().number, "Stroke");
    // The setting is saved at once.
    qv::StenoSettings saved;
    saved.Load(f.dir / "STENO.ATF");
    EXPECT_EQ(saved.showStrokeNumbers(), 1);
    // Fold 4 is the last: the window is clamped at the end, the caret on the fold.
    f.v().Run(kCmdViewStrokeNumbers);
    f.dialogs.folds.push_back(4);
    f.v().Run(kCmdFoldNumber);
    EXPECT_EQ(f.v().top(), 99 - 9);
    EXPECT_EQ(f.v().caret(), 96);
}

TEST(Panes, CountingColumnRunsFromTheCaretUpToTheFirstRow) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(40);
    ASSERT_TRUE(f.Open());
    f.Key(Key::Down);
    f.Key(Key::Down);
    auto rows = f.v().Rows();
    EXPECT_EQ(rows[2].count, " 1");
    EXPECT_EQ(rows[1].count, " 2");
    EXPECT_EQ(rows[0].count, " 3");
    EXPECT_EQ(rows[3].count, "");
    // Far down, eight rows are counted and no more.
    for (int i = 0; i < 7; ++i) f.Key(Key::Down);
    rows = f.v().Rows();
    EXPECT_EQ(rows[9].count, " 1");
    EXPECT_EQ(rows[2].count, " 8");
    EXPECT_EQ(rows[1].count, "");
}

TEST(Panes, RowsScrollAtTheBottomAndPagingStopsAtTheEnds) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(25);  // records 0..24, ten shown
    ASSERT_TRUE(f.Open());
    for (int i = 0; i < 9; ++i) f.Key(Key::Down);
    EXPECT_EQ(f.v().caret(), 9);
    EXPECT_EQ(f.v().top(), 0);
    f.Key(Key::Down);  // the caret stays on the bottom row, the window moves
    EXPECT_EQ(f.v().top(), 1);
    EXPECT_EQ(f.v().caret(), 10);
    f.Key(Key::PageDown);
    EXPECT_EQ(f.v().top(), 10);
    EXPECT_EQ(f.v().caret(), 19);
    f.Key(Key::PageDown);  // clamped: the last stroke is the bottom row
    EXPECT_EQ(f.v().top(), 15);
    EXPECT_EQ(f.v().caret(), 24);
    f.Key(Key::Down);
    EXPECT_EQ(f.v().caret(), 24);
    EXPECT_EQ(f.v().top(), 15);
    f.Key('w', true);  // nothing past the end
    EXPECT_EQ(f.v().top(), 15);
    f.Key(Key::PageUp);
    EXPECT_EQ(f.v().top(), 6);
    f.Key(Key::PageUp);
    EXPECT_EQ(f.v().top(), 0);
    EXPECT_EQ(f.v().caret(), 9);
    f.Key(Key::Up, true);  // caret to the top row
    EXPECT_EQ(f.v().caret(), 0);
    f.Key(Key::Up);
    EXPECT_EQ(f.v().caret(), 0);
    f.Key(Key::End, true);
    EXPECT_EQ(f.v().top(), 15);
    EXPECT_EQ(f.v().caret(), 24);
    f.Key('z', true);  // window and caret one back together
    EXPECT_EQ(f.v().top(), 14);
    EXPECT_EQ(f.v().caret(), 23);
    f.Key('q', true);
    f.Key('r');
    EXPECT_EQ(f.v().top(), 0);
    EXPECT_EQ(f.v().caret(), 0);
    f.v().Wheel(-3);
    EXPECT_EQ(f.v().caret(), 3);
}

TEST(Panes, OneRowDownRedrawsOnlyTheNewRowAndTheCaretRows) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(60);
    ASSERT_TRUE(f.Open());
    EXPECT_TRUE(f.v().TakeUpdate().full);
    // Caret moving inside the window: the two caret rows, and counting columns.
    f.Key(Key::Down);
    PaneUpdate u = f.v().TakeUpdate();
    EXPECT_FALSE(u.full);
    EXPECT_EQ(u.scroll, 0);
    std::vector<int> whole;
    for (auto d : u.rows)
        if (!d.countOnly) whole.push_back(d.row);
    EXPECT_EQ(whole, (std::vector<int>{0, 1}));
    for (int i = 0; i < 8; ++i) f.Key(Key::Down);
    f.v().TakeUpdate();
    // At the bottom: the pixels scroll one row, the new bottom row and the old caret
    // row are drawn whole, the other rows at most in their counting column.
    f.Key(Key::Down);
    u = f.v().TakeUpdate();
    EXPECT_FALSE(u.full);
    EXPECT_EQ(u.scroll, 1);
    whole.clear();
    for (auto d : u.rows)
        if (!d.countOnly) whole.push_back(d.row);
    EXPECT_EQ(whole, (std::vector<int>{8, 9}));
    EXPECT_TRUE(u.status);
}

TEST(Panes, MarksDeletedRecordsAndClicks) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(40);
    ASSERT_TRUE(f.Open());
    for (int i = 0; i < 5; ++i) f.Key(Key::Down);
    f.Key(Key::F4);  // end mark first: the begin follows it
    EXPECT_EQ(f.v().notes().markBegin, 5);
    EXPECT_EQ(f.v().notes().markEnd, 5);
    // Caret on a record that is both marks: yellow on blue.
    EXPECT_EQ(f.v().Rows()[5].strokeColour, kYellow);
    f.Key(Key::Up);
    f.Key(Key::Up);
    f.Key('k', true);
    f.Key('b');
    EXPECT_EQ(f.v().notes().markBegin, 3);
    EXPECT_EQ(f.v().notes().markEnd, 5);
    f.Key(Key::Down, true);
    f.Key(Key::F3);  // begin after end moves the end as well
    EXPECT_EQ(f.v().notes().markBegin, 9);
    EXPECT_EQ(f.v().notes().markEnd, 9);
    f.Key(Key::Up, true);
    f.Key(Key::F4);
    EXPECT_EQ(f.v().notes().markBegin, 0);
    EXPECT_EQ(f.v().notes().markEnd, 0);
    f.Key(Key::Down, true);
    f.Key(Key::F4);
    auto rows = f.v().Rows();
    for (int r = 0; r < 9; ++r) EXPECT_EQ(rows[static_cast<size_t>(r)].strokeBackground, kYellow) << r;
    EXPECT_EQ(f.v().StatusMarks(), " Beg Fold: 1-01       End Fold: 1-10");
    f.Key('k', true);
    f.Key('h');
    EXPECT_EQ(f.v().notes().markBegin, -1);
    EXPECT_EQ(f.v().Rows()[3].strokeBackground, kNoBackground);

    // Delete marks the caret record: red, "D", and translation passes over it.
    f.Key(Key::Up, true);
    f.Key(Key::Down);
    f.Key(Key::Delete);
    rows = f.v().Rows();
    EXPECT_TRUE(f.v().notes().records[1].IsDeleted());
    EXPECT_EQ(rows[1].stroke[0], 'D');
    EXPECT_TRUE(rows[1].translation.empty());
    f.Key(Key::Down);
    EXPECT_EQ(f.v().Rows()[1].strokeColour, kRed);

    // A click in the stroke column moves the caret to the row.
    const Layout& l = f.v().layout();
    f.v().Click(l.xStroke + 5, l.RowY(7) + 3);
    EXPECT_EQ(f.v().caret(), 7);
    f.v().Click(l.xTranslation + 5, l.RowY(2) + 3);
    EXPECT_EQ(f.v().caret(), 7);
}

TEST(Panes, JobDictionaryTranslationsAreBlueWithJ) {
    ViewerFixture f;
    f.WritePersonal();
    f.dir.Write("JOB.JOB", notestest::DictImage({viewertest::Entry(viewertest::Outline({"KAT"}), "Katz")}));
    f.WriteNotes({St("KAT"), St("-T"), St("TKOG")});
    ASSERT_TRUE(f.Open());
    auto rows = f.v().Rows();
    EXPECT_EQ(rows[0].translation, "Katz");
    EXPECT_EQ(rows[0].translationColour, kBlue);
    EXPECT_EQ(rows[0].stroke[0], 'J');
    EXPECT_EQ(rows[1].translation, "the");
    // Translation off: rows empty, column 0 left as the stroke shows it, Find English
    // grayed.
    f.Key(Key::F9);
    rows = f.v().Rows();
    EXPECT_TRUE(rows[1].translation.empty());
    EXPECT_EQ(rows[1].stroke[0], ' ');
    EXPECT_FALSE(f.v().Enabled(kCmdFindEnglish));
    EXPECT_FALSE(f.v().Checked(kCmdViewTranslation));
    EXPECT_TRUE(f.v().Header().translation.empty());
    f.Key('f', true);
    EXPECT_TRUE(f.dialogs.shown.empty() || f.dialogs.shown.back() != "FINDENGLISHDLG");
    f.Key(Key::F9);
    EXPECT_TRUE(f.v().Enabled(kCmdFindEnglish));
    EXPECT_EQ(f.v().Rows()[1].translation, "the");
}

TEST(Panes, EnableStatesWithoutSoundOrTimes) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    f.Start();
    EXPECT_EQ(f.v().menuSet(), MenuSet::NoNoteFile);
    EXPECT_TRUE(f.v().Enabled(kCmdOpen));
    EXPECT_FALSE(f.v().Enabled(kCmdClose));
    EXPECT_EQ(f.v().Title(), "Quorvanta View Notes Program");
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.v().menuSet(), MenuSet::NoteFileOpen);
    EXPECT_FALSE(f.v().Enabled(kCmdPlay));
    EXPECT_FALSE(f.v().Enabled(kCmdStopPlay));
    EXPECT_FALSE(f.v().SoundMenuEnabled());
    EXPECT_FALSE(f.v().Enabled(kCmdViewTimeStamps));
    EXPECT_FALSE(f.v().Enabled(kCmdBreakTimes));
    EXPECT_FALSE(f.v().Enabled(kCmdViewAvsync));
    EXPECT_TRUE(f.v().Enabled(kCmdFindEnglish));
    EXPECT_TRUE(f.v().Checked(kCmdViewTranslation));
    EXPECT_TRUE(f.v().Checked(kCmdViewToolBar));
    EXPECT_TRUE(f.v().Checked(kCmdViewFunctionKeys));
    EXPECT_FALSE(f.v().Checked(kCmdViewStrokeNumbers));
    f.v().Run(kCmdViewToolBar);
    EXPECT_FALSE(f.v().ToolBarShown());
    EXPECT_FALSE(f.v().Checked(kCmdViewToolBar));
    f.v().Run(kCmdBreakTimes);
    EXPECT_TRUE(f.ui.Saw("There are no time stamps for this note file."));
    f.v().Run(kCmdExportStentura);
    EXPECT_TRUE(f.ui.Saw("This option is not yet available."));
}

TEST(Panes, MenuHelpIsPaddedTo120Characters) {
    std::string s = NotesViewer::MenuHelp(kCmdOpen);
    EXPECT_EQ(s.size(), 120u);
    EXPECT_EQ(s.rfind("Open a note file", 0), 0u);
}

}  // namespace

namespace {

TEST(Panes, TheBottomRowShowsAnOutlineThatReachesPastTheWindow) {
    ViewerFixture f;
    f.WritePersonal();
    std::vector<qv::StenoStroke> s;
    for (int i = 0; i < 9; ++i) s.push_back(St("TKOG"));
    s.push_back(St("KAT"));  // record 9, the bottom row of ten
    s.push_back(St("-L"));
    s.push_back(St("TKOG"));
    f.WriteNotes(s);
    ASSERT_TRUE(f.Open());
    auto rows = f.v().Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9].translation, "cattle");
}

}  // namespace

namespace {

// A shorter window scrolls so that the caret keeps its record; a taller one is
// clamped at the end and the caret still keeps it.
TEST(Panes, ResizingKeepsTheCaretOnItsRecord) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(60);
    ASSERT_TRUE(f.Open());
    f.SetRows(20);
    f.Key(Key::End, true);
    ASSERT_EQ(f.v().caret(), 59);
    ASSERT_EQ(f.v().top(), 39);
    struct Case {
        int rows;
        int top;
    };
    for (Case c : {Case{9, 50}, Case{20, 39}, Case{4, 55}, Case{30, 29}}) {
        SCOPED_TRACE(c.rows);
        f.SetRows(c.rows);
        EXPECT_EQ(f.v().caret(), 59);
        EXPECT_EQ(f.v().top(), c.top);
        EXPECT_EQ(f.v().StatusPosition(), "  Fold: 2 of 2       Stroke: 60 of 60");
        EXPECT_TRUE(f.v().TakeUpdate().status);
    }
    // In the middle: the top stays while the caret fits, else the caret is the bottom row.
    f.Key(Key::Home, true);
    for (int i = 0; i < 15; ++i) f.Key(Key::Down);
    ASSERT_EQ(f.v().top(), 0);
    f.SetRows(9);
    EXPECT_EQ(f.v().caret(), 15);
    EXPECT_EQ(f.v().top(), 6);
    f.SetRows(20);
    EXPECT_EQ(f.v().caret(), 15);
    EXPECT_EQ(f.v().top(), 6);
}

TEST(Panes, RowsReadAsNumberStenoMarksAndTranslation) {
    struct Case {
        const char* number;
        const char* steno;
        char mark;  // column 0 as the row shows it
        const char* translation;
        const char* read;
    };
    const Case cases[] = {
        {"    1", "KAT", '>', "cat", "Fold 1, KAT, cat"},
        {"     ", "-T", '>', "the", "-T, the"},
        {"    42", "KWR", ' ', "[KWR-]", "Stroke 42, KWR-, [KWR-]"},
        {"     ", "SAEUT", 'D', "", "SAEUT, deleted"},
        {"     ", "PA*ER", 'J', "Maria", "PA*ER, job dictionary, Maria"},
        {"     ", "#TO", '>', "20", "20, 20"},
    };
    for (const Case& c : cases) {
        RowView v;
        v.record = 41;
        v.number = c.number;
        v.stroke = qv::RenderStroke(St(c.steno));
        v.stroke[0] = c.mark;
        v.translation = c.translation;
        EXPECT_EQ(v.AccessibleText(), c.read) << c.steno;
        EXPECT_EQ(v.AccessiblePosition(), "Fold 2, stroke 42");
    }
    RowView empty;
    EXPECT_EQ(empty.AccessibleText(), "");
}

}  // namespace
