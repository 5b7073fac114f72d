/*
 * Builds dictionary, job header and batch files byte by byte in temporary folders, then checks
 * what the loaders make of them and what they leave on disk. For block dictionaries the usual path
 * is a list of entries packed into an image, written and loaded by LoadImage, and queried through
 * Find. OldImage makes files in the older layout, which are converted in place when first opened,
 * so those tests look at both the loaded dictionary and the files afterwards. Messages to the user
 * are collected by a scripted interface, which lets failures be checked without a screen. The
 * offsets used here are the on-disk format, so a change to them means that existing files no
 * longer read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/bytes.h"
#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/batchfile.h"
#include "dictionaries/dictionary.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using notestest::DictImage;
using notestest::Entry;
using notestest::Outline;
using notestest::St;
using qv::StenoStroke;

namespace {

// Looks strokes up and returns the text of the longest match ("" when none).
std::string Find(qv::BlockDictionary& d, std::initializer_list<StenoStroke> strokes, uint8_t flags = 0) {
    // The query has to be cleared before it is filled, because strokes are added at count and the
    // lookup writes its results into the same object.
    qv::LookupQuery q;
    q.Clear();
    q.flags = flags;
    for (const auto& s : strokes) q.strokes[q.count++] = s;
    if (!qv::Lookup(d, q)) return "";
    // Slot i holds the match of i + 1 strokes, so the longest match is in slot MatchLength() - 1.
    // For A/PW/TK with A and A/PW in the dictionary, the length is 2 and slot 1 gives "ab".
    return std::string(q.Text(q.MatchLength() - 1));
}

// Writes the image as a file and loads it from there. Messages go to a local interface and are
// lost on return, so a test that checks them has to load the dictionary itself.
qv::BlockDictionary LoadImage(const qvtest::TempDir& dir, const std::string& name, const std::string& image) {
    dir.Write(name, image);
    qv::BlockDictionary d;
    d.fileName = dir / name;
    qv::ScriptedUserInterface ui;
    EXPECT_TRUE(qv::LoadBlockDictionary(d, ui));
    return d;
}

TEST(BlockPacker, FillsBlocksUpToOffset1015) {
    // Three entries of 255 bytes and one of 250 end exactly at 1015.
    auto sized = [](int total, char fill) {
        // An entry of one stroke has 17 bytes before its text: 2 carried, 1 count, 3 stroke, 4 for
        // the two dates, 1 usage, 5 more carried and 1 text length. A total of 255 therefore means
        // 238 characters of text.
        qv::DictEntry e = Entry(Outline({"A"}), std::string(static_cast<size_t>(total - 17), fill));
        return e;
    };
    for (int last : {250, 251}) {
        SCOPED_TRACE(last);
        std::string out;
        qv::BlockPacker p(out);
        p.Add(sized(255, 'a'));
        p.Add(sized(255, 'b'));
        p.Add(sized(255, 'c'));
        p.Add(sized(last, 'd'));
        p.Add(sized(20, 'e'));
        p.Finish(false);
        ASSERT_EQ(out.size(), 2048u);
        // Three entries of 255 reach 765. With 250 more the block ends at 1015, which is still
        // allowed, and the marker goes there. With 251 it would be 1016, so that entry moves to
        // the next block and the marker follows the third one.
        size_t marker = last == 250 ? 1015 : 765;
        EXPECT_EQ(0, std::memcmp(out.data() + marker, qv::kDictEndMarker, 6));
        // The rest of the block after the marker is zero. The next entry starts at 1024 with two
        // carried bytes, which are zero here, so the first nonzero byte is its stroke count at
        // 1026.
        EXPECT_EQ(out.find_first_not_of('\0', marker + 6), 1026u);  // the next entry's count
        // The next block starts with the entry that did not fit.
        EXPECT_EQ(out[1024 + 14 + 3], last == 250 ? 'e' : 'd');
    }
}

TEST(BlockPacker, EntryLayout) {
    qv::DictEntry e = Entry(Outline({St("T-S"), St("A")}), "xy");
    e.firstUsed = 0x1234;
    e.lastUsed = 0xFFFF;
    e.usage = 7;
    e.carried[0] = 9;
    std::string out;
    qv::BlockPacker p(out);
    p.Add(e);
    p.Finish(true);
    // In order: two carried bytes, the stroke count, three bytes for each stroke, the two dates
    // with the low byte first (0x1234 is 34 12), the usage, five more carried bytes, the text
    // length and the text. The last six bytes are the end marker. It is shaped like the start of
    // an entry, with a count of 1 and a stroke of FF FF FF, so a reader has to test for it before
    // taking it as an entry.
    const unsigned char expected[] = {9, 0, 2, 0x10, 0, 0x04, 0,   0x40, 0, 0x34, 0x12, 0xFF, 0xFF, 7,
                                      0, 0, 0, 0,    0, 2,    'x', 'y',  0, 0,    1,    0xFF, 0xFF, 0xFF};
    ASSERT_EQ(out.size(), 1024u);
    EXPECT_EQ(0, std::memcmp(out.data(), expected, sizeof expected));
    std::string empty;
    qv::BlockPacker none(empty);
    // A packer that was given no entry must not produce an empty block when it finishes with
    // false.
    none.Finish(false);
    EXPECT_TRUE(empty.empty());
}

TEST(Lookup, LongestMatchFirst) {
    qvtest::TempDir dir;
    auto d = LoadImage(dir, "R.PER",
                       DictImage({Entry(Outline({"A", "PW", "KR"}), "abc"), Entry(Outline({"A", "PW"}), "ab"),
                                  Entry(Outline({"A"}), "a"), Entry(Outline({"T"}), "t")}));
    // The third stroke matches nothing, so the answer falls back to the two-stroke outline and not
    // to nothing.
    EXPECT_EQ(Find(d, {St("A"), St("PW"), St("TK")}), "ab");
    EXPECT_EQ(Find(d, {St("A")}), "a");
    EXPECT_EQ(Find(d, {St("A"), St("PW"), St("KR")}), "abc");
    // PW occurs only as a second stroke. Outlines are matched from their first stroke, so it is
    // not found by itself.
    EXPECT_EQ(Find(d, {St("PW")}), "");
    EXPECT_EQ(Find(d, {St("T"), St("A")}), "t");
    EXPECT_EQ(Find(d, {St("S")}), "");
    // The mark bit of a query stroke is ignored; the number bar only when asked.
    EXPECT_EQ(Find(d, {St("!A")}), "a");
    EXPECT_EQ(Find(d, {St("#T")}), "");
    // With the flag set, the number bar of the query stroke is left out of the comparison and #T
    // finds the entry for T.
    EXPECT_EQ(Find(d, {St("#T")}, qv::LookupQuery::kIgnoreNumberBar), "t");
}

TEST(Lookup, FindsEveryEntryAcrossManyBlocks) {
    // Entries with many first strokes, several of them with long runs of outlines that
    // cross block boundaries, and first strokes missing between them.
    std::vector<qv::DictEntry> entries;
    std::vector<std::pair<qv::StenoOutline, std::string>> all;
    for (int f = 0; f < 400; f += 2) {
        // The number f is spread over two bytes so that the byte order follows the numeric order:
        // 300 is 0x12C and gives 0x12, 0xC0. The 0x01 in the last byte keeps the stroke for f = 0
        // from being empty.
        StenoStroke first = StenoStroke::Of(static_cast<uint8_t>(f >> 4), static_cast<uint8_t>(f << 4), 0x01);
        // Each multiple of 50 gets 60 outlines. Those take more than 1400 bytes, so such a run
        // cannot fit in one block and the lookup has to go on into the next.
        int outlines = (f % 50 == 0) ? 60 : 1 + f % 3;
        for (int k = 0; k < outlines; ++k) {
            qv::StenoOutline o;
            o.strokes[o.count++] = first;
            if (k > 0) o.strokes[o.count++] = StenoStroke::Of(0, static_cast<uint8_t>(k), 0x80);
            // The number of dots varies with f, so entries differ in length and the block
            // boundaries fall at uneven places.
            std::string text =
                "t" + std::to_string(f) + "-" + std::to_string(k) + std::string(static_cast<size_t>(f % 7), '.');
            entries.push_back(Entry(o, text));
            all.push_back({o, text});
        }
    }
    qvtest::TempDir dir;
    auto d = LoadImage(dir, "BIG.PER", DictImage(entries));
    // Guards the purpose of the test: with only a few blocks, the search across blocks would
    // hardly be exercised.
    ASSERT_GT(d.highestBlock, 10);
    for (const auto& [o, text] : all) {
        qv::LookupQuery q;
        q.Clear();
        q.count = o.count;
        for (int i = 0; i < o.count; ++i) q.strokes[i] = o.strokes[i];
        ASSERT_TRUE(qv::Lookup(d, q)) << text;
        // Reads the slot for the full outline, so a match on the first stroke alone would not
        // pass.
        EXPECT_EQ(q.Text(o.count - 1), text);
    }
    // Absent first strokes (odd numbers) between the blocks' first strokes.
    for (int f = 1; f < 400; f += 2) {
        // The odd numbers fall between strokes that are present, so the search lands near existing
        // entries and must still answer that there is no match.
        StenoStroke first = StenoStroke::Of(static_cast<uint8_t>(f >> 4), static_cast<uint8_t>(f << 4), 0x01);
        EXPECT_EQ(Find(d, {first}), "") << f;
    }
    // A two-stroke query whose second stroke has no outline falls back to the one-stroke entry.
    StenoStroke first = StenoStroke::Of(0, 0, 0x01);
    EXPECT_EQ(Find(d, {first, St("Z")}), "t0-0");
}

TEST(Lookup, DecodesEscapesAndClearsTheWritersFlag) {
    qvtest::TempDir dir;
    // 0xC3 is the letter C (0x43) with the top bit set. The literal is split because the a that
    // follows is a hex digit and would otherwise be taken into the escape. In the text, <0233> is
    // a decimal code, 0xE9, and <x41> is a hexadecimal one, the letter A.
    std::string flagged =
        "\xC3"
        "af<0233> <x41>";  // 0x80 set on the first byte: really "Caf..."
    auto d = LoadImage(dir, "R.PER", DictImage({Entry(Outline({"KA"}), flagged)}));
    qv::LookupQuery q;
    q.Clear();
    q.count = 1;
    q.strokes[0] = St("KA");
    ASSERT_TRUE(qv::Lookup(d, q));
    EXPECT_EQ(q.Text(0), "Caf\xE9 A");
    // The slot holds the byte offset of the entry in the loaded image, which is how the entry can
    // be read again below.
    ASSERT_NE(q.entry[0], qv::LookupQuery::kNoEntry);
    qv::DictEntryView v;
    ASSERT_TRUE(qv::ReadDictEntry(d.image.data(), static_cast<size_t>(q.entry[0]), d.image.size(), v));
    EXPECT_EQ(v.text[0], 'C');  // cleared in memory
    // Fill only: the slot is filled but the answer is "not found".
    q.flags = qv::LookupQuery::kFillOnly;
    // With kFillOnly a false result does not mean that the slots are empty, so a caller using this
    // flag has to look at the slots themselves.
    EXPECT_FALSE(qv::Lookup(d, q));
    EXPECT_EQ(q.Text(0), "Caf\xE9 A");
    // Nothing loaded: nothing found.
    qv::BlockDictionary none;
    EXPECT_FALSE(qv::Lookup(none, q));
}

TEST(OldFormat, UnderscoreRules) {
    // The cases fix how the rules interact. An @ protects the underscores of its own word only:
    // "send a_b@c now" is unchanged, while in "a_b c@d" the first word is converted. A double
    // underscore stays in "a__b". A leading title overrides both, so "dr._a__b" becomes "dr.~a~~b"
    // and "ms._x@y_z" loses both underscores. Texts starting with Q or .DF keep theirs.
    const std::pair<const char*, const char*> cases[] = {
        {"mr._smith", "mr.~smith"},
        {"a_b", "a~b"},
        {"a__b", "a__b"},
        {"QA_", "QA_"},
        {"_x", "~x"},
        {"x_", "x~"},
        {"Q_x", "Q_x"},
        {"a_b@c.com", "a_b@c.com"},
        {"send a_b@c now", "send a_b@c now"},
        {"a_b c@d", "a~b c@d"},
        {".DF_x", ".DF_x"},
        {"MRS._A_B", "MRS.~A~B"},
        {"Dr._", "Dr.~"},
        {"dr._a__b", "dr.~a~~b"},
        {"ms._x@y_z", "ms.~x@y~z"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(qv::ConvertOldText(in), out) << in;
}

// An old-format image: 256-byte header, 256-byte blocks of (n, carried, strokes, L, text).
std::string OldImage(const std::vector<std::pair<std::vector<StenoStroke>, std::string>>& entries,
                     const std::string& header = std::string(256, '\0')) {
    // Packs entries in the given order and does not sort them. An entry has to stay under 256
    // bytes, as the length byte and the block size require.
    std::string out = header;
    std::string block;
    for (const auto& [strokes, text] : entries) {
        std::string e;
        e += static_cast<char>(strokes.size());
        // A carried byte with a recognisable value, which the conversion test looks for again in
        // the new entries.
        e += '\x05';
        for (const auto& s : strokes) e.append(reinterpret_cast<const char*>(s.bytes), 3);
        e += static_cast<char>(text.size());
        e += text;
        // The comparison is >= and not >, so a block holds at most 255 bytes of entries and ends
        // with at least one zero byte. A reader that finds a zero stroke count there knows that
        // the block is finished.
        if (block.size() + e.size() >= 256) {
            block.resize(256, '\0');
            out += block;
            block.clear();
        }
        block += e;
    }
    block.resize(256, '\0');
    return out + block;
}

TEST(OldFormat, ConvertsOnLoadAndKeepsTheOriginalAsOld) {
    qvtest::TempDir dir;
    std::vector<std::pair<std::vector<StenoStroke>, std::string>> entries;
    // The middle stroke byte falls from 200 to 161, so the entries stand in descending order in
    // the file. The lookups below work only if the conversion does not depend on the old order.
    for (int i = 0; i < 40; ++i)
        entries.push_back({{StenoStroke::Of(0, static_cast<uint8_t>(200 - i), 0)}, "w_" + std::to_string(i)});
    // 0xE1 is the letter a with the top bit set, the same flag as in the newer format.
    entries.push_back({{St("A"), St("PW")}, "\xE1_b"});
    entries.push_back({{St("A")}, "a_"});
    std::string old = OldImage(entries);
    // The file is written in lower case but opened below in upper case, so the name must be found
    // whatever its case. The converted file is then expected under the name already on disk.
    dir.Write("rjones.per", old);
    dir.Write("RJONES.OLD", "stale");
    qv::BlockDictionary d;
    d.fileName = dir / "RJONES.PER";
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::LoadBlockDictionary(d, ui));
    EXPECT_TRUE(d.converted);
    // The stale backup (any case) is replaced by the original under the dictionary's name.
    EXPECT_FALSE(qv::FileExists(dir / "RJONES.OLD"));
    EXPECT_EQ(qvtest::ReadFile(dir / "rjones.old"), old);
    EXPECT_FALSE(qv::FileExists(dir / qv::kConversionFileName));
    std::string now = qvtest::ReadFile(dir / "rjones.per");
    ASSERT_GE(now.size(), 2048u);
    EXPECT_EQ(now.substr(0, 3), std::string("V4\0", 3));
    EXPECT_EQ(now.size() % 1024, 0u);
    // The header of the new format takes a whole block of 1024 bytes, against 256 in the old one.
    EXPECT_EQ(d.firstBlock, 1024u);
    EXPECT_EQ(Find(d, {St("A"), St("PW")}), "a~b");  // first-byte flag cleared, "_" converted
    EXPECT_EQ(Find(d, {St("A")}), "a~");
    // The entry for i = 10 has the middle byte 200 - 10 = 190 and the text "w_10".
    EXPECT_EQ(Find(d, {StenoStroke::Of(0, 190, 0)}), "w~10");
    int count = 0;
    d.ForEachEntry([&](const qv::DictEntryView& v) {
        ++count;
        // The strokes start three bytes into an entry, after two carried bytes and the count, so
        // index -3 is the first carried byte.
        EXPECT_EQ(v.strokes[-3], 5);  // carried over
        EXPECT_EQ(v.usage, 0);
    });
    EXPECT_EQ(count, 42);
}

// Names taken away from a folder (deleted or renamed elsewhere) while `run` runs,
// as inotify reports them.
std::vector<std::string> NamesTakenAway(const std::string& dir, const std::function<void()>& run) {
    // IN_NONBLOCK makes the read loop below end when the queue is empty; a blocking read would
    // wait for events that never come.
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    // The watch has to be in place before run starts. A rename onto a name is reported as
    // IN_MOVED_TO, which is not watched here, so a file replaced in one step leaves no record.
    EXPECT_GE(::inotify_add_watch(fd, dir.c_str(), IN_DELETE | IN_MOVED_FROM), 0);
    run();
    std::vector<std::string> names;
    // The buffer is read through inotify_event pointers and so needs the alignment of that type.
    alignas(inotify_event) char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len > 0) names.emplace_back(e->name);
            // Events vary in length: the name field after the fixed part takes len bytes, padding
            // included. Stepping by the fixed size alone would land inside a name.
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(fd);
    return names;
}

TEST(OldFormat, TheDictionarysNameNeverGoesMissingDuringTheConversion) {
    qvtest::TempDir dir;
    std::string old = OldImage({{{St("A")}, "a"}});
    dir.Write("RJONES.PER", old);
    qv::BlockDictionary d;
    d.fileName = dir / "RJONES.PER";
    qv::ScriptedUserInterface ui;
    // The ASSERT inside the lambda leaves only the lambda, so the checks after this line run even
    // when the load fails.
    std::vector<std::string> away = NamesTakenAway(dir.path(), [&] { ASSERT_TRUE(qv::LoadBlockDictionary(d, ui)); });
    // The new file replaced the dictionary in one step: its name was never deleted or
    // renamed away, so no one could find the personal dictionary missing.
    EXPECT_EQ(std::count(away.begin(), away.end(), "RJONES.PER"), 0);
    EXPECT_EQ(qvtest::ReadFile(dir / "RJONES.old"), old);
    EXPECT_EQ(qvtest::ReadFile(dir / "RJONES.PER").substr(0, 3), std::string("V4\0", 3));
}

TEST(OldFormat, TheConvertedDictionaryKeepsTheOriginalsMode) {
    qvtest::TempDir dir;
    dir.Write("RJONES.PER", OldImage({{{St("A")}, "a"}}));
    ASSERT_EQ(::chmod((dir / "RJONES.PER").c_str(), 0600), 0);
    qv::BlockDictionary d;
    d.fileName = dir / "RJONES.PER";
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::LoadBlockDictionary(d, ui));
    // Shows that a conversion really took place; an untouched file would trivially still have its
    // old mode.
    ASSERT_EQ(qvtest::ReadFile(dir / "RJONES.PER").substr(0, 3), std::string("V4\0", 3));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "RJONES.PER").c_str(), &st), 0);
    // st_mode also carries the file type, so it is masked down to the permission bits before the
    // comparison.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(OldFormat, AConversionThatCannotBeWrittenIsToldAndLeavesTheOriginal) {
    qvtest::TempDir dir;
    std::string old = OldImage({{{St("A")}, "a"}});
    dir.Write("RJONES.PER", old);
    // The conversion's work file cannot be made: a folder holds its name.
    std::filesystem::create_directories(dir / qv::kConversionFileName);
    // A file inside makes the folder non-empty, so a plain remove of the name fails as well and
    // the work file cannot be created.
    dir.Write(std::string(qv::kConversionFileName) + "/inside", "x");
    qv::BlockDictionary d;
    d.fileName = dir / "RJONES.PER";
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::LoadBlockDictionary(d, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - LDDCT Error ");
    EXPECT_NE(ui.shown[0].text.find(dir / "RJONES.PER"), std::string::npos);
    EXPECT_EQ(qvtest::ReadFile(dir / "RJONES.PER"), old);
    // No backup may appear either: the original is neither renamed nor copied when the new file
    // cannot be made.
    EXPECT_FALSE(qv::FileExists(dir / "RJONES.old"));
}

TEST(LoadDictionary, AReadThatFailsIsToldAndLoadsNothing) {
    qvtest::TempDir dir;
    // A name that opens but cannot be read (a folder): the Part's message, nothing loaded.
    std::filesystem::create_directories(dir / "RJONES.PER");
    qv::BlockDictionary d;
    d.fileName = dir / "RJONES.PER";
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::LoadBlockDictionary(d, ui));
    EXPECT_FALSE(d.loaded);
    // The folder and the missing file both return false; what tells them apart is whether a
    // message was shown.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - LDDCT Error ");
    EXPECT_EQ(ui.shown[0].text, "Unable to read entire dictionary.");
    // A missing dictionary is quiet, as before.
    qv::ScriptedUserInterface quiet;
    d.fileName = dir / "NOBODY.PER";
    EXPECT_FALSE(qv::LoadBlockDictionary(d, quiet));
    EXPECT_TRUE(quiet.shown.empty());
}

TEST(OldFormat, JobDictionaryCarriesNamesOver) {
    qvtest::TempDir dir;
    std::string header(256, '\0');
    // Copies raw bytes into the old header. At 64 and 96 a name starts with its length byte (0x0a
    // for 10 characters, 0x0d for 13), while the name at 215 has no length and ends at the zero
    // bytes around it.
    auto put = [&](size_t at, const std::string& s) { std::memcpy(header.data() + at, s.data(), s.size()); };
    put(64, std::string("\x0aMr. Okafor", 11));
    put(96, std::string("\x0dMr. Halversen", 14));
    put(215, "Maria Delgado");
    dir.Write("SMITH.JOB", OldImage({{{St("TK")}, "deposition"}}, header));
    qv::JobHeader h;
    qv::ScriptedUserInterface ui;
    // The name is given without an extension and .JOB is found. Reading the header is enough to
    // convert the whole file, so the backup exists before the dictionary has ever been loaded.
    ASSERT_TRUE(qv::ReadJobDictionaryHeader(dir / "SMITH", h, ui));
    EXPECT_EQ(h.attorney(0), "Mr. Okafor");
    EXPECT_EQ(h.attorney(1), "Mr. Halversen");
    EXPECT_EQ(h.attorney(2), "");
    EXPECT_EQ(h.witness(), "Maria Delgado");
    EXPECT_TRUE(qv::FileExists(dir / "SMITH.old"));
    qv::BlockDictionary d;
    d.fileName = dir / "SMITH.JOB";
    ASSERT_TRUE(qv::LoadBlockDictionary(d, ui));
    // The header read has already converted the file, so this load finds the new format and
    // reports no conversion.
    EXPECT_FALSE(d.converted);
    EXPECT_EQ(Find(d, {St("TK")}), "deposition");
}

TEST(JobHeader, WriteThenReadSlots) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::JobHeader h;
    h.Clear();
    // Nothing is created for a header without names.
    EXPECT_TRUE(qv::WriteJobDictionaryHeader(dir / "SMITH", h, ui));
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.JOB"));

    // Each name tests a rule of the writer: a leading "A:" is stripped, LEFT2 is a placeholder and
    // is written empty, RIGHT1x only resembles one and is kept, and 13 is the highest slot used
    // here.
    h.setAttorney(0, "A:Mr. Halversen");
    h.setAttorney(1, "LEFT2");
    h.setAttorney(2, "RIGHT1x");
    h.setAttorney(13, "Last");
    h.setWitness("Maria Delgado");
    ASSERT_TRUE(qv::WriteJobDictionaryHeader(dir / "SMITH", h, ui));
    EXPECT_EQ(h.attorney(0), "Mr. Halversen");  // stripped in memory too
    std::string disk = qvtest::ReadFile(dir / "SMITH.JOB");
    // One block of header and one block that holds only the end marker, so that the file is a
    // valid dictionary without entries.
    ASSERT_EQ(disk.size(), 2048u);
    EXPECT_EQ(disk.substr(0, 2), "V4");
    // The slots are 41 bytes apart starting at 69, each with a length byte and then the name. Slot
    // 1 is therefore at 110, slot 2 at 151 and slot 13 at 69 + 533 = 602.
    EXPECT_EQ(disk.substr(69, 14), std::string("\x0dMr. Halversen", 14));
    EXPECT_EQ(disk[110], 0);  // LEFT2 is a placeholder: written empty
    EXPECT_EQ(disk.substr(151, 8), "\x07RIGHT1x");
    EXPECT_EQ(disk.substr(69 + 41 * 13, 5), "\x04Last");
    EXPECT_EQ(disk.substr(28, 14), std::string("Maria Delgado\0", 14));
    EXPECT_EQ(0, std::memcmp(disk.data() + 1024, qv::kDictEndMarker, 6));

    qv::JobHeader back;
    // The name may also be given with its extension and in another case.
    ASSERT_TRUE(qv::ReadJobDictionaryHeader(dir / "smith.job", back, ui));
    EXPECT_EQ(back.attorney(0), "Mr. Halversen");
    EXPECT_EQ(back.attorney(1), "");
    EXPECT_EQ(back.attorney(2), "RIGHT1x");
    EXPECT_EQ(back.attorney(13), "Last");
    EXPECT_EQ(back.witness(), "Maria Delgado");
    EXPECT_FALSE(qv::ReadJobDictionaryHeader("none", back, ui));
    EXPECT_FALSE(qv::ReadJobDictionaryHeader(dir / "OTHER", back, ui));

    // Rewriting the header of a file with entries keeps the entries.
    dir.Write("SMITH.JOB", DictImage({Entry(Outline({"TK"}), "d")}));
    std::string before = qvtest::ReadFile(dir / "SMITH.JOB");
    h.setWitness("Tom Reyes");
    ASSERT_TRUE(qv::WriteJobDictionaryHeader(dir / "SMITH", h, ui));
    std::string after = qvtest::ReadFile(dir / "SMITH.JOB");
    // The bytes from 1024 on, where the entries are, must stay identical: changing a name may not
    // repack the dictionary.
    EXPECT_EQ(after.substr(1024), before.substr(1024));
    EXPECT_EQ(after.substr(28, 9), "Tom Reyes");
}

TEST(SpecialOutlines, CollectsTheNavigationEntries) {
    std::vector<qv::DictEntry> entries = {
        Entry(Outline({"TP"}), "FLAG"),           Entry(Outline({"TPR"}), "RT-FLAG"),
        Entry(Outline({"TPL"}), "flag"),          Entry(Outline({"SKWR"}), "JOB BRK"),
        Entry(Outline({"SKWRO"}), "RT-JOBBREAK"), Entry(Outline({"PW"}), "RT-BREAK "),
    };
    // Twelve more break entries than the one above, to go past the ten that are kept.
    for (int i = 0; i < 12; ++i)
        entries.push_back(Entry(Outline({StenoStroke::Of(0, 0, static_cast<uint8_t>(i + 1))}), "RT-BREAK"));
    qvtest::TempDir dir;
    auto d = LoadImage(dir, "R.PER", DictImage(entries));
    qv::SpecialOutlines s;
    s.Collect(d);
    // FLAG and RT-FLAG are collected and "flag" is not, so the comparison respects case.
    EXPECT_EQ(s.flags.size(), 2u);
    // Two job breaks come from the dictionary. The first element is a built-in outline of one
    // empty stroke, which Reset puts back as well, so the list has one element even with no
    // dictionary collected.
    ASSERT_EQ(s.jobBreaks.size(), 3u);
    EXPECT_EQ(s.jobBreaks[0].count, 1);
    EXPECT_TRUE(s.jobBreaks[0].strokes[0].IsEmpty());
    EXPECT_EQ(s.breaks.size(), 10u);
    s.Reset();
    EXPECT_EQ(s.jobBreaks.size(), 1u);
    EXPECT_TRUE(s.flags.empty());
}

TEST(DayNumbers, CountFromTheYear2000) {
    EXPECT_EQ(qv::DayNumber(2000, 1, 1), 0);
    // 2000 is a leap year: 31 + 29 = 60 days come before 1 March.
    EXPECT_EQ(qv::DayNumber(2000, 3, 1), 60);
    // 26 years of 365 days plus 7 leap days give 9497, and 31 + 28 + 2 more days reach 3 March.
    EXPECT_EQ(qv::DayNumber(2026, 3, 3), 9558);
    // In the calendar reform, 4 October 1582 was followed directly by 15 October, so the two dates
    // are one day apart although their numbers differ by 11.
    EXPECT_EQ(qv::DayNumber(1582, 10, 15) - qv::DayNumber(1582, 10, 4), 1);
}

TEST(BatchFile, CreatesAppendsAndClamps) {
    qvtest::TempDir dir;
    {
        qv::BatchFile b;
        ASSERT_TRUE(b.Open(dir / "RJONES.BTH"));
        // Slot 0 is the header, so a new file hands out slot 1 first.
        EXPECT_EQ(b.nextSlot, 1);
        qv::JobRecord r;
        r.setOutline(Outline({"TK"}));
        r.setText("deposition");
        r.setBatchSlot(1);
        ASSERT_TRUE(b.Append(r));
        ASSERT_TRUE(b.Append(r));
        EXPECT_EQ(b.nextSlot, 3);
        qv::JobRecord back;
        ASSERT_TRUE(b.ReadRecord(2, back));
        EXPECT_EQ(back.text(), "deposition");
        EXPECT_EQ(back.outline(), Outline({"TK"}));
    }
    std::string bytes = qvtest::ReadFile(dir / "RJONES.BTH");
    // The header and two records, each 128 bytes long.
    ASSERT_EQ(bytes.size(), 3 * 128u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("V2\0", 3));
    EXPECT_EQ(qv::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()) + 3), 3);
    EXPECT_EQ(qv::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()) + 7), 1);

    // Slot numbers beyond the file are pulled back.
    std::string h = bytes;
    qv::PutI32(reinterpret_cast<uint8_t*>(h.data()) + 3, 50);
    qv::PutI32(reinterpret_cast<uint8_t*>(h.data()) + 7, 40);
    dir.Write("CLAMP.BTH", h);
    qv::BatchFile c;
    ASSERT_TRUE(c.Open(dir / "CLAMP.BTH"));
    // The file has three slots, 0 to 2. The next free slot can then be at most 3, and the second
    // number must name an existing record, so 40 becomes 2.
    EXPECT_EQ(c.nextSlot, 3);
    EXPECT_EQ(c.secondSlot, 2);
    qv::PutI32(reinterpret_cast<uint8_t*>(h.data()) + 3, 0);
    qv::PutI32(reinterpret_cast<uint8_t*>(h.data()) + 7, 0);
    dir.Write("ZERO.BTH", h);
    qv::BatchFile z;
    ASSERT_TRUE(z.Open(dir / "ZERO.BTH"));
    EXPECT_EQ(z.nextSlot, 1);  // never the header's slot
    EXPECT_EQ(z.secondSlot, 1);
}

TEST(BatchFile, ConvertsTheOlderHeader) {
    qvtest::TempDir dir;
    // Five slots of 128 bytes, so the numbers 4 and 2 set below are within the file and are not
    // pulled back. The older header keeps them as 16-bit values at 0 and 4, with length-prefixed
    // names at 40 and 51.
    std::string old(5 * 128, '\0');
    auto* p = reinterpret_cast<uint8_t*>(old.data());
    qv::PutI16(p, 4);
    qv::PutI16(p + 4, 2);
    std::memcpy(p + 40, "\x05SMITH", 6);
    std::memcpy(p + 51, "\x04JONE", 5);
    // Puts a mark into the first record, so that a conversion which cleared or moved the records
    // would be noticed.
    old[128 + 4] = 1;
    dir.Write("OLD.BTH", old);
    qv::BatchFile b;
    ASSERT_TRUE(b.Open(dir / "OLD.BTH"));
    EXPECT_EQ(b.nextSlot, 4);
    EXPECT_EQ(b.secondSlot, 2);
    EXPECT_EQ(b.jobNames[0], "SMITH");
    EXPECT_EQ(b.jobNames[1], "JONE");
    b.Close();
    std::string now = qvtest::ReadFile(dir / "OLD.BTH");
    EXPECT_EQ(now.substr(0, 3), std::string("V2\0", 3));
    EXPECT_EQ(now.substr(28, 6), std::string("SMITH\0", 6));
    EXPECT_EQ(now.substr(128), old.substr(128));  // records untouched
}

}  // namespace

namespace {

// 30 entries of 105 bytes: nine fit in a block, so blocks of 9, 9, 9 and 3 entries.
std::string FourBlockDictionary() {
    std::vector<qv::DictEntry> entries;
    for (int i = 0; i < 30; ++i) {
        char text[16];
        // The two-digit number keeps the text at 8 characters, so an entry has 17 + 8 + 80 = 105
        // bytes. Nine entries take 945; a tenth would reach 1050 and no longer fit.
        std::snprintf(text, sizeof text, "entry %02d", i);
        entries.push_back(
            Entry(Outline({StenoStroke::Of(0x10, static_cast<uint8_t>(i), 0x01)}), text + std::string(80, 'x')));
    }
    return DictImage(entries);
}

// A damaged or truncated dictionary loads with what can be read, and the user is told
// the file, the entries read and the byte where the damage starts.
TEST(BlockDictionaryDamage, TheUserIsToldWhereTheDamageStarts) {
    const std::string whole = FourBlockDictionary();
    ASSERT_EQ(whole.size(), 1024u + 4 * 1024u);
    // Blocks are counted from 0 and follow the 1024-byte header, so block 1 starts at 2048.
    constexpr size_t kEntry = 105, kBlock1 = 2048;
    // offset is the byte where the first unreadable entry starts, and entries is the number that
    // can still be read in the whole file.
    struct Case {
        const char* name;
        std::string image;
        bool damaged;
        size_t offset;
        int64_t entries;
    };
    std::string countZero = whole;
    // The count is the third byte of an entry, after the two carried bytes.
    countZero[kBlock1 + 2 * kEntry + 2] = 0;  // the third entry of block 1 has no strokes
    std::string countNine = whole;
    countNine[1024 + 2 * kEntry + 2] = 9;  // more strokes than an entry holds
    std::string longText = whole;
    // Byte 16 is the text length of a one-stroke entry. The ninth entry starts at 840 in its
    // block, and 840 + 17 + 255 = 1112 runs past 1024.
    longText[kBlock1 + 8 * kEntry + 16] = static_cast<char>(0xFF);  // a text running past its block
    // Damage costs the rest of its own block, and reading goes on with the next one: for the zero
    // count, that is 9 + 2 + 9 + 3 = 23 entries. A cut file has nothing after the cut, which
    // leaves 9 + 4 = 13. A file cut straight after its last entry still counts as damaged although
    // its 30 entries are read, because the end of the block is gone.
    const std::vector<Case> cases = {
        {"whole", whole, false, 0, 30},
        {"cut inside an entry", whole.substr(0, kBlock1 + 4 * kEntry + 50), true, kBlock1 + 4 * kEntry, 13},
        {"cut after the entries of the last block", whole.substr(0, 1024 + 3072 + 3 * kEntry), true,
         1024 + 3072 + 3 * kEntry, 30},
        {"cut in the header", whole.substr(0, 700), true, 700, 0},
        {"count zero", countZero, true, kBlock1 + 2 * kEntry, 9 + 2 + 9 + 3},
        {"count nine", countNine, true, 1024 + 2 * kEntry, 2 + 9 + 9 + 3},
        {"text too long", longText, true, kBlock1 + 8 * kEntry, 9 + 8 + 9 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        dir.Write("RJONES.PER", c.image);
        qv::BlockDictionary d;
        d.fileName = dir / "RJONES.PER";
        qv::ScriptedUserInterface ui;
        // Damage does not make the load fail. A caller has to look at damage.found to learn that
        // entries are missing.
        ASSERT_TRUE(qv::LoadBlockDictionary(d, ui));
        EXPECT_TRUE(d.loaded);
        EXPECT_EQ(d.damage.found, c.damaged);
        int64_t seen = 0;
        d.ForEachEntry([&](const qv::DictEntryView&) { ++seen; });
        if (!c.damaged) {
            EXPECT_TRUE(ui.shown.empty());
            EXPECT_EQ(seen, 30);
            continue;
        }
        EXPECT_EQ(d.damage.offset, c.offset);
        EXPECT_EQ(d.damage.entriesRead, c.entries);
        // Walking the entries must stop at the same places as the count made while loading,
        // otherwise the number told to the user would be wrong.
        EXPECT_EQ(seen, c.entries);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Dictionary Error");
        EXPECT_EQ(ui.shown[0].text, "The dictionary " + (dir / "RJONES.PER") + " is damaged from byte " +
                                        std::to_string(c.offset) + " on.\n" + std::to_string(c.entries) +
                                        " entries could be read; the damaged part cannot be used.");
    }
}

}  // namespace
