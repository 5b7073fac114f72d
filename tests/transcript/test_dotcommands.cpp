// Dot commands and the counting of pages, lines and questions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "tests/transcript/fixture.h"
#include "transcript/dotcommands.h"

namespace {

using qvtest::Seen;

// Runs short transcripts through the transcript reader and checks what it held after each line:
// the command found, the page, line, question and volume counts, and the state flags. Job carries
// one run: Read writes the lines to a file, reads it with the job's own information record and
// keeps a snapshot per delivered line, and At looks a snapshot up by its text. Settings in info or
// useFooterTable must be made before Read. Commands also write into the record, so header, footer
// and numbering results are looked up in info afterwards. Tests that need the reader's own fields,
// or two passes, open it directly.
struct Job {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    // Entry n-1 takes the footer of command .Fn: 120 characters and the terminator. The reader
    // gets this table only when useFooterTable is set; otherwise footers go into info.
    char footers[5][121] = {};
    bool useFooterTable = false;
    std::vector<Seen> seen;

    // Replaces seen, so references from an earlier Read or At must not be used after another Read.
    const std::vector<Seen>& Read(const std::vector<std::string>& lines) {
        std::string path = dir.Write("t.txt", qvtest::CrLf(lines));
        // A transcript that cannot be opened gives an empty list, which shows up as failures in
        // At.
        seen = qvtest::ReadAll(path, info, useFooterTable ? footers : nullptr);
        return seen;
    }
    // The first line with this text (as delivered).
    const Seen& At(const std::string& text) const {
        for (const auto& s : seen)
            if (s.text == text) return s;
        // ADD_FAILURE does not stop the test, so a reference must still be returned. The static
        // empty Seen outlives the call, and the expectations that follow compare against zeros and
        // empty strings.
        ADD_FAILURE() << "no line " << text;
        static const Seen none;
        return none;
    }
};

TEST(Counting, PageBreakByPA) {
    Job run;
    run.Read({"a", ".PA", "b"});
    // Bit 0x80 marks the first line of a page and 0x40 the end of one. Here the .PA line carries
    // the end, so "b" has 0x80 alone.
    EXPECT_EQ(run.At("a").lineFlags & 0xC0, 0x80);
    EXPECT_EQ(run.At("a").page, 1);
    EXPECT_EQ(run.At("a").line, 1);
    EXPECT_EQ(run.At(".PA").dot, "PA");
    EXPECT_EQ(run.At(".PA").lineFlags & 0x40, 0x40);
    const Seen& b = run.At("b");
    EXPECT_EQ(b.lineFlags & 0xC0, 0x80);
    EXPECT_EQ(b.line, 1);
    EXPECT_EQ(b.page, 2);
}

TEST(Counting, FullPageStartsTheNextOne) {
    Job run;
    run.Read(qvtest::TextLines(26));
    EXPECT_EQ(run.At("line 25").page, 1);
    EXPECT_EQ(run.At("line 25").line, 25);
    EXPECT_EQ(run.At("line 25").lineFlags & 0xC0, 0);
    const Seen& l26 = run.At("line 26");
    EXPECT_EQ(l26.lineFlags & 0xC0, 0xC0);
    EXPECT_EQ(l26.line, 1);
    EXPECT_EQ(l26.page, 2);
}

TEST(Counting, StartPageNumberAndLinesFromTwo) {
    Job run;
    run.info.setStartPageNumber(0);  // 0 counts as 1
    run.info.setNumberFromLine2('Y');
    run.Read({"a", "b", ".PA", "c"});
    EXPECT_EQ(run.At("a").page, 1);
    EXPECT_EQ(run.At("a").line, 2);
    EXPECT_EQ(run.At("b").line, 3);
    EXPECT_EQ(run.At("c").line, 2);
    // Reading writes the corrected start page back into the record, not only into the reader's
    // count.
    EXPECT_EQ(run.info.startPageNumber(), 1);

    Job later;
    later.info.setStartPageNumber(40);
    later.Read({"a", ".PA", "b"});
    EXPECT_EQ(later.At("a").page, 40);
    EXPECT_EQ(later.At("b").page, 41);
}

TEST(Counting, PendingPageNumberAppliesToTheNextPage) {
    Job run;
    // .PN 7 comes after text on page 3, so the rest of that page keeps its number. The next break
    // takes 7 instead of 4, and counting goes on from there to 8.
    run.Read({"p1", ".PA", "p2", ".PA", "p3", ".PN 7", "p3b", ".PA", "p4", ".PA", "p5"});
    EXPECT_EQ(run.At("p3").page, 3);
    EXPECT_EQ(run.At("p3b").page, 3);
    EXPECT_EQ(run.At("p4").page, 7);
    EXPECT_EQ(run.At("p5").page, 8);
}

TEST(Counting, AbsurdArgumentsDoNotOverflow) {
    Job run;
    // .PN stands before any text here, so it numbers the first page itself. .QN ON follows .QN
    // with a number and must not reset that number.
    run.Read({".PN 99999999999", "a", ".PA", "b", ".CP 2147483647", ".QN 2147483647", ".QN ON", "    Q.   x?",
              "    Q.   y?", ".QN -2147483648"});
    // Page and question numbers are held at the largest the suite prints.
    EXPECT_EQ(run.At("a").page, qv::kPageNumberMax);
    // The limit holds the argument, not the count: the next page goes one past it, which must
    // still fit the 32-bit number. The same goes for questions below.
    EXPECT_EQ(run.At("b").page, qv::kPageNumberMax + 1);
    EXPECT_EQ(run.At(".CP 2147483647").lineFlags & 0x40, 0x40);
    EXPECT_EQ(run.At("    Q.   x?").question, qv::kQuestionNumberMax);
    EXPECT_EQ(run.At("    Q.   y?").question, qv::kQuestionNumberMax + 1);
}

// Every numeric argument is held within what it means for its command, whatever the
// transcript writes: the composers' arithmetic starts from these values.
TEST(Arguments, NumericArgumentsAreHeldWithinTheirMeaning) {
    const std::string huge = "999999999999999999999999999999";
    struct Case {
        std::string line;
        // The expected dotNumber, which is 0 when the first field is a file name.
        int32_t number;
        std::vector<int32_t> values;
    };
    const int32_t units = qv::kPageUnitsMax;
    // The limits depend on the command and on the field's place. In the first .IM line field 2 is
    // held to units and field 4 raised from -5 to 0, while the last field may go down to -units.
    // The fifth field of .LF and .LH may reach four times units either way. A negative .PN becomes
    // 1, but a negative .QN or .CP becomes 0.
    const std::vector<Case> cases = {
        {".PO 2147483647", qv::kPageTenthsMax, {qv::kPageTenthsMax}},
        {".PO -2147483648", 0, {0}},
        {".PO " + huge, qv::kPageTenthsMax, {qv::kPageTenthsMax}},
        {".PO 12", 12, {12}},
        {".IM a.bmp,2147483647,2147483647,-5,7," + huge + ",1,-2147483648",
         0,
         {0, units, units, 0, 7, qv::kDotNumberMax, 1, -units}},
        {".IM a.bmp,-2147483648,10,20", 0, {0, -units, 10, 20}},
        {".LF a.bmp,3,2147483647,2147483647,-2147483648", 0, {0, 3, units, units, -4 * units}},
        {".LH a.bmp,3,4,5," + huge, 0, {0, 3, 4, 5, 4 * units}},
        {".ES 2147483647,2147483647,-1", units, {units, units, 0}},
        {".ES -2147483648", -units, {-units}},
        {".CP -5", 0, {0}},
        {".PN " + huge, qv::kPageNumberMax, {qv::kPageNumberMax}},
        {".PN -7", 1, {1}},
        {".PN 42", 42, {42}},
        {".QN -2147483648", 0, {0}},
        {".VL 2147483647", qv::kVolumeNumberMax, {qv::kVolumeNumberMax}},
        {".FP 2147483647", qv::kPageNumberMax, {qv::kPageNumberMax}},
        {".TS -2147483648", -qv::kDotNumberMax, {-qv::kDotNumberMax}},
        {".ZZ 2147483647,-2147483648", qv::kDotNumberMax, {qv::kDotNumberMax, -qv::kDotNumberMax}},
    };
    for (const Case& c : cases) {
        // A new job for each case keeps a page number or mode set by one command from reaching the
        // next.
        Job run;
        run.Read({c.line, "text"});
        const Seen& s = run.At(c.line);
        EXPECT_EQ(s.number, c.number) << c.line;
        EXPECT_EQ(s.values, c.values) << c.line;
    }
}

TEST(Arguments, APageNumberOfZeroOrWordsIsNoneGiven) {
    Job run;
    run.Read({"p1", ".PN 0", ".PN ABC", ".PA", "p2"});
    EXPECT_EQ(run.At(".PN 0").number, 0);
    EXPECT_EQ(run.At(".PN ABC").number, 0);
    // A number of 0 leaves nothing pending, so the break counts on from page 1 to 2. Were 0 taken
    // as a page number, "p2" would stand on page 0.
    EXPECT_EQ(run.At("p2").page, 2);
}

TEST(Counting, PageNumberSuppressionByPN) {
    Job run;
    run.Read({".PN OFF", "a", ".PN ON", "b"});
    // The switch shows in two places: formatState holds the mode in force, lineFlags what applies
    // to this line.
    EXPECT_EQ(run.At("a").formatState & 0x08, 0x08);
    EXPECT_EQ(run.At("a").lineFlags & 0x08, 0x08);
    EXPECT_EQ(run.At("b").lineFlags & 0x08, 0);
}

TEST(Counting, QuestionNumbers) {
    Job run;
    // Question lines before .QN ON are neither flagged nor counted. .QN 10 gives the next question
    // 10 itself, not 11, and .QN OFF leaves the count standing at 11.
    run.Read({"    Q.   not counted yet", ".QN ON", ".QN 10", "    Q.   first?", "    A.   Yes.", "    Q.   second?",
              ".QN OFF", "    Q.   not counted"});
    EXPECT_EQ(run.At("    Q.   not counted yet").lineFlags & 0x01, 0);
    EXPECT_EQ(run.At("    Q.   first?").question, 10);
    EXPECT_EQ(run.At("    Q.   first?").lineFlags & 0x01, 0x01);
    EXPECT_EQ(run.At("    A.   Yes.").lineFlags & 0x01, 0);
    EXPECT_EQ(run.At("    Q.   second?").question, 11);
    EXPECT_EQ(run.At("    Q.   not counted").question, 11);
}

TEST(Counting, QuestionNumberingFromTheStart) {
    Job run;
    run.info.setQuestionNumberingAtStart('Y');
    // The third line begins with "Q." in column 0, while the default pattern wants four blanks
    // before it, so it is plain text.
    run.Read({"    Q.   one?", "    Q.   two?", "Q. not at the designator column"});
    EXPECT_EQ(run.At("    Q.   one?").question, 1);
    EXPECT_EQ(run.At("    Q.   two?").question, 2);
    EXPECT_EQ(run.At("Q. not at the designator column").lineFlags & 0x01, 0);
}

TEST(Counting, ReopeningStartsTheCountsAgain) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    std::string path = dir.Write("t.txt", qvtest::CrLf({".QN ON", "    Q.   one?", ".PA", "    Q.   two?"}));
    qv::TranscriptReader r;
    qvtest::SetUpPrintReader(r, path, &info);
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes start from the same options, whatever the commands of the first pass changed
        // in the reader.
        r.options = qv::PRINT_OPTIONS;
        ASSERT_TRUE(qv::OpenTranscript(r));
        qv::BuildQuestionPatterns(r);
        std::vector<Seen> seen;
        while (qv::ReadTranscriptLine(r)) seen.push_back(qvtest::Snapshot(r));
        qv::CloseTranscript(r);
        // Command lines are delivered too, so the two questions are entries 1 and 3. A count
        // carried over from the first pass would make entry 1 question 3 in the second.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[1].question, 1) << "pass " << pass;
        EXPECT_EQ(seen[1].page, 1) << "pass " << pass;
        EXPECT_EQ(seen[3].question, 2) << "pass " << pass;
        EXPECT_EQ(seen[3].page, 2) << "pass " << pass;
    }
}

TEST(Counting, SingleSpacingSharesNumberedLines) {
    Job run;
    // With .DS OFF two text lines share a number: "a" and "b" are 1, and "c" opens 2. .DS arrives
    // before the second half of 2, so "d" must go on with 3.
    run.Read({".DS OFF", "a", "b", "c", ".DS", "d"});
    EXPECT_EQ(run.At("a").line, 1);
    EXPECT_EQ(run.At("b").line, 1);
    EXPECT_EQ(run.At("c").line, 2);
    // Bit 0x02 says single spacing is in force; 0x01 is set on the first line of a pair and clear
    // on the second.
    EXPECT_EQ(run.At("a").formatState & 0x03, 0x03);
    EXPECT_EQ(run.At("b").formatState & 0x03, 0x02);
    // Ended in the middle of numbered line 2: complete it without text.
    EXPECT_EQ(run.At(".DS").lineFlags & 0x30, 0x10);
    EXPECT_EQ(run.At(".DS").formatState & 0x03, 0);
    EXPECT_EQ(run.At("d").line, 3);
}

TEST(Counting, SingleSpacingEndedAfterACompleteLinePrintsAnEmptyNumberedLine) {
    Job run;
    run.Read({".DS OFF", "a", "b", ".DS", "c"});
    const Seen& ds = run.At(".DS");
    EXPECT_EQ(ds.lineFlags & 0x30, 0x20);
    EXPECT_EQ(ds.line, 2);
    EXPECT_EQ(run.At("c").line, 3);
}

TEST(Counting, ConditionalPageBreak) {
    auto linesThenCp = [](int before, const std::string& cp) {
        std::vector<std::string> v = qvtest::TextLines(before);
        v.push_back(cp);
        v.push_back("after");
        return v;
    };
    {
        Job run;
        // 23 of 25 lines are used, which leaves 2, fewer than the 3 asked for, so the page ends
        // here. In the next case 22 are used, exactly 3 are left, and the text stays on the page.
        run.Read(linesThenCp(23, ".CP 3"));
        EXPECT_EQ(run.At(".CP 3").lineFlags & 0x40, 0x40);
        EXPECT_EQ(run.At("after").page, 2);
        EXPECT_EQ(run.At("after").lineFlags & 0xC0, 0x80);
    }
    {
        Job run;
        run.Read(linesThenCp(22, ".CP 3"));
        EXPECT_EQ(run.At(".CP 3").lineFlags & 0x40, 0);
        EXPECT_EQ(run.At("after").page, 1);
        EXPECT_EQ(run.At("after").line, 23);
    }
    {
        Job run;
        // Without a number the break does not depend on the room left: it comes after a single
        // line.
        run.Read(linesThenCp(1, ".CP"));
        EXPECT_EQ(run.At(".CP").lineFlags & 0x40, 0x40);
        EXPECT_EQ(run.At("after").page, 2);
    }
    {
        Job run;  // a break already pending: no second page end
        run.Read({"a", ".PA", ".CP", "b"});
        // .PA has already ended the page. A second end here would leave an empty page and put "b"
        // on page 3.
        EXPECT_EQ(run.At(".CP").lineFlags & 0x40, 0);
        EXPECT_EQ(run.At("b").page, 2);
    }
}

TEST(Counting, LineKeepAddsALine) {
    Job run;
    run.Read({"a", ".LK", "b"});
    EXPECT_EQ(run.At(".LK").line, 2);
    EXPECT_EQ(run.At("b").line, 3);
}

TEST(Commands, WhichLinesAreCommands) {
    Job run;
    run.Read({".5 five", ".com text", ".COM text", ".", ".pa"});
    EXPECT_EQ(run.At(".5 five").dot, "");
    EXPECT_EQ(run.At(".5 five").line, 1);
    EXPECT_EQ(run.At(".com text").dot, "");
    EXPECT_EQ(run.At(".COM text").dot, "");
    EXPECT_EQ(run.At(".").dot, "");
    EXPECT_EQ(run.At(".").line, 4);
    // The code is held in capitals, while the delivered line stays as typed, so At still finds it
    // as ".pa".
    EXPECT_EQ(run.At(".pa").dot, "PA");
    EXPECT_EQ(run.At(".pa").lineFlags & 0x40, 0x40);
}

TEST(Commands, ArgumentsAndFields) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    std::string path =
        dir.Write("t.txt", qvtest::CrLf({".xy   a,\"b,c\",d  ", ".CP 12, 7x,,\"q", ".ZZ 1,2,3,4,5,6,7,8,9,10,11,12",
                                         "\xAE"
                                         "pa"}));
    qv::TranscriptReader r;
    qvtest::SetUpPrintReader(r, path, &info);
    r.options = qv::OPT_DOT_COMMANDS;  // no high-bit stripping: the command does it
    ASSERT_TRUE(qv::OpenTranscript(r));

    ASSERT_TRUE(qv::ReadTranscriptLine(r));
    EXPECT_STREQ(r.dotCode, "XY");
    // Blanks around the argument are cut. This form keeps the case as typed and dotArgument has it
    // in capitals; the fields are cut from the typed form, and a comma inside quotes does not
    // split them.
    EXPECT_STREQ(r.dotArgumentText, "a,\"b,c\",d");
    EXPECT_STREQ(r.dotArgument, "A,\"B,C\",D");
    ASSERT_EQ(r.argCount, 3);
    EXPECT_STREQ(r.args[0], "a");
    EXPECT_STREQ(r.args[1], "b,c");
    EXPECT_STREQ(r.args[2], "d");

    ASSERT_TRUE(qv::ReadTranscriptLine(r));
    // In "12, 7x,,"q" the number of a field ends at its first non-digit, so "7x" gives 7. The
    // empty field keeps its place, and the unclosed quote runs to the end of the line.
    EXPECT_EQ(r.dotNumber, 12);
    ASSERT_EQ(r.argCount, 4);
    EXPECT_EQ(r.argValues[0], 12);
    EXPECT_EQ(r.argValues[1], 7);
    EXPECT_STREQ(r.args[1], "7x");
    EXPECT_STREQ(r.args[2], "");
    EXPECT_STREQ(r.args[3], "q");

    ASSERT_TRUE(qv::ReadTranscriptLine(r));
    // Twelve fields were written; the first ten are kept and the rest dropped.
    EXPECT_EQ(r.argCount, 10);
    EXPECT_EQ(r.argValues[9], 10);

    ASSERT_TRUE(qv::ReadTranscriptLine(r));
    EXPECT_STREQ(r.dotCode, "PA");
    // Byte 0xAE is a dot with its high bit set. The command is recognised all the same, and the
    // delivered line has the plain dot.
    EXPECT_STREQ(r.currentLine, ".pa");
    qv::CloseTranscript(r);
}

TEST(Commands, HeaderWithPageNumberMark) {
    Job run;
    run.info.setPageNumberHeaderLine(1);
    run.Read({".PN OFF", ".H2 Page #", "a"});
    EXPECT_EQ(run.info.pageNumberHeaderLine(), 2);
    // The column counts from 1: "Page " takes five characters and the # was the sixth. A blank
    // replaces the mark in the stored text, which keeps the place free for the number.
    EXPECT_EQ(run.info.pageNumberHeaderColumn(), 6);
    std::string stored = run.info.headerText(2);
    ASSERT_GE(stored.size(), 6u);
    EXPECT_EQ(stored.substr(0, 6), "Page  ");
    EXPECT_EQ(stored.find('#'), std::string::npos);
    // The mark makes the page number visible again.
    EXPECT_EQ(run.At("a").formatState & 0x08, 0);
}

TEST(Commands, HeaderAloneBlanksLineOneAndHidesPageNumbers) {
    Job run;
    run.info.setHeaderText(1, "OLD HEADER");
    run.Read({".HE", "a"});
    EXPECT_EQ(run.info.headerText(1).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(run.At("a").formatState & 0x08, 0x08);
    // A header longer than 64 characters is cut; a # beyond them is no mark.
    Job longer;
    longer.Read({".H3 " + std::string(70, 'x') + "#"});
    EXPECT_EQ(longer.info.headerText(3), std::string(64, 'x'));
    EXPECT_EQ(longer.info.pageNumberHeaderLine(), 1);
}

TEST(Commands, FootersGoToTheCallersTable) {
    Job run;
    run.useFooterTable = true;
    run.info.setFooterText(2, "from info");
    std::string longFooter(130, 'f');
    run.Read({".F2 Page # of job", ".F4 " + longFooter});
    EXPECT_STREQ(run.footers[1], "Page   of job");
    EXPECT_EQ(run.info.pageNumberFooterLine(), 2);
    EXPECT_EQ(run.info.pageNumberFooterColumn(), 6);
    // With a caller's table the record's own footer is blanked, so the old text cannot print as
    // well.
    EXPECT_EQ(run.info.footerText(2), std::string(64, ' '));
    // A table entry takes 120 characters, against 64 in a header, and loses the other ten.
    EXPECT_EQ(std::string(run.footers[3]), std::string(120, 'f'));

    Job plain;
    plain.Read({".F3 ~Certified", ".FO"});
    EXPECT_EQ(plain.info.footerText(3).substr(0, 10), "~Certified");
    EXPECT_EQ(plain.info.footerText(5).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(plain.At(".FO").formatState & 0x08, 0x08);
}

TEST(Commands, FirstLineBeforeAndAfterPageTexts) {
    Job run;
    run.Read(
        {".L1 ~IN CHAMBERS", ".BP Page", ".AP " + std::string(25, 'a'), "a", ".PA", "b", ".L1 OFF", ".PA", "c", ".BP"});
    EXPECT_EQ(run.At("a").modeFlags & 0x80, 0x80);
    // With the first-line text in force, text starts one line lower on every page.
    EXPECT_EQ(run.At("a").line, 2);
    EXPECT_EQ(run.At("b").line, 2);
    // .L1 OFF was given in the middle of page 2, so the line is given back only from the next page
    // on.
    EXPECT_EQ(run.At("c").line, 1);
    EXPECT_EQ(run.At("c").modeFlags & 0x80, 0);
    EXPECT_EQ(run.info.firstLineText(), "");
    EXPECT_EQ(run.info.beforePageText(), "");  // the final .BP alone clears it
    // The text of 25 characters is cut to 20.
    EXPECT_EQ(run.info.afterPageText(), std::string(20, 'a'));

    Job kept;
    kept.Read({".L1 ~IN CHAMBERS", ".BP Page", "a"});
    EXPECT_EQ(kept.info.firstLineText(), "~IN CHAMBERS");
    EXPECT_EQ(kept.info.beforePageText(), "Page");
}

TEST(Commands, ModeSwitches) {
    Job run;
    // The letter case of the command itself matters for .RN: capitals set 0x04 beside 0x08, small
    // letters 0x08 alone. OF is enough to switch it off.
    run.Read({".RN ON",  "a", ".rn ON", "b", ".RN OF", "c", ".TS OFF", "d", ".TS ON", "e",
              ".BX OFF", "f", ".BX ON", "g", ".VL 3",  "h", ".LN OFF", "i", ".LN",    "j"});
    EXPECT_EQ(run.At("a").modeFlags & 0x0C, 0x0C);
    EXPECT_EQ(run.At("b").modeFlags & 0x0C, 0x08);
    EXPECT_EQ(run.At("c").modeFlags & 0x08, 0);
    // For .TS and .BX the bit means switched off, so it is set after OFF and clear after ON.
    EXPECT_EQ(run.At("d").modeFlags & 0x40, 0x40);
    EXPECT_EQ(run.At("e").modeFlags & 0x40, 0);
    EXPECT_EQ(run.At("f").modeFlags & 0x20, 0x20);
    EXPECT_EQ(run.At("g").modeFlags & 0x20, 0);
    EXPECT_EQ(run.At("g").volume, 0);
    EXPECT_EQ(run.At("h").volume, 3);
    EXPECT_EQ(run.At("i").formatState & 0x04, 0x04);
    EXPECT_EQ(run.At("j").formatState & 0x04, 0);
}

TEST(Commands, ConfidentialModeSwitch) {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    qv::TranscriptReader r;
    qvtest::SetUpPrintReader(r, dir.Write("t.txt", qvtest::CrLf({".CO ON", "secret", ".CO OFF", "open"})), &info);
    ASSERT_TRUE(qv::OpenTranscript(r));
    // Snapshot does not copy options2, so the bit is collected from the reader after each line. A
    // .CO line already shows the mode it sets.
    std::vector<uint8_t> modes;
    while (qv::ReadTranscriptLine(r)) modes.push_back(r.options2 & qv::OPT2_CO_MODE);
    EXPECT_EQ(modes, (std::vector<uint8_t>{0x20, 0x20, 0, 0}));
}

TEST(Sections, TitleSectionUsesItsFlagsUntilOff) {
    Job run;  // default title flags N N N Y Y: no page number, no line numbers, single spacing
    run.Read({".TI", "t1", "t2", "t3", ".TI OFF", "same page", ".PA", "body"});
    const Seen& t1 = run.At("t1");
    // 0x80 marks the title section, 0x08 and 0x04 hide page and line numbers, 0x02 is single
    // spacing and 0x01 the first line of a pair.
    EXPECT_EQ(t1.formatState, 0x80 | 0x08 | 0x04 | 0x02 | 0x01);
    EXPECT_EQ(t1.modeFlags & 0x20, 0);  // box on (flag 5 Y)
    EXPECT_EQ(run.At("t2").line, 1);
    EXPECT_EQ(run.At("t3").line, 2);
    // The section ends at the next line; the body format comes with the next page.
    EXPECT_EQ(run.At(".TI OFF").formatState & 0x80, 0x80);
    EXPECT_EQ(run.At(".TI OFF").lineFlags & 0x10, 0x10);
    EXPECT_EQ(run.At("same page").formatState & 0x80, 0);
    EXPECT_EQ(run.At("same page").formatState & 0x02, 0);
    EXPECT_EQ(run.At("body").formatState, 0);
    EXPECT_EQ(run.At("body").page, 2);
}

TEST(Sections, ExhibitFlagsAndBox) {
    Job run;
    // The field is five flag characters without a terminator, so exactly five bytes are copied.
    std::memcpy(run.info.sectionFlagsField(qv::InfoRecord::kExhibitFlags), "YYYNN", 5);
    run.Read({".EX", "e1", ".EX OFF", ".PA", "b"});
    // 0x40 marks the exhibit section. Flag 4, N here, gives 0x10; the three Y flags before it
    // leave page numbers, line numbers and double spacing as they are. Flag 5, N, turns the box
    // off in modeFlags.
    EXPECT_EQ(run.At("e1").formatState, 0x40 | 0x10);
    EXPECT_EQ(run.At("e1").modeFlags & 0x20, 0x20);
    EXPECT_EQ(run.At(".EX OFF").modeFlags & 0x20, 0);  // body flag 5 Y: box back on
    EXPECT_EQ(run.At("b").formatState, 0);
}

TEST(Sections, OtherSectionAndPendingLineNumberChoice) {
    Job run;
    std::memcpy(run.info.sectionFlagsField(qv::InfoRecord::kOtherFlags), "YNYYY", 5);
    // .LN given while the format change is pending wins over the section's flag 2.
    run.Read({".OT", "o1", ".OT OFF", ".LN OFF", ".PA", "b"});
    EXPECT_EQ(run.At("o1").formatState, 0x20 | 0x04);
    EXPECT_EQ(run.At(".LN OFF").lineFlags & 0x04, 0x04);
    // The body flags alone would give 0 after the break, as in the exhibit test.
    EXPECT_EQ(run.At("b").formatState, 0x04);
}

TEST(Patterns, DesignatorsFromTheInformationRecord) {
    qv::InfoRecord info = qvtest::DefaultInfo();
    qv::TranscriptReader r;
    r.info = &info;
    // The patterns need only the record; no transcript is opened.
    qv::BuildQuestionPatterns(r);
    EXPECT_STREQ(r.questionPatternPlain, "    Q.   ");
    // The second form has the designator's high bit set: Q is 0x51, with 0x80 added 0xD1. Likewise
    // A becomes 0xC1.
    EXPECT_STREQ(r.questionPattern, "    \xD1.   ");
    EXPECT_STREQ(r.answerPatternPlain, "    A.   ");
    info.setDesignatorPeriod('N');
    info.setAnswerColumn(0);
    info.setAnswerGap(1);
    qv::BuildQuestionPatterns(r);
    // The answer's column and gap are its own: the question keeps four blanks before it and three
    // after, and loses only the period, which both share.
    EXPECT_STREQ(r.questionPatternPlain, "    Q   ");
    EXPECT_STREQ(r.answerPatternPlain, "A ");
    EXPECT_STREQ(r.answerPattern, "\xC1 ");
}

}  // namespace
