/*
 * Checks the arithmetic that divides a printed side into cells for condensed transcript pages. The
 * tests start from the same Letter() input, change a few of its fields and compare the result of
 * ComputeGeometry with numbers worked out by hand. Distances are device units, so at 600 dpi a
 * quarter inch is 150. Divisions round down, which is why the expected heights and gaps leave
 * small remainders.
 */
#include <gtest/gtest.h>

#include "condensed/geometry.h"

namespace {

// A 600-dpi letter page with quarter-inch unprintable margins, a text font 30 wide and
// 60 high, a header font 110 high and a footer font 100 high with a descent of 20.
qv::GeometryInput Letter() {
    qv::GeometryInput in;
    in.W = 4800;
    in.H = 6300;
    in.offX = 150;
    in.offY = 150;
    in.dpiX = 600;
    in.dpiY = 600;
    in.cw = 30;
    in.lh0 = 60;
    in.headerHeight = 110;
    in.footerHeight = 100;
    in.footerDescent = 20;
    return in;
}

TEST(CondensedGeometry, WorkedExampleFourPagesLeftToRight) {
    qv::GeometryInput in = Letter();  // 4 pages, left to right, no binding, 25 lines, N, Y
    qv::CondensedGeometry g = qv::ComputeGeometry(in);
    EXPECT_EQ(g.columns, 2);
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.cells, 4);
    EXPECT_EQ(g.L, 52);
    EXPECT_EQ(g.topMargin, 0);
    // 6300 - 100 - 20: the footer's height and descent come off the printable height.
    EXPECT_EQ(g.bottomY, 6180);
    EXPECT_EQ(g.lineH, 56);       // (6180 - 0 - 60) / (54 * 2)
    EXPECT_EQ(g.cellH, 2912);     // 52 * 56
    EXPECT_EQ(g.rowGap, 118);     // (6180 - 2 * 2912) / 3
    EXPECT_EQ(g.firstRowY, 169);  // 59 + 0 + 110
    EXPECT_EQ(g.leftX, 180);
    EXPECT_EQ(g.narrowLeftX, 180);
    EXPECT_EQ(g.colGap, 60);
    EXPECT_EQ(g.rightMargin, 120);
    EXPECT_EQ(g.cellW, 2220);  // (4800 - 180 - 120 - 60) / 2
    EXPECT_EQ(g.totalW, 4500);
}

// The rows follow the formulas of the worked example. Bind top adds a margin of 150: (6180 - 150 -
// 60) / 108 = 55 for the line, (6180 - 150 - 2 * 2860) / 3 = 103 for the gap and 51 + 150 + 110 =
// 311 for the first row.
TEST(CondensedGeometry, LayoutsAndBindings) {
    struct Case {
        const char* name;
        int pages;
        qv::PageOrder order;
        qv::BindAt bind;
        bool notes;
        int columns, rows, lineH, cellH, rowGap, firstRowY, leftX, cellW;
    } cases[] = {
        {"notes keep the cell", 4, qv::PageOrder::LeftToRight, qv::BindAt::None, true, 2, 2, 44, 2912, 118, 169, 180,
         2220},
        {"bind top", 4, qv::PageOrder::LeftToRight, qv::BindAt::Top, false, 2, 2, 55, 2860, 103, 311, 180, 2220},
        {"bind left", 4, qv::PageOrder::TopToBottom, qv::BindAt::Left, false, 2, 2, 56, 2912, 118, 169, 300, 2160},
        {"2 top to bottom: one column", 2, qv::PageOrder::TopToBottom, qv::BindAt::None, false, 1, 2, 56, 2912, 118,
         169, 180, 4500},
        {"2 left to right: side by side", 2, qv::PageOrder::LeftToRight, qv::BindAt::None, false, 2, 1, 113, 5876, 152,
         186, 180, 2220},
        {"6 pages", 6, qv::PageOrder::LeftToRight, qv::BindAt::None, false, 2, 3, 37, 1924, 102, 161, 180, 2220},
        {"8 pages", 8, qv::PageOrder::TopToBottom, qv::BindAt::None, false, 2, 4, 28, 1456, 71, 145, 180, 2220},
    };
    for (const auto& c : cases) {
        qv::GeometryInput in = Letter();
        in.pagesPerSide = c.pages;
        in.order = c.order;
        in.bind = c.bind;
        in.withNotes = c.notes;
        qv::CondensedGeometry g = qv::ComputeGeometry(in);
        EXPECT_EQ(g.columns, c.columns) << c.name;
        EXPECT_EQ(g.rows, c.rows) << c.name;
        EXPECT_EQ(g.lineH, c.lineH) << c.name;
        EXPECT_EQ(g.cellH, c.cellH) << c.name;
        EXPECT_EQ(g.rowGap, c.rowGap) << c.name;
        EXPECT_EQ(g.firstRowY, c.firstRowY) << c.name;
        EXPECT_EQ(g.leftX, c.leftX) << c.name;
        // A left binding moves leftX from 180 to 300 but must leave narrowLeftX alone; the cells
        // give up the width, (4800 - 300 - 120 - 60) / 2 = 2160.
        EXPECT_EQ(g.narrowLeftX, 180) << c.name;
        EXPECT_EQ(g.cellW, c.cellW) << c.name;
    }
}

// L is the number of lines, plus one when numberFromLine2 is 'N', doubled when bodyFlag3 is 'Y':
// (25 + 1) * 2 = 52, 26 * 2 = 52, 25 + 1 = 26.
TEST(CondensedGeometry, LineUnitsFollowThePageFormat) {
    struct Case {
        int lines;
        char from2;
        char flag3;
        int L;
    } cases[] = {{25, 'N', 'Y', 52}, {26, 'Y', 'Y', 52}, {25, 'N', 'N', 26}, {28, 'N', 'Y', 58}};
    for (const auto& c : cases) {
        qv::GeometryInput in = Letter();
        in.linesPerPage = c.lines;
        in.numberFromLine2 = c.from2;
        in.bodyFlag3 = c.flag3;
        EXPECT_EQ(qv::ComputeGeometry(in).L, c.L) << c.lines << c.from2 << c.flag3;
    }
}

TEST(CondensedGeometry, NarrowPrintableOffsetKeepsARightMarginOfOneCharacter) {
    qv::GeometryInput in = Letter();
    in.offX = 0;  // the PDF device has no unprintable margin
    in.W = 5100;
    qv::CondensedGeometry g = qv::ComputeGeometry(in);
    EXPECT_EQ(g.rightMargin, 30);
    EXPECT_EQ(g.leftX, 30);
    EXPECT_EQ(g.cellW, (5100 - 30 - 30 - 60) / 2);
    EXPECT_EQ(qv::IndexColumnWidth(5100, 30, 5), 1014);
    // A column count of 0 is laid out as six: (5100 - 30) / 6 = 845, against (5100 - 30) / 5 =
    // 1014 above.
    EXPECT_EQ(qv::IndexColumnWidth(5100, 30, 0), 845);
}

}  // namespace
