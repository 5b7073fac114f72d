// The line reader: line splitting, companion lines, soft returns, transformations,
// buffering across refills and over-long lines, and the reporter code.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "tests/transcript/fixture.h"
#include "transcript/reader.h"

namespace {

using qvtest::TempDir;

// One line as the reader delivers it. The defaults describe a line with a hard end, after a line
// with a hard end, in a file without companion lines, so a table row can write just {"AB"} for
// that.
struct Expect {
    std::string text;
    int soft = 0;
    int prevSoft = 0;
    std::string companion;
};

// One row of the table: the bytes go into a file called name, are read with the two option sets,
// and must come out as lines. The name is part of the input, because its extension decides whether
// every second line is taken as a companion.
struct ReaderCase {
    const char* label;
    const char* name;
    std::string bytes;
    uint8_t options = 0;
    uint8_t options2 = 0;
    std::vector<Expect> lines;
};

// Reads a whole transcript and copies each delivered line into strings, so the result outlives the
// reader. The options and the buffer size are set before the open. A failed open is reported with
// EXPECT, not ASSERT, because a function that returns a value cannot use the fatal form; callers
// therefore check the number of lines themselves.
std::vector<Expect> ReadPlain(const std::string& path, uint8_t options, uint8_t options2, uint32_t bufferSize = 8192,
                              int64_t* consumed = nullptr) {
    qv::TranscriptReader r;
    r.fileName = path;
    r.bufferSize = bufferSize;
    r.options = options;
    r.options2 = options2;
    std::vector<Expect> out;
    EXPECT_TRUE(qv::OpenTranscript(r)) << path;
    while (qv::ReadTranscriptLine(r))
        out.push_back({r.currentLine, r.softReturn, r.previousSoftReturn, r.companionLine});
    // The loop ends on a false return, and atEnd tells that the reader counts this as the end of
    // the transcript.
    EXPECT_EQ(r.atEnd, 1);
    // Further reads stay at the end.
    EXPECT_FALSE(qv::ReadTranscriptLine(r));
    // Fetched before CloseTranscript, so the count does not depend on what closing does to the
    // reader's fields.
    if (consumed) *consumed = r.bytesConsumed;
    qv::CloseTranscript(r);
    return out;
}

// No state is shared between cases; the class only binds the parameter type to the suite.
class ReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, DeliversTheExpectedLines) {
    const ReaderCase& c = GetParam();
    TempDir dir;
    std::string path = dir.Write(c.name, c.bytes);
    std::vector<Expect> got = ReadPlain(path, c.options, c.options2);
    // Fatal on purpose: the loop below indexes both vectors with one counter, so a differing
    // length must stop the case here.
    ASSERT_EQ(got.size(), c.lines.size()) << c.label;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, c.lines[i].text) << c.label << " line " << i;
        EXPECT_EQ(got[i].soft, c.lines[i].soft) << c.label << " line " << i;
        EXPECT_EQ(got[i].prevSoft, c.lines[i].prevSoft) << c.label << " line " << i;
        EXPECT_EQ(got[i].companion, c.lines[i].companion) << c.label << " line " << i;
    }
}

// Longer than the 254 characters a line keeps; the table and the test of the consumed bytes both
// use it.
const std::string k300(300, 'x');

// Some literals are split, as in "\x8A" "CD", because a hex escape takes in every hex digit that
// follows: unsplit, the C and D would become part of the escape. In the code tag rows <x41> is
// hexadecimal and <0065> decimal, and both give 65, the letter A. With the high bit stripped, 0xC1
// becomes 0x41 (A) and 0xE2 becomes 0x62 (b). Cases are named by index, since a gtest name may not
// hold the blanks and punctuation of the labels.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderCases,
    ::testing::Values(
        ReaderCase{"crlf", "a.txt", "AB\r\nCD\r\n", 0, 0, {{"AB"}, {"CD"}}},
        ReaderCase{"soft return", "a.txt", "AB\x8D\nCD\r\n", 0, 0, {{"AB", 1, 0}, {"CD", 0, 1}}},
        ReaderCase{"bare LF is a blank", "a.txt", "A\nB\r\n", 0, 0, {{"A B"}}},
        ReaderCase{"LF at a line start", "a.txt", "AB\r\n\nCD\r\n", 0, 0, {{"AB"}, {" CD"}}},
        // clang-format off
        ReaderCase{"high-bit LF ends a line", "a.txt", "AB\r\x8A" "CD\x8D\x8A", 0, 0, {{"AB"}, {"CD", 1, 0}}},
        ReaderCase{"leading EOF marks skipped", "a.txt", "\x1A\x1A" "AB\r\n", 0, 0, {{"AB"}}},
        ReaderCase{"EOF mark ends a line, dropping the byte before", "a.txt", "AB\x1A" "CD\r\n", 0, 0, {{"A"}, {"CD"}}},
        // clang-format on
        ReaderCase{"last line without terminator", "a.txt", "AB\r\nCD", 0, 0, {{"AB"}}},
        ReaderCase{
            "300 characters kept to 254", "a.txt", k300 + "\r\nnext\r\n", 0, 0, {{std::string(254, 'x')}, {"next"}}},
        ReaderCase{"paired file",
                   "job.TRN",
                   "t1\r\nc1\r\nt2\r\nc2\r\n",
                   qv::OPT_UPPER,
                   0,
                   {{"T1", 0, 0, "c1"}, {"T2", 0, 0, "c2"}}},
        ReaderCase{"paired, lower-case extension", "job.trn", "t1\r\nc1\r\n", 0, 0, {{"t1", 0, 0, "c1"}}},
        ReaderCase{"paired file ends without companion", "job.WRK", "t1\r\nc1\r\nt2\r\n", 0, 0, {{"t1", 0, 0, "c1"}}},
        ReaderCase{"not paired after .bak", "job.trn.bak", "t1\r\nc1\r\n", 0, 0, {{"t1"}, {"c1"}}},
        ReaderCase{"code tags",
                   "a.txt",
                   "a<x41>b\r\na<0065>b\r\na<x4\r\n",
                   0,
                   qv::OPT2_DECODE_TAGS,
                   {{"aAb"}, {"aAb"}, {"a<x4"}}},
        ReaderCase{"tags left alone without the option", "a.txt", "a<x41>b\r\n", 0, 0, {{"a<x41>b"}}},
        ReaderCase{"tilde",
                   "a.txt",
                   "A~B\r\n.H1 ~Title\r\n.5~x\r\n",
                   qv::OPT_TILDE_TO_BLANK,
                   0,
                   {{"A B"}, {".H1 ~Title"}, {".5 x"}}},
        ReaderCase{
            "trim keeps one blank", "a.txt", " \r\nab  \r\n  \r\n", qv::OPT_TRIM_TRAILING, 0, {{" "}, {"ab"}, {" "}}},
        ReaderCase{"strip high bit", "a.txt", "\xC1\xE2\r\n", qv::OPT_STRIP_HIGH_BIT, 0, {{"Ab"}}},
        // 0x80 (the euro sign) strips to NUL: the byte is dropped, the line goes on.
        ReaderCase{"a byte that strips to NUL is dropped",
                   "a.txt",
                   "Price in \x80uro 3rd item\r\n\x80\x80x\r\n",
                   qv::OPT_STRIP_HIGH_BIT | qv::OPT_TILDE_TO_BLANK | qv::OPT_TRIM_TRAILING,
                   qv::OPT2_DECODE_TAGS,
                   {{"Price in uro 3rd item"}, {"x"}}},
        ReaderCase{"a dropped byte before trailing blanks",
                   "a.txt",
                   "a~\x80 \x80\r\n",
                   qv::OPT_STRIP_HIGH_BIT | qv::OPT_TILDE_TO_BLANK | qv::OPT_TRIM_TRAILING | qv::OPT_UPPER,
                   0,
                   {{"A"}}},
        // clang-format off
        ReaderCase{"remove controls keeps high bytes", "a.txt", "a\x02" "b\x13\xE9\r\n", qv::OPT_REMOVE_CONTROLS, 0,
                   // clang-format on
                   {{"ab\xE9"}}},
        ReaderCase{"upper wins over lower", "a.txt", "aB\xe9\r\n", qv::OPT_UPPER | qv::OPT_LOWER, 0, {{"AB\xe9"}}},
        ReaderCase{"lower", "a.txt", "aB1\r\n", qv::OPT_LOWER, 0, {{"ab1"}}},
        ReaderCase{"empty lines", "a.txt", "\r\n\r\nx\r\n", 0, 0, {{""}, {""}, {"x"}}}),
    [](const ::testing::TestParamInfo<ReaderCase>& param) { return "case" + std::to_string(param.index); });

// Upper and lower case count alike, and the extension must match as a whole: ab.wrkx is not
// paired. Only the last extension matters, so x.trn.bak is not paired either, nor is .TRN, which
// has nothing before its dot.
TEST(ReaderNames, PairedByExtension) {
    struct {
        const char* name;
        bool paired;
    } cases[] = {{"x.trn", true}, {"/d/JOB.WRK", true}, {"a.BCK", true},  {"a.bk2", true},
                 {"a.Tmp", true}, {"a.stm", true},      {"a.PTM", true},  {"x.trn.bak", false},
                 {".TRN", false}, {"a.txt", false},     {"a.prn", false}, {"ab.wrkx", false}};
    for (const auto& c : cases) EXPECT_EQ(qv::IsPairedTranscriptName(c.name), c.paired) << c.name;
}

// An empty file is refused just like a missing one, so a caller learns at the open that there is
// nothing to read. One reader goes through all three attempts.
TEST(ReaderOpen, EmptyOrMissingFileFails) {
    TempDir dir;
    qv::TranscriptReader r;
    r.fileName = dir.Write("empty.txt", "");
    EXPECT_FALSE(qv::OpenTranscript(r));
    r.fileName = dir / "missing.txt";
    EXPECT_FALSE(qv::OpenTranscript(r));
    // The retrying open mode must still give up on a file that does not exist.
    r.openMode = qv::OPEN_RETRY_SHARED;
    EXPECT_FALSE(qv::OpenTranscript(r));
}

// Descriptors this process has open.
int OpenDescriptors() {
    // The directory iterator holds a descriptor of its own while it counts, and that one is in the
    // result. Only differences between two calls mean something, because it is included in both.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The reader owns its file: a reopen closes the file it had, and a reader that goes
// away without CloseTranscript (a caller returning early) leaves nothing open; an open
// that fails on its buffer keeps nothing either.
TEST(ReaderOpen, TheReaderLetsGoOfItsFile) {
    TempDir dir;
    const std::string path = dir.Write("a.txt", qvtest::CrLf({"one", "two"}));
    // Taken before the first reader exists, so every later count is measured against a state
    // without transcript files.
    const int before = OpenDescriptors();
    {
        qv::TranscriptReader r;
        r.fileName = path;
        ASSERT_TRUE(qv::OpenTranscript(r));
        // The second open without a close between them must replace the first file: one descriptor
        // more than before, not two. The read that follows starts again at the first line.
        ASSERT_TRUE(qv::OpenTranscript(r));
        EXPECT_EQ(OpenDescriptors(), before + 1);
        ASSERT_TRUE(qv::ReadTranscriptLine(r));
        EXPECT_STREQ(r.currentLine, "one");
    }
    // The block above ended without CloseTranscript, so only the reader's destructor can have
    // closed the file.
    EXPECT_EQ(OpenDescriptors(), before);

    qv::TranscriptReader noBuffer;
    noBuffer.fileName = path;
    // A buffer of zero bytes makes the open fail. The reader is still alive when the descriptors
    // are counted, so the failed open itself must have let go of the file; the destructor has not
    // run yet.
    noBuffer.bufferSize = 0;
    EXPECT_FALSE(qv::OpenTranscript(noBuffer));
    EXPECT_EQ(OpenDescriptors(), before);
}

// The option is set but no information record is attached to the reader, so the open has to refuse
// before any line is read.
TEST(ReaderOpen, DotCommandsNeedAnInformationRecord) {
    TempDir dir;
    qv::TranscriptReader r;
    r.fileName = dir.Write("a.txt", "x\r\n");
    r.options = qv::OPT_DOT_COMMANDS;
    EXPECT_FALSE(qv::OpenTranscript(r));
}

// The three lines with their CR LF take 5 + 5 + 7 = 17 bytes, one more than the 16 of the buffer,
// so the reader has to refill the caller's memory to reach the last line.
TEST(ReaderBuffer, CallerSuppliedBufferIsUsedAndKept) {
    TempDir dir;
    std::string path = dir.Write("a.txt", qvtest::CrLf({"one", "two", "three"}));
    char buffer[16];
    qv::TranscriptReader r;
    r.fileName = path;
    // Setting bufferStart before the open is how a caller lends its memory. bufferBlock then stays
    // empty, which marks the buffer as not owned by the reader.
    r.bufferStart = buffer;
    r.bufferSize = sizeof buffer;
    ASSERT_TRUE(qv::OpenTranscript(r));
    EXPECT_FALSE(r.bufferBlock);
    std::vector<std::string> lines;
    while (qv::ReadTranscriptLine(r)) lines.push_back(r.currentLine);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    qv::CloseTranscript(r);
    // Closing leaves a lent pointer in place.
    EXPECT_EQ(r.bufferStart, buffer);

    // An owned buffer is released at close.
    qv::TranscriptReader owned;
    // Here bufferStart is left alone, so the open allocates. bufferBlock owns the memory and
    // bufferStart only points into it, which is why closing has to clear both: the pointer would
    // dangle otherwise.
    owned.fileName = path;
    ASSERT_TRUE(qv::OpenTranscript(owned));
    EXPECT_TRUE(owned.bufferBlock);
    EXPECT_EQ(owned.bufferStart, owned.bufferBlock.get());
    qv::CloseTranscript(owned);
    EXPECT_FALSE(owned.bufferBlock);
    EXPECT_EQ(owned.bufferStart, nullptr);
}

// The count is not a file offset. Each line adds the characters it keeps plus two for its
// terminator: AB gives 4, CDE gives 5, and the 300 characters, cut to 254, give 256. The sum is
// 265, although the file has 311 bytes.
TEST(ReaderBuffer, BytesConsumedCountsKeptLengthPlusTwo) {
    TempDir dir;
    int64_t consumed = 0;
    ReadPlain(dir.Write("a.txt", "AB\r\nCDE\r\n" + k300 + "\r\n"), 0, 0, 8192, &consumed);
    EXPECT_EQ(consumed, 4 + 5 + 256);
}

// Lines longer than the read buffer must not end the transcript: they are cut like any
// over-long line and reading goes on behind them.
TEST(ReaderBuffer, LineLongerThanTheBufferIsCutAndReadingGoesOn) {
    // 20000 characters need more than two fills of the 8192-byte buffer. The S in front shows that
    // the start of the line is kept and not its tail, and the soft return behind it must survive
    // the cut.
    TempDir dir;
    std::string huge(20000, 'h');
    huge[0] = 'S';
    std::string bytes = "before\r\n" + huge + "\x8D\nafter\r\n" + std::string(9000, 'c') + "\r\nlast\r\n";
    std::string path = dir.Write("a.txt", bytes);
    std::vector<Expect> got = ReadPlain(path, 0, 0);
    // Exactly five lines: the part cut off from an over-long line must not turn up as a line of
    // its own.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].text, "before");
    EXPECT_EQ(got[1].text, "S" + std::string(253, 'h'));
    EXPECT_EQ(got[1].soft, 1);
    EXPECT_EQ(got[2].text, "after");
    EXPECT_EQ(got[2].prevSoft, 1);
    EXPECT_EQ(got[3].text, std::string(254, 'c'));
    EXPECT_EQ(got[4].text, "last");
}

// The companion is cut to 254 characters and its rest skipped up to the terminator. If the rest
// counted as further lines, t2 would no longer be taken as a text line and each later pair would
// be shifted.
TEST(ReaderBuffer, OverlongCompanionLineKeepsThePairing) {
    TempDir dir;
    std::string bytes = "t1\r\n" + std::string(10000, 'c') + "\r\nt2\r\nc2\r\n";
    std::vector<Expect> got = ReadPlain(dir.Write("job.WRK", bytes), 0, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "t1");
    EXPECT_EQ(got[0].companion, std::string(254, 'c'));
    EXPECT_EQ(got[1].text, "t2");
    EXPECT_EQ(got[1].companion, "c2");
}

// The over-long road follows the same rule as a short last line: without a terminator it is not
// delivered, not even in its cut form.
TEST(ReaderBuffer, UnterminatedOverlongLastLineIsNotDelivered) {
    TempDir dir;
    std::vector<Expect> got = ReadPlain(dir.Write("a.txt", "one\r\n" + std::string(9000, 'z')), 0, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "one");
}

// Whatever the buffer size, the reader must deliver the same lines: lines that span
// refills are carried, lines longer than the buffer take the over-long road.
TEST(ReaderBuffer, EveryBufferSizeDeliversTheSameLines) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Plain
    // remainders are used because the standard fixes the output of mt19937 but not that of the
    // distributions.
    std::mt19937 rng(12345);
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 319, so empty lines and lines beyond 254 characters both occur.
        int len = static_cast<int>(rng() % 320);
        if (rng() % 7 == 0) bytes += "\x1A";
        for (int k = 0; k < len; ++k) {
            unsigned v = rng() % 60;
            // About one byte in sixty is a lone LF and one in sixty a lone CR, which places half
            // terminators at arbitrary offsets from a buffer's end.
            char c = v == 0 ? '\n' : v == 1 ? '\r' : static_cast<char>('a' + v % 26);
            bytes += c;
        }
        bytes += (rng() % 4 == 0) ? "\x8D\n" : "\r\n";
    }
    TempDir dir;
    for (const char* name : {"plain.txt", "paired.WRK"}) {
        std::string path = dir.Write(name, bytes);
        int64_t refConsumed = 0;
        // The file has at most 300 * 322 = 96600 bytes, so a buffer of 1 MiB takes it in one fill.
        // This reading, free of refills, is the reference for all the others.
        std::vector<Expect> ref = ReadPlain(path, 0, 0, 1 << 20, &refConsumed);
        // Keeps the comparison from passing on next to nothing. The paired file delivers one line
        // for two in the file, so the limit lies well below 300.
        ASSERT_GT(ref.size(), 100u);
        // A buffer of one byte separates every CR from its LF; 254 to 257 lie around the kept
        // length with and without its two terminator bytes.
        for (uint32_t size : {1u, 2u, 3u, 7u, 64u, 254u, 255u, 256u, 257u, 1000u, 8192u}) {
            int64_t consumed = 0;
            std::vector<Expect> got = ReadPlain(path, 0, 0, size, &consumed);
            ASSERT_EQ(got.size(), ref.size()) << name << " buffer " << size;
            for (size_t i = 0; i < ref.size(); ++i) {
                ASSERT_EQ(got[i].text, ref[i].text) << name << " buffer " << size << " line " << i;
                ASSERT_EQ(got[i].companion, ref[i].companion) << name << " buffer " << size << " line " << i;
                ASSERT_EQ(got[i].soft, ref[i].soft) << name << " buffer " << size << " line " << i;
            }
            EXPECT_EQ(consumed, refConsumed) << name << " buffer " << size;
        }
    }
}

// The code stands behind " RC=" and ends with its line. Only the first 1024 bytes are searched,
// and each failed search clears the caller's string.
TEST(ReporterCode, FoundInTheFirstKilobyte) {
    TempDir dir;
    std::string path = dir.Write("a.WRK", "text\r\n RC=SMITH\r\nmore\r\n");
    std::string code;
    EXPECT_TRUE(qv::ReadReporterCode(path, code));
    EXPECT_EQ(code, "SMITH");

    // The mark fills offsets 1019 to 1022, so only the S at 1023 lies within the first 1024 bytes.
    // A code that is cut off there must not be reported as a short one.
    std::string late(1019, 'x');
    path = dir.Write("late.WRK", late + " RC=SMITH\r\n");
    EXPECT_FALSE(qv::ReadReporterCode(path, code));
    EXPECT_EQ(code, "");

    // Here the mark starts at 1000 and the code with its line end is over by 1007, well inside the
    // limit.
    std::string early(1000, 'x');
    path = dir.Write("early.WRK", early + " RC=AB\r\n");
    EXPECT_TRUE(qv::ReadReporterCode(path, code));
    EXPECT_EQ(code, "AB");

    // A code that is too long is no failure: it is cut to 60 characters.
    path = dir.Write("long.WRK", " RC=" + std::string(80, 'K') + "\r\n");
    EXPECT_TRUE(qv::ReadReporterCode(path, code));
    EXPECT_EQ(code, std::string(60, 'K'));

    path = dir.Write("none.WRK", "no code here\r\n");
    EXPECT_FALSE(qv::ReadReporterCode(path, code));
    EXPECT_FALSE(qv::ReadReporterCode(dir / "missing.WRK", code));
}

// Separators of either kind and the control character 0x7F rule a code out as a whole; no usable
// part of it is returned.
TEST(ReporterCode, ACodeThatIsAPathIsNoReporterCode) {
    qvtest::TempDir dir;
    for (const std::string& written : {std::string("../other/X"), std::string("/some/where/X"), std::string("sub/X"),
                                       std::string("..\\X"), std::string("RJ\x7F")}) {
        std::string path = dir.Write("job.WRK", ". RC=" + written + "\r\ntext\r\n");
        // Filled beforehand, so the check for an empty string proves that a refusal clears it.
        std::string code = "left over";
        EXPECT_FALSE(qv::ReadReporterCode(path, code)) << written;
        EXPECT_EQ(code, "") << written;
    }
}

}  // namespace
