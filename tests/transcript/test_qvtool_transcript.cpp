// qvtool lines, pages and volumes: exact outputs, and the sample job read through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/infofile.h"
#include "common/json.h"
#include "tests/support/testsupport.h"
#include "tests/transcript/fixture.h"

namespace {

using qvtest::Lines;
using qvtest::RunProgram;

// Runs the tool and returns its standard output line by line. The status check does not end the
// test, so the output is still compared after a wrong status, and standard error is shown as the
// reason.
std::vector<std::string> Tool(const std::vector<std::string>& args, int expectedRc = 0) {
    std::string out, err;
    int rc = RunProgram("qvtool/qvtool", args, out, err);
    EXPECT_EQ(rc, expectedRc) << err;
    return Lines(out);
}

// The length is passed explicitly because the record is binary: building the string from the
// pointer alone would stop at its first zero byte.
std::string WriteInfo(const qvtest::TempDir& dir, const std::string& name, const qv::InfoRecord& info) {
    return dir.Write(name, std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
}

TEST(ToolLines, ExactObjects) {
    qvtest::TempDir dir;
    // In this .WRK file every text line is followed by its companion line, so six lines make three
    // objects. The question line ends in 0x8D, a carriage return with the high bit set, which
    // makes it soft and sets prevSoft on the object after it.
    std::string path = dir.Write("job.WRK", std::string(".QN ON\r\n RC=AB\r\n") + "    Q.   Caf<0233>?\x8D\n" +
                                                "c2\r\n" + "next~\x02word\x02\r\n" + "c3\r\n");
    std::vector<std::string> out = Tool({"lines", path});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], R"({"text":".QN ON","companion":" RC=AB","soft":false,"prevSoft":false,"dot":"QN","arg":"ON",)"
                      R"("page":1,"line":1,"question":0,"volume":0,"formatState":0,"lineFlags":0,"modeFlags":0})");
    // The decimal code 0233 becomes é, written in UTF-8 as the bytes C3 A9. The flags value 129 is
    // 0x80 for a line that starts a page plus 0x01 for a question.
    EXPECT_EQ(out[1],
              "{\"text\":\"    Q.   Caf\xC3\xA9?\",\"companion\":\"c2\",\"soft\":true,\"prevSoft\":false,\"dot\":\"\","
              "\"arg\":\"\",\"page\":1,\"line\":1,\"question\":1,\"volume\":0,\"formatState\":0,\"lineFlags\":129,"
              "\"modeFlags\":0}");
    // The tilde has become a blank, while the control bytes around the word are kept and escaped
    // for JSON. The question number stays at 1 because it carries on over the lines that follow
    // the question.
    EXPECT_EQ(out[2],
              R"({"text":"next \u0002word\u0002","companion":"c3","soft":false,"prevSoft":true,"dot":"","arg":"",)"
              R"("page":1,"line":2,"question":1,"volume":0,"formatState":0,"lineFlags":0,"modeFlags":0})");

    // Without transformations or dot commands the lines come as they stand.
    std::vector<std::string> raw = Tool({"lines", path, "--options", "0", "--options2", "00"});
    ASSERT_EQ(raw.size(), 3u);
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(raw[1], v));
    EXPECT_EQ(v.StringOr("text", ""), "    Q.   Caf<0233>?");
    // The default of -1 differs from the expected 0, so a missing key fails the check instead of
    // passing for a page number.
    EXPECT_EQ(v.IntOr("page", -1), 0);
    ASSERT_TRUE(qv::ParseJson(raw[0], v));
    // With dot commands switched off, .QN ON is ordinary text and its dot field is present but
    // empty.
    EXPECT_EQ(v.StringOr("dot", "x"), "");
}

TEST(ToolLines, InformationRecordAndRefusals) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    info.setStartPageNumber(5);
    std::string inf = WriteInfo(dir, "AB.INF", info);
    std::string path = dir.Write("job.txt", qvtest::CrLf({"a", ".PA", "b"}));
    std::vector<std::string> out = Tool({"lines", path, "--inf", inf});
    // A .txt job has no companion lines, so each of the three lines gives its own object.
    ASSERT_EQ(out.size(), 3u);
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(out[2], v));
    // Counting starts at the record's page 5 and the .PA moves it on to 6. The flags then hold
    // only the page-start bit.
    EXPECT_EQ(v.IntOr("page", 0), 6);
    EXPECT_EQ(v.IntOr("lineFlags", 0), 0x80);

    std::string o, e;
    EXPECT_EQ(RunProgram("qvtool/qvtool", {"lines", dir / "missing.WRK"}, o, e), 1);
    EXPECT_FALSE(e.empty());
    EXPECT_EQ(RunProgram("qvtool/qvtool", {"lines", path, "--inf", dir / "none.INF"}, o, e), 1);
    EXPECT_EQ(RunProgram("qvtool/qvtool", {"lines", path, "--options", "zz"}, o, e), 2) << "a usage error";
}

// The help's promise: 0 on success, 1 on a failure told on standard error, 2 on a
// usage error (missing or unknown arguments, a malformed option value).
TEST(ToolExitStatus, UsageErrorsAreTwoAndFailuresOne) {
    qvtest::TempDir dir;
    std::string job = dir.Write("job.txt", qvtest::CrLf({"a"}));
    // The file exists, so the status 2 expected from the sign case must come from its malformed
    // page argument and not from a missing input.
    std::string notPdf = dir.Write("plain.pdf", "not a pdf");
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 2},
        {{"no-such-command"}, 2},
        {{"lines"}, 2},
        {{"lines", job, "extra"}, 2},
        {{"lines", job, "--options", "zz"}, 2},
        {{"lines", job, "--inf"}, 2},
        {{"pages", "1", "--program", "other"}, 2},
        {{"info"}, 2},
        {{"index", job, "--style", "sideways"}, 2},
        {{"sign", notPdf, "--p12", "x.p12", "--page", "zero", "--rect", "0,0,1,1"}, 2},
        {{"notesprint"}, 2},
        {{"printers", "extra"}, 2},
        {{"lines", dir / "missing.WRK"}, 1},
        {{"info", dir / "missing.INF"}, 1},
        {{"encrypt", dir / "missing.pdf"}, 1},
        {{"volumes", job, "--inf", dir / "none.INF"}, 1},
    };
    for (const Case& c : cases) {
        std::string o, e, shown;
        // The joined arguments identify the failing case in the messages, as the cases have no
        // names.
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(RunProgram("qvtool/qvtool", c.args, o, e), c.status) << shown;
        EXPECT_FALSE(e.empty()) << shown << ": the reason is told on standard error";
    }
}

TEST(ToolPages, ExactOutputs) {
    // Blank, comma and semicolon all separate, and the entries come out sorted although 23 was
    // typed first.
    EXPECT_EQ(Tool({"pages", "23,4,7 11-15;32-40"}),
              std::vector<std::string>{R"({"entries":[[4,4],[7,7],[11,15],[23,23],[32,40]],"messages":[]})"});
    EXPECT_EQ(Tool({"pages", "--all"}), std::vector<std::string>{R"({"entries":[[0,2147483647]],"messages":[]})"});
    EXPECT_EQ(
        Tool({"pages", "40-32", "--program", "tessalin"}, 1),
        std::vector<std::string>{
            R"({"refused":{"caption":"Quorvanta - Tessalin Error ","text":"End Page Number is less than Beg Page Number"}})"});
    // An empty argument is still an argument: the tool reports the refusal on standard output with
    // status 1, not as a usage error with status 2.
    EXPECT_EQ(Tool({"pages", ""}, 1),
              std::vector<std::string>{
                  R"({"refused":{"caption":"Quorvanta - Velmar Error","text":" No page numbers entered. "}})"});
    std::string fifty;
    // Fifty entries are just enough for the warning. The call still succeeds, so the message
    // appears beside the entries and not under "refused".
    for (int i = 1; i <= 50; ++i) fifty += std::to_string(i) + " ";
    std::vector<std::string> out = Tool({"pages", fifty, "--program", "velmar"});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(
                  R"("messages":[{"caption":"Quorvanta - Velmar Warning ","text":"Too many page selections"}])"),
              std::string::npos);
    // Tool itself checks the status, so the returned lines are not needed.
    Tool({"pages", "1", "--program", "other"}, 2);
}

TEST(ToolVolumes, ExactOutput) {
    qvtest::TempDir dir;
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the last literal is split to end the \x0B escape
    std::string path = dir.Write("job.txt", qvtest::CrLf({".TS 12", "v1 p1", ".PA", "v1 p2", ".PA", "v1 p3", ".LP 9",
                                                          ".PA", ".PN 1", "v2 p1", ".PA",
                                                          "v2 \x0B"
                                                          "p2\x0B"}));
    // NOLINTEND(bugprone-suspicious-missing-comma)
    EXPECT_EQ(Tool({"volumes", path}),
              std::vector<std::string>{
                  R"({"count":2,"first":[1,1],"last":[3,2],"statedFirst":[1,1],"statedLast":[9,2],)"
                  R"("hasLabel":false,"hasRedacted":true,"timeAdjust":12,)"
                  R"("rows":["All Volumes","Volume 1 - Pgs: 1 to 3","Volume 2 - Pgs: 1 to 2"]})"});
}

TEST(ToolVolumes, RedactionsAsTagsOrHighBytesAreFound) {
    for (const char* line : {"a <x0b>secret<x0b>", "a <0011>secret<0011>", "a <re>secret<re>", "a \x8Bsecret\x8B"}) {
        qvtest::TempDir dir;
        std::string path = dir.Write("job.txt", qvtest::CrLf({"first", line, "last"}));
        std::vector<std::string> out = Tool({"volumes", path});
        ASSERT_EQ(out.size(), 1u) << line;
        EXPECT_NE(out[0].find(R"("hasRedacted":true)"), std::string::npos) << line;
    }
    qvtest::TempDir dir;
    // The counterpart to the loop above: a tag for code 12 is decoded too but is no redaction
    // toggle.
    std::string path = dir.Write("job.txt", qvtest::CrLf({"first", "a <x0c>form feed, no toggle", "last"}));
    std::vector<std::string> out = Tool({"volumes", path});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(R"("hasRedacted":false)"), std::string::npos);
}

// The bundled sample job, read the way the print programs read it.
TEST(ToolSample, SampleTranscriptPagesAndQuestions) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(RunProgram("samples/makesample", {dir / "job"}, out, err), 0) << err;
    std::vector<std::string> lines = Tool({"lines", dir / "job/SMITH.WRK", "--inf", dir / "job/RJONES.INF"});
    // Guards the checks below, since an empty output would skip the loop and lines.back() needs at
    // least one line.
    ASSERT_GT(lines.size(), 30u);
    int lastPage = 0, lastQuestion = 0, titleLines = 0, questionLines = 0;
    bool sawStampedCompanion = false, pageDrop = false;
    for (const std::string& l : lines) {
        qv::JsonValue v;
        ASSERT_TRUE(qv::ParseJson(l, v)) << l;
        int page = static_cast<int>(v.IntOr("page", 0));
        // The sample is a single volume, so a falling page number would mean a false volume
        // boundary.
        if (page < lastPage) pageDrop = true;
        lastPage = page;
        int flags = static_cast<int>(v.IntOr("lineFlags", 0));
        int format = static_cast<int>(v.IntOr("formatState", 0));
        std::string text = v.StringOr("text", "");
        bool textLine = v.StringOr("dot", "") == "";
        if (textLine && (format & 0x80)) ++titleLines;
        // The question flag is a result of text lines; command lines leave it as it was.
        if (textLine && (flags & 0x01)) {
            ++questionLines;
            EXPECT_EQ(text.compare(0, 9, "    Q.   "), 0) << text;
            // Question numbers must rise by exactly one from the line before, whatever kind of
            // line that was, which is why lastQuestion is updated for every line at the end of the
            // loop.
            EXPECT_EQ(v.IntOr("question", 0), lastQuestion + 1) << text;
        }
        lastQuestion = static_cast<int>(v.IntOr("question", 0));
        std::string companion = v.StringOr("companion", "");
        // The length is tested first so that reading position 33 stays inside the string.
        if (companion.size() >= 39 && companion[33] == ':') sawStampedCompanion = true;
        if (text.find("EXAMINATION") != std::string::npos) {
            EXPECT_EQ(page, 2);
            EXPECT_EQ(flags & 0x80, 0x80);  // the examination starts a page
        }
    }
    EXPECT_FALSE(pageDrop);
    EXPECT_GE(lastPage, 3);
    EXPECT_GT(titleLines, 5);
    EXPECT_GE(questionLines, 8);
    EXPECT_TRUE(sawStampedCompanion);
    EXPECT_NE(lines.back().find("Caf\xC3\xA9"), std::string::npos);  // <0233> decoded

    std::vector<std::string> volumes = Tool({"volumes", dir / "job/SMITH.WRK", "--inf", dir / "job/RJONES.INF"});
    ASSERT_EQ(volumes.size(), 1u);
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(volumes[0], v));
    EXPECT_EQ(v.IntOr("count", 0), 1);
    const qv::JsonValue* redacted = v.Find("hasRedacted");
    // A fatal check, because the pointer is dereferenced on the next line.
    ASSERT_NE(redacted, nullptr);
    EXPECT_TRUE(redacted->boolean);
}

}  // namespace
