// The usage update over the note files after an old personal dictionary was converted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/bytes.h"
#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/usageupdate.h"
#include "tests/support/dictmaint_fixtures.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using dmtest::OutlineHex;
using notestest::Entry;
using notestest::Outline;
using notestest::St;

namespace {

// A note file taken at noon UTC of a date (so the local date is the same day in every
// time zone within twelve hours of UTC), with the "V3" mark.
std::string DatedNotes(const std::vector<qv::StenoStroke>& strokes, int year, int month, int day) {
    std::string img = notestest::NoteImage(strokes);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    int64_t unix = static_cast<int64_t>(timegm(&t));
    uint64_t ft = static_cast<uint64_t>(unix + 11644473600LL) * 10000000ULL;
    auto* h = reinterpret_cast<uint8_t*>(img.data());
    qv::PutI32(h + 118, static_cast<int64_t>(ft & 0xFFFFFFFF));
    qv::PutI32(h + 122, static_cast<int64_t>(ft >> 32));
    img[126] = 'V';
    img[127] = '3';
    return img;
}

TEST(UsageUpdate, CountsUsageAndDaysOverTheNoteFiles) {
    qvtest::TempDir dir;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    qv::ScriptedUserInterface ui;
    qv::DictEntry ab = Entry(Outline({"A", "PW"}), "ab");
    qv::DictEntry a = Entry(Outline({"A"}), "a");
    a.firstUsed = 30000;  // later than the files: becomes the file's day
    a.lastUsed = 30000;   // later: kept
    qv::DictEntry kr = Entry(Outline({"KR"}), "c");
    kr.usage = 0xFFFF;  // stays
    qv::DictEntry e = Entry(Outline({"E"}), "unused");
    dir.Write("RJONES.PER", notestest::DictImage({ab, a, kr, e}));
    // f1: A PW (one unit), KR, A, an unknown stroke, A with the mark bit.
    qv::StenoStroke marked = St("A");
    marked.SetColumn(0);
    dir.Write("f1.NOT", DatedNotes({St("A"), St("PW"), St("KR"), St("A"), St("TK"), marked}, 2021, 3, 4));
    // f2 has no date: the previous file's day counts.
    dir.Write("f2.not", notestest::NoteImage({St("A"), St("PW")}));
    // f3 was taken before 2000: 2 January 2000.
    dir.Write("f3.NOT", DatedNotes({St("KR")}, 1999, 12, 31));
    dir.Write("notes.txt", "not a note file");

    qv::BlockDictionary personal;
    personal.fileName = dir / "RJONES.PER";
    ASSERT_TRUE(qv::LoadBlockDictionary(personal, ui));
    std::vector<std::string> captions;
    int n = qv::RunUsageUpdate(personal, dir.path(), ui, [&](const std::string& c) { captions.push_back(c); });
    EXPECT_EQ(n, 3);
    std::vector<std::string> expectedCaptions = {"One moment while updating usage ...", "f1.NOT: 1 of 3",
                                                 "f2.not: 2 of 3", "f3.NOT: 3 of 3"};
    EXPECT_EQ(captions, expectedCaptions);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Success");
    EXPECT_EQ(ui.shown[0].text, "Personal dictionary updated with usage.\n\n3 Note files processed.");

    const int day = qv::DayNumber(2021, 3, 4);
    auto c = dmtest::ReadDictionaryFile(dir / "RJONES.PER");
    ASSERT_TRUE(c.whole);
    for (const auto& entry : c.entries) {
        std::string k = OutlineHex(entry.outline);
        if (k == OutlineHex(ab.outline)) {
            EXPECT_EQ(entry.usage, 2);
            EXPECT_EQ(entry.firstUsed, day);
            EXPECT_EQ(entry.lastUsed, day);
        } else if (k == OutlineHex(a.outline)) {
            EXPECT_EQ(entry.usage, 2);
            EXPECT_EQ(entry.firstUsed, day);
            EXPECT_EQ(entry.lastUsed, 30000);
        } else if (k == OutlineHex(kr.outline)) {
            EXPECT_EQ(entry.usage, 0xFFFF);
            EXPECT_EQ(entry.firstUsed, 1);  // 2 January 2000 from f3
            EXPECT_EQ(entry.lastUsed, day);
        } else {
            EXPECT_EQ(entry.usage, 0);
            EXPECT_EQ(entry.firstUsed, 0);
        }
    }
    EXPECT_TRUE(qv::FileExists(dir / "RJONES.PBK"));
    ::unsetenv("TZ");
    ::tzset();
}

TEST(UsageUpdate, DayOfANoteFile) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string dated = DatedNotes({St("A")}, 2024, 2, 29);
    std::string undated = notestest::NoteImage({St("A")});
    uint64_t previous = 0;
    EXPECT_EQ(qv::NoteFileUsageDay(reinterpret_cast<const uint8_t*>(undated.data()), previous), 1);
    EXPECT_EQ(qv::NoteFileUsageDay(reinterpret_cast<const uint8_t*>(dated.data()), previous),
              qv::DayNumber(2024, 2, 29));
    EXPECT_EQ(qv::NoteFileUsageDay(reinterpret_cast<const uint8_t*>(undated.data()), previous),
              qv::DayNumber(2024, 2, 29));
    ::unsetenv("TZ");
    ::tzset();
}

// An old-format personal dictionary: a 256-byte header "V3", 256-byte blocks of
// entries (count, carried byte, strokes, text length, text), 0 ending a block.
std::string OldPersonal(const std::vector<std::pair<qv::StenoOutline, std::string>>& entries) {
    std::string img(256, '\0');
    img[0] = 'V';
    img[1] = '3';
    std::string block;
    for (const auto& [o, text] : entries) {
        block.push_back(static_cast<char>(o.count));
        block.push_back('\0');
        for (int i = 0; i < o.count; ++i) block.append(reinterpret_cast<const char*>(o.strokes[i].bytes), 3);
        block.push_back(static_cast<char>(text.size()));
        block += text;
    }
    block.resize(256, '\0');
    return img + block;
}

TEST(UsageUpdate, RunsWhenLoadingConvertedAnOldPersonalDictionary) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    dir.Write("RJONES.PER", OldPersonal({{Outline({"A", "PW"}), "ab"}, {Outline({"A"}), "a"}}));
    dir.Write("JOB1.NOT", notestest::NoteImage({St("A"), St("PW"), St("A")}));
    qv::BlockDictionary personal;
    personal.fileName = dir / "RJONES.PER";
    ASSERT_TRUE(qv::LoadPersonalDictionary(personal, dir.path(), ui));
    EXPECT_TRUE(personal.converted);
    EXPECT_TRUE(qv::FileExists(dir / "RJONES.old"));
    EXPECT_TRUE(ui.Saw("Personal dictionary updated with usage.\n\n1 Note files processed."));
    // In memory and on disk alike.
    for (const auto& c : {dmtest::ReadDictionaryFile(dir / "RJONES.PER")}) {
        ASSERT_TRUE(c.whole);
        ASSERT_EQ(c.entries.size(), 2u);
        EXPECT_EQ(c.entries[0].usage, 1);
        EXPECT_EQ(c.entries[1].usage, 1);
    }
    qv::LookupQuery q;
    q.Clear();
    q.count = 1;
    q.strokes[0] = St("A");
    ASSERT_TRUE(qv::Lookup(personal, q));
    qv::DictEntryView v;
    ASSERT_TRUE(qv::ReadDictEntry(personal.image.data(), static_cast<size_t>(q.entry[0]), personal.image.size(), v));
    EXPECT_EQ(v.usage, 1);

    // A dictionary in the current format loads without the update.
    qv::ScriptedUserInterface quiet;
    qv::BlockDictionary again;
    again.fileName = dir / "RJONES.PER";
    ASSERT_TRUE(qv::LoadPersonalDictionary(again, dir.path(), quiet));
    EXPECT_TRUE(quiet.shown.empty());
}

}  // namespace
