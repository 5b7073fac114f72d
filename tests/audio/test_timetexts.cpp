/*
 * Pins down the exact texts made from stroke times: the two time columns, the duration wording and
 * the breaks report. Times turns fixture records into a StrokeTimeFile, Notes builds the stroke
 * records that go with it, and Report hands both to BreaksReport with chosen break settings.
 * Stroke n of the notes takes its time from record n of the time file, so the order in which a
 * test adds strokes decides which clock time each one gets. Texts are compared whole in nearly
 * every test, so blanks at either end count.
 */
#include <gtest/gtest.h>

#include "audio/timetexts.h"
#include "common/settings.h"
#include "tests/audio/audiofixtures.h"

using namespace audiotest;

namespace {

qv::StrokeTimeFile Times(const std::vector<std::vector<uint8_t>>& records) {
    qv::StrokeTimeFile f;
    f.Assign(TimeFile(records));
    return f;
}

TEST(TimeTexts, TimeStampColumn) {
    qv::StrokeTimeFile f = Times({Hms(9, 5, 3), Hms(23, 59, 59), Hms(0, 0, 0)});
    EXPECT_EQ(qv::TimeStampText(f, 0), "09:05:03");
    EXPECT_EQ(qv::TimeStampText(f, 1), "23:59:59");
    EXPECT_EQ(qv::TimeStampText(f, 2), "00:00:00");
    // Index 3 is one past the end of three records. The answer is eight blanks, as wide as
    // "09:05:03", so the column keeps its width.
    EXPECT_EQ(qv::TimeStampText(f, 3), "        ");  // beyond the last record
    EXPECT_EQ(qv::TimeStampText(qv::StrokeTimeFile{}, 0), "        ");
}

TEST(TimeTexts, AvsyncColumn) {
    // With 44100 positions to the second, 441000 is 10 seconds. The second value is 3725 seconds
    // plus 44099 positions, one short of the next second, and must round down to 01:02:05. The
    // third is the largest 32-bit value and would come out as -1 if it were read as signed.
    qv::StrokeTimeFile f = Times({Pos(441000), Pos(44100u * 3725 + 44099), Pos(0xFFFFFFFFu)});
    EXPECT_EQ(qv::AvsyncText(f, 0, 44100u), " 00:00:10");
    // Without a rate the position cannot become a time, so the raw number is shown, with no
    // leading blank.
    EXPECT_EQ(qv::AvsyncText(f, 0, std::nullopt), "441000");
    EXPECT_EQ(qv::AvsyncText(f, 1, 44100u), " 01:02:05");
    EXPECT_EQ(qv::AvsyncText(f, 2, std::nullopt), "4294967295");
    EXPECT_EQ(qv::AvsyncText(f, 3, 44100u), "         ");
    // A negative index gets the same nine blanks as one past the end, matching the width of "
    // 00:00:10".
    EXPECT_EQ(qv::AvsyncText(f, -1, 44100u), "         ");
}

TEST(TimeTexts, DurationPhrase) {
    // Parts that are zero are left out, the unit stays plural even for 1, and each part ends in a
    // blank. 3725 is 3600 + 120 + 5, hence 1 hours 2 minutes 5 seconds. Zero and negative
    // durations give an empty text, which is why some totals further down show only their label.
    const std::pair<int64_t, const char*> cases[] = {
        {3725, "1 hours 2 minutes 5 seconds "},
        {120, "2 minutes "},
        {59, "59 seconds "},
        {3600, "1 hours "},
        {7261, "2 hours 1 minutes 1 seconds "},
        {0, ""},
        {-300, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::DurationPhrase(c.first), c.second) << c.first;
}

TEST(TimeTexts, BreakSettingsFromThePreferences) {
    qv::EditSettings e;
    e.setSetBreak(1);
    e.setBreakInterval(15);
    qv::BreakSettings s = qv::BreakSettingsFrom(e);
    EXPECT_TRUE(s.setBreak);
    EXPECT_EQ(s.minutes, 15);
    e.setSetBreak(2);  // only exactly 1 turns it on
    EXPECT_FALSE(qv::BreakSettingsFrom(e).setBreak);
}

// Note records: the stroke bytes, then a flags byte.
struct Notes {
    std::string bytes;
    // Appends one four-byte record: three stroke bytes and a zero flags byte. count() divides by
    // that size, so adding anything but whole records would shift every later stroke.
    void Add(uint8_t a, uint8_t b, uint8_t c) {
        bytes += static_cast<char>(a);
        bytes += static_cast<char>(b);
        bytes += static_cast<char>(c);
        bytes += '\0';
    }
    // The third byte starts again at 1 on each call, so strokes are distinct only within one call.
    // None of them can match kBreakStrokes, whose strokes begin with 0x12 and 0x02.
    void AddPlain(int n) {
        for (int i = 0; i < n; ++i) Add(0x10, 0x40, static_cast<uint8_t>(i + 1));  // distinct strokes
    }
    // The pointer goes into the string's own buffer, so take it after the last Add; a later one
    // may move the bytes.
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    size_t count() const { return bytes.size() / 4; }
};

// Outlines hold three bytes a stroke, without the flags byte that follows each stroke in the
// notes. The RT-BREAK tests add these same two strokes to their notes with Add.
const uint8_t kBreakStrokes[] = {0x12, 0x00, 0x10, 0x02, 0x04, 0x00};  // two strokes

// Passes every record in the notes as a stroke. With the default empty outline list no RT-BREAK
// can be recognised, so only the gaps between strokes can make a break.
std::vector<std::string> Report(const Notes& n, const qv::StrokeTimeFile& t, bool setBreak, int minutes,
                                const std::vector<qv::BreakOutline>& outlines = {}) {
    qv::BreakSettings s;
    s.setBreak = setBreak;
    s.minutes = minutes;
    return qv::BreaksReport(n.data(), n.count(), t, outlines, s);
}

using Lines = std::vector<std::string>;

TEST(BreaksReport, OneStroke) {
    Notes n;
    n.AddPlain(1);
    // A single stroke yields no "Proceedings started" line, and the end is that stroke's own time,
    // not the 09:31:00 of the spare second time record. No time passes, so the totals are bare
    // labels.
    EXPECT_EQ(Report(n, Times({Hms(9, 30, 0), Hms(9, 31, 0)}), true, 0),
              (Lines{"Proceedings ended: 09:30:00", " ",
                     "Total proceedings time: ", "Total break time: ", "Total time: "}));
}

TEST(BreaksReport, GapsOfTheBreakMinutes) {
    Notes n;
    n.AddPlain(6);
    // Gaps: 4:59, exactly 5:00, 1 s, 10:00; the last record ends the report.
    qv::StrokeTimeFile t =
        Times({Hms(9, 0, 0), Hms(9, 4, 59), Hms(9, 9, 59), Hms(9, 10, 0), Hms(9, 20, 0), Hms(9, 21, 0)});
    // The limit is inclusive: 4:59 is no break, exactly 5:00 is one. "Proceedings started" shows
    // the second stroke's time, yet the total runs from the first stroke, 09:00:00 to 09:21:00,
    // which is 21 minutes. Breaks take 5 + 10 = 15 of them and leave 6 for the proceedings.
    EXPECT_EQ(Report(n, t, true, 5), (Lines{
                                         "Proceedings started: 09:04:59",
                                         "Break started: 09:04:59",
                                         "Break ended: 09:09:59",
                                         "Break lasted: 5 minutes ",
                                         "Break started: 09:10:00",
                                         "Break ended: 09:20:00",
                                         "Break lasted: 10 minutes ",
                                         "Proceedings ended: 09:21:00",
                                         " ",
                                         "Total proceedings time: 6 minutes ",
                                         "Total break time: 15 minutes ",
                                         "Total time: 21 minutes ",
                                     }));
    // With "Set Break" off no gap is ever a break.
    EXPECT_EQ(Report(n, t, false, 5), (Lines{
                                          "Proceedings started: 09:04:59",
                                          "Proceedings ended: 09:21:00",
                                          " ",
                                          "Total proceedings time: 21 minutes ",
                                          "Total break time: ",
                                          "Total time: 21 minutes ",
                                      }));
}

TEST(BreaksReport, RtBreakOpenedAndClosed) {
    Notes n;
    n.AddPlain(2);
    n.Add(0x12, 0x00, 0x10);  // the break outline at records 2 and 3
    n.Add(0x02, 0x04, 0x00);
    n.AddPlain(1);
    n.Add(0x12, 0x00, 0x10);  // and again at 5 and 6
    n.Add(0x02, 0x04, 0x00);
    n.AddPlain(2);
    // The outline's first stroke sets each time: record 2 opens the break at 10:01:00 and record 5
    // closes it at 10:45:00, 44 minutes. The whole runs from 10:00:00 to 10:47:00, so 47 - 44
    // leaves 3 minutes. The 25 minutes from 10:20:00 to 10:45:00 also exceed the limit of 10 and
    // must stay unreported as well.
    qv::StrokeTimeFile t = Times({Hms(10, 0, 0), Hms(10, 0, 10), Hms(10, 1, 0), Hms(10, 1, 5), Hms(10, 20, 0),
                                  Hms(10, 45, 0), Hms(10, 45, 1), Hms(10, 46, 0), Hms(10, 47, 0)});
    // The gap inside the RT-BREAK (10:01:05 to 10:20:00) is not reported on its own,
    // and the RT-BREAK's own length is counted once.
    EXPECT_EQ(Report(n, t, true, 10, {{2, kBreakStrokes}}), (Lines{
                                                                "Proceedings started: 10:00:10",
                                                                "RT-BREAK started: 10:01:00",
                                                                "RT-BREAK ended: 10:45:00",
                                                                "RT-BREAK lasted: 44 minutes ",
                                                                "Proceedings ended: 10:47:00",
                                                                " ",
                                                                "Total proceedings time: 3 minutes ",
                                                                "Total break time: 44 minutes ",
                                                                "Total time: 47 minutes ",
                                                            }));
}

TEST(BreaksReport, RtBreakNeverClosedAddsNothing) {
    Notes n;
    n.AddPlain(2);
    n.Add(0x12, 0x00, 0x10);
    n.Add(0x02, 0x04, 0x00);
    n.AddPlain(2);
    qv::StrokeTimeFile t =
        Times({Hms(8, 0, 0), Hms(8, 30, 0), Hms(8, 30, 1), Hms(9, 30, 0), Hms(10, 30, 0), Hms(10, 31, 0)});
    // The hour between 09:30 and 10:30 lies inside the open RT-BREAK: no break.
    EXPECT_EQ(Report(n, t, true, 1, {{2, kBreakStrokes}}), (Lines{
                                                               "Break started: 08:00:00",
                                                               "Break ended: 08:30:00",
                                                               "Break lasted: 30 minutes ",
                                                               "Proceedings started: 08:30:00",
                                                               "RT-BREAK started: 08:30:01",
                                                               "Proceedings ended: 10:31:00",
                                                               " ",
                                                               "Total proceedings time: 2 hours 1 minutes ",
                                                               "Total break time: 30 minutes ",
                                                               "Total time: 2 hours 31 minutes ",
                                                           }));
}

TEST(BreaksReport, OutlineRunningPastTheLastStrokeDoesNotMatch) {
    // Three strokes, the last equal to the extra record at index 4. A match that looked beyond the
    // stroke count would therefore succeed by mistake.
    const uint8_t three[] = {0x12, 0x00, 0x10, 0x02, 0x04, 0x00, 0x00, 0x00, 0x01};
    Notes n;
    n.AddPlain(2);
    n.Add(0x12, 0x00, 0x10);
    n.Add(0x02, 0x04, 0x00);  // the last stroke
    n.Add(0x00, 0x00, 0x01);  // a record after it, not a stroke
    qv::StrokeTimeFile t = Times({Hms(8, 0, 0), Hms(8, 0, 1), Hms(8, 0, 2), Hms(8, 0, 3), Hms(8, 0, 4)});
    qv::BreakSettings s;
    // The count of 4 hides the fifth record, though it is really in the buffer, so the test itself
    // never reads outside the notes. The end is then record 3, 08:00:03, even though the time file
    // goes on.
    Lines lines = qv::BreaksReport(n.data(), 4, t, {{3, three}}, s);
    EXPECT_EQ(lines.front(), "Proceedings started: 08:00:01");
    EXPECT_EQ(lines[1], "Proceedings ended: 08:00:03");
    for (const auto& l : lines) EXPECT_EQ(l.find("RT-BREAK"), std::string::npos) << l;
    // With the fifth record counted as a stroke the outline is there.
    lines = qv::BreaksReport(n.data(), 5, t, {{3, three}}, s);
    EXPECT_EQ(lines[1], "RT-BREAK started: 08:00:02");
}

TEST(BreaksReport, AcrossMidnightTheTotalsShowTheirLabelsAlone) {
    Notes n;
    n.AddPlain(3);
    // The records carry no date, so 23:55:00 to 00:10:00 runs backwards and is no break, and the
    // total from 23:50:00 is negative and has no text. The five minutes before midnight are still
    // counted.
    qv::StrokeTimeFile t = Times({Hms(23, 50, 0), Hms(23, 55, 0), Hms(0, 10, 0)});
    EXPECT_EQ(Report(n, t, true, 5), (Lines{
                                         "Break started: 23:50:00",
                                         "Break ended: 23:55:00",
                                         "Break lasted: 5 minutes ",
                                         "Proceedings started: 23:55:00",
                                         "Proceedings ended: 00:10:00",
                                         " ",
                                         "Total proceedings time: ",
                                         "Total break time: 5 minutes ",
                                         "Total time: ",
                                     }));
}

TEST(BreaksReport, TimeFileShorterThanTheNotes) {
    Notes n;
    n.AddPlain(5);
    // Five strokes but three times: the report ends at the last stroke that has a time, 09:02:00,
    // and the total runs from 09:00:00 to there.
    qv::StrokeTimeFile t = Times({Hms(9, 0, 0), Hms(9, 0, 30), Hms(9, 2, 0)});
    EXPECT_EQ(Report(n, t, false, 0), (Lines{
                                          "Proceedings started: 09:00:30",
                                          "Proceedings ended: 09:02:00",
                                          " ",
                                          "Total proceedings time: 2 minutes ",
                                          "Total break time: ",
                                          "Total time: 2 minutes ",
                                      }));
}

}  // namespace
