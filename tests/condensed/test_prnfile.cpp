/*
 * Checks how a print file is read back as numbered lines with page number, page flags and text.
 * Two tests build the bytes in a string, write them to a temporary directory, open the reader and
 * call Next until it returns false, then compare the collected lines. The column rule and the name
 * test need no file, since both are static calls.
 */
#include <gtest/gtest.h>

#include "condensed/prnfile.h"
#include "tests/support/testsupport.h"

namespace {

// A numbered print-file line: the number in columns 10-11, the text from column 15.
std::string Numbered(int n, const std::string& text) {
    char buf[32];
    // Nine blanks, two digits and three blanks make 14 characters. A three-digit number would push
    // the text out of column 15.
    std::snprintf(buf, sizeof buf, "         %2d   ", n);
    return std::string(buf) + text;
}

TEST(PrintFile, PagesLinesAndOverprints) {
    qvtest::TempDir dir;
    std::string bytes;
    bytes += "                                                      12\r\n";
    bytes += "\r\n";
    bytes += Numbered(1, "Q.   Where were you?") + "\r\n";
    bytes += Numbered(2, "A.   At home.") + "\r" + "              ___\r\n";  // overprinted underline
    bytes += "     SMITH REPORTING\r\n";                                     // footer: no number
    bytes += "\f    Page 13 of the transcript\r\n";
    bytes += Numbered(10, "MR. JONES:  Objection.") + "\r\n";
    bytes += Numbered(11, "") + "\r\n";
    bytes += "\f";
    std::string path = dir.Write("JOB.PRN", bytes);

    qv::PrintFileReader r;
    ASSERT_TRUE(r.Open(path));
    std::vector<qv::PrintFileLine> lines;
    qv::PrintFileLine l;
    while (r.Next(l)) lines.push_back(l);
    // The page headings, the blank line, the footer and the closing form feed yield no line of
    // their own.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pageNumber, 12);
    EXPECT_EQ(lines[0].lineNumber, 1);
    EXPECT_EQ(lines[0].text, "Q.   Where were you?");
    EXPECT_TRUE(lines[0].newPage);
    EXPECT_FALSE(lines[0].endPage);
    // The second pass opens with 14 blanks, as wide as the number prefix, and its underscores are
    // joined after the first pass's text.
    EXPECT_EQ(lines[1].text, "A.   At home.___");
    EXPECT_FALSE(lines[1].newPage);
    EXPECT_EQ(lines[2].pageNumber, 13);
    EXPECT_EQ(lines[2].lineNumber, 10);
    EXPECT_TRUE(lines[2].newPage);
    EXPECT_TRUE(lines[2].endPage);
    EXPECT_EQ(lines[3].lineNumber, 11);
    EXPECT_EQ(lines[3].text, "");
}

// The digits stand at indexes 9 and 10 and the text starts at 14, so a line ending right after
// "07" still gives 7.
TEST(PrintFile, LineNumberColumns) {
    struct Case {
        std::string line;
        int number;
        std::string text;
    } cases[] = {
        {"          5   text", 5, "text"},  // blank tens column counts as 0
        {"         25   more", 25, "more"},
        {"123456789", -1, ""},           // not longer than 9
        {"1234567890", -1, ""},          // no eleventh character
        {"          x   text", -1, ""},  // eleventh character not a digit
        {"         07", 7, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(qv::PrintFileReader::ParseLineNumber(c.line, text), c.number) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

// A line of many megabytes (without an end, or overprinted by one as long) is read in
// bounded room: its head is kept, the rest dropped, and the lines after it still come.
TEST(PrintFile, AHugeLineIsReadInBoundedRoom) {
    const std::string huge(8u << 20, 'x');
    struct Case {
        const char* name;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"text", Numbered(1, huge)},
        {"overprint", Numbered(1, "start") + "\r" + huge},
        {"header", "Page 4 " + huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        std::string bytes = "Page 4\r\n";
        // Here the long line replaces the short heading, so page 4 can only come from its own
        // head.
        if (std::string(c.name) == "header")
            bytes = c.line + "\r\n";
        else
            bytes += c.line + "\r\n";
        bytes += Numbered(2, "after the long line") + "\r\n";
        std::string path = dir.Write("JOB.PRN", bytes);

        qv::PrintFileReader r;
        ASSERT_TRUE(r.Open(path));
        std::vector<qv::PrintFileLine> lines;
        qv::PrintFileLine l;
        while (r.Next(l)) lines.push_back(l);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, "after the long line");
        EXPECT_EQ(lines.back().pageNumber, 4);
        for (const auto& line : lines) EXPECT_LE(line.text.size(), qv::PrintFileReader::kLineKept);
        EXPECT_LE(r.LineRoomPeak(), 2 * qv::PrintFileReader::kLineKept);
        // A peak of zero would pass the upper bound without anything having been measured.
        EXPECT_GT(r.LineRoomPeak(), 0u);
    }
}

TEST(PrintFile, RecognisedByName) {
    // Case does not matter, and a further extension may follow.
    EXPECT_TRUE(qv::PrintFileReader::IsPrintFileName("/x/JOB.PRN"));
    EXPECT_TRUE(qv::PrintFileReader::IsPrintFileName("job.prn.old"));
    EXPECT_FALSE(qv::PrintFileReader::IsPrintFileName("job.wrk"));
}

TEST(PrintFile, MissingFileDoesNotOpen) {
    qvtest::TempDir dir;
    qv::PrintFileReader r;
    EXPECT_FALSE(r.Open(dir / "none.prn"));
    qv::PrintFileLine l;
    // After a failed Open a read loop ends at once.
    EXPECT_FALSE(r.Next(l));
}

}  // namespace
