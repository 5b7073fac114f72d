// Header, footer and first-line layout, and page numbers written into texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/transcript/fixture.h"
#include "transcript/dotcommands.h"

namespace {

// Checks where header, footer and first-line texts land on the page and how a page number is
// written into them. Most tests fill an information record, run one of the layout functions on it
// and read start, column, length and alignment from the layout; the text functions then give the
// words without their marker. Laying out also changes the record: headers lose trailing blanks,
// the page number line is clamped and the footers are moved out. The layout object therefore has
// to be kept from page to page.
TEST(PageNumberText, InsertedSoThatTheLastDigitStandsInTheColumn) {
    struct {
        std::string line;
        int page;
        int column;
        std::string before, after, expected;
    } cases[] = {
        {"0123456789", 12, 20, "", "", "0123456789        12"},
        {std::string(30, 'x'), 7, 10, "Page ", ".", "xxxxPage 7." + std::string(19, 'x')},
        {"abcdefghij", 123, 10, "", "", "abcdefg123"},
        {"abcdefghi", 123, 10, "", "", "abcdefg123"},
        {"abcdefghijklmnop", 5, 3, "", "", "ab5defghijklmnop"},
        {"abc", 4, 0, "", "", "abc"},   // no column: nothing
        {"", 1234, 2, "", "", "1234"},  // a number wider than its column starts at 0
    };
    for (const auto& c : cases) {
        // InsertPageNumber changes its argument, so each case works on a copy.
        std::string line = c.line;
        // The column counts from 1 and belongs to the last digit; the text before it reaches
        // further left. For page 7 at column 10 the digit is at index 9 and "Page " starts at 4,
        // after four x. The characters underneath are overwritten, not moved, and a line that is
        // too short is filled with blanks.
        qv::InsertPageNumber(line, c.page, c.column, c.before, c.after);
        EXPECT_EQ(line, c.expected) << c.line << " @" << c.column;
    }
    // Beyond 120 characters the number is pulled back inside.
    std::string line;
    qv::InsertPageNumber(line, 5, 130, "", "");
    EXPECT_EQ(line[119], '5');
    EXPECT_EQ(line.find_first_not_of(' '), 119u);
}

TEST(Columns, CentreAndRight) {
    // (10 - 3 + 1) / 2 is 4. A text wider than the field would give a negative column and is held
    // at 0.
    EXPECT_EQ(qv::CentreColumn("abc", 10), 4);
    EXPECT_EQ(qv::CentreColumn(std::string(70, 'a'), 60), 0);
    // 65 - 3 + 1 is 63, and again a text that is too wide starts at 0.
    EXPECT_EQ(qv::RightColumn("abc", 65), 63);
    EXPECT_EQ(qv::RightColumn(std::string(70, 'a'), 65), 0);
}

// An aligned header takes the page number into its text when its "#" followed the text
// or the number would run into the aligned text; a number clear of it keeps its column.
TEST(HeaderLayout, AnAlignedHeaderTakesThePageNumberWhenTheyWouldMeet) {
    struct {
        const char* header;
        int line, column;
        const char* page;
        bool merged;
        const char* text;
    } cases[] = {
        {"~SMITH v. JONES   Page", 1, 24, "7", true, "SMITH v. JONES   Page 7"},
        {">SMITH v. JONES   Page", 1, 24, "12", true, "SMITH v. JONES   Page 12"},
        {"~CAPTION", 1, 60, "7", false, ""},  // the record's column 60: clear of the text
        {"~A CAPTION OF SOME LENGTH HERE", 1, 30, "7", true, "A CAPTION OF SOME LENGTH HERE"},  // covered
        {"~Page   of 20", 1, 7, "112", true, "Page 112 of 20"},  // ".H1 ~Page # of 20": the rest moves right
        {"SMITH v. JONES   Page", 1, 23, "7", false, ""},        // not aligned: the column is the line's
        {"~SMITH v. JONES   Page", 2, 24, "7", false, ""},       // the number is on another line
    };
    for (const auto& c : cases) {
        qv::InfoRecord info = qvtest::DefaultInfo();
        info.setHeaderText(1, c.header);
        info.setPageNumberHeaderLine(c.line);
        // The column counts the marker as well: in "~SMITH v. JONES   Page #" the # is character
        // 24, without the marker 23.
        info.setPageNumberHeaderColumn(c.column);
        qv::HeaderFooterLayout layout;
        qv::LayoutHeaderLines(layout, info);
        // "CAPTION" is centred over columns 27 to 33, clear of 60. The 29 characters of the longer
        // caption start at 16 and run past column 30, so its number must be merged.
        EXPECT_EQ(qv::AlignedHeaderCarriesPageNumber(layout, info, 0, c.page), c.merged) << c.header;
        // The wording is compared only where the number belongs to the text, at columns up to 24.
        // For the caption covering column 30 the decision to merge is all that is checked.
        if (c.merged && c.column <= 24) {
            EXPECT_EQ(qv::HeaderTextWithPageNumber(layout, info, 0, c.page), c.text) << c.header;
        }
    }
}

TEST(HeaderLayout, MarkersAlignTheHeaders) {
    qv::InfoRecord info = qvtest::DefaultInfo();
    info.setHeaderText(1, "~CAPTION");
    info.setHeaderText(2, "   >RIGHT   ");
    info.setHeaderText(3, "<LEFT");
    qv::HeaderFooterLayout layout;
    qv::LayoutHeaderLines(layout, info);
    EXPECT_EQ(layout.headerCount, 3);
    EXPECT_EQ(layout.headerAlign[0], qv::ALIGN_CENTRE);
    EXPECT_EQ(layout.header[0].start, 1);
    // Headers are centred in 60 columns by their length without the marker: 54 / 2 is 27.
    EXPECT_EQ(layout.header[0].column, (60 - 7 + 1) / 2);
    EXPECT_EQ(layout.header[0].length, 7);
    EXPECT_EQ(layout.headerAlign[1], qv::ALIGN_RIGHT);
    // The three blanks and the marker are skipped, so the text starts at offset 4.
    EXPECT_EQ(layout.header[1].start, 4);
    EXPECT_EQ(layout.header[1].column, 65 - 5 + 1);
    EXPECT_EQ(layout.header[1].length, 5);
    EXPECT_EQ(info.headerText(2), "   >RIGHT");  // trailing blanks cut
    EXPECT_EQ(layout.headerAlign[2], 0);
    EXPECT_EQ(layout.header[2].start, 1);
    EXPECT_EQ(layout.header[2].column, 0);
    EXPECT_EQ(qv::HeaderLineText(layout, info, 1), "RIGHT");
    EXPECT_EQ(qv::HeaderLineText(layout, info, 2), "LEFT");
}

TEST(HeaderLayout, CountCoversThePageNumberLine) {
    qv::InfoRecord info = qvtest::DefaultInfo();
    info.setHeaderText(1, "   ");
    info.setHeaderText(2, "");
    info.setHeaderText(3, "");
    info.setPageNumberHeaderLine(5);  // clamped to 3
    qv::HeaderFooterLayout layout;
    qv::LayoutHeaderLines(layout, info);
    EXPECT_EQ(info.pageNumberHeaderLine(), 3);
    EXPECT_EQ(layout.headerCount, 3);
    // The lines used stay with the layout across pages.
    info.setPageNumberHeaderLine(1);
    qv::LayoutHeaderLines(layout, info);
    EXPECT_EQ(layout.headerLinesUsed, 3);
    EXPECT_EQ(layout.headerCount, 3);

    qv::HeaderFooterLayout fresh;
    info.setHeaderText(2, "TWO");
    qv::LayoutHeaderLines(fresh, info);
    EXPECT_EQ(fresh.headerCount, 2);
    EXPECT_EQ(fresh.header[1].column, 0);
    EXPECT_EQ(fresh.header[1].length, 3);
}

TEST(FooterLayout, TakesTheFootersOverAndAlignsThem) {
    qv::InfoRecord info = qvtest::DefaultInfo();
    info.setFooterText(1, "~Centred by marker");
    info.setFooterText(2, "<Left");
    info.setFooterText(3, ">Right  ");
    info.setFooterText(4, "  plain <x41>   ");
    qv::HeaderFooterLayout layout;
    qv::LayoutFooterLines(layout, info);
    EXPECT_EQ(layout.footerCount, 4);
    EXPECT_EQ(layout.footerAlign[0], qv::ALIGN_CENTRE_MARKER);
    EXPECT_EQ(layout.footer[0].start, 1);
    EXPECT_EQ(layout.footer[0].length, 17);
    EXPECT_EQ(layout.footerAlign[1], qv::ALIGN_LEFT_FIXED);
    // A left-marked footer stands at a fixed column 8, whereas a left-marked header stands at 0.
    EXPECT_EQ(layout.footer[1].column, 8);
    EXPECT_EQ(qv::FooterLineText(layout, 1), "Left");
    // A right-aligned footer keeps its trailing blanks.
    EXPECT_EQ(layout.footerAlign[2], qv::ALIGN_RIGHT);
    // "Right" and its two blanks make 7, so the word ends two columns short of the right edge.
    EXPECT_EQ(layout.footer[2].length, 7);
    EXPECT_EQ(layout.footer[2].column, 65 - 7 + 1);
    EXPECT_STREQ(layout.footerLines[3], "  plain A");
    // A footer without a marker is centred too, with an alignment value of its own.
    EXPECT_EQ(layout.footerAlign[3], qv::ALIGN_CENTRE);
    EXPECT_EQ(layout.footer[3].start, 2);
    // The width of 9 includes the two leading blanks, though the text itself starts after them.
    // The tag was decoded first, so it counts as one character.
    EXPECT_EQ(layout.footer[3].column, (65 - 9 + 1) / 2);
    EXPECT_EQ(qv::FooterLineText(layout, 3), "plain A");
    // The information record's footers have been handed over.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(info.footerText(i), "");

    // The next page lays out the same footers.
    info.setPageNumberFooterLine(5);
    qv::LayoutFooterLines(layout, info);
    EXPECT_EQ(layout.footerCount, 5);
    EXPECT_EQ(qv::FooterLineText(layout, 0), "Centred by marker");
}

TEST(FooterLayout, CommandFootersWinOverTheRecord) {
    qv::InfoRecord info = qvtest::DefaultInfo();
    info.setFooterText(1, "from the record");
    qv::HeaderFooterLayout layout;
    // A footer set by a command is already in the layout when the record is read, and the record
    // must not overwrite it.
    std::strcpy(layout.footerLines[0], "from a command");
    qv::LayoutFooterLines(layout, info);
    EXPECT_EQ(qv::FooterLineText(layout, 0), "from a command");
}

TEST(FirstLineLayout, MarkersPlaceTheText) {
    struct {
        const char* text;
        int column;
        uint16_t align;
        const char* printed;
    } cases[] = {
        {"~IN CHAMBERS", (60 - 12 + 1) / 2, qv::ALIGN_CENTRE, "IN CHAMBERS"},
        {">RIGHT", 65 - 6 + 1, qv::ALIGN_RIGHT, "RIGHT"},
        {"<LEFT", 0, 0, "LEFT"},
        {"PLAIN", 0, 0, "PLAIN"},
    };
    for (const auto& c : cases) {
        qv::InfoRecord info = qvtest::DefaultInfo();
        // Unlike in the headers, the marker counts in the width here: "~IN CHAMBERS" is 12, which
        // gives column 24, and ">RIGHT" is 6, which gives 60.
        info.setFirstLineText(c.text);
        qv::HeaderFooterLayout layout;
        qv::LayoutFirstLine(layout, info);
        EXPECT_EQ(layout.firstLineColumn, c.column) << c.text;
        EXPECT_EQ(layout.firstLineAlign, c.align) << c.text;
        std::string line = layout.firstLine;
        // The first line is built out to its full 120 characters, with blanks on both sides of the
        // text.
        EXPECT_EQ(line.size(), 120u);
        EXPECT_EQ(line.substr(static_cast<size_t>(c.column), std::strlen(c.printed)), c.printed) << c.text;
        EXPECT_EQ(line.find_first_not_of(' '), static_cast<size_t>(c.column)) << c.text;
    }
}

}  // namespace
