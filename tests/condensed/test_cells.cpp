// Cells and sides on the recording device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/files.h"
#include "common/integers.h"
#include "printcore/units.h"
#include "render/bitmap.h"
#include "tests/condensed/condensed_testing.h"
#include "transcript/dotcommands.h"

namespace {

using ctest::JobRun;
using ctest::Side;

// A position in device units as the recording gives it. The defaulted comparison lets EXPECT_EQ
// compare whole vectors of points, so the number of cells and their order are checked in one step.
struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};
// GoogleTest picks this up when a comparison fails and prints the points as (x,y) instead of as
// raw bytes.
std::ostream& operator<<(std::ostream& o, const Point& p) { return o << "(" << p.x << "," << p.y << ")"; }

// Where each cell of a side starts: the prefix of its line 1.
std::vector<Point> CellOrigins(const Side& s) {
    std::vector<Point> v;
    for (const ctest::Op* o : s.TextsEqual(" 1")) v.push_back({o->I("x"), o->I("y")});
    return v;
}

// Ten pages at four to a side give sides with 4, 4 and 2 pages. The expected positions are worked
// out from the geometry and character sizes the run itself reports, so the test holds the drawing
// to that geometry and not to fixed numbers.
TEST(CondensedCells, FourPagesLeftToRightFillRowsAndEverySideHasItsCaption) {
    JobRun run;
    ASSERT_TRUE(run.Go(ctest::NumberedPages(10)));
    const auto& g = run.report().geometry;
    int cw = run.report().cw, lh0 = run.report().lh0;
    ASSERT_EQ(run.recording.sides.size(), 3u);
    // The pitch from one cell to the next: the cell's size and the gap after it.
    int dx = g.cellW + g.colGap, dy = g.cellH + g.rowGap;
    int L = g.leftX;
    int line1 = g.firstRowY + 2 * g.lineH;  // below the cell's header line
    EXPECT_EQ(CellOrigins(run.recording.sides[0]),
              (std::vector<Point>{{L, line1}, {L + dx, line1}, {L, line1 + dy}, {L + dx, line1 + dy}}));
    // Pages 9 and 10 fill just the upper row of the last side.
    EXPECT_EQ(CellOrigins(run.recording.sides[2]), (std::vector<Point>{{L, line1}, {L + dx, line1}}));

    for (size_t i = 0; i < 3; ++i) {
        const Side& s = run.recording.sides[i];
        auto frames = s.All("Rectangle");
        ASSERT_EQ(frames.size(), 4u) << i;  // the last side keeps its empty frames
        // Column by column, top to bottom.
        int left = L - cw, top = g.firstRowY - lh0 / 2;
        // The frames come column by column although the pages fill the cells row by row, so
        // frames[k] is not the frame of the side's page k: frames[1] is the lower left cell, which
        // holds the side's third page.
        int expect[4][2] = {{left, top}, {left, top + dy}, {left + dx, top}, {left + dx, top + dy}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(frames[k]->I("left"), expect[k][0]);
            EXPECT_EQ(frames[k]->I("top"), expect[k][1]);
            // The frame starts one character left of the text and half a text line above it. The
            // cw and lh0 / 2 added here cancel that shift, so the first cell's frame ends at L +
            // cellW and at firstRowY + cellH.
            EXPECT_EQ(frames[k]->I("right"), expect[k][0] + g.cellW + cw);
            EXPECT_EQ(frames[k]->I("bottom"), expect[k][1] + g.cellH + lh0 / 2);
        }
    }
    // The last caption ends with the last page printed, 10, and not with the 12 that a full side
    // would reach.
    const char* captions[] = {"Pages 1 to 4", "Pages 5 to 8", "Pages 9 to 10"};
    for (size_t i = 0; i < 3; ++i) {
        const Side& s = run.recording.sides[i];
        auto cap = s.TextsEqual(captions[i]);
        ASSERT_EQ(cap.size(), 1u) << captions[i];
        int len = static_cast<int>(std::string(captions[i]).size());
        // The caption is set against the right end and keeps one character free there: "Pages 1 to
        // 4" has 12 characters and starts 13 character widths before the end.
        EXPECT_EQ(cap[0]->I("x"), L + g.totalW - (len + 1) * cw);
        EXPECT_EQ(cap[0]->I("y"), g.bottomY + lh0 / 3);
        auto job = s.TextsEqual("SMITH");
        ASSERT_EQ(job.size(), 1u);
        // The job's name is the file name without .WRK, and it lines up with the left edge of the
        // frames.
        EXPECT_EQ(job[0]->I("x"), L - cw);
    }
    // Every page's header line carries its page number, in its own cell's header row.
    for (int page = 1; page <= 10; ++page) {
        // Pages count from 1, sides and rows from 0. Page 7 gives (7 - 1) / 4 = 1, the second
        // side, and (6 % 4) / 2 = 1, the lower row.
        const Side& s = run.recording.sides[static_cast<size_t>((page - 1) / 4)];
        const int row = ((page - 1) % 4) / 2;
        int numbered = 0;
        for (const ctest::Op* o : s.Texts()) {
            std::string t = o->S("text");
            size_t b = t.find_first_not_of(' ');
            // The height is needed as well as the text: the line number " 7" without its blank
            // also reads "7", but it lies below the header row of its cell. The leading blanks are
            // skipped so that the indent of the page number does not matter.
            if (b != std::string::npos && t.substr(b) == std::to_string(page) && o->I("y") == g.firstRowY + row * dy)
                ++numbered;
        }
        EXPECT_EQ(numbered, 1) << "page " << page;
    }
}

// Each case prints exactly as many pages as a side holds, so there is one side with every cell
// filled and the origins show the whole filling order.
TEST(CondensedCells, PageOrdersAndPagesPerSide) {
    struct Case {
        int pages;
        qv::PageOrder order;
        std::vector<std::pair<int, int>> cells;  // (column, row) of the cells in filling order
    } cases[] = {
        {2, qv::PageOrder::TopToBottom, {{0, 0}, {0, 1}}},
        {2, qv::PageOrder::LeftToRight, {{0, 0}, {1, 0}}},
        {6, qv::PageOrder::LeftToRight, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}},
        {6, qv::PageOrder::TopToBottom, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        {8, qv::PageOrder::TopToBottom, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}},
    };
    for (const auto& c : cases) {
        JobRun run;
        run.options.pagesPerSide = c.pages;
        run.options.order = c.order;
        ASSERT_TRUE(run.Go(ctest::NumberedPages(c.pages)));
        const auto& g = run.report().geometry;
        ASSERT_EQ(run.recording.sides.size(), 1u);
        std::vector<Point> want;
        // A cell's column and row count the pitches from the first cell: (1, 2) lies one column
        // pitch to the right and two row pitches down.
        for (auto [col, row] : c.cells)
            want.push_back(
                {g.leftX + col * (g.cellW + g.colGap), g.firstRowY + 2 * g.lineH + row * (g.cellH + g.rowGap)});
        EXPECT_EQ(CellOrigins(run.recording.sides[0]), want) << c.pages << static_cast<char>(c.order);
        EXPECT_EQ(run.recording.sides[0].All("Rectangle").size(), static_cast<size_t>(c.pages));
    }
}

// Twelve pages fill three sides, enough to see a front, a back and the next front. The
// single-sided run is the counterpart in which every side keeps the wide margin at the left.
TEST(CondensedCells, BindingAtTheLeftAlternatesOnDoubleSidedSides) {
    for (bool duplex : {true, false}) {
        JobRun run;
        run.options.bind = qv::BindAt::Left;
        run.options.doubleSided = duplex;
        ASSERT_TRUE(run.Go(ctest::NumberedPages(12)));
        const auto& g = run.report().geometry;
        int cw = run.report().cw;
        int wide = 600 / 2, narrow = 150 + cw;
        // The reported geometry is that of a front side, with the wide margin of 300 units at the
        // left, in the double-sided run too. The margin of a back side has to be worked out apart
        // from it.
        ASSERT_EQ(g.leftX, wide);
        int line1 = g.firstRowY + 2 * g.lineH;
        // Double-sided: an empty back side follows the third side, so the next copy or
        // the index starts on a front side.
        ASSERT_EQ(run.recording.sides.size(), duplex ? 4u : 3u);
        if (duplex) {
            // The added side has no operations at all, not even empty frames or a caption.
            EXPECT_TRUE(run.recording.sides[3].ops.empty());
        }
        for (size_t i = 0; i < 3; ++i) {
            // Sides count from 0, so index 1 is the back of the first sheet. The empty fourth side
            // is left out of this loop.
            bool back = duplex && i == 1;
            int left = back ? narrow : wide;
            EXPECT_EQ(CellOrigins(run.recording.sides[i]).at(0), (Point{left, line1})) << duplex << i;
            std::string caption = "Pages " + std::to_string(4 * i + 1) + " to " + std::to_string(4 * i + 4);
            auto cap = run.recording.sides[i].TextsEqual(caption);
            auto job = run.recording.sides[i].TextsEqual("SMITH");
            ASSERT_EQ(cap.size(), 1u);
            ASSERT_EQ(job.size(), 1u);
            // On a back side the caption and the job's name change places, so the caption stays at
            // the edge away from the binding. "SMITH" at the right end takes 5 characters and one
            // free, hence 6 * cw.
            int captionX = back ? left - cw : left + g.totalW - (static_cast<int>(caption.size()) + 1) * cw;
            int jobX = back ? left + g.totalW - 6 * cw : left - cw;
            EXPECT_EQ(cap[0]->I("x"), captionX) << duplex << i;
            EXPECT_EQ(job[0]->I("x"), jobX) << duplex << i;
        }
    }
}

TEST(CondensedCells, NotesKeepTheFramesAndShortenTheLines) {
    JobRun plain, notes;
    notes.options.withNotes = true;
    ASSERT_TRUE(plain.Go(ctest::NumberedPages(4)));
    ASSERT_TRUE(notes.Go(ctest::NumberedPages(4)));
    const auto& gp = plain.report().geometry;
    const auto& gn = notes.report().geometry;
    EXPECT_EQ(gn.cellH, gp.cellH);
    // The division comes first and truncates, so the order of the two steps counts: a lineH of 34
    // gives 34 / 5 * 4 = 24, while 34 * 4 / 5 would give 27.
    EXPECT_EQ(gn.lineH, (gp.lineH / 5) * 4);
    auto fp = plain.recording.sides[0].All("Rectangle");
    auto fn = notes.recording.sides[0].All("Rectangle");
    ASSERT_EQ(fp.size(), fn.size());
    // The same frames: notes only shorten the lines inside them.
    for (size_t i = 0; i < fp.size(); ++i)
        for (const char* edge : {"left", "top", "right", "bottom"})
            EXPECT_EQ(fn[i]->I(edge), fp[i]->I(edge)) << i << edge;
    const Side& s = notes.recording.sides[0];
    auto rules = s.TextsEqual(" Notes");
    ASSERT_EQ(rules.size(), 4u);
    // Under the last line of the first cell: 25 numbered lines of two units below the
    // header line, then a third of a text line.
    int cw = notes.report().cw, lh0 = notes.report().lh0;
    int ruleY = gn.firstRowY + 2 * gn.lineH + 25 * 2 * gn.lineH + lh0 / 3;
    // The label is drawn a third of a text line above the rule, which cancels the same third in
    // ruleY and puts it at firstRowY + 52 * lineH.
    EXPECT_EQ(rules[0]->I("y"), ruleY - lh0 / 3);
    // The label is centred as seven characters, measured from the left edge of the frame, which is
    // leftX - cw.
    EXPECT_EQ(rules[0]->I("x"), gn.leftX - cw + (gn.cellW - 7 * cw) / 2);
    // The text lines end in the upper four fifths of the cell.
    EXPECT_LT(ruleY, gn.firstRowY + gn.cellH);
}

TEST(CondensedCells, ShortPagesArePaddedWithTheMissingNumbers) {
    JobRun run;
    // Page 2 ends after 20 lines (.PA); the transcript ends after 12 lines of page 3.
    std::vector<std::string> lines = ctest::NumberedPages(1);
    for (int l = 1; l <= 20; ++l) lines.push_back("second page line " + std::to_string(l));
    lines.push_back(".PA");
    for (int l = 1; l <= 12; ++l) lines.push_back("third page line " + std::to_string(l));
    ASSERT_TRUE(run.Go(lines));
    const Side& s = run.recording.sides.at(0);
    const auto& g = run.report().geometry;
    int dx = g.cellW + g.colGap;
    // Page 2 has typed lines up to 20 and page 3 up to 12, so the numbers 21 to 25 and 13 to 25 in
    // those cells can come only from the padding.
    for (int n = 1; n <= 25; ++n) {
        char p[8];
        std::snprintf(p, sizeof p, "%2d", n);
        auto drawn = s.TextsEqual(p);
        // Once in each of the three cells, at the cell's left edge, one line pitch apart.
        ASSERT_EQ(drawn.size(), 3u) << n;
        for (int c = 0; c < 3; ++c) {
            // With three pages filled left to right, cell 1 is at the right of the upper row and
            // cell 2 at the left of the lower row.
            EXPECT_EQ(drawn[c]->I("x"), g.leftX + (c == 1 ? dx : 0) + 0) << n;
            EXPECT_EQ(drawn[c]->I("y"), g.firstRowY + (c == 2 ? g.cellH + g.rowGap : 0) + 2 * n * g.lineH) << n;
        }
    }
    EXPECT_EQ(s.TextsEqual("Pages 1 to 3").size(), 1u);
}

TEST(CondensedCells, RoughDraftLeavesOutFramesHeaderFooterAndCaptions) {
    JobRun run;
    run.options.roughDraft = true;
    // The header and footer texts are set so that their absence below comes from the rough draft
    // and not from empty options.
    run.options.headerText = "CONDENSED";
    run.options.footerText = "Northgate Reporting";
    ASSERT_TRUE(run.Go(ctest::NumberedPages(3)));
    const Side& s = run.recording.sides.at(0);
    EXPECT_TRUE(s.All("Rectangle").empty());
    EXPECT_TRUE(s.TextsEqual("CONDENSED").empty());
    EXPECT_TRUE(s.TextsEqual("Northgate Reporting").empty());
    EXPECT_TRUE(s.TextsEqual("Pages 1 to 3").empty());
    EXPECT_EQ(s.TextsEqual(" 1").size(), 3u);

    // The same pages without the rough draft show that these texts are drawn otherwise, and where.
    JobRun full;
    full.options.headerText = "CONDENSED   ";
    full.options.footerText = "Northgate Reporting";
    ASSERT_TRUE(full.Go(ctest::NumberedPages(3)));
    const Side& f = full.recording.sides.at(0);
    auto header = f.TextsEqual("CONDENSED");
    ASSERT_EQ(header.size(), 1u);
    // TextsEqual ignores trailing blanks, so it takes the raw text to show that the three blanks
    // were cut before drawing.
    EXPECT_EQ(header[0]->S("text"), "CONDENSED");  // trailing blanks cut
    EXPECT_EQ(header[0]->I("y"), full.report().geometry.topMargin);
    auto footer = f.TextsEqual("Northgate Reporting");
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0]->I("y"), full.report().geometry.bottomY);
}

TEST(CondensedCells, FixedPitchLinesAreFittedIntoTheCell) {
    JobRun run;
    // The long line has 12 blanks and 95 characters, too wide for the cell at the normal character
    // width.
    std::vector<std::string> lines = {"short line", std::string(12, ' ') + std::string(95, 'x')};
    ASSERT_TRUE(run.Go(lines));
    const auto& g = run.report().geometry;
    int maxCw = run.report().maxCharWidth;
    const Side& s = run.recording.sides.at(0);
    const ctest::Op* longLine = nullptr;
    for (const ctest::Op* o : s.All("DrawTextAdvances"))
        if (o->S("text").find("xxxx") != std::string::npos) longLine = o;
    ASSERT_NE(longLine, nullptr);
    std::string text = longLine->S("text");
    EXPECT_EQ(text, std::string(95, 'x'));  // the leading blanks went first
    const qv::JsonValue* adv = longLine->v.Find("advances");
    ASSERT_NE(adv, nullptr);
    // Every character is squeezed by the same step, the smallest that keeps the line's
    // last glyph (at its full width) inside the cell, 3 characters after the cell's left.
    const int cw = run.report().cw;
    const int step = cw - static_cast<int>(adv->items[0].number);
    EXPECT_GT(step, 0);
    for (const auto& a : adv->items) EXPECT_EQ(static_cast<int>(a.number), cw - step);
    const int room = g.cellW - 3 * cw;
    // The last character starts after 94 advances and takes its full width. With a cw of 60 and a
    // step of 20 the line would end at 94 * 40 + 60 = 3820.
    const int end = 94 * (cw - step) + cw;
    EXPECT_LE(end, room);
    // A step smaller by one widens each of the 94 advances by one unit, so the line would end at
    // end + 94.
    EXPECT_GT(end + 94, room);  // one step less would cross the frame
    // At least the squeeze of the fixed-pitch rule (which truncates).
    EXPECT_GE(step, (95 * cw + 3 * maxCw - g.cellW) / 96);
}

TEST(CondensedCells, TooLongLinesAreLoggedAndTheRunGoesOn) {
    JobRun run;
    std::vector<std::string> lines = ctest::NumberedPages(1);
    lines.insert(lines.begin() + 2, std::string(75, 'y'));  // page 1, line 3: 75 > 60 + 8
    lines.insert(lines.begin() + 4, std::string(68, 'z'));  // 68 is not above 60 + 8
    ASSERT_TRUE(run.Go(lines));
    std::string log = qvtest::ReadFile(run.dir / "tessalin.log");
    // The entry gives page, line and length. Comparing the whole file also shows that the line of
    // 68 characters was not logged.
    EXPECT_EQ(log, "\nLine is too long:    1: 3   75");
    ASSERT_FALSE(run.ui.shown.empty());
    EXPECT_EQ(run.ui.shown[0].caption, "Quorvanta - Line Length Error ");
    EXPECT_TRUE(
        run.ui.Saw(" A line of text was found that is possibly too long.\nThis may cause the print to be too "
                   "small.  Opening\nthe file in Edit and saving out may fix the problem."));
    EXPECT_EQ(run.recording.sides.size(), 1u);  // 27 lines: two pages, one side
    EXPECT_EQ(run.recording.sides.size(), static_cast<size_t>(run.report().sides));

    JobRun clean;
    // A log left by an earlier run is put in place first, so that its removal can be seen.
    qvtest::WriteFile(clean.dir / "tessalin.log", "old");
    ASSERT_TRUE(clean.Go(ctest::NumberedPages(1)));
    EXPECT_FALSE(qv::FileExists(clean.dir / "tessalin.log"));  // deleted at the start
    EXPECT_TRUE(clean.ui.shown.empty());
}

TEST(CondensedCells, PrintFilesPrintTheirNumberedLines) {
    JobRun run;
    std::string prn;
    for (int page : {12, 13}) {
        prn += "                                                     " + std::to_string(page) + "\r\n\r\n";
        // Page 12 is full with 25 lines and page 13 stops after 3. The form feed after each ends
        // the page.
        for (int l = 1; l <= (page == 12 ? 25 : 3); ++l) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "         %2d   page %d text %d\r\n", l, page, l);
            prn += buf;
        }
        prn += "\f";
    }
    run.dir.Write("JOB.PRN", prn);
    ASSERT_TRUE(run.GoFile("JOB.PRN", true));
    ASSERT_EQ(run.recording.sides.size(), 1u);
    const Side& s = run.recording.sides[0];
    // The numbers in the caption come from the file's own page headings, not from counting its
    // pages from 1.
    EXPECT_EQ(s.TextsEqual("Pages 12 to 13").size(), 1u);
    EXPECT_EQ(s.TextsEqual("page 13 text 3").size(), 1u);
    EXPECT_EQ(s.TextsEqual(" 1").size(), 2u);
    EXPECT_EQ(s.TextsEqual("25").size(), 2u);  // page 13 padded to 25
}

}  // namespace

namespace {

// Dot commands with extreme numbers: the pictures, signature, column and page numbers
// they give stay at positions an int holds, and the sides are printed with the index.
TEST(CondensedCells, ExtremeDotCommandArgumentsPrintTheirSides) {
    const std::vector<std::string> commands = qvtest::ExtremeDotCommands();
    qv::Bitmap picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels.assign(8, 0xFF000000u);
    for (const std::string& command : commands) {
        // Names the command in the message of each failure in this turn of the loop.
        SCOPED_TRACE(command);
        JobRun run;
        // The index is switched on because its page numbers, which follow on from the
        // transcript's, are checked below.
        run.options.wordIndex = 'Y';
        run.dir.Write("logo.bmp", qv::EncodeBitmap(picture, 24));
        ASSERT_TRUE(run.Go({"first page", command, "after the command", ".PA", "next page"}));
        bool after = false;
        int indexPage = 0;
        for (const Side& s : run.recording.sides) {
            if (!s.TextsEqual("after the command").empty()) after = true;
            // rfind with position 0 tests for the prefix alone, and substr(6) skips its six
            // characters. Each match replaces the one before, so the number of the last such text
            // is kept.
            for (const ctest::Op* o : s.Texts())
                if (o->S("text").rfind("Page: ", 0) == 0) indexPage = qv::LeadingInteger<int>(o->S("text").substr(6));
            for (const ctest::Op* o : s.All("DrawBitmap"))
                for (const char* key : {"x", "y", "width", "height"}) {
                    // The bound holds in both directions, as a position may also be pushed to the
                    // left or upwards.
                    EXPECT_LE(o->v.IntOr(key, 0), qv::kDeviceUnitsHeld) << key;
                    EXPECT_GE(o->v.IntOr(key, 0), -qv::kDeviceUnitsHeld) << key;
                }
        }
        EXPECT_TRUE(after);
        // The index pages are numbered on from the highest page printed.
        EXPECT_GT(indexPage, 0);
        EXPECT_LE(indexPage, qv::kPageNumberMax + 2);
    }
}

}  // namespace
