// The merge writer and the personal dictionary batch update, including a crash between
// each of the steps that put the new dictionary in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>

#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/batchfile.h"
#include "dictionaries/batchupdate.h"
#include "dictionaries/mergewriter.h"
#include "platform/desktoptrash.h"
#include "tests/support/dictmaint_fixtures.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using dmtest::BatchRecord;
using dmtest::OutlineHex;
using notestest::Entry;
using notestest::Outline;
using notestest::St;

namespace {

// A fixed day number, so that the firstUsed of entries written anew can be checked without the
// clock.
constexpr int kToday = 9000;

// Gives an outline the same text form that keys the texts map of ReadDictionaryFile, so expected
// and read maps compare directly.
std::string Hex(std::initializer_list<const char*> strokes) { return OutlineHex(Outline(strokes)); }

// Puts records in the order in which the tests hand them to Add: greatest key first. memcmp
// compares the 24 key bytes as unsigned, so a key starting with 0x80 comes before one starting
// with 0x7F.
std::vector<qv::JobRecord> Descending(std::vector<qv::JobRecord> records) {
    std::sort(records.begin(), records.end(),
              [](const qv::JobRecord& a, const qv::JobRecord& b) { return std::memcmp(a.key(), b.key(), 24) > 0; });
    return records;
}

// Five entries, of which only "cat" carries usage data. That lets a test tell an entry copied with
// its data from one written afresh.
std::string SmallPersonal() {
    qv::DictEntry cat = Entry(Outline({"KAT"}), "cat");
    cat.firstUsed = 100;
    cat.lastUsed = 200;
    cat.usage = 5;
    return notestest::DictImage({cat, Entry(Outline({"KAT", "HROG"}), "catalog"), Entry(Outline({"TKOG"}), "dog"),
                                 Entry(Outline({"S"}), "is"), Entry(Outline({"PWEUR"}), "beer")});
}

TEST(MergeWriter, AddsChangesAndRemoves) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const std::string old = SmallPersonal();
    std::string per = dir.Write("RJONES.PER", old);
    qv::MergeWriter w;
    w.SetToday(kToday);
    ASSERT_TRUE(w.Start(per, ui));
    for (const auto& r : Descending({
             BatchRecord(Outline({"TKOG"}), "Doug"),                        // changed
             BatchRecord(Outline({"HORS"}), "horse"),                       // added
             BatchRecord(Outline({"KAT", "HROG"}), "REMOVE"),               // removed
             BatchRecord(Outline({"S"}), "Removed from Dictionary", 0x50),  // removed by its flag
             BatchRecord(Outline({"PWEUR"}), ""),                           // no text: removed
             BatchRecord(Outline({"W"}), "REMOVE"),                         // not there: nothing to remove
             BatchRecord(Outline({"PH"}), "x", 0x50),                       // not there: nothing to remove
         }))
        w.Add(r);
    ASSERT_TRUE(w.Finish(ui));
    // read counts the five entries of the old dictionary, not the seven records handed in. The two
    // records for outlines that are not there show up in no count, so 5 + 1 added - 3 removed
    // leaves the three entries expected below.
    EXPECT_EQ(w.counts().read, 5);
    EXPECT_EQ(w.counts().added, 1);
    EXPECT_EQ(w.counts().changed, 1);
    EXPECT_EQ(w.counts().removed, 3);

    auto c = dmtest::ReadDictionaryFile(per);
    ASSERT_TRUE(c.whole);
    std::map<std::string, std::string> expected = {{Hex({"KAT"}), "cat"},
                                                   {Hex({"TKOG"}), "Doug"},
                                                   {Hex({"HORS"}), "horse"}};
    EXPECT_EQ(c.texts, expected);
    // A changed entry counts as new here: "Doug" replaces "dog" and starts with kToday and no
    // usage, just like the added "horse".
    for (const auto& e : c.entries) {
        if (e.outline == Outline({"KAT"})) {  // copied with its data fields
            EXPECT_EQ(e.firstUsed, 100);
            EXPECT_EQ(e.lastUsed, 200);
            EXPECT_EQ(e.usage, 5);
        } else {  // written anew
            EXPECT_EQ(e.firstUsed, kToday);
            EXPECT_EQ(e.lastUsed, 0);
            EXPECT_EQ(e.usage, 0);
        }
    }
    // The backup is the old file byte for byte, and the working file of the merge is gone once
    // Finish has succeeded.
    EXPECT_EQ(qvtest::ReadFile(dir / "RJONES.PBK"), old);
    EXPECT_FALSE(qv::FileExists(dir / "RJONES.DC$"));
    EXPECT_TRUE(ui.shown.empty());
}

// A damaged target is merged with what can be read of it, and the user is told where
// the damage starts; the backup keeps the file as it was.
TEST(MergeWriter, ADamagedTargetIsToldAndKeptAsItsBackup) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const std::string whole = SmallPersonal();
    // Cut inside the third entry (entries of 14 + 3n + L bytes).
    const std::string cut = whole.substr(0, 1024 + 20 + 19 + 5);
    // The cut leaves the 1024-byte header, one entry of 14 + 3 + 3 = 20 bytes (one stroke, three
    // letters), one of 14 + 3 + 2 = 19 bytes, and 5 bytes of the next. Changing the texts in
    // SmallPersonal shifts these sizes.
    std::string per = dir.Write("RJONES.PER", cut);
    qv::MergeWriter w;
    w.SetToday(kToday);
    // Damage does not make Start fail: the merge goes on with the entries that were read, and the
    // message is the only sign of the loss.
    ASSERT_TRUE(w.Start(per, ui));
    w.Add(BatchRecord(Outline({"HORS"}), "horse"));
    ASSERT_TRUE(w.Finish(ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Dictionary Error");
    // rfind with position 0 matches only at the very start, so this checks the beginning of the
    // message and leaves the byte offset open.
    EXPECT_EQ(ui.shown[0].text.rfind("The dictionary " + per + " is damaged from byte ", 0), 0u) << ui.shown[0].text;
    EXPECT_NE(ui.shown[0].text.find("\n2 entries could be read"), std::string::npos) << ui.shown[0].text;
    EXPECT_EQ(w.counts().read, 2);
    EXPECT_EQ(qvtest::ReadFile(dir / "RJONES.PBK"), cut);
    EXPECT_TRUE(dmtest::ReadDictionaryFile(per).whole);
}

// Keeps a plain map beside the dictionary and applies the same additions, changes and removals to
// both. The file must then hold what the map holds, and the counts must agree.
TEST(MergeWriter, LargeRandomMergeMatchesAMap) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 rng(7);
    auto randomOutline = [&]() {
        qv::StenoOutline o;
        // One to three strokes. The second byte of a stroke runs from 1 to 8, so no stroke is made
        // of three zeros.
        o.count = static_cast<int8_t>(1 + rng() % 3);
        for (int i = 0; i < o.count; ++i)
            o.strokes[i] = qv::StenoStroke::Of(static_cast<uint8_t>(rng() % 4), static_cast<uint8_t>(rng() % 8 + 1),
                                               static_cast<uint8_t>(rng() % 16));
        return o;
    };
    std::map<std::string, std::string> expected;
    std::vector<qv::DictEntry> entries;
    for (int i = 0; i < 1500; ++i) {
        qv::StenoOutline o = randomOutline();
        // A repeated outline is skipped, so the starting dictionary holds each outline once.
        // Repeats are to be expected: there are only 4 * 8 * 16 = 512 different one-stroke
        // outlines.
        if (expected.count(OutlineHex(o))) continue;
        std::string text = "entry " + std::to_string(i) + std::string(rng() % 40, 'x');
        expected[OutlineHex(o)] = text;
        entries.push_back(Entry(o, text));
    }
    std::string per = dir.Write("BIG.PER", notestest::DictImage(entries));
    // Keyed by outline, so a later record replaces an earlier one and the writer gets at most one
    // record for an outline.
    std::map<std::string, qv::JobRecord> records;
    for (int i = 0; i < 400; ++i) {
        // Odd rounds pick an outline that is in the dictionary, which gives changes and removals.
        // Even rounds draw a fresh one, which is usually an addition but may hit an existing
        // entry.
        qv::StenoOutline o = i % 2 ? entries[rng() % entries.size()].outline : randomOutline();
        // About one record in four is a removal. The others end in a byte outside ASCII, which
        // must come back from the file unchanged.
        std::string text = rng() % 4 == 0 ? "REMOVE" : "new " + std::to_string(i) + "\xE9";
        records[OutlineHex(o)] = BatchRecord(o, text);
    }
    int64_t added = 0, changed = 0, removed = 0;
    std::vector<qv::JobRecord> list;
    for (auto& [key, r] : records) {
        // Whether the outline is there must be settled before the map is altered, since it decides
        // between added and changed. For a removal it counts as 0 or 1, so removing a missing
        // outline adds nothing.
        bool there = expected.count(key) > 0;
        if (r.text() == "REMOVE") {
            removed += there;
            expected.erase(key);
        } else {
            (there ? changed : added) += 1;
            expected[key] = r.text();
        }
        list.push_back(r);
    }
    qv::MergeWriter w;
    ASSERT_TRUE(w.Start(per, ui));
    for (const auto& r : Descending(list)) w.Add(r);
    ASSERT_TRUE(w.Finish(ui));
    EXPECT_EQ(w.counts().added, added);
    EXPECT_EQ(w.counts().changed, changed);
    EXPECT_EQ(w.counts().removed, removed);
    auto c = dmtest::ReadDictionaryFile(per);
    ASSERT_TRUE(c.whole);
    EXPECT_EQ(c.texts, expected);
    // Makes sure the result is large enough to run over many 1024-byte blocks; a small file would
    // not test the passage from one block to the next.
    EXPECT_GT(qv::FileSize(per), 20 * 1024);

    // Every entry is found by the dictionary's own look-up.
    qv::BlockDictionary dict;
    dict.fileName = per;
    ASSERT_TRUE(qv::LoadBlockDictionary(dict, ui));
    for (const auto& e : c.entries) {
        qv::LookupQuery q;
        q.Clear();
        q.count = e.outline.count;
        for (int i = 0; i < q.count; ++i) q.strokes[i] = e.outline.strokes[i];
        ASSERT_TRUE(qv::Lookup(dict, q));
        // The query keeps a result for each leading part of the outline, so the match for the
        // whole of it is at count - 1: index 2 for three strokes.
        EXPECT_EQ(std::string(q.Text(q.count - 1)), expected[OutlineHex(e.outline)]);
    }
}

TEST(MergeWriter, CreatesAMissingTargetAndRefusesALockedOne) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::MergeWriter w;
    ASSERT_TRUE(w.Start(dir / "NEW.PER", ui));
    w.Add(BatchRecord(Outline({"KAT"}), "cat"));
    ASSERT_TRUE(w.Finish(ui));
    EXPECT_EQ(w.counts().added, 1);
    EXPECT_EQ(dmtest::ReadDictionaryFile(dir / "NEW.PER").texts.at(Hex({"KAT"})), "cat");
    // The empty dictionary it started from is the backup.
    EXPECT_TRUE(dmtest::ReadDictionaryFile(dir / "NEW.PBK").whole);
    EXPECT_TRUE(dmtest::ReadDictionaryFile(dir / "NEW.PBK").texts.empty());

    const std::string before = qvtest::ReadFile(dir / "NEW.PER");
    int fd = ::open((dir / "NEW.PER").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // flock locks belong to the open file description, so this lock also shuts out a writer in the
    // same process that opens the file itself. Closing fd releases it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    qv::MergeWriter locked;
    EXPECT_FALSE(locked.Start(dir / "NEW.PER", ui));
    ::close(fd);
    // One message in all: creating the missing dictionary earlier in the test told the user
    // nothing.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Error");
    EXPECT_EQ(ui.shown[0].text, "Unable to Access Dictionary.  Make\nsure all other programs are closed.");
    EXPECT_EQ(qvtest::ReadFile(dir / "NEW.PER"), before);
}

// A target that is not a .PER file gets no .PBK; its old version goes to the trash. Two rounds are
// needed to see what happens when the trash already holds a file of that name.
TEST(MergeWriter, AnotherTargetGoesToTheDesktopTrash) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // that oldXdg only tells whether the variable was set at all, so that an unset one is not
    // restored as empty.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    std::string job = dir.Write("SMITH.JOB", SmallPersonal());
    for (int round = 0; round < 2; ++round) {
        qv::MergeWriter w;
        ASSERT_TRUE(w.Start(job, ui));
        w.Add(BatchRecord(Outline({"TKOG"}), "Doug " + std::to_string(round)));
        ASSERT_TRUE(w.Finish(ui));
    }
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dmtest::ReadDictionaryFile(job).texts.at(Hex({"TKOG"})), "Doug 1");
    EXPECT_EQ(qvtest::ReadFile(dir / "xdg/Trash/files/SMITH.JOB"), SmallPersonal());
    // Round 0 put the original in the trash as SMITH.JOB. Round 1 finds that name taken and stores
    // the result of round 0, with "Doug 0", as SMITH.2.JOB.
    EXPECT_EQ(dmtest::ReadDictionaryFile(dir / "xdg/Trash/files/SMITH.2.JOB").texts.at(Hex({"TKOG"})), "Doug 0");
    std::string info = qvtest::ReadFile(dir / "xdg/Trash/info/SMITH.JOB.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + dir.path() + "/SMITH.JOB\nDeletionDate=", 0), 0u) << info;
    EXPECT_TRUE(qv::FileExists(dir / "xdg/Trash/info/SMITH.2.JOB.trashinfo"));
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.PBK"));
}

// A personal dictionary and a batch file as the notes viewer leaves them at Close.
struct BatchFixture {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    std::string old = SmallPersonal();

    BatchFixture() {
        dir.Write("RJONES.PER", old);
        qv::BatchFile b;
        // The directory is fresh, so Open has to create the batch file here.
        EXPECT_TRUE(b.Open(dir / "RJONES.BTH"));
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"TKOG"}), "Doug")));           // 1 taken
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"HORS"}), "horse", 0x48)));    // 2 already processed
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"PWEUR"}), "ale", 0x00)));     // 3 not for the update
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"KAT"}), "kitty", 0x40, 0)));  // 4 another program's
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"TKOG"}), "Dog Two")));        // 5 taken, wins over 1
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"S"}), "is", 0x50)));          // 6 taken: removes
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"W"}), "w", 0x60)));           // 7 not taken, marked
        EXPECT_TRUE(b.Append(BatchRecord(Outline({"HRAOEU"}), "lie", 0xC0)));    // 8 not taken, marked
    }

    // "horse", "ale" and "kitty" are absent because their records are not taken. "is" is gone
    // through record 6, and of the two records for TKOG the later one counts.
    std::map<std::string, std::string> Expected() const {
        return {{Hex({"KAT"}), "cat"},
                {Hex({"KAT", "HROG"}), "catalog"},
                {Hex({"TKOG"}), "Dog Two"},
                {Hex({"PWEUR"}), "beer"}};
    }

    // The records as queued, before any update marked them.
    bool Unmarked() {
        // These are the flags the constructor queues, in the same order; 0x40 is what BatchRecord
        // gives when no flags are passed. A record added or changed there must be changed here and
        // in the tables of the test below.
        const uint8_t flags[] = {0x40, 0x48, 0x00, 0x40, 0x40, 0x50, 0x60, 0xC0};
        auto records = Records();
        if (records.size() != 8) return false;
        for (size_t i = 0; i < 8; ++i)
            if (records[i].flags() != flags[i] || records[i].batchSlot() != (i == 3 ? 0 : 1)) return false;
        return true;
    }

    // Opens the batch file anew on each call, so the tests see what is on disk. Slots count from 1
    // and nextSlot is one past the last used one.
    std::vector<qv::JobRecord> Records() {
        qv::BatchFile b;
        EXPECT_TRUE(b.Open(dir / "RJONES.BTH"));
        std::vector<qv::JobRecord> out;
        for (int64_t slot = 1; slot < b.nextSlot; ++slot) {
            qv::JobRecord r;
            EXPECT_TRUE(b.ReadRecord(slot, r));
            out.push_back(r);
        }
        return out;
    }
};

TEST(PersonalBatchUpdate, MergesTheQueuedEntriesAndMarksThemAfterwards) {
    BatchFixture f;
    qv::MergeCounts counts;
    ASSERT_TRUE(qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, f.ui));
    // The two records for TKOG come to one change, and the already processed "horse" is not added
    // again.
    EXPECT_EQ(counts.read, 5);
    EXPECT_EQ(counts.added, 0);
    EXPECT_EQ(counts.changed, 1);
    EXPECT_EQ(counts.removed, 1);
    auto c = dmtest::ReadDictionaryFile(f.dir / "RJONES.PER");
    ASSERT_TRUE(c.whole);
    EXPECT_EQ(c.texts, f.Expected());
    EXPECT_EQ(qvtest::ReadFile(f.dir / "RJONES.PBK"), f.old);
    EXPECT_FALSE(qv::FileExists(f.dir / "RJONES.d$$"));
    EXPECT_FALSE(qv::FileExists(f.dir / "RJONES.DC$"));

    auto records = f.Records();
    ASSERT_EQ(records.size(), 8u);
    // Marking covers more than the records that were merged: 7 and 8 are marked though not taken,
    // while 2, 3 and 4 stay as they were.
    const bool marked[] = {true, false, false, false, true, true, true, true};
    const uint8_t flagsBefore[] = {0x40, 0x48, 0x00, 0x40, 0x40, 0x50, 0x60, 0xC0};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].batchSlot(), marked[i] ? -1 : (i == 3 ? 0 : 1)) << i;
        // Marking sets the bits 0x88 and keeps the rest: 0x40 becomes 0xC8 and 0x50 becomes 0xD8.
        // The slot value becomes -1 at the same time.
        EXPECT_EQ(records[i].flags(), marked[i] ? (flagsBefore[i] | 0x88) : flagsBefore[i]) << i;
    }
    // The fixture gave record 6 the text "is"; the update leaves it with the wording of a removal.
    EXPECT_EQ(records[5].text(), "Removed from Dictionary");

    // Run again: everything is processed, nothing changes but the backup.
    ASSERT_TRUE(qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, f.ui));
    // counts still held one change and one removal from the first run, so a sum of 0 also shows
    // that a run does not add to old figures.
    EXPECT_EQ(counts.changed + counts.added + counts.removed, 0);
    EXPECT_EQ(dmtest::ReadDictionaryFile(f.dir / "RJONES.PER").texts, f.Expected());
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(PersonalBatchUpdate, AnEmptyBatchStillRewritesThroughTheTemporaryFile) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const std::string old = SmallPersonal();
    dir.Write("RJONES.PER", old);
    qv::MergeCounts counts;
    // No batch file was written for this test; the update creates an empty one and still makes a
    // backup and a new dictionary.
    ASSERT_TRUE(qv::RunPersonalBatchUpdate(dir / "RJONES", counts, ui));
    EXPECT_EQ(counts.read, 5);
    EXPECT_EQ(qvtest::ReadFile(dir / "RJONES.PBK"), old);
    EXPECT_EQ(dmtest::ReadDictionaryFile(dir / "RJONES.PER").texts,
              dmtest::ReadDictionaryFile(dir / "RJONES.PBK").texts);
    EXPECT_TRUE(qv::FileExists(dir / "RJONES.BTH"));
}

TEST(PersonalBatchUpdate, AnInaccessibleDictionaryLeavesTheBatchUnmarked) {
    BatchFixture f;
    int fd = ::open((f.dir / "RJONES.PER").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    qv::MergeCounts counts;
    EXPECT_FALSE(qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, f.ui));
    ::close(fd);
    EXPECT_TRUE(f.ui.Saw("Unable to Access Dictionary.  Make\nsure all other programs are closed."));
    EXPECT_EQ(qvtest::ReadFile(f.dir / "RJONES.PER"), f.old);
    // Records are marked only after the merge has succeeded. Were they marked earlier, a failed
    // update would lose them, since marked records are not taken again.
    EXPECT_TRUE(f.Unmarked());
    // Taken again next time.
    ASSERT_TRUE(qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, f.ui));
    EXPECT_EQ(dmtest::ReadDictionaryFile(f.dir / "RJONES.PER").texts, f.Expected());
}

// The program dies right after each step of putting the new dictionary in place: the
// personal dictionary is whole afterwards (the old one before the switch, the new one
// after it), the batch stays unmarked, and the next update completes the work.
TEST(PersonalBatchUpdate, ACrashBetweenTheStepsLeavesTheDictionaryWhole) {
    for (qv::MergeStep step : {qv::MergeStep::OutputWritten, qv::MergeStep::BackupMade, qv::MergeStep::Replaced}) {
        BatchFixture f;
        // Read before the fork, while the dictionary is still untouched.
        const auto oldTexts = dmtest::ReadDictionaryFile(f.dir / "RJONES.PER").texts;
        // The update runs in a child process so that it can really die while the parent examines
        // the files. What the child wrote stays in the system's file cache, so this covers the
        // death of the program, not a power failure.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            qv::ScriptedUserInterface ui;
            qv::BatchUpdateOptions options;
            // The hook is called at the steps in turn; returning true lets the update go on until
            // the wanted one is reached.
            options.stepHook = [step](qv::MergeStep s) {
                if (s == step) ::_exit(0);  // dies here: nothing tidied up
                return true;
            };
            qv::MergeCounts counts;
            // The child dies at the step; the update never returns.
            (void)qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, ui, options);
            ::_exit(3);  // the step never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // 0 means the child died at the wanted step, 3 that the update returned without reaching
        // it, in which case the checks below would prove nothing.
        ASSERT_EQ(WEXITSTATUS(status), 0) << static_cast<int>(step);

        auto now = dmtest::ReadDictionaryFile(f.dir / "RJONES.PER");
        ASSERT_TRUE(now.whole) << static_cast<int>(step);
        // After BackupMade the .PER must still be there with the old texts, so the backup cannot
        // be made by moving the dictionary away.
        EXPECT_EQ(now.texts, step == qv::MergeStep::Replaced ? f.Expected() : oldTexts) << static_cast<int>(step);
        EXPECT_TRUE(f.Unmarked()) << static_cast<int>(step);
        qv::BlockDictionary dict;
        dict.fileName = f.dir / "RJONES.PER";
        ASSERT_TRUE(qv::LoadBlockDictionary(dict, f.ui));

        qv::MergeCounts counts;
        // After Replaced the same records are applied a second time to the new dictionary. That is
        // harmless: "Dog Two" is written over itself, and removing S finds nothing.
        ASSERT_TRUE(qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, f.ui)) << static_cast<int>(step);
        EXPECT_EQ(dmtest::ReadDictionaryFile(f.dir / "RJONES.PER").texts, f.Expected());
        EXPECT_FALSE(qv::FileExists(f.dir / "RJONES.DC$"));
        EXPECT_EQ(f.Records()[0].flags(), 0x40 | 0x88);
    }
}

TEST(DesktopTrash, MovesAFileWithItsInfo) {
    qvtest::TempDir dir;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    std::string path = dir.Write("a b%.txt", "content");
    std::string name;
    bool moved = qv::MoveToTrash(path, &name);
    // Asked for while XDG_DATA_HOME still points into the test directory; the checks wait until
    // the variable is restored.
    std::string trash = qv::TrashDirectory();
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(moved);
    EXPECT_EQ(trash, dir / "xdg/Trash");
    EXPECT_EQ(name, "a b%.txt");
    EXPECT_FALSE(qv::FileExists(path));
    EXPECT_EQ(qvtest::ReadFile(dir / "xdg/Trash/files/a b%.txt"), "content");
    // Only the path in the info file is percent-encoded: the space becomes %20 and the percent
    // sign %25. The file in the trash keeps its plain name.
    EXPECT_NE(qvtest::ReadFile(dir / "xdg/Trash/info/a b%.txt.trashinfo").find("/a%20b%25.txt\n"), std::string::npos);
    EXPECT_FALSE(qv::MoveToTrash(dir / "missing.txt"));
}

}  // namespace
