#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/files.h"
#include "common/infofile.h"
#include "common/json.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using notestest::DictImage;
using notestest::Entry;
using notestest::NoteImage;
using notestest::Outline;
using notestest::St;

namespace {

// Checks the exit code with EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value. The tool's error text goes into the failure message, and the output lines are
// returned even when the code differs. Callers that expect a failure pass the code and may ignore
// the result.
std::vector<std::string> Tool(const std::vector<std::string>& args, int expectedExit = 0) {
    std::string out, err;
    int rc = qvtest::RunProgram("qvtool/qvtool", args, out, err);
    EXPECT_EQ(rc, expectedExit) << err;
    return qvtest::Lines(out);
}

TEST(NotesTool, Outline) {
    // The slash separates strokes. In the hex form T is 0x10 of the first byte and the right-hand
    // S is 0x04 of the third, giving 100004; A is 0x40 of the second, giving 004000.
    auto lines = Tool({"outline", "TS/a"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0],
        "{\"count\":2,\"strokes\":[{\"hex\":\"100004\",\"render\":\"   T                 S  \",\"bracketed\":\"[T-"
        "S]\"},{\"hex\":\"004000\",\"render\":\"         A              \",\"bracketed\":\"[A]\"}]}");
    // A digit brings the number bar with it: 1 is the bar (0x40) plus the left S (0x20), so the
    // first byte is 0x60. The right-hand S has no digit, so the bracketed form keeps the "#".
    lines = Tool({"outline", "1S"});
    EXPECT_EQ(lines[0],
              "{\"count\":1,\"strokes\":[{\"hex\":\"600004\",\"render\":\" #1                  S  \",\"bracketed\":\"[#"
              "1-S]\"}]}");
    // A lone separator is an empty outline, not an error: exit code 0 and a count of zero.
    EXPECT_EQ(Tool({"outline", "/"})[0], "{\"count\":0,\"strokes\":[]}");
}

TEST(NotesTool, Notes) {
    qvtest::TempDir dir;
    std::string header = notestest::NoteHeader("RJONES");
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 13;
    t.tm_min = 5;
    // Builds a Windows FILETIME: 11644473600 seconds lie between 1601 and 1970, and each second
    // has 10,000,000 ticks of 100 ns. timegm reads the fields as UTC, so the value does not depend
    // on the machine's time zone.
    uint64_t ft = static_cast<uint64_t>(::timegm(&t) + 11644473600LL) * 10000000ULL;
    // Stores the 64-bit time low byte first in bytes 118 to 125, just before the two characters
    // set at 126 and 127.
    for (int i = 0; i < 8; ++i) header[118 + i] = static_cast<char>((ft >> (8 * i)) & 0xFF);
    header[101] = 2;
    header[126] = 'V';
    header[127] = '3';
    std::string image = header;
    for (const auto& s : {St("A"), St("*"), St("PW")}) image += notestest::Raw(s.bytes[0], s.bytes[1], s.bytes[2]);
    dir.Write("SMITH.NOT", image + notestest::Raw(0x1A, 0x1A, 0x1A));  // a filler record ends the steno
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    info.setCorrectionMode('1');
    // The explicit size matters: a string built from the pointer alone would end at the first zero
    // byte of the record.
    dir.Write("RJONES.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));

    // Copies the value before setenv, which may invalidate the pointer getenv returned. The
    // separate flag tells an unset variable from an empty one, so the right state can be restored.
    std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    bool hadTz = std::getenv("TZ") != nullptr;
    ::setenv("TZ", "UTC", 1);
    // The expected "01:05:00 p.m." is 13:05 in UTC, so this run has to happen while TZ is
    // overridden.
    auto lines = Tool({"notes", dir / "SMITH.NOT", "--inf", dir / "RJONES.INF"});
    // Same notes under a lower-case name and without the info file. The name must still resolve,
    // and no correction mode applies.
    auto plain = Tool({"notes", dir / "smith.not"});
    if (hadTz)
        ::setenv("TZ", oldTz.c_str(), 1);
    else
        ::unsetenv("TZ");

    // The assertions come after TZ is restored, since a failing ASSERT leaves the test at once and
    // would carry the override into later tests.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "{\"reporter\":\"RJONES\",\"strokes\":3,\"folds\":1,\"date\":\"03-03-2026\",\"time\":\"01:05:00 p.m.\","
              "\"how\":\"Real-time Program\"}");
    // With mode 1 the asterisk at index 1 flags itself and the stroke before it with 64, while PW
    // after it stays 0. The plain run below shows A with flags 0.
    EXPECT_EQ(lines[1], "{\"i\":0,\"hex\":\"004000\",\"render\":\"         A              \",\"flags\":64}");
    EXPECT_EQ(lines[2], "{\"i\":1,\"hex\":\"001000\",\"render\":\"           *            \",\"flags\":64}");
    EXPECT_EQ(lines[3], "{\"i\":2,\"hex\":\"060000\",\"render\":\"     PW                 \",\"flags\":0}");
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[1], "{\"i\":0,\"hex\":\"004000\",\"render\":\"         A              \",\"flags\":0}");

    dir.Write("EMPTY.NOT", header);
    std::string out, err;
    // A header with no strokes behind it must fail with code 1, put the reason on the error stream
    // and print no partial JSON.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"notes", dir / "EMPTY.NOT"}, out, err), 1);
    EXPECT_NE(err.find("The note file does not contain steno."), std::string::npos);
    EXPECT_TRUE(out.empty());
}

// The first run of the tool sees "#*" as a correction stroke in modes 3 and 4, as
// every later one does.
TEST(NotesTool, NumberStarCorrectsInModesThreeAndFour) {
    for (char mode : {'3', '4'}) {
        SCOPED_TRACE(std::string(1, mode));
        // A new directory for each mode keeps files left by the mode 3 runs away from mode 4.
        qvtest::TempDir dir;
        std::string image = notestest::NoteHeader("RJONES");
        for (const auto& s : {St("A"), St("#*"), St("PW")}) image += notestest::Raw(s.bytes[0], s.bytes[1], s.bytes[2]);
        dir.Write("SMITH.NOT", image);
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        info.setCorrectionMode(mode);
        dir.Write("RJONES.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
        // Both runs use the same files without rewriting them, so the second also meets whatever
        // the first left on disk.
        for (int run = 0; run < 2; ++run) {
            auto lines = Tool({"notes", dir / "SMITH.NOT", "--inf", dir / "RJONES.INF"});
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_NE(lines[1].find("\"flags\":64}"), std::string::npos) << lines[1];
            // 401000 is the number bar (0x40 in the first byte) plus the asterisk (0x10 in the
            // second), which shows that the stroke keeps its bar while acting as a correction.
            EXPECT_NE(lines[2].find("\"hex\":\"401000\""), std::string::npos) << lines[2];
            EXPECT_NE(lines[2].find("\"flags\":64}"), std::string::npos) << lines[2];
            EXPECT_NE(lines[3].find("\"flags\":0}"), std::string::npos) << lines[3];
        }
    }
}

// Dictionary shared by the listing and translation tests. A is an entry by itself and also the
// start of A/PW, which exercises longest-match lookup, and KR has a text that a job dictionary can
// override.
std::string PersonalImage() {
    qv::DictEntry kaf = Entry(Outline({"KA"}), "Caf<0233>");
    kaf.firstUsed = 9558;
    kaf.lastUsed = 9560;
    kaf.usage = 3;
    return DictImage(
        {kaf, Entry(Outline({"A", "PW"}), "about"), Entry(Outline({"A"}), "a"), Entry(Outline({"KR"}), "see")});
}

TEST(NotesTool, Dict) {
    qvtest::TempDir dir;
    dir.Write("R.PER", PersonalImage());
    auto lines = Tool({"dict", dir / "R.PER"});
    ASSERT_EQ(lines.size(), 4u);
    // The listing runs in descending order of outline bytes, not in the order given to the image:
    // 088000, 084000, 004000/060000, 004000. The longer outline thus precedes its own prefix.
    EXPECT_EQ(lines[0], "{\"strokes\":[\"088000\"],\"text\":\"see\",\"firstUsed\":0,\"lastUsed\":0,\"usage\":0}");
    // The escape <0233> is a decimal character code: 233 is U+00E9, printed as the UTF-8 bytes C3
    // A9.
    EXPECT_EQ(lines[1],
              "{\"strokes\":[\"084000\"],\"text\":\"Caf\xC3\xA9\",\"firstUsed\":9558,\"lastUsed\":9560,\"usage\":3}");
    EXPECT_EQ(lines[2],
              "{\"strokes\":[\"004000\",\"060000\"],\"text\":\"about\",\"firstUsed\":0,\"lastUsed\":0,\"usage\":0}");
    EXPECT_EQ(lines[3], "{\"strokes\":[\"004000\"],\"text\":\"a\",\"firstUsed\":0,\"lastUsed\":0,\"usage\":0}");

    // Lookup returns the longest entry that starts the given strokes. Here two of three match; in
    // the next query A/KA has no entry, so it falls back to A alone.
    EXPECT_EQ(Tool({"dict", dir / "R.PER", "--lookup", "004000/060000/088000"})[0],
              "{\"found\":true,\"strokes\":[\"004000\",\"060000\"],\"text\":\"about\"}");
    EXPECT_EQ(Tool({"dict", dir / "R.PER", "--lookup", "004000/084000"})[0],
              "{\"found\":true,\"strokes\":[\"004000\"],\"text\":\"a\"}");
    // 404000 is A with the number bar, a different key from 004000 until the option drops the bar
    // bit.
    EXPECT_EQ(Tool({"dict", dir / "R.PER", "--lookup", "404000"})[0], "{\"found\":false,\"strokes\":[],\"text\":\"\"}");
    EXPECT_EQ(Tool({"dict", dir / "R.PER", "--lookup", "404000", "--ignore-number-bar"})[0],
              "{\"found\":true,\"strokes\":[\"004000\"],\"text\":\"a\"}");
    Tool({"dict", dir / "R.PER", "--lookup", "00400"}, 2);  // a malformed option value
    // A file that cannot be found gives code 1, distinct from code 2 for bad arguments.
    Tool({"dict", dir / "NONE.PER"}, 1);
}

TEST(NotesTool, Translate) {
    qvtest::TempDir dir;
    std::string notes = NoteImage({St("A"), St("PW"), St("KR"), St("#ST"), St("T-S"), St("TK")});
    dir.Write("SMITH.NOT", notes);
    dir.Write("R.PER", PersonalImage());
    dir.Write("SMITH.JOB", DictImage({Entry(Outline({"KR"}), "sea"), Entry(Outline({"T-S"}), "this")}));
    auto lines = Tool({"translate", dir / "SMITH.NOT", "--per", dir / "R.PER", "--job", dir / "SMITH.JOB"});
    ASSERT_EQ(lines.size(), 5u);
    // "i" is the first stroke covered and "n" how many, so the next line starts at i + n: A and PW
    // take 0 and 1, and KR follows at 2.
    EXPECT_EQ(lines[0], "{\"i\":0,\"n\":2,\"text\":\"about\",\"job\":false}");
    // Both dictionaries define KR; the job entry "sea" wins over the personal "see".
    EXPECT_EQ(lines[1], "{\"i\":2,\"n\":1,\"text\":\"sea\",\"job\":true}");
    // Strokes without an entry fall back to their bracketed form: #ST reads as the bare digits 12,
    // and TK becomes [TK-].
    EXPECT_EQ(lines[2], "{\"i\":3,\"n\":1,\"text\":\"12\",\"job\":false}");
    EXPECT_EQ(lines[3], "{\"i\":4,\"n\":1,\"text\":\"this\",\"job\":true}");
    EXPECT_EQ(lines[4], "{\"i\":5,\"n\":1,\"text\":\"[TK-]\",\"job\":false}");
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.d$$"));  // the job database is gone again

    auto personalOnly = Tool({"translate", dir / "SMITH.NOT", "--per", dir / "R.PER"});
    ASSERT_EQ(personalOnly.size(), 5u);
    EXPECT_EQ(personalOnly[1], "{\"i\":2,\"n\":1,\"text\":\"see\",\"job\":false}");
    Tool({"translate", dir / "SMITH.NOT"}, 2);  // a usage error: --per is required
}

}  // namespace

namespace {

TEST(NotesTool, SampleJobTranslatesToTheTranscriptsWords) {
    qvtest::TempDir dir;
    std::string out, err;
    qvtest::RunProgram("samples/makesample", {dir.path()}, out, err);
    // The presence of the notes file decides whether generation worked; the generator's error text
    // explains a failure.
    ASSERT_TRUE(qv::FileExists(dir / "SMITH.NOT")) << err;
    auto lines = Tool({"translate", dir / "SMITH.NOT", "--per", dir / "RJONES.PER", "--job", dir / "SMITH.JOB"});
    std::string text;
    int fromJob = 0;
    for (const auto& l : lines) {
        qv::JsonValue v;
        ASSERT_TRUE(qv::ParseJson(l, v)) << l;
        // Joining the pieces with single spaces lets the phrases below span several output lines.
        if (!text.empty()) text += ' ';
        text += v.StringOr("text", "");
        if (const auto* j = v.Find("job"); j && j->boolean) ++fromJob;
    }
    EXPECT_NE(text.find("Q. please state your full name for the record . A. Maria Elena Delgado ."), std::string::npos)
        << text;
    EXPECT_NE(text.find("At the Acme Freight terminal in Carson City ."), std::string::npos) << text;
    // Strokes with no translation stay visible in brackets. No info file is passed here, and the
    // asterisk comes out as text.
    EXPECT_NE(text.find("[THRAOE] [*]"), std::string::npos) << text;
    EXPECT_EQ(fromJob, 3);  // Maria, Elena, Acme
}

}  // namespace
