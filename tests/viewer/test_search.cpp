/*
 * Drives the viewer's search commands over small note files with known strokes and translations,
 * and checks the record the caret lands on and the message shown. A fixture writes the dictionary
 * and notes before the viewer opens them, then key presses or commands start the searches, with
 * dialog answers set by the test. Searches begin after the caret and leave it in place when
 * nothing is found. The matching rules for English text are also tested alone, and the fast
 * English search is compared with a plain one over random notes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "viewer/search.h"
#include "viewerfixture.h"

using namespace qv::viewer;
using viewertest::Entry;
using viewertest::Outline;
using viewertest::St;
using viewertest::ViewerFixture;

namespace {

// Records:   0 KAT, 1 -T, 2 TKOG, 3 KAT, 4 -L, 5 PAR, 6 TK-PL, 7 SKWRO*B, 8 STPH,
//            9 TPHRAG, 10 -T, 11 KAT (the last stroke).
// Translated: cat, the, dog, cattle (3-4), (cat), the cat., JOB BRK, [STPH-], FLAG, the, cat.
std::vector<qv::StenoStroke> SearchNotes() {
    // The expected carets in the tests are positions in this list, so inserting or removing a
    // stroke shifts the results of the cases behind it.
    return {St("KAT"),   St("-T"),      St("TKOG"), St("KAT"),    St("-L"), St("PAR"),
            St("TK-PL"), St("SKWRO*B"), St("STPH"), St("TPHRAG"), St("-T"), St("KAT")};
}

// One row of the table: the caret is moved to its start, then run performs the search. A null
// message means that the search must stay silent, not that its message goes unchecked.
struct SearchCase {
    const char* name;
    int caret;
    std::function<void(ViewerFixture&)> run;
    int expectCaret;                // -1: the caret stays
    const char* message = nullptr;  // text shown, or none
};

void English(ViewerFixture& f, const char* pattern, bool matchCase, bool wholeWords) {
    FindEnglishModel m;
    m.pattern = pattern;
    m.matchCase = matchCase;
    m.wholeWords = wholeWords;
    // The answers are queued before Ctrl+F is pressed, so the search is already over when the key
    // call returns and the caller can check the caret at once.
    f.dialogs.findEnglish.push_back(m);
    f.Key('f', true);
}

void Steno(ViewerFixture& f, std::initializer_list<const char*> strokes) {
    f.Key(Key::F7);
    // Unlike the English dialog, this window stays open after its key, and the test fills in its
    // outline through this pointer before pressing OK. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    ASSERT_NE(f.dialogs.findStenoOutline, nullptr);
    *f.dialogs.findStenoOutline = Outline(strokes);
    EXPECT_TRUE(f.v().FindStenoOk());
}

void Home(ViewerFixture& f, int flags, int untranslates, int jobBreaks) {
    f.settings().setHomeStopsAtFlags(flags);
    f.settings().setHomeStopsAtUntranslates(untranslates);
    f.settings().setHomeStopsAtJobBreaks(jobBreaks);
    // The three settings choose what Home stops at, so they have to be set before the key is
    // pressed.
    f.Key(Key::Home);
}

TEST(Search, EveryCommandWithItsMessages) {
    // The expected positions follow from the lists above SearchNotes. "cat" from 0 stops at 3,
    // inside cattle, but as a whole word it goes on to (cat) at 5. The flag at 9 makes Home stop
    // at 8, and the job break at 7 makes it stop at 6, one record before each, while Ctrl+J goes
    // to the break itself at 7. With the caret already on 8, the flag at 9 is no new stop.
    const SearchCase cases[] = {
        {"English finds the word inside a longer one", 0, [](auto& f) { English(f, "cat", false, false); }, 3},
        {"English whole words: (cat)", 0, [](auto& f) { English(f, "cat", false, true); }, 5},
        {"English whole words: the cat.", 5, [](auto& f) { English(f, "cat", false, true); }, 6},
        {"English never reports the last stroke", 6, [](auto& f) { English(f, "cat", false, true); }, -1,
         kNoMoreWordsText},
        {"English lower-cases without Match Case", 0, [](auto& f) { English(f, "DOG", false, false); }, 2},
        {"English with Match Case", 0, [](auto& f) { English(f, "Dog", true, false); }, -1, kNoMoreWordsText},
        {"English passes over untranslates", 0, [](auto& f) { English(f, "stph", false, false); }, -1,
         kNoMoreWordsText},
        {"Steno outline", 0, [](auto& f) { Steno(f, {"KAT"}); }, 3},
        {"Steno outline of two strokes", 0,
         [](auto& f) {
             // KAT at 0 is followed by -T, so the first place where both strokes stand in a row is
             // 3.
             Steno(f, {"KAT", "-L"});
         },
         3},
        {"Steno outline not before the last stroke", 3, [](auto& f) { Steno(f, {"KAT"}); }, -1, kNoMoreStrokesText},
        {"Job break", 0, [](auto& f) { f.Key('j', true); }, 7},
        {"No more job breaks", 7, [](auto& f) { f.Key('j', true); }, -1, kNoMoreJobBreaksText},
        {"Breaks without a gap or break stroke", 0, [](auto& f) { f.v().Run(kCmdNextBreak); }, -1, kNoMoreBreaksText},
        {"Home: flags and untranslates", 0, [](auto& f) { Home(f, 1, 1, 0); }, 8},
        {"Home: a flag right after the caret is passed over", 8, [](auto& f) { Home(f, 1, 1, 0); }, -1,
         kNoMoreHomeStopsText},
        {"Home: flags stop one record before", 0, [](auto& f) { Home(f, 1, 0, 0); }, 8},
        {"Home: job breaks", 0, [](auto& f) { Home(f, 0, 0, 1); }, 6},
        {"Home: untranslates skip strokes of a longer outline", 0, [](auto& f) { Home(f, 0, 1, 0); }, 8},
        {"Home: nothing chosen", 0, [](auto& f) { Home(f, 0, 0, 0); }, -1, kHomeKeyText},
    };
    for (const SearchCase& c : cases) {
        // Every case gets its own fixture, because Home settings, the last pattern and the caret
        // would otherwise carry over into the next case.
        ViewerFixture f;
        f.WritePersonal();
        f.WriteNotes(SearchNotes());
        ASSERT_TRUE(f.Open()) << c.name;
        for (int i = 0; i < c.caret; ++i) f.Key(Key::Down);
        ASSERT_EQ(f.v().caret(), c.caret) << c.name;
        // Counted after opening and moving the caret, so that a message from those steps isn't
        // taken for one of the search.
        size_t before = f.ui.shown.size();
        c.run(f);
        EXPECT_EQ(f.v().caret(), c.expectCaret < 0 ? c.caret : c.expectCaret) << c.name;
        if (c.message) {
            ASSERT_EQ(f.ui.shown.size(), before + 1) << c.name;
            EXPECT_EQ(f.ui.shown.back().text, c.message) << c.name;
        } else {
            EXPECT_EQ(f.ui.shown.size(), before)
                << c.name << ": " << (f.ui.shown.empty() ? "" : f.ui.shown.back().text);
        }
    }
}

TEST(Search, RepeatFindFollowsTheLastFind) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes(SearchNotes());
    ASSERT_TRUE(f.Open());
    // Nothing searched yet: Ctrl+L opens the Find Steno window.
    f.Key('l', true);
    EXPECT_EQ(f.dialogs.shown.back(), "Find Steno Outline");
    // Closes the window that Ctrl+L opened before the English search begins.
    f.v().FindStenoCancel();
    English(f, "the", false, true);
    EXPECT_EQ(f.v().caret(), 1);
    f.Key('l', true);
    // The repeat keeps the whole-word choice as well as the pattern: from "the" at 1 it goes to
    // "the cat." at 6.
    EXPECT_EQ(f.v().caret(), 6);
    EXPECT_EQ(f.v().search().english, "the");
    // A steno find makes Ctrl+L and Shift+F7 repeat it.
    f.Key(Key::Up, true);
    // The search starts again from the top, where -T is first found at 1 and the repeat then finds
    // it at 10.
    Steno(f, {"-T"});
    EXPECT_EQ(f.v().caret(), 1);
    f.Key('l', true);
    EXPECT_EQ(f.v().caret(), 10);
    f.Key(Key::Home, true);
    f.Key(Key::F7, false, true);
    EXPECT_EQ(f.v().caret(), 1);
    // Ctrl+Q F opens the window again with an empty outline.
    f.Key('q', true);
    f.Key('f');
    // The outline is cleared on opening although -T was searched for a moment ago, which is why
    // the OK below has nothing to look for.
    EXPECT_EQ(f.v().search().outline.count, 0);
    // OK with nothing typed, or with a stroke missing, keeps the window.
    EXPECT_FALSE(f.v().FindStenoOk());
    EXPECT_EQ(f.ui.shown.back().text, kNoStenoText);
    // Claims two strokes but fills only the first, so the second is the missing one. This gives a
    // different message from an empty outline.
    f.search().outline.count = 2;
    f.search().outline.strokes[0] = St("KAT");
    EXPECT_FALSE(f.v().FindStenoOk());
    EXPECT_EQ(f.ui.shown.back().text, kStrokeMissingText);
    EXPECT_TRUE(f.v().findStenoShown());
    f.v().FindStenoCancel();
    // Cancel throws away the half-typed outline as well as closing the window.
    EXPECT_EQ(f.v().search().outline.count, 0);
    EXPECT_FALSE(f.v().findStenoShown());
}

TEST(Search, DeletedRecordBetweenStrokesBreaksTheOutline) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteNotes({St("TKOG"), St("KAT"), St("STPH"), St("-L"), St("KAT"), St("-L"), St("TKOG")});
    ASSERT_TRUE(f.Open());
    // Sets the flag in the loaded notes directly, so the record keeps its place and the numbers of
    // those after it don't change.
    f.notes().records[2].flags |= qv::kNoteDeleted;
    // KAT at 1 and -L at 3 have the deleted record 2 between them and don't count as neighbours
    // here. The first match is 4, with -L at 5.
    EXPECT_EQ(FindOutline(f.v().notes(), 0, Outline({"KAT", "-L"})), 4);
    // Translation passes over the deleted record: record 1 reads "cattle".
    EXPECT_EQ(f.v().Rows()[1].translation, "cattle");
}

TEST(Search, BreaksFromTimeGapsAndBreakStrokes) {
    ViewerFixture f;
    f.WritePersonal();
    // A two-minute break set in EDIT.ATF.
    qv::EditSettings edit;
    edit.setSetBreak(1);
    edit.setBreakInterval(2);
    // Both this file and the time file below must be in place before Open, since the viewer is
    // expected to know the interval and the times from then on.
    ASSERT_GT(edit.Write(f.dir / "edit.atf"), 0);
    std::vector<qv::StenoStroke> strokes;
    for (int i = 0; i < 12; ++i) strokes.push_back(St(i == 8 ? "PWRAEBG" : "KAT"));
    f.WriteNotes(strokes);
    // Times: one second apart, except exactly two minutes between records 4 and 5.
    std::string tim(128, '\0');
    int t = 9 * 3600;
    for (int i = 0; i < 12; ++i) {
        // The step after record 4 has already added one second, so 119 more make exactly 120:
        // record 4 is at 09:00:04 and record 5 at 09:02:04.
        if (i == 5) t += 119;
        // Each record takes four bytes after the 128 at the front: hour, minute, second and a
        // zero. The brace list gives the string its length, so zero bytes inside it are kept.
        tim += std::string{static_cast<char>(t / 3600), static_cast<char>(t / 60 % 60), static_cast<char>(t % 60), 0};
        ++t;
    }
    f.dir.Write("JOB.TIM", tim);
    ASSERT_TRUE(f.Open());
    EXPECT_TRUE(f.v().Enabled(kCmdViewTimeStamps));
    f.v().Run(kCmdNextBreak);
    // The caret goes to the record after the gap, not to the one before it. A gap of 120 seconds
    // meets the two-minute setting, so the comparison includes equality.
    EXPECT_EQ(f.v().caret(), 5);  // a gap equal to the break minutes counts
    f.v().Run(kCmdNextBreak);
    // Record 8 is the break stroke and, as with a gap, the caret lands on the record that follows.
    EXPECT_EQ(f.v().caret(), 9);  // the record after the RT-BREAK stroke
    f.v().Run(kCmdNextBreak);
    EXPECT_EQ(f.ui.shown.back().text, kNoMoreBreaksText);
    // The time stamp column.
    f.v().Run(kCmdViewTimeStamps);
    EXPECT_EQ(f.v().Rows()[0].time, "09:00:00");
    EXPECT_EQ(f.v().Header().time2, " Stamps ");
}

TEST(Search, BreaksNeedTimesOrBreakStrokes) {
    ViewerFixture f;
    // The dictionary has KAT as its single entry and no time file is written, so there is nothing
    // to tell a break by. That is an error with its own caption, unlike the table's case that ends
    // with kNoMoreBreaksText.
    f.WritePersonal({Entry(Outline({"KAT"}), "cat")});
    f.WriteLongNotes(20);
    ASSERT_TRUE(f.Open());
    f.v().Run(kCmdNextBreak);
    EXPECT_EQ(f.ui.shown.back().caption, kNoBreakInfoCaption);
    EXPECT_EQ(f.ui.shown.back().icon, qv::Icon::Error);
}

TEST(Search, GoToAndFoldNumberDialogs) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(100);
    ASSERT_TRUE(f.Open());
    f.dialogs.gotoChoices.push_back(kCmdEndOfFile);
    f.Key(Key::F8);
    EXPECT_EQ(f.v().caret(), 99);
    // The scripted answer is either a command or, when negative, a fold number with its sign
    // turned. Fold 3 starts at record 64, two folds of 32 records after the start.
    f.dialogs.gotoChoices.push_back(-3);  // fold 3
    f.Key(Key::F8);
    EXPECT_EQ(f.v().caret(), 64);
    EXPECT_EQ(f.v().search().fold, 3);
    // Moves away first, otherwise the caret would already be at 64 and Shift+F8 would prove
    // nothing.
    f.Key(Key::Home, true);
    f.Key(Key::F8, false, true);  // Shift+F8 moves to the last fold chosen
    EXPECT_EQ(f.v().caret(), 64);

    // The range check of both dialogs.
    GoToModel m;
    // Typing a fold number also selects the fold choice, so the user needn't pick it separately.
    m.FoldTyped("0");
    EXPECT_EQ(m.choice, GoToModel::Choice::FoldNumber);
    int fold = 0;
    // With four folds the accepted numbers are 1 to 4: 0 and 5 are refused with a message, and 4
    // is passed back through fold.
    EXPECT_FALSE(m.Ok(4, fold, f.ui));
    EXPECT_EQ(f.ui.shown.back().text, kFoldRangeText);
    m.FoldTyped("5");
    EXPECT_FALSE(m.Ok(4, fold, f.ui));
    m.FoldTyped("4");
    EXPECT_EQ(m.Ok(4, fold, f.ui), kCmdMoveToFold);
    EXPECT_EQ(fold, 4);
    m.Select(GoToModel::Choice::Breaks);
    // Choosing something else empties the number field, so a fold typed earlier can't take part in
    // the next OK.
    EXPECT_TRUE(m.fold.empty());
    EXPECT_EQ(m.Ok(4, fold, f.ui), kCmdNextBreak);
    EXPECT_FALSE(CheckFoldNumber("x", 4, fold, f.ui));
}

TEST(EnglishMatches, WholeWordRules) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matchCase, whole, expected;
    } cases[] = {
        {"the cat.", "cat", false, true, true},       {"(cat)", "cat", false, true, true},
        {"cattle", "cat", false, true, false},        {"cattle", "cat", false, false, true},
        {"\"cat\" said", "cat", false, true, true},   {"bobcat", "cat", false, true, false},
        {"cattle and cat", "cat", false, true, true}, {"Cat", "cat", false, false, true},
        {"Cat", "cat", true, false, false},           {"", "cat", false, false, false},
    };
    // Punctuation, quotes and the ends of the text bound a word, so "(cat)" matches while "bobcat"
    // and "cattle" don't. "cattle and cat" shows that a hit inside a longer word doesn't end the
    // search: the later whole word still counts.
    for (const auto& c : cases)
        EXPECT_EQ(EnglishMatches(c.text, c.pattern, c.matchCase, c.whole), c.expected) << c.text << " / " << c.pattern;
}

// The search that skips ahead gives the result of translating everything from the
// caret on, over random notes full of overlapping long outlines, deleted records and
// steno marks.
TEST(EnglishSearch, SameResultAsTranslatingEverything) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const char* keys[] = {"KAT", "-T", "TKOG", "-L", "PAR", "STPH", "#T", "HR"};
    // The fixed seed gives the same notes and dictionary on every run, so a mismatch can be
    // repeated. Adding or removing a call to rng changes all the data drawn after it.
    std::mt19937 rng(7);
    std::vector<qv::DictEntry> entries;
    const char* words[] = {"cat", "the cat", "dog", "a cat dog", "bird", "cat's", "(cat)", "x"};
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 60; ++i) {
        int n = 1 + static_cast<int>(rng() % 8);
        std::vector<int> ks;
        for (int k = 0; k < n; ++k) ks.push_back(static_cast<int>(rng() % 8));
        // Skips an outline that was drawn before, so no outline enters the dictionary twice with
        // different texts. The dictionary may therefore have fewer than 60 entries.
        if (!seen.insert(ks).second) continue;
        qv::StenoOutline o;
        for (int k : ks) o.strokes[o.count++] = St(keys[k]);
        entries.push_back(Entry(o, words[rng() % 8]));
    }
    dir.Write("P.PER", notestest::DictImage(entries));
    qv::BlockDictionary personal;
    personal.fileName = dir / "P.PER";
    ASSERT_TRUE(qv::LoadBlockDictionary(personal, ui));
    qv::JobDatabase job;
    job.Create(dir / "J", ui);
    for (int i = 0; i < 5; ++i) {
        qv::JobRecord r;
        qv::StenoOutline o;
        int n = 1 + static_cast<int>(rng() % 3);
        // Job outlines come from the same eight strokes as the personal ones and are at most three
        // long, so the two dictionaries can compete for the same records.
        for (int k = 0; k < n; ++k) o.strokes[o.count++] = St(keys[rng() % 8]);
        r.setOutline(o);
        r.setText(i % 2 ? "cat" : "job dog");
        job.Store(r, ui);
    }
    qv::NoteFile notes;
    for (int i = 0; i < 4000; ++i) {
        qv::NoteRecord rec;
        rec.stroke = St(keys[rng() % 8]);
        // One roll decides both kinds of special record: 0 to 3 deletes it, about 4 in 100, and 4
        // or 5 turns it into a steno mark, about 2 in 100.
        int roll = static_cast<int>(rng() % 100);
        if (roll < 4)
            rec.flags |= qv::kNoteDeleted;
        else if (roll < 6) {
            rec.stroke = qv::StenoStroke::Of(0x80, 0, 0);
            rec.flags |= qv::kNoteMarked;
        }
        notes.records.push_back(rec);
    }
    qv::Translator translator;
    // The translator keeps pointers to both dictionaries, so they have to outlive it and the
    // searches below.
    translator.personal = &personal;
    translator.job = &job;
    int compared = 0, found = 0;
    for (const char* pattern : {"cat", "dog", "bird", "(cat)", "cat's", "steno mark", "12", "2", "zebra"}) {
        for (bool whole : {false, true}) {
            // A caret of -1 lets record 0 be found too, as a search begins after the caret. 3990
            // leaves just the last few of the 4000 records.
            for (int caret : {-1, 0, 1, 7, 500, 1999, 3000, 3990}) {
                // Two separate objects, so that anything one search remembers can't influence the
                // other's answer.
                qv::viewer::EnglishSearch fast(notes, translator, pattern, false, whole);
                qv::viewer::EnglishSearch slow(notes, translator, pattern, false, whole);
                int a = fast.Find(caret);
                int b = slow.FindByTranslatingAll(caret);
                EXPECT_EQ(a, b) << pattern << " whole=" << whole << " caret=" << caret;
                ++compared;
                if (b >= 0) ++found;
            }
        }
    }
    // There are 9 patterns, 2 word modes and 8 carets, 144 comparisons in all, so at least 49 must
    // find something. Without this, two searches that both found nothing would pass as equal.
    EXPECT_GT(found, compared / 3);  // the table finds things, not only misses
    // Closed only after the last search, because the translator uses the job dictionary until
    // then.
    job.Close(ui);
}

}  // namespace
