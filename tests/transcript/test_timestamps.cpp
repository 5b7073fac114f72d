// Time stamps in companion lines, the time file, and the check before printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "tests/support/testsupport.h"
#include "tests/transcript/fixture.h"
#include "transcript/timestamps.h"

namespace {

// The 31 blanks put the eight characters of the time at columns 31 to 38, counted from zero, with
// the first colon at 33. The whole line is then 39 characters long, the shortest that counts as
// stamped.
std::string Stamp(const std::string& hms) { return std::string(31, ' ') + hms; }

// A paired transcript from (text, companion) pairs.
std::string Paired(const std::vector<std::pair<std::string, std::string>>& lines) {
    // Each pair becomes two lines in a row, text first, which is the order the reader expects in a
    // paired file. The file needs a paired extension as well, or the companions are read as text.
    std::vector<std::string> flat;
    for (const auto& l : lines) {
        flat.push_back(l.first);
        flat.push_back(l.second);
    }
    return qvtest::CrLf(flat);
}

// What the time stamp functions answered while this line was the reader's current one.
struct Line {
    std::string text;
    bool has = false;
    std::string stamp;
    bool prints = false;
};

// The questions are put right after each read, because they are answered from the reader's present
// state and not from the text alone. The reader gets a pointer to info, so the caller's record has
// to stay alive during the whole reading.
std::vector<Line> ReadStamps(const std::string& path, qv::InfoRecord& info) {
    qv::TranscriptReader r;
    qvtest::SetUpPrintReader(r, path, &info);
    EXPECT_TRUE(qv::OpenTranscript(r));
    std::vector<Line> out;
    while (qv::ReadTranscriptLine(r))
        out.push_back({r.currentLine, qv::LineHasTimeStamp(r), qv::TimeStampText(r), qv::LinePrintsTimeStamp(r, true)});
    qv::CloseTranscript(r);
    return out;
}

// Two conditions make a stamp: at least 39 characters and a colon in column 33. The first
// companion lacks only the last character, the last one has the length but dashes for colons. Text
// behind the stamp does no harm and is left out of the stamp's own text.
TEST(TimeStamps, CompanionLineCarriesTheStamp) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    std::string full = Stamp("09:15:42");  // 39 characters, ':' in column 33
    std::string path = dir.Write("job.WRK", Paired({{"short", full.substr(0, 38)},
                                                    {"stamped", full + " more"},
                                                    {"exact", full},
                                                    {"no colon", std::string(31, ' ') + "09-15-42"}}));
    std::vector<Line> lines = ReadStamps(path, info);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[0].has);
    EXPECT_EQ(lines[0].stamp, "");
    EXPECT_TRUE(lines[1].has);
    EXPECT_EQ(lines[1].stamp, "09:15:42");
    EXPECT_TRUE(lines[2].has);
    EXPECT_FALSE(lines[3].has);

    // A transcript without companion lines never has stamps.
    std::string plain = dir.Write("job.txt", qvtest::CrLf({"text", full}));
    // The second line of this file has the exact form of a stamp, but in an unpaired file it is
    // text and no companion.
    for (const Line& l : ReadStamps(plain, info)) EXPECT_FALSE(l.has) << l.text;
}

TEST(TimeStamps, CondensedPrintingRule) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    std::string s = Stamp("10:00:00");
    std::string path = dir.Write("job.TRN", Paired({{".TI", s},
                                                    {"title", s},
                                                    {".TI OFF", s},
                                                    {".PA", s},
                                                    {"a", s},
                                                    {".TS OFF", s},
                                                    {"b", s},
                                                    {".TS ON", s},
                                                    {"c", s},
                                                    {".DS OFF", s},
                                                    {"d1", s},
                                                    {"d2", s},
                                                    {"d3", ""}}));
    // The text goes along with each answer, so a failed comparison shows which line differs.
    std::vector<std::pair<std::string, bool>> got;
    for (const Line& l : ReadStamps(path, info)) got.push_back({l.text, l.prints});
    std::vector<std::pair<std::string, bool>> want = {{".TI", false},     {"title", false},  {".TI OFF", false},
                                                      {".PA", false},     {"a", true},       {".TS OFF", false},
                                                      {"b", false},       {".TS ON", false}, {"c", true},
                                                      {".DS OFF", false}, {"d1", true},      {"d2", false},
                                                      {"d3", false}};
    EXPECT_EQ(got, want);
}

// Both job and JOB must find JOB.TIM, while a name without a file and an empty name find nothing.
TEST(TimeStamps, TimeFileInTheCurrentDirectory) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "JOB.TIM", "x");
    std::filesystem::path old = std::filesystem::current_path();
    // The current directory belongs to the whole process. The answers are therefore kept in
    // variables and the old directory is set again before anything is checked and before the
    // temporary directory goes away.
    std::filesystem::current_path(dir.path());
    bool found = qv::TimeFileExists("job");
    bool exact = qv::TimeFileExists("JOB");
    bool other = qv::TimeFileExists("other");
    std::filesystem::current_path(old);
    EXPECT_TRUE(found);
    EXPECT_TRUE(exact);
    EXPECT_FALSE(other);
    EXPECT_FALSE(qv::TimeFileExists(""));
}

// The check judges the reader's current line and does not read on: after several calls on the
// unstamped first line, the next read still delivers the stamped second one.
TEST(TimeStamps, CheckBeforePrinting) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    std::string path = dir.Write("job.WRK", Paired({{"unstamped", "short"}, {"stamped", Stamp("10:00:00")}}));
    qv::TranscriptReader r;
    qvtest::SetUpPrintReader(r, path, &info);
    ASSERT_TRUE(qv::OpenTranscript(r));
    ASSERT_TRUE(qv::ReadTranscriptLine(r));

    // Caption and text depend on the printing program. The two rows also cover both answers:
    // Cancel gives up printing, Ok goes on without stamps.
    struct {
        qv::PrintProgram program;
        qv::Answer answer;
        const char* caption;
        const char* text;
    } cases[] = {
        {qv::PrintProgram::Tessalin, qv::Answer::Cancel, " Error ",
         "The file does not contain time stamp information.\nYou must first run the Time Stamp program."},
        {qv::PrintProgram::Velmar, qv::Answer::Ok, "Quorvanta - Error",
         "The file does not contain time stamp information.\nYou must set the time stamp options in Edit "
         "Preferences."},
    };
    for (const auto& c : cases) {
        qv::ScriptedUserInterface ui;
        ui.answers.push_back(c.answer);
        // Passed in as the wish for stamps and changed by the check: after Ok it must be false, so
        // that the caller prints without them.
        bool stamps = true;
        bool go = qv::CheckTimeStampsBeforePrinting(r, c.program, ui, stamps);
        // Exactly one message, and fatal if not, because the next lines look at shown[0].
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, c.caption);
        EXPECT_EQ(ui.shown[0].text, c.text);
        EXPECT_EQ(ui.shown[0].buttons, qv::Buttons::OkCancel);
        EXPECT_EQ(ui.shown[0].icon, qv::Icon::Warning);
        if (c.answer == qv::Answer::Cancel) {
            EXPECT_FALSE(go);
        } else {
            EXPECT_TRUE(go);
            EXPECT_FALSE(stamps);  // printed without stamps
        }
    }
    // Without stamps chosen, nothing is asked.
    qv::ScriptedUserInterface quiet;
    // The reader still stands on the unstamped line, so it is the wish alone that keeps the check
    // silent. No answer is queued either.
    bool off = false;
    EXPECT_TRUE(qv::CheckTimeStampsBeforePrinting(r, qv::PrintProgram::Velmar, quiet, off));
    EXPECT_TRUE(quiet.shown.empty());
    // A stamped line passes.
    ASSERT_TRUE(qv::ReadTranscriptLine(r));
    // With a stamp on the current line the wish stays as it was and no message comes up.
    bool on = true;
    EXPECT_TRUE(qv::CheckTimeStampsBeforePrinting(r, qv::PrintProgram::Tessalin, quiet, on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(quiet.shown.empty());
    qv::CloseTranscript(r);
}

}  // namespace
