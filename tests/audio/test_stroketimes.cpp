/*
 * Checks how the bytes of a stroke time file become records, how records are looked up by stroke
 * index, how both files of a job are loaded, and how a record's four bytes turn into seconds or a
 * position. The first two tests fill a file object from memory with Assign, while the loading test
 * writes real files into a temporary directory.
 */
#include <gtest/gtest.h>

#include "audio/stroketimes.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

struct FileCase {
    const char* name;
    std::string bytes;
    size_t records;
};

// Records are four bytes each. Those beginning with three 1A bytes are dropped from the end only,
// so one with a real record after it still counts and later strokes keep their index.
TEST(StrokeTimeFile, LoadingRules) {
    const std::string pad = "\x1A\x1A\x1A\x1A";
    // The explicit length keeps the zero fourth byte, which a plain C string would lose.
    const std::string rec = std::string("\x01\x02\x03\x00", 4);
    const std::string header(128, ' ');
    const std::vector<FileCase> cases = {
        {"header only", header, 0},
        {"shorter than a header", std::string(60, ' '), 0},
        {"part of a record", header + "\x01\x02", 0},
        {"one record", header + rec, 1},
        {"partial record at the end is not read", header + rec + rec + "\x05", 2},
        {"trailing padding", header + rec + rec + pad + pad, 2},
        {"padding with a different fourth byte", header + rec + std::string("\x1A\x1A\x1A\x00", 4), 1},
        {"padding inside stays a record", header + rec + pad + rec, 3},
        {"two padding bytes are a record", header + rec + std::string("\x1A\x1A\x00\x00", 4), 2},
        {"only padding", header + pad + pad, 0},
    };
    for (const auto& c : cases) {
        qv::StrokeTimeFile f;
        f.Assign(c.bytes);
        EXPECT_EQ(f.count(), c.records) << c.name;
        EXPECT_EQ(f.present(), c.records > 0) << c.name;
    }
}

TEST(StrokeTimeFile, RecordOfAStrokeExistsOnlyInsideTheValidRange) {
    qv::StrokeTimeFile f;
    f.Assign(TimeFile({Hms(9, 0, 0), Hms(9, 0, 5), Hms(9, 1, 0)}) + "\x1A\x1A\x1A\x1A");
    ASSERT_EQ(f.lastIndex(), 2);
    EXPECT_EQ(f.Record(-1), nullptr);
    // The padding was at index 3, and it must not be reachable as a record.
    EXPECT_EQ(f.Record(3), nullptr);
    ASSERT_NE(f.Record(1), nullptr);
    EXPECT_EQ(f.Record(1)[2], 5);
    EXPECT_EQ(f.RecordOrLast(7), f.Record(2));
    EXPECT_EQ(f.RecordOrLast(0), f.First());
    EXPECT_EQ(f.IndexOf(f.Last()), 2);
    EXPECT_EQ(f.HeaderLastByte(), ' ');
}

TEST(StrokeTimes, LoadsBothFilesBesideTheJobWhateverTheirCase) {
    qvtest::TempDir dir;
    dir.Write("smith.tim", TimeFile({Hms(10, 0, 0), Hms(10, 0, 1)}));
    dir.Write("SMITH.Avs", TimeFile({Pos(0)}));
    qv::StrokeTimes t;
    qv::LoadStrokeTimes(dir / "SMITH", t);
    EXPECT_EQ(t.time.count(), 2u);
    EXPECT_EQ(t.avsync.count(), 1u);

    // The object still holds the first job's records here, so loading a job without files has to
    // empty it.
    qv::LoadStrokeTimes(dir / "OTHER", t);
    EXPECT_FALSE(t.time.present());
    EXPECT_FALSE(t.avsync.present());
}

TEST(StrokeTimes, SecondsAndDifferences) {
    const uint8_t a[] = {23, 59, 30, 0};
    const uint8_t b[] = {0, 0, 30, 0};
    const uint8_t c[] = {1, 2, 10, 0};
    EXPECT_EQ(qv::RecordSeconds(a), 23 * 3600 + 59 * 60 + 30);
    EXPECT_EQ(qv::RecordSeconds(c), 3730);
    // The first argument is subtracted from the second: 3730 - 30.
    EXPECT_EQ(qv::RecordDifference(b, c), 3700);
    // Past midnight the difference is simply negative.
    EXPECT_EQ(qv::RecordDifference(a, b), -(23 * 3600 + 59 * 60));
    // The low byte comes first: 0x0006BAA8 is 441000.
    const uint8_t v[] = {0xA8, 0xBA, 0x06, 0x00};
    EXPECT_EQ(qv::AvsyncValue(v), 441000u);
    const uint8_t big[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(qv::AvsyncValue(big), 0xFFFFFFFFu);
}

}  // namespace
