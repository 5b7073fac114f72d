/*
 * Builds small word indexes and checks what the listing code makes of them: finished text lines,
 * single items with their links, bookmark titles and lines broken to a column width. An index is
 * initialised, fed its lines and finished before it is listed. ListingItems turns it into
 * headings, words, marks and references, and BreakListingLines then places these using widths the
 * caller supplies, so no real font is involved. The scripted user interface collects the index's
 * messages, which lets one test confirm that the index ran out of room.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui.h"
#include "wordindex/listing.h"
#include "wordindex/wordindex.h"

namespace {

using qv::ListingItem;
using qv::ListingItemKind;
using qv::ListingLinks;
using qv::ListingOptions;
using qv::ListingStyle;

struct Line {
    std::string text;
    int volume;
    int page;
    int line;
};

class ListingTest : public ::testing::Test {
protected:
    qv::ScriptedUserInterface ui;
    // Has to stay below ui: members are constructed in declaration order, and the index is built
    // on ui.
    qv::WordIndex index{ui};

    // The empty path means no common words, so each word given is listed. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Build(const std::vector<Line>& lines) {
        ASSERT_TRUE(index.InitWordIndexWithCommonFile(""));
        for (const Line& l : lines) index.IndexLine(l.text, l.volume, l.page, l.line);
        index.FinishWordIndex();
    }
};

TEST_F(ListingTest, CondensedAndFullPageTexts) {
    // Two occurrences on one line give two references, hence "4.5, 4.5"; they are not merged.
    Build({{"Smith arrived.", 1, 3, 4}, {"Smith, Smith!", 2, 4, 5}, {"Smith", 2, 7, 1}, {"Jones", 2, 9, 10}});
    EXPECT_EQ(qv::ListingText(index, {ListingStyle::Condensed, 2, ListingLinks::None}),
              (std::vector<std::string>{"A", "arrived - Vol. 1 - 3.4", "J", "Jones - Vol. 2 - 9.10", "S",
                                        "Smith [4] Vol. 1 - 3.4, Vol. 2 - 4.5, 4.5, 7.1"}));
    EXPECT_EQ(qv::ListingText(index, {ListingStyle::FullPage, 2, ListingLinks::None}),
              (std::vector<std::string>{"A", "arrived - Vol. 1 - 3:4", "J", "Jones - Vol. 2 - 9:10", "S",
                                        "Smith [4] Vol. 1 - 3:4, Vol. 2 - 4:5, 4:5, 7:1"}));
    // One volume: no volume marks.
    EXPECT_EQ(qv::ListingText(index, {ListingStyle::Condensed, 1, ListingLinks::None}).back(),
              "Smith [4] 3.4, 4.5, 4.5, 7.1");
}

TEST_F(ListingTest, VolumeZeroWritesNoMark) {
    // The volumes run 0, 2, 2, 0: only the step to 2 writes a mark, the second 2 repeats none, and
    // the return to 0 writes nothing before 9.9.
    Build({{"alpha", 0, 1, 1}, {"alpha", 2, 1, 2}, {"alpha", 2, 1, 3}, {"alpha", 0, 9, 9}});
    EXPECT_EQ(qv::ListingText(index, {ListingStyle::Condensed, 2, ListingLinks::None}).back(),
              "alpha [4] 1.1, Vol. 2 - 1.2, 1.3, 9.9");
}

TEST_F(ListingTest, HeadingsOnlyForBucketsWithWords) {
    Build({{"$5 7up zulu \xE9t\xE9 apple 0800", 1, 1, 1}});
    std::vector<std::string> headings;
    for (const ListingItem& item : qv::ListingItems(index, {}))
        if (item.kind == ListingItemKind::Heading) headings.push_back(item.text);
    EXPECT_EQ(headings, (std::vector<std::string>{"$", "0", "7", "A", "Z", "["}));
    // Bucket 0 is '$', 1 to 10 are the digits and 11 to 36 the letters. Bucket 37 takes the
    // remaining initials, such as the accented one above, under '[', which follows 'Z' in ASCII.
    EXPECT_EQ(qv::HeadingChar(0), '$');
    EXPECT_EQ(qv::HeadingChar(1), '0');
    EXPECT_EQ(qv::HeadingChar(10), '9');
    EXPECT_EQ(qv::HeadingChar(11), 'A');
    EXPECT_EQ(qv::HeadingChar(36), 'Z');
    EXPECT_EQ(qv::HeadingChar(37), '[');
}

TEST_F(ListingTest, LongWordsShowSixteenCharacters) {
    // At 23 characters the word is within the index's own limit of 30, so the cut to 16 is made by
    // the listing.
    Build({{"Extraordinarily-unusual", 1, 2, 3}});
    auto items = qv::ListingItems(index, {});
    // Heading, word, mark, reference and word end. The check must be fatal, as the lines below
    // index up to items[4].
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].kind, ListingItemKind::Word);
    EXPECT_EQ(items[1].word, "Extraordinarily-");
    EXPECT_EQ(items[1].text, "Extraordinarily- ");
    // This hyphen is the mark for a word with a single occurrence; the one at the end of the word
    // is its sixteenth character.
    EXPECT_EQ(items[2].text, "-");
    EXPECT_EQ(items[3].text, " 2.3");
    EXPECT_TRUE(items[3].lastReference);
    EXPECT_EQ(items[4].kind, ListingItemKind::WordEnd);
}

TEST_F(ListingTest, LinksNameTheLineBookmarks) {
    Build({{"word", 1, 12, 5}, {"word", 2, 3, 7}});
    struct Case {
        ListingStyle style;
        ListingLinks links;
        std::vector<std::string> expected;
    };
    // The style picks '.' or ':' only when the link has no volume. With a volume the colon follows
    // the volume and the line always comes after a dot, in both styles.
    const Case cases[] = {
        {ListingStyle::Condensed, ListingLinks::PageLine, {"#12.5", "#3.7"}},
        {ListingStyle::Condensed, ListingLinks::VolumePageLine, {"#1:12.5", "#2:3.7"}},
        {ListingStyle::FullPage, ListingLinks::PageLine, {"#12:5", "#3:7"}},
        {ListingStyle::FullPage, ListingLinks::VolumePageLine, {"#1:12.5", "#2:3.7"}},
        {ListingStyle::Condensed, ListingLinks::None, {"", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> links;
        for (const ListingItem& item : qv::ListingItems(index, {c.style, 2, c.links}))
            if (item.kind == ListingItemKind::Reference) links.push_back(item.link);
        EXPECT_EQ(links, c.expected);
    }
}

// The bookmarks the links land on: each line's title, under its page's title.
TEST(LinkNames, LineAndPageBookmarkTitles) {
    struct Case {
        ListingStyle style;
        bool severalVolumes;
        const char* page;
        const char* line;
    };
    const Case cases[] = {
        {ListingStyle::Condensed, false, "12", "12.5"},
        {ListingStyle::FullPage, false, "12", "12:5"},
        {ListingStyle::Condensed, true, "2:12", "2:12.5"},
        {ListingStyle::FullPage, true, "2:12", "2:12.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::PageBookmarkTitle(2, 12, c.severalVolumes), c.page);
        EXPECT_EQ(qv::LineBookmarkTitle(c.style, 2, 12, 5, c.severalVolumes), c.line);
        // A link must be '#' plus exactly the bookmark's title, or it would lead nowhere.
        EXPECT_EQ(qv::LineLinkTarget(c.style, 2, 12, 5, c.severalVolumes), std::string("#") + c.line);
    }
}

TEST(ListingCountMark, FullPageMarksByReferencesCondensedByCount) {
    // The index runs out while counting the second "alpha": count 2, one reference.
    qv::ScriptedUserInterface ui;
    // One block of 100 bytes. A new word takes its length + 33 bytes with its first reference, so
    // "beta" uses 37 and "alpha" 38, and a further reference needs 15.
    qv::WordIndex index(ui, {100, 1});
    ASSERT_TRUE(index.InitWordIndexWithCommonFile(""));
    index.IndexLine("beta alpha alpha", 0, 1, 1);  // beta 20->57, alpha 57->95, 95 + 15 > 99
    ASSERT_EQ(ui.shown.size(), 1u);
    index.FinishWordIndex();
    // The condensed style goes by the count and writes [2] although a single reference follows;
    // the full page style goes by the references and writes the dash.
    EXPECT_EQ(qv::ListingText(index, {ListingStyle::Condensed, 1, ListingLinks::None}),
              (std::vector<std::string>{"A", "alpha [2] 1.1", "B", "beta - 1.1"}));
    EXPECT_EQ(qv::ListingText(index, {ListingStyle::FullPage, 1, ListingLinks::None}),
              (std::vector<std::string>{"A", "alpha - 1:1", "B", "beta - 1:1"}));
}

TEST(ListingLineBreaking, WrapsWhenWidthPlusAverageReachesTheColumn) {
    // The average width is only a margin in the check; the offset advances by the width alone, 40
    // to 70 to 89. Meeting the column exactly already wraps.
    qv::ListingLineBreaker b(100);
    b.StartEntry(40);
    int x = -1;
    EXPECT_FALSE(b.Place(30, 10, &x));  // 40 + 30 + 10 = 80
    EXPECT_EQ(x, 40);
    EXPECT_FALSE(b.Place(19, 10, &x));  // 70 + 19 + 10 = 99
    EXPECT_EQ(x, 70);
    EXPECT_TRUE(b.Place(1, 10, &x));  // 89 + 1 + 10 = 100 reaches the column
    EXPECT_EQ(x, 0);
    EXPECT_EQ(b.offset(), 1);
}

TEST_F(ListingTest, BreaksEntriesIntoColumnLines) {
    Build({{"Smith", 1, 4, 5}, {"Smith", 1, 4, 7}, {"Smith", 2, 10, 12}, {"Smith", 2, 11, 1}, {"Ann", 1, 1, 1}});
    auto items = qv::ListingItems(index, {ListingStyle::Condensed, 2, ListingLinks::None});
    // Ten units a character; marks check with an average of 10, references with 5.
    qv::ListingMeasure m;
    // A mark such as " Vol. 1 -" has 9 characters and so is 90 wide; the leading blank counts, and
    // it is kept when the piece starts a new line.
    m.width = [](const ListingItem& i) { return static_cast<int>(i.text.size()) * 10; };
    m.averageWidth = [](const ListingItem& i) { return i.kind == ListingItemKind::Reference ? 5 : 10; };
    auto lines = qv::BreakListingLines(items, m, 200);
    std::vector<std::string> shown;
    for (const auto& line : lines) {
        std::string s;
        // Each piece is written as its x and its text, so "140[ 1.1]" begins 140 units into the
        // column.
        for (const auto& p : line) s += std::to_string(p.x) + "[" + p.item.text + "]";
        shown.push_back(s);
    }
    // Ann's entry fits, since 140 + 40 + 5 is 185. The word end items place nothing, so they leave
    // no trace in these lines.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "95[A]",  // centred: (200 - 10) / 2
                         "0[Ann ]40[-]50[ Vol. 1 -]140[ 1.1]",
                         "95[S]",
                         "0[Smith ]60[[4]]90[ Vol. 1 -]",  // " 4.5,": 180 + 50 + 5 >= 200
                         "0[ 4.5,]50[ 4.7,]",              // mark: 100 + 90 + 10 reaches 200
                         "0[ Vol. 2 -]90[ 10.12,]",        // " 11.1": 160 + 50 + 5 >= 200
                         "0[ 11.1]",
                     }));
}

}  // namespace
