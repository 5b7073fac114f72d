// Word index pages of the condensed printer on the recording device.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/condensed/condensed_testing.h"

namespace {

using ctest::JobRun;
using ctest::Side;

// `pages` pages whose lines hold two words of their own and "zebra".
std::vector<std::string> IndexedPages(int pages) {
    std::vector<std::string> v;
    for (int i = 0; i < pages * 25; ++i) {
        std::string a = std::string(1, static_cast<char>('a' + i % 25)) + std::to_string(i);
        std::string b = std::string(1, static_cast<char>('a' + (i + 7) % 25)) + "x" + std::to_string(i);
        v.push_back(a + " " + b + " zebra");
    }
    return v;
}

bool IsIndexSide(const Side& s) {
    for (const ctest::Op* o : s.Texts())
        if (o->S("text").rfind("Page: ", 0) == 0) return true;
    return false;
}

bool IsHeading(const std::string& t) {
    if (t.size() != 1) return false;
    char c = t[0];
    return c == '$' || c == '[' || std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z');
}

TEST(CondensedIndex, HeadingsColumnsPagesAndGuideWords) {
    JobRun run;
    run.options.wordIndex = 'Y';
    // Two index columns a page, so zebra's 250 references fill more than a page.
    ASSERT_TRUE(run.Go(IndexedPages(10), [](qv::InfoRecord& info) { info.setIndexColumns(2); }));
    const auto& r = run.report();
    const auto& g = r.geometry;
    int h = r.indexLineHeight;
    ASSERT_GT(h, 0);
    std::vector<const Side*> index;
    for (const Side& s : run.recording.sides)
        if (IsIndexSide(s)) index.push_back(&s);
    ASSERT_GE(index.size(), 2u) << "the listing should need more than one page";
    EXPECT_EQ(run.recording.sides.size(), 3u + index.size());  // 10 pages: 3 sides, then the index

    int headings = 0;
    int continued = 0;
    for (size_t p = 0; p < index.size(); ++p) {
        const Side& s = *index[p];
        // Numbered on from the highest transcript page.
        EXPECT_EQ(s.TextsEqual("Page: " + std::to_string(11 + p)).size(), 1u) << p;
        EXPECT_EQ(s.TextsEqual("Pages 1 to 10").size(), 1u) << p;
        EXPECT_EQ(s.TextsEqual("SMITH").size(), 1u) << p;
        for (const ctest::Op* o : s.Texts()) {
            if (!IsHeading(o->S("text"))) continue;
            ++headings;
            // A heading and three index lines fit below it in its column.
            EXPECT_LT(o->I("y") + r.headingHeight + 2 * h, g.bottomY) << o->S("text") << " on index page " << p;
            EXPECT_GT(o->I("y"), g.firstRowY) << o->S("text");
        }
        // The guide words stand above the first column's rule.
        int guides = 0;
        for (const ctest::Op* o : s.Texts()) {
            if (o->I("y") != g.firstRowY - h - h / 4) continue;
            ++guides;
            std::string t = o->S("text");
            EXPECT_NE(t.find(" - "), std::string::npos) << t;
            if (p == 0) {
                EXPECT_EQ(t.substr(0, 4), "a0 -");
            }
            // A page that begins inside zebra's references names zebra first.
            if (p + 1 == index.size()) {
                ASSERT_TRUE(s.TextsEqual("zebra").empty()) << "zebra's references should fill more than a page";
                EXPECT_EQ(t, "zebra - zebra");
                ++continued;
            }
        }
        EXPECT_EQ(guides, 1) << p;
    }
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(headings, 26);  // a to y and z

    // The references wrap within the column: nothing is drawn past a column's right edge.
    int cols = 2;
    for (const Side* s : index) {
        for (const ctest::Op* o : s->Texts()) {
            std::string t = o->S("text");
            if (t.empty() || t[0] != ' ' || t.find('.') == std::string::npos) continue;  // references " p.l,"
            int x = o->I("x");
            int column = (x - (g.leftX - r.cw)) / r.indexColumnWidth;
            ASSERT_LT(column, cols);
            EXPECT_LE(x - g.leftX, (column + 1) * r.indexColumnWidth) << t;
        }
    }
}

TEST(CondensedIndex, IndexOnlyPrintsNoTranscriptSideAndNumbersFromTheBeginPage) {
    for (int begin : {0, 120}) {
        JobRun run;
        run.options.wordIndex = 'O';
        run.options.beginPageNumber = begin;
        ASSERT_TRUE(run.Go(IndexedPages(2)));
        ASSERT_FALSE(run.recording.sides.empty());
        for (const Side& s : run.recording.sides) EXPECT_TRUE(s.All("Rectangle").empty());
        bool numbered = false;
        for (const ctest::Op* o : run.recording.sides[0].Texts())
            if (o->S("text").rfind("Page: ", 0) == 0) {
                numbered = true;
                EXPECT_EQ(o->S("text"), "Page: 120");
            }
        EXPECT_EQ(numbered, begin > 0);
        // Every selected line was still read into the index.
        EXPECT_EQ(run.recording.sides.back().TextsEqual("Pages 1 to 2").size(), 1u);
        size_t zebra = 0;
        for (const Side& side : run.recording.sides) zebra += side.TextsEqual("zebra").size();
        EXPECT_EQ(zebra, 1u);
    }
}

TEST(CondensedIndex, CountMarksAndReferences) {
    JobRun run;
    run.options.wordIndex = 'Y';
    std::vector<std::string> lines = {"Smith once", "tomato tomato", "Tomato"};
    ASSERT_TRUE(run.Go(lines));
    const Side& s = run.recording.sides.back();
    EXPECT_EQ(s.TextsEqual("Smith").size(), 1u);
    EXPECT_EQ(s.TextsEqual("-").size(), 2u);  // Smith and once occur once
    EXPECT_EQ(s.TextsEqual("[3]").size(), 1u);
    EXPECT_EQ(s.TextsEqual(" 1.2,").size(), 2u);  // the same line twice
    EXPECT_EQ(s.TextsEqual(" 1.3").size(), 1u);   // the last without a comma
}

}  // namespace
