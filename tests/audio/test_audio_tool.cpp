// qvtool times, breaks and play on small jobs made here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/json.h"
#include "dictionaries/dictionary.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

using Lines = std::vector<std::string>;

const Fmt kFmt{1, 1, 4000, 16};  // 8000 bytes a second

// The third byte is i + 1, so strokes with different small indexes differ, and the leading 0x10
// keeps them all distinct from kBreakStroke.
std::string Stroke(int i) { return std::string{'\x10', '\x40', static_cast<char>(i + 1), '\0'}; }
// The explicit length is needed because the record begins with NUL bytes; built from the literal
// alone, the string would be empty. The first three bytes match the outline that PersonalWithBreak
// stores.
const std::string kBreakStroke = std::string("\x00\x00\x40\x00", 4);

// A note file: header with the reporter code, then the records.
std::string NoteFile(const std::vector<std::string>& records) {
    std::string s = "RJONES";
    // NUL padding fixes the header at 128 bytes, so record i begins at 128 + 4 * i.
    s.resize(128, '\0');
    for (const auto& r : records) s += r;
    return s;
}

// Builds a personal dictionary image with a single entry: the one-stroke outline 00 00 40, the
// same stroke as kBreakStroke, translated as "RT-BREAK". That match is what lets the breaks report
// recognise the stroke in DEPO.NOT.
std::string PersonalWithBreak() {
    std::string image = qv::NewDictHeader();
    qv::BlockPacker packer(image);
    qv::DictEntry e;
    e.outline.count = 1;
    e.outline.strokes[0] = qv::StenoStroke::Of(0x00, 0x00, 0x40);
    e.text = "RT-BREAK";
    packer.Add(e);
    packer.Finish(true);
    return image;
}

struct ToolRun {
    int rc = 0;
    std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args) {
    ToolRun r;
    r.rc = qvtest::RunProgram("qvtool/qvtool", args, r.out, r.err);
    return r;
}

// Six strokes, five time records and four positions, so the rows past the end of each shorter file
// show how a missing value is printed: blanks of the column's width. The file names differ in case
// on purpose of the lookup, which has to pair them with SMITH.NOT.
TEST(QvtoolTimes, ColumnTextsOfEveryStroke) {
    qvtest::TempDir dir;
    dir.Write("SMITH.NOT", NoteFile({Stroke(0), Stroke(1), Stroke(2), Stroke(3), Stroke(4), Stroke(5)}));
    dir.Write("SMITH.TIM", TimeFile({Hms(9, 0, 0), Hms(9, 0, 5), Hms(9, 10, 5), Hms(9, 10, 6), Hms(9, 40, 0)}));
    // At 8000 bytes a second these become 0 s, 2 s, 10 s and 3725 s, the last printed as 01:02:05.
    // The recording holds only 100 bytes, so the conversion depends on its format and not on its
    // length.
    dir.Write("smith.avs", TimeFile({Pos(0), Pos(16000), Pos(80000), Pos(8000u * 3725)}));
    dir.Write("Smith.wav", Wav(kFmt, Pattern(100)));
    ToolRun r = Tool({"times", dir / "SMITH.NOT"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(qvtest::Lines(r.out), (Lines{
                                        R"({"i":0,"time":"09:00:00","avsync":" 00:00:00"})",
                                        R"({"i":1,"time":"09:00:05","avsync":" 00:00:02"})",
                                        R"({"i":2,"time":"09:10:05","avsync":" 00:00:10"})",
                                        R"({"i":3,"time":"09:10:06","avsync":" 01:02:05"})",
                                        R"({"i":4,"time":"09:40:00","avsync":"         "})",
                                        R"({"i":5,"time":"        ","avsync":"         "})",
                                    }));
    // Without the recording the rate is unknown: the raw byte positions.
    std::remove((dir / "Smith.wav").c_str());
    r = Tool({"times", dir / "SMITH.NOT"});
    ASSERT_EQ(r.rc, 0) << r.err;
    Lines lines = qvtest::Lines(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], R"({"i":1,"time":"09:00:05","avsync":"16000"})");
    EXPECT_EQ(lines[3], R"({"i":3,"time":"09:10:06","avsync":"29800000"})");
}

class QvtoolBreaks : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("DEPO.NOT", NoteFile({Stroke(0), Stroke(1), Stroke(2), kBreakStroke, kBreakStroke, Stroke(5)}));
        // Strokes 3 and 4 are the break strokes, at 09:10:06 and 09:40:00. The silence between
        // strokes 1 and 2 lasts exactly 10 minutes.
        dir.Write("DEPO.TIM",
                  TimeFile({Hms(9, 0, 0), Hms(9, 0, 5), Hms(9, 10, 5), Hms(9, 10, 6), Hms(9, 40, 0), Hms(9, 41, 0)}));
        dir.Write("RJONES.PER", PersonalWithBreak());
    }
    qvtest::TempDir dir;
};

TEST_F(QvtoolBreaks, ReportWithRtBreaksAndSetBreak) {
    ToolRun r = Tool({"breaks", dir / "DEPO.NOT", "--per", dir / "RJONES.PER", "--set-break", "10"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // The exact 10-minute gap counts as a break under --set-break 10. Breaks add up to 10:00 +
    // 29:54 = 39:54; the total runs from the first stroke, 09:00:00 to 09:41:00, which leaves 1:06
    // of proceedings. The started line carries the second stroke's time, 09:00:05. Durations keep
    // their trailing space.
    EXPECT_EQ(qvtest::Lines(r.out), (Lines{
                                        R"("Proceedings started: 09:00:05")",
                                        R"("Break started: 09:00:05")",
                                        R"("Break ended: 09:10:05")",
                                        R"("Break lasted: 10 minutes ")",
                                        R"("RT-BREAK started: 09:10:06")",
                                        R"("RT-BREAK ended: 09:40:00")",
                                        R"("RT-BREAK lasted: 29 minutes 54 seconds ")",
                                        R"("Proceedings ended: 09:41:00")",
                                        R"(" ")",
                                        R"("Total proceedings time: 1 minutes 6 seconds ")",
                                        R"("Total break time: 39 minutes 54 seconds ")",
                                        R"("Total time: 41 minutes ")",
                                    }));
}

// With neither option, the break strokes and the long gaps go unreported, and the whole 41 minutes
// count as proceedings.
TEST_F(QvtoolBreaks, WithoutDictionaryOrSetBreak) {
    ToolRun r = Tool({"breaks", dir / "DEPO.NOT"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(qvtest::Lines(r.out), (Lines{
                                        R"("Proceedings started: 09:00:05")",
                                        R"("Proceedings ended: 09:41:00")",
                                        R"(" ")",
                                        R"("Total proceedings time: 41 minutes ")",
                                        R"("Total break time: ")",
                                        R"("Total time: 41 minutes ")",
                                    }));
}

TEST_F(QvtoolBreaks, RefusedWithoutTimeStamps) {
    std::remove((dir / "DEPO.TIM").c_str());
    ToolRun r = Tool({"breaks", dir / "DEPO.NOT"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("There are no time stamps for this note file."), std::string::npos);
}

class QvtoolPlay : public ::testing::Test {
protected:
    // SDL's disk driver writes the sound to a file instead of a device. The variables must be set
    // before qvtool starts, and are overwritten for each test because each has its own temporary
    // directory.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIODELAY", "12", 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir / "played.raw").c_str(), 1);
        // 48000 bytes are six seconds at 8000 bytes a second.
        data = Pattern(48000);
        dir.Write("JOB.NOT", NoteFile({Stroke(0), Stroke(1), Stroke(2)}));
        dir.Write("JOB.WAV", Wav(kFmt, data));
    }
    // Strips the device silence around the sound. This works only because Pattern never yields a
    // zero byte; silence in the middle would stay and fail the comparison.
    std::string Played() const {
        std::string s = qvtest::ReadFile(dir / "played.raw");
        size_t a = s.find_first_not_of('\0');
        if (a == std::string::npos) return "";
        return s.substr(a, s.find_last_not_of('\0') - a + 1);
    }
    qvtest::TempDir dir;
    std::string data;
};

TEST_F(QvtoolPlay, AvsyncRangesAndTheBytesPlayed) {
    dir.Write("JOB.AVS", TimeFile({Pos(4000), Pos(30001), Pos(44000)}));
    struct Case {
        std::vector<std::string> args;
        const char* out;
        size_t start, end;
    };
    // A snippet reaches 40000 bytes, five seconds, to each side and is cut to the recording:
    // stroke 0 gives 4000 - 40000, raised to 0, up to 44000; stroke 2 gives 4000 up to 84000,
    // lowered to 48000. Stroke 1 plays on to the end, its odd position 30001 rounded down to a
    // whole 2-byte block.
    const Case cases[] = {
        {{"--stroke", "1"}, R"({"mode":"avsync","start":30000,"end":48000,"queued":18000})", 30000, 48000},
        {{"--stroke", "0", "--snippet"}, R"({"mode":"avsync","start":0,"end":44000,"queued":44000})", 0, 44000},
        {{"--stroke", "2", "--snippet"}, R"({"mode":"avsync","start":4000,"end":48000,"queued":44000})", 4000, 48000},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"play", dir / "JOB.NOT"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun r = Tool(args);
        ASSERT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.out) + "\n");
        std::string played = Played();
        EXPECT_EQ(played.size(), c.end - c.start) << c.args[1];
        // Comparing inside EXPECT_TRUE keeps a failure from printing tens of thousands of raw
        // bytes.
        EXPECT_TRUE(played == data.substr(c.start, c.end - c.start)) << c.args[1];
    }
}

TEST_F(QvtoolPlay, ContinuousStopsAfterTheSecondsGiven) {
    dir.Write("JOB.AVS", TimeFile({Pos(4000)}));
    ToolRun r = Tool({"play", dir / "JOB.NOT", "--stroke", "0", "--seconds", "1"});
    ASSERT_EQ(r.rc, 0) << r.err;
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(r.out, v)) << r.out;
    // The reported range still reaches the end of the recording; --seconds shortens only what is
    // played.
    EXPECT_EQ(v.IntOr("start", -1), 4000);
    EXPECT_EQ(v.IntOr("end", -1), 48000);
    std::string played = Played();
    // Timing varies, so the length is only bounded: at least the one second asked for, less than
    // the 44000 bytes left after the start. Whatever was played must be an unbroken run from byte
    // 4000.
    EXPECT_GE(played.size(), 8000u);
    EXPECT_LT(played.size(), 44000u);
    EXPECT_TRUE(played == data.substr(4000, played.size()));
}

TEST_F(QvtoolPlay, TimeStampMode) {
    dir.Write("JOB.TIM", TimeFile({Hms(14, 0, 0), Hms(14, 0, 2), Hms(14, 0, 5)}));
    ToolRun r = Tool({"play", dir / "JOB.NOT", "--stroke", "1"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // Stroke 1 comes 2 s after the first stroke, so 2000 ms * 8000 / 1000 = byte 16000. An endMs
    // of 0 goes with a continuous play, which runs to the end of the data.
    EXPECT_EQ(r.out, R"({"mode":"timestamp","startMs":2000,"endMs":0,"start":16000,"end":48000,"queued":32000})"
                     "\n");
    EXPECT_TRUE(Played() == data.substr(16000));
}

TEST_F(QvtoolPlay, NothingToPlay) {
    // A recording but no stroke times.
    ToolRun r = Tool({"play", dir / "JOB.NOT", "--stroke", "0"});
    EXPECT_EQ(r.rc, 1);
    // A refusal leaves standard output empty, with the reason on the error stream.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Quorvanta - Can't Play Sound"), std::string::npos) << r.err;
    // The note file has strokes 0 to 2, so 3 is one past the last.
    r = Tool({"play", dir / "JOB.NOT", "--stroke", "3"});
    EXPECT_EQ(r.rc, 1);
}

}  // namespace
