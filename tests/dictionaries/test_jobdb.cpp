/*
 * Checks the keyed work file that holds job entries while a job is open, and the way between it
 * and a .JOB dictionary. Records go into the database one at a time or from a .JOB file, are found
 * by their outline, and are written back out greatest key first. Create must come before any other
 * use and starts empty; Close deletes the work file. The keyed file is also driven directly,
 * because the order of its keys decides the order of the saved entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/jobdb.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using notestest::DictImage;
using notestest::Entry;
using notestest::Outline;
using notestest::St;

namespace {

using Key = std::array<uint8_t, 24>;

// Sets the leading bytes and leaves the rest zero, so {0x80} sorts just below {0x80, 0x00, 0x00,
// 0x01}. lead must not be longer than 24 bytes.
Key MakeKey(std::initializer_list<uint8_t> lead) {
    Key k{};
    std::copy(lead.begin(), lead.end(), k.begin());
    return k;
}

// Follows the order for adding a record: get a position, write the data, add the key that points
// to it, release the record. All bytes of the record are the tag, so any one of them tells which
// record was read.
int64_t AddRecord(qv::KeyedFile& f, const Key& key, uint8_t tag) {
    int64_t pos = f.NewRecord();
    EXPECT_GT(pos, 0);
    std::vector<uint8_t> rec(static_cast<size_t>(f.recordLength()), tag);
    EXPECT_EQ(f.WriteRecord(pos, rec.data()), 0);
    EXPECT_EQ(f.AddKey(key.data(), pos), 0);
    f.ReleaseRecord(pos);
    return pos;
}

TEST(KeyedFile, KeysAreOrderedByteByByteAndWalkedDownward) {
    qvtest::TempDir dir;
    std::string path = dir / "T.d$$";
    qv::KeyedFile f;
    EXPECT_EQ(f.Initialise(10, 2, 8), 0);
    ASSERT_EQ(f.CreateIndexFile(path, 24), 0);
    ASSERT_EQ(f.CreateDataFile(path, 128), 0);
    // Bytes of 0x80 and above show whether keys compare as unsigned; signed bytes would put 0xFF
    // below 0x7F. The expected walk is FF, 80 01, 80 00 00 01, 80, 7F, 00 FF, 00 00 01.
    std::vector<Key> keys = {MakeKey({0x7F}),
                             MakeKey({0x80}),
                             MakeKey({0x00, 0xFF}),
                             MakeKey({0xFF}),
                             MakeKey({0x80, 0x01}),
                             MakeKey({0x00, 0x00, 0x01}),
                             MakeKey({0x80, 0x00, 0x00, 0x01})};
    uint8_t tag = 1;
    for (const auto& k : keys) AddRecord(f, k, tag++);
    EXPECT_EQ(f.KeyCount(), 7);

    std::vector<Key> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), [](const Key& a, const Key& b) { return a > b; });
    std::vector<Key> walked;
    Key k{};
    // The buffer k carries the position of the walk: NextSmallerKey starts from the key in it and
    // overwrites it with the one found. A result of 0 ends the walk.
    for (int64_t pos = f.GreatestKey(k.data()); pos > 0; pos = f.NextSmallerKey(k.data())) walked.push_back(k);
    EXPECT_EQ(walked, sorted);

    // Greatest at or below: exact, between, below everything.
    Key found{};
    int64_t exact = f.GreatestKeyAtOrBelow(MakeKey({0x80}).data(), found.data());
    EXPECT_GT(exact, 0);
    EXPECT_EQ(found, MakeKey({0x80}));
    // This key is not stored, so the search falls back to the nearest smaller one and puts that in
    // found.
    EXPECT_GT(f.GreatestKeyAtOrBelow(MakeKey({0x80, 0x00, 0x00, 0x01, 0x05}).data(), found.data()), 0);
    EXPECT_EQ(found, MakeKey({0x80, 0x00, 0x00, 0x01}));
    EXPECT_GT(f.NextSmallerKey(found.data()), 0);  // continues from there
    EXPECT_EQ(found, MakeKey({0x80}));
    EXPECT_EQ(f.GreatestKeyAtOrBelow(MakeKey({}).data(), found.data()), 0);

    // Exact find, duplicates, delete, records.
    int64_t pos = f.FindKey(MakeKey({0xFF}).data());
    ASSERT_GT(pos, 0);
    std::vector<uint8_t> rec(128);
    ASSERT_TRUE(f.ReadRecord(pos, rec.data()));
    // {0xFF} was the fourth key added, and tags count from 1.
    EXPECT_EQ(rec[0], 4);
    EXPECT_EQ(f.FindKey(MakeKey({0xFE}).data()), 0);
    int64_t spare = f.NewRecord();
    // A duplicate key is refused and leaves the index alone: after the delete below the count is 7
    // - 1 = 6.
    EXPECT_NE(f.AddKey(MakeKey({0xFF}).data(), spare), 0);
    f.DeleteKey(MakeKey({0xFF}).data());
    EXPECT_EQ(f.FindKey(MakeKey({0xFF}).data()), 0);
    EXPECT_EQ(f.KeyCount(), 6);

    // Closed files keep their contents for the next open.
    EXPECT_EQ(f.CloseFile(qv::KeyedFile::kDataFile), 0);
    EXPECT_EQ(f.CloseFile(qv::KeyedFile::kIndexFile), 0);
    EXPECT_NE(f.CloseFile(qv::KeyedFile::kIndexFile), 0);
    // With the files closed a search reports "not found" instead of failing in some other way.
    EXPECT_EQ(f.FindKey(MakeKey({0x7F}).data()), 0);
    ASSERT_EQ(f.OpenFile(qv::KeyedFile::kIndexFile, path), 0);
    ASSERT_EQ(f.OpenFile(qv::KeyedFile::kDataFile, path), 0);
    EXPECT_EQ(f.KeyCount(), 6);
    pos = f.FindKey(MakeKey({0x7F}).data());
    ASSERT_TRUE(f.ReadRecord(pos, rec.data()));
    // The last byte is checked to show that the full 128 bytes of the first record were kept.
    EXPECT_EQ(rec[127], 1);
    EXPECT_NE(f.OpenFile(qv::KeyedFile::kIndexFile, dir / "missing.d$$"), 0);
}

qv::JobRecord Record(const qv::StenoOutline& o, const std::string& text) {
    qv::JobRecord r;
    r.setOutline(o);
    r.setText(text);
    return r;
}

TEST(JobDatabase, LivesFromCreateToClose) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::JobDatabase db;
    db.Create(dir / "SMITH", ui);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(qv::FileExists(dir / "SMITH.d$$"));
    db.Store(Record(Outline({"TK"}), "x"), ui);
    EXPECT_EQ(db.file().KeyCount(), 1);
    // Called without a Close in between: Create itself discards the record stored before.
    db.Create(dir / "SMITH", ui);  // a new Open starts empty
    EXPECT_EQ(db.file().KeyCount(), 0);
    db.Close(ui);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.d$$"));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(JobDatabase, StoreAddsOrOverwritesAndRemoveDeletes) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::JobDatabase db;
    db.Create(dir / "J", ui);
    db.Store(Record(Outline({"TK", "A"}), "first"), ui);
    db.Store(Record(Outline({"TK", "A"}), "second"), ui);
    qv::JobRecord r;
    ASSERT_TRUE(db.Find(Outline({"TK", "A"}), r));
    EXPECT_EQ(r.text(), "second");
    EXPECT_EQ(r.count(), 2);
    EXPECT_EQ(db.file().KeyCount(), 1);
    // Store overwrites an existing outline silently, while Add treats it as an error and tells the
    // user.
    db.Add(Record(Outline({"TK", "A"}), "third"), ui);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Could not addkey CT3");
    EXPECT_TRUE(db.Remove(Outline({"TK", "A"})));
    EXPECT_FALSE(db.Find(Outline({"TK", "A"}), r));
    db.Close(ui);
}

// A .JOB image packed by hand (entries in the order given).
std::string JobImage(const std::vector<qv::DictEntry>& entries, const std::string& header) {
    std::string out = header;
    qv::BlockPacker p(out);
    for (const auto& e : entries) p.Add(e);
    p.Finish(true);
    return out;
}

TEST(JobDatabase, LoadsAJobDictionaryFile) {
    qvtest::TempDir dir;
    std::string header = qv::NewDictHeader();
    // A length byte of 8 and the eight letters of the name, nine bytes in all, so the header keeps
    // its size.
    header.replace(69, 9, "\x08Mr. Reed");
    // 0xE4 is 'd' (0x64) with the high bit set. The literal is split after it because the 'e' that
    // follows is a hex digit and would otherwise be read as part of the escape.
    std::vector<qv::DictEntry> entries = {
        Entry(Outline({"TK"}),
              "\xE4"
              "eposition"),  // writer's flag on the first byte
        Entry(Outline({"TK"}), "duplicate"),
        Entry(Outline({"PW"}), ""),
        Entry(Outline({"KA"}), "Caf<0233>"),
        Entry(Outline({"A"}), std::string(120, 'x')),
    };
    dir.Write("SMITH.JOB", JobImage(entries, header));
    qv::ScriptedUserInterface ui;
    qv::JobDatabase db;
    db.Create(dir / "SMITH", ui);
    qv::JobHeader h;
    // The name is given in lower case and without extension, yet finds SMITH.JOB.
    ASSERT_TRUE(db.LoadJobDictionaryFile(dir / "smith", h, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Error");
    EXPECT_EQ(ui.shown[0].text, "Could not addkey CT3");
    // Five entries less the duplicate and the one without text. The duplicate is reported but does
    // not stop the load, and the first entry for TK stays.
    EXPECT_EQ(db.file().KeyCount(), 3);
    qv::JobRecord r;
    ASSERT_TRUE(db.Find(Outline({"TK"}), r));
    EXPECT_EQ(r.text(), "deposition");
    EXPECT_EQ(r.bytes[0], 0);
    EXPECT_EQ(r.bytes[3], 0);
    ASSERT_TRUE(db.Find(Outline({"KA"}), r));
    // The number between the brackets is the decimal character code: 233 is 0xE9.
    EXPECT_EQ(r.text(), "Caf\xE9");
    ASSERT_TRUE(db.Find(Outline({"A"}), r));
    // A record holds at most 94 characters of text; the rest of the 120 is cut off.
    EXPECT_EQ(r.text(), std::string(94, 'x'));
    EXPECT_FALSE(db.Find(Outline({"PW"}), r));
    EXPECT_EQ(h.attorney(0), "Mr. Reed");
    EXPECT_FALSE(db.LoadJobDictionaryFile(dir / "NONE", h, ui));
    db.Close(ui);
}

TEST(JobDatabase, SavesInDescendingOrderAndReplacesTheFileWhole) {
    qvtest::TempDir dir;
    dir.Write("smith.job", "old contents");
    qv::ScriptedUserInterface ui;
    qv::JobDatabase db;
    db.Create(dir / "SMITH", ui);
    // A, A PW and A PW KR begin alike, so their order depends on the later key bytes. The fillers
    // below take the file past a single block.
    std::vector<std::pair<qv::StenoOutline, std::string>> records = {
        {Outline({"A"}), "a"},        {Outline({"T-S"}), "this"}, {Outline({"A", "PW"}), "about"},
        {Outline({"KA"}), "Caf\xE9"}, {Outline({"#S"}), "1"},     {Outline({"A", "PW", "KR"}), "abc"},
    };
    for (int i = 0; i < 200; ++i)
        records.push_back({Outline({qv::StenoStroke::Of(0, static_cast<uint8_t>(i), 0x02)}),
                           "filler text number " + std::to_string(i)});
    for (const auto& [o, t] : records) db.Store(Record(o, t), ui);
    qv::JobHeader h;
    h.Clear();
    h.setAttorney(0, "A:Ms. Lee");
    h.setWitness("Tom Reyes");
    ASSERT_TRUE(db.SaveToJobDictionaryFile(dir / "SMITH", h, ui));
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.JOB"));  // the existing file, whatever its case
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // The exact list shows that saving leaves no temporary file behind. Capitals sort before small
    // letters.
    EXPECT_EQ(names, (std::vector<std::string>{"SMITH.d$$", "home", "smith.job"}));

    std::string bytes = qvtest::ReadFile(dir / "smith.job");
    EXPECT_EQ(bytes.substr(0, 2), "V4");
    // The "A:" in front of the name is not written to the file: the length byte 7 counts "Ms. Lee"
    // alone, and reloading gives the name without it.
    EXPECT_EQ(bytes.substr(69, 8), "\x07Ms. Lee");
    EXPECT_EQ(bytes.substr(28, 9), "Tom Reyes");
    EXPECT_EQ(bytes.size() % 1024, 0u);
    // Together with the multiple of 1024 this means at least 3072 bytes: the header and two or
    // more blocks.
    EXPECT_GT(bytes.size(), 2048u);

    qv::BlockDictionary d;
    d.fileName = dir / "smith.job";
    ASSERT_TRUE(qv::LoadBlockDictionary(d, ui));
    std::vector<std::array<uint8_t, 24>> keys;
    size_t count = 0;
    d.ForEachEntry([&](const qv::DictEntryView& v) {
        std::array<uint8_t, 24> k{};
        // A stroke takes three bytes; the rest of the key stays zero, so outlines of different
        // length compare as they do in the index.
        std::memcpy(k.data(), v.strokes, 3 * static_cast<size_t>(v.count));
        keys.push_back(k);
        ++count;
        EXPECT_EQ(v.firstUsed, static_cast<uint16_t>(qv::TodayDayNumber()));
        if (v.Outline() == Outline({"KA"})) {
            EXPECT_EQ(v.RawText(), "Caf<0233>");
        }
    });
    EXPECT_EQ(count, records.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), std::greater<>()));

    // Reloading gives the same records back.
    qv::JobDatabase again;
    // A different name gives this database its own work file, as db is still open on SMITH.d$$.
    again.Create(dir / "AGAIN", ui);
    qv::JobHeader h2;
    ASSERT_TRUE(again.LoadJobDictionaryFile(dir / "SMITH", h2, ui));
    for (const auto& [o, t] : records) {
        qv::JobRecord r;
        ASSERT_TRUE(again.Find(o, r)) << t;
        EXPECT_EQ(r.text(), t);
    }
    EXPECT_EQ(h2.attorney(0), "Ms. Lee");
    again.Close(ui);

    // An empty job dictionary is the header alone.
    db.Create(dir / "SMITH", ui);
    // The save replaces the larger file of before, so none of the old blocks may remain behind the
    // header.
    ASSERT_TRUE(db.SaveToJobDictionaryFile(dir / "SMITH", h, ui));
    EXPECT_EQ(qvtest::ReadFile(dir / "smith.job").size(), 1024u);
    db.Close(ui);
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
