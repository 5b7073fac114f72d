/*
 * Checks how strokes are matched against a personal dictionary and a job database and turned into
 * rows of text and flags on the note records. Most tests build a Translation from the two sets of
 * entries, fill the notes, and then either translate the whole range with Run or ask NextUnit for
 * a single unit. Filling the notes resets the flags, so a test that needs a deleted or marked
 * record sets it after Notes and before translating. Together the tests fix which dictionary wins,
 * what may stand inside an outline, and which rows and flags are written.
 */
#include <gtest/gtest.h>

#include "common/ui.h"
#include "dictionaries/translate.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using notestest::DictImage;
using notestest::Entry;
using notestest::Outline;
using notestest::St;
using qv::StenoStroke;

namespace {

// Untranslated strokes appear as steno in brackets: kA as [A] and kB as [PW-], where the hyphen
// shows that the keys are on the left side.
const StenoStroke kA = St("A");
const StenoStroke kB = St("PW");
const StenoStroke kC = St("KR");
const StenoStroke kMark = St("!");

// A personal dictionary, a job database and notes, all made up by the test.
struct Translation {
    // Members are destroyed in reverse order, so the directory outlives the database whose files
    // are in it. The translator points at `personal` and `job` of this same object, so a copy
    // would still point into the original.
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::BlockDictionary personal;
    qv::JobDatabase job;
    qv::NoteFile notes;
    qv::Translator translator;
    qv::TranslationRows rows;

    Translation(const std::vector<qv::DictEntry>& personalEntries,
                const std::vector<std::pair<qv::StenoOutline, std::string>>& jobEntries) {
        dir.Write("R.PER", DictImage(personalEntries));
        personal.fileName = dir / "R.PER";
        // EXPECT is used because ASSERT contains a return statement that a constructor cannot
        // take; a failed load is reported and construction goes on.
        EXPECT_TRUE(qv::LoadBlockDictionary(personal, ui));
        job.Create(dir / "J", ui);
        for (const auto& [o, t] : jobEntries) {
            qv::JobRecord r;
            r.setOutline(o);
            r.setText(t);
            job.Store(r, ui);
        }
        translator.personal = &personal;
        translator.job = &job;
    }
    // Closing happens in the destructor body, while `ui` and `dir` still exist.
    ~Translation() { job.Close(ui); }

    // Replaces all records and gives each one zero flags. The rows and the translator's settings
    // are left alone.
    void Notes(const std::vector<StenoStroke>& strokes) {
        notes.records.clear();
        for (const auto& s : strokes) notes.records.push_back({s, 0});
    }
    // `top` is the record shown in row 0, so record i lands in row i - top.
    void Run(int top = 0) { translator.TranslateRange(notes, 0, notes.LastStroke(), top, rows); }
    uint8_t Flags(int i) const { return notes.records[static_cast<size_t>(i)].flags; }
};

// Three strokes beat two although the job database is the other source. The text goes to the first
// row of the unit; the rows it continues over are emptied and their records get no flag.
TEST(Translate, LongerPersonalMatchBeatsShorterJobMatch) {
    Translation t({Entry(Outline({kA, kB, kC}), "personal abc")}, {{Outline({kA, kB}), "job ab"}});
    t.Notes({kA, kB, kC});
    t.Run();
    EXPECT_EQ(t.rows.text[0], "personal abc");
    EXPECT_EQ(t.rows.text[1], "");
    EXPECT_EQ(t.rows.text[2], "");
    EXPECT_EQ(t.Flags(0), qv::kNoteTranslated);
    EXPECT_EQ(t.Flags(1), 0);
}

// With two strokes on both sides the job entry is taken, and kNoteFromJob on the first record
// tells where the text came from.
TEST(Translate, JobWinsOnEqualLength) {
    Translation t({Entry(Outline({kA, kB}), "personal")}, {{Outline({kA, kB}), "job"}});
    t.Notes({kA, kB});
    t.Run();
    EXPECT_EQ(t.rows.text[0], "job");
    EXPECT_EQ(t.Flags(0), qv::kNoteTranslated | qv::kNoteFromJob);
    EXPECT_EQ(t.Flags(1), 0);
}

TEST(Translate, JobWalkSkipsKeysThatAreNotPrefixes) {
    // Walking down from A PW meets A P KR first (not a prefix), then A.
    Translation t({}, {{Outline({kA, St("P"), kC}), "apc"}, {Outline({kA}), "job a"}});
    t.Notes({kA, kB});
    qv::TranslationUnit u;
    ASSERT_TRUE(t.translator.NextUnit(t.notes, 0, 1, u));
    EXPECT_EQ(u.source, qv::UnitSource::Job);
    EXPECT_EQ(u.text, "job a");
    EXPECT_EQ(u.span, 1);
    // The next unit starts at record 1, just past the span of the first. PW is in neither
    // dictionary, so it comes back as steno.
    ASSERT_TRUE(t.translator.NextUnit(t.notes, 1, 1, u));
    EXPECT_EQ(u.source, qv::UnitSource::Untranslated);
    EXPECT_EQ(u.text, "[PW-]");
}

TEST(Translate, JobOutlineFollowedByAZeroStroke) {
    // The key of [A] is A padded with zero strokes; a zero stroke after A in the notes
    // must not count as a matched stroke of it. Also a lone number bar, which becomes a
    // zero stroke when the number bar is ignored.
    struct Case {
        StenoStroke second;
        bool ignoreNumberBar;
    };
    const Case cases[] = {{StenoStroke(), false}, {St("#"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoreNumberBar);
        Translation t({}, {{Outline({kA}), "job a"}, {Outline({kB}), "job b"}});
        t.translator.ignoreNumberBar = c.ignoreNumberBar;
        // Three zero strokes separate A from B, so a match that ran on into the padding would have
        // room to show. Row 4 proves that the translation picks up again at B.
        t.Notes({kA, c.second, c.second, c.second, kB});
        t.Run();
        EXPECT_EQ(t.rows.text[0], "job a");
        EXPECT_EQ(t.Flags(0), qv::kNoteTranslated | qv::kNoteFromJob);
        EXPECT_EQ(t.rows.text[4], "job b");
    }
}

TEST(Translate, JobOutlinesWithZeroStrokesMatchOnlyTheirOwnStrokes) {
    const StenoStroke zero;
    // [A 0] and [A] share a key; the stored record decides. [A 0 0] is no prefix of A 0 B.
    {
        // The notes A 0 B contain both strokes of this outline, so the zero stroke is a real match
        // and the span is 2.
        Translation t({}, {{Outline({kA, zero}), "a zero"}});
        t.Notes({kA, zero, kB});
        qv::TranslationUnit u;
        ASSERT_TRUE(t.translator.NextUnit(t.notes, 0, 2, u));
        EXPECT_EQ(u.text, "a zero");
        EXPECT_EQ(u.span, 2);
    }
    {
        // This outline needs a second zero stroke where the notes have B, so it fails as a whole
        // and the one-stroke personal entry is used.
        Translation t({Entry(Outline({kA}), "personal a")}, {{Outline({kA, zero, zero}), "a zero zero"}});
        t.Notes({kA, zero, kB});
        qv::TranslationUnit u;
        ASSERT_TRUE(t.translator.NextUnit(t.notes, 0, 2, u));
        EXPECT_EQ(u.source, qv::UnitSource::Personal);
        EXPECT_EQ(u.text, "personal a");
        EXPECT_EQ(u.span, 1);
    }
}

TEST(Translate, ManyJobOutlinesSharingTheFirstStroke) {
    // Hundreds of outlines A X sort between A and A PW; the lookup of A PW C still finds
    // [A] (and [A PW] when present) and nothing longer.
    std::vector<std::pair<qv::StenoOutline, std::string>> entries;
    // The number is spread over two bytes: 300 gives 1 and 44. Counting starts at 1, because 0
    // would make a zero stroke and [A 0] shares its key with [A].
    for (int i = 1; i < 600; ++i) {
        StenoStroke x;
        x.bytes[1] = static_cast<uint8_t>(i >> 8);
        x.bytes[2] = static_cast<uint8_t>(i & 0xFF);
        entries.push_back({Outline({kA, x}), "ax"});
    }
    entries.push_back({Outline({kA}), "job a"});
    Translation t({}, entries);
    t.Notes({kA, kB, kC});
    qv::TranslationUnit u;
    ASSERT_TRUE(t.translator.NextUnit(t.notes, 0, 2, u));
    EXPECT_EQ(u.text, "job a");
    EXPECT_EQ(u.span, 1);
}

TEST(Translate, DeletedRecordsAndMarksDoNotBreakAnOutline) {
    Translation t({Entry(Outline({kA, kB}), "ab")}, {});
    // Records 0 and 2 form "ab" around a deleted C, and records 3 and 5 form it around a mark. The
    // records in between get empty rows and keep their own flags.
    t.Notes({kA, kC, kB, kA, kMark, kB});
    t.notes.records[1].flags = qv::kNoteDeleted;
    t.notes.records[4].flags = qv::kNoteMarked;
    t.Run();
    EXPECT_EQ(t.rows.text[0], "ab");
    EXPECT_EQ(t.rows.text[1], "");
    EXPECT_EQ(t.rows.text[2], "");
    EXPECT_EQ(t.rows.text[3], "ab");
    EXPECT_EQ(t.rows.text[4], "");
    EXPECT_EQ(t.rows.text[5], "");
    EXPECT_EQ(t.Flags(1), qv::kNoteDeleted);
    EXPECT_EQ(t.Flags(4), qv::kNoteMarked);
    qv::TranslationUnit u;
    ASSERT_TRUE(t.translator.NextUnit(t.notes, 3, 5, u));
    // The span counts records, not matched strokes: A, the mark and B make 3.
    EXPECT_EQ(u.span, 3);
    // A deleted record at the start of a unit is skipped.
    ASSERT_TRUE(t.translator.NextUnit(t.notes, 1, 5, u));
    EXPECT_EQ(u.first, 2);
}

TEST(Translate, StenoMarksAloneAndNumbers) {
    Translation t({}, {});
    // The marks here stand between units, so each gets its own text and the translated flag,
    // unlike a mark inside an outline. #ST reads as the digits 12.
    t.Notes({kA, kMark, St("#ST"), StenoStroke(), St("T-S"), kMark});
    t.notes.records[1].flags = qv::kNoteMarked;
    t.notes.records[5].flags = qv::kNoteMarked;
    t.Run();
    EXPECT_EQ(t.rows.text[0], "[A]");
    EXPECT_EQ(t.rows.text[1], "Steno Mark");
    EXPECT_EQ(t.rows.text[2], "12");
    EXPECT_EQ(t.rows.text[3], "");  // the job break signal
    EXPECT_EQ(t.rows.text[4], "[T-S]");
    EXPECT_EQ(t.rows.text[5], "Steno Mark");
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(t.Flags(i) & qv::kNoteTranslated) << i;
    EXPECT_FALSE(t.Flags(1) & qv::kNoteFromJob);
}

TEST(Translate, LongTextsAreCut) {
    std::string sixty(60, 'x');
    // The L is the 47th character and the last one kept: 47 characters plus "..." make 50. A text
    // of exactly 50 characters is left whole, as the second entry shows.
    sixty[46] = 'L';
    Translation t({Entry(Outline({kA}), sixty), Entry(Outline({kB}), std::string(50, 'y'))}, {});
    t.Notes({kA, kB});
    t.Run();
    EXPECT_EQ(t.rows.text[0], std::string(46, 'x') + "L...");
    EXPECT_EQ(t.rows.text[1], std::string(50, 'y'));
}

TEST(Translate, IgnoredNumberBar) {
    Translation t({Entry(Outline({"S"}), "ess")}, {{Outline({"T"}), "tee"}});
    // With the number bar on, S and T read as digits before either dictionary is used. K has no
    // digit, so it stays steno and shows its bar.
    t.Notes({St("#S"), St("#T"), St("#K")});
    t.Run();
    EXPECT_EQ(t.rows.text[0], "1");
    EXPECT_EQ(t.rows.text[1], "2");
    EXPECT_EQ(t.rows.text[2], "[#K-]");
    // The same notes are translated again without the bar, so S is now found in the personal
    // dictionary and T in the job.
    t.translator.ignoreNumberBar = true;
    t.Run();
    EXPECT_EQ(t.rows.text[0], "ess");
    EXPECT_EQ(t.rows.text[1], "tee");
    EXPECT_EQ(t.rows.text[2], "[K-]");
}

TEST(Translate, OnlyFiftyRowsGetTextButJobFlagsGoFurther) {
    Translation t({}, {{Outline({kA}), "a"}});
    t.Notes(std::vector<StenoStroke>(60, kA));
    // Record 58 starts with a translated flag from before. It gets no row, so the run clears that
    // flag but keeps the mark.
    t.notes.records[58].flags = qv::kNoteTranslated | qv::kNoteFromJob | qv::kNoteMarked;
    // With the top at 5, the 50 rows cover records 5 to 54. Records before and after them still
    // get the job flag, but not the translated one.
    t.Run(5);
    for (int r = 0; r < 50; ++r) EXPECT_EQ(t.rows.text[static_cast<size_t>(r)], "a") << r;
    EXPECT_EQ(t.Flags(0), qv::kNoteFromJob);  // above the top: no row
    EXPECT_EQ(t.Flags(5), qv::kNoteFromJob | qv::kNoteTranslated);
    EXPECT_EQ(t.Flags(54), qv::kNoteFromJob | qv::kNoteTranslated);
    EXPECT_EQ(t.Flags(55), qv::kNoteFromJob);
    EXPECT_EQ(t.Flags(58), qv::kNoteFromJob | qv::kNoteMarked);
}

TEST(Translate, RangeLimitsTheLookAheadAndOffLeavesEverything) {
    Translation t({Entry(Outline({kA, kB}), "ab")}, {});
    t.Notes({kA, kB});
    // The range ends at record 0, so B is out of reach and "ab" cannot match although the notes
    // hold it.
    t.translator.TranslateRange(t.notes, 0, 0, 0, t.rows);
    EXPECT_EQ(t.rows.text[0], "[A]");
    t.translator.TranslateRange(t.notes, -5, 10, 0, t.rows);  // clipped to the notes
    EXPECT_EQ(t.rows.text[0], "ab");
    // Switched off, the call returns 0 and touches neither rows nor flags; the flag checked below
    // is left from the run before.
    t.translator.enabled = false;
    t.rows.text[0] = "kept";
    EXPECT_EQ(t.translator.TranslateRange(t.notes, 0, 1, 0, t.rows), 0);
    EXPECT_EQ(t.rows.text[0], "kept");
    EXPECT_EQ(t.Flags(0), qv::kNoteTranslated);
}

TEST(Translate, WorksWithoutDictionaries) {
    qv::NoteFile notes;
    notes.records = {{kA, 0}, {kB, 0}};
    // Neither dictionary pointer is assigned, so every stroke falls through to bracketed steno.
    qv::Translator tr;
    qv::TranslationRows rows;
    EXPECT_EQ(tr.TranslateRange(notes, 0, 1, 0, rows), 1);
    EXPECT_EQ(rows.text[0], "[A]");
    EXPECT_EQ(rows.text[1], "[PW-]");
}

}  // namespace
