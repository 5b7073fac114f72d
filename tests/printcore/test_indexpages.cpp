// The shared word index page writer on a recording device, with a frame of its own
// that starts and ends pages as an engine does (selecting fonts of its own): columns,
// wrapping onto new columns and pages, headings that need room, guide words, links,
// bookmarks and the per-engine choices of the policy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/json.h"
#include "common/ui.h"
#include "printcore/indexpages.h"
#include "render/recording.h"
#include "wordindex/wordindex.h"

namespace {

struct Drawn {
    int x = 0, y = 0;
    std::string text;
    int font = 0;
    qv::Colour colour = 0;
    std::string link;  // the hyperlink made of this text, if any
};

struct Bookmark {
    int id = 0, parent = 0;
    std::string text;
};

struct Seen {
    std::vector<Drawn> texts;
    std::vector<Bookmark> bookmarks;
};

Seen Read(const qv::RecordingDevice& device) {
    Seen s;
    int font = 0;
    qv::Colour colour = 0;
    for (const std::string& l : device.Lines()) {
        qv::JsonValue v;
        if (!qv::ParseJson(l, v)) continue;
        const std::string op = v.StringOr("op", "");
        auto I = [&](const char* k) { return static_cast<int>(v.IntOr(k, 0)); };
        if (op == "SelectFont") font = I("id");
        if (op == "SetTextColour") colour = static_cast<qv::Colour>(v.IntOr("colour", 0));
        if (op == "DrawText") s.texts.push_back({I("x"), I("y"), v.StringOr("text", ""), font, colour, ""});
        if (op == "SetHyperlink" && !s.texts.empty()) s.texts.back().link = v.StringOr("target", "");
        if (op == "SetBookmark") s.bookmarks.push_back({I("id"), I("parent"), v.StringOr("text", "")});
    }
    return s;
}

constexpr int kLeft = 300, kTop = 400;

// A policy of two narrow columns whose fonts and rule pen are made on `device`.
qv::IndexPagePolicy PolicyOn(qv::RecordingDevice& device) {
    auto verdana = [&device](int height, int weight) {
        qv::FontRequest r;
        r.face = "Verdana";
        r.height = -height;
        r.weight = weight;
        return device.CreateFont(r);
    };
    return qv::IndexPagePolicy{
        .listing = {qv::ListingStyle::Condensed, 1, qv::ListingLinks::PageLine},
        .bookmarks = true,
        .columns = 2,
        .columnWidth = 1500,
        .columnBottom = 3000,
        .lineHeight = 130,
        .headingGap = 40,
        .headingFont = verdana(160, qv::kFontWeightBold),
        .wordFont = verdana(100, qv::kFontWeightBold),
        .referenceFont = verdana(100, qv::kFontWeightNormal),
        .rulePen = device.CreatePen(3, 0),
        .referenceAverageWidth = 60,
    };
}

// A frame that only starts and ends the device's pages, its columns at kLeft, kTop.
qv::IndexPageFrame PlainFrame(qv::RecordingDevice& device) {
    qv::IndexPageFrame f;
    f.startPage = [&device] {
        device.StartPage();
        return qv::IndexColumnsStart{kLeft, kTop};
    };
    f.endPage = [&device](const qv::IndexGuideWords&) { device.EndPage(); };
    return f;
}

// Prints the words of `lines` (volume, page, line each) on a fresh device.
struct SmallRun {
    qv::ScriptedUserInterface ui;
    qv::RecordingDevice device;
    qv::IndexPagePolicy policy = PolicyOn(device);

    Seen Print(const std::string& text, int volume, int page, int line) {
        qv::WordIndex words(ui);
        EXPECT_TRUE(words.InitWordIndexWithCommonFile(""));
        words.IndexLine(text, volume, page, line);
        words.FinishWordIndex();
        EXPECT_TRUE(device.StartDocument("index", ""));
        qv::WriteIndexPages(device, words, policy, PlainFrame(device));
        return Read(device);
    }
};

// A long run whose frame draws its own page furniture in a font of its own, as the
// engines' frames do, and keeps the guide words it is given.
class IndexPagesTest : public ::testing::Test {
protected:
    qv::ScriptedUserInterface ui;
    qv::WordIndex index{ui};
    qv::RecordingDevice device;
    qv::IndexPagePolicy policy = PolicyOn(device);
    int frameFont = 0;
    int pagesStarted = 0, pagesEnded = 0;
    std::vector<qv::IndexGuideWords> guides;
    qv::IndexPageFrame frame;

    void SetUp() override {
        qv::FontRequest courier;
        courier.face = "Courier New";
        courier.height = -120;
        frameFont = device.CreateFont(courier);
        frame.startPage = [this] {
            EXPECT_TRUE(device.StartPage());
            device.SelectFont(frameFont);
            device.DrawText(0, 0, "page furniture");
            ++pagesStarted;
            return qv::IndexColumnsStart{kLeft, kTop};
        };
        frame.endPage = [this](const qv::IndexGuideWords& g) {
            device.SelectFont(frameFont);
            guides.push_back(g);
            EXPECT_TRUE(device.EndPage());
            ++pagesEnded;
        };
        ASSERT_TRUE(device.StartDocument("index", ""));
        ASSERT_TRUE(index.InitWordIndexWithCommonFile(""));
    }

    Seen Write() {
        index.FinishWordIndex();
        qv::WriteIndexPages(device, index, policy, frame);
        return Read(device);
    }
};

TEST_F(IndexPagesTest, ReferencesWrapOntoColumnsAndPagesInTheirFontColourAndLink) {
    // "zebra" on 150 lines fills more than one page of two columns.
    for (int i = 0; i < 150; ++i) index.IndexLine("zebra", 1, 10 + i / 25, 1 + i % 25);
    index.IndexLine("aardvark", 1, 1, 1);
    Seen s = Write();
    ASSERT_GE(pagesStarted, 2);
    EXPECT_EQ(pagesStarted, pagesEnded);

    int references = 0;
    for (const Drawn& d : s.texts) {
        if (d.text.empty() || d.text[0] != ' ' || d.text.find('.') == std::string::npos) continue;
        ++references;
        // Every reference, also the first on a page whose frame selected its own font,
        // is in the reference font, in blue, and links to its line.
        EXPECT_EQ(d.font, policy.referenceFont) << d.text;
        EXPECT_EQ(d.colour, qv::kIndexLinkColour) << d.text;
        std::string plain =
            d.text.substr(1, d.text.find(',') == std::string::npos ? std::string::npos : d.text.find(',') - 1);
        EXPECT_EQ(d.link, "#" + plain);
        // Inside one of the two columns, below the column top and above its bottom.
        const int column = (d.x - kLeft) / policy.columnWidth;
        ASSERT_GE(column, 0);
        ASSERT_LT(column, policy.columns) << d.text;
        EXPECT_GE(d.y, kTop);
        EXPECT_LT(d.y + policy.lineHeight, policy.columnBottom);
    }
    EXPECT_EQ(references, 151);

    // The guide words: the first page runs from aardvark to zebra; a page that begins
    // inside zebra's references names zebra first.
    ASSERT_EQ(guides.size(), static_cast<size_t>(pagesEnded));
    EXPECT_EQ(guides.front().first, "aardvark");
    EXPECT_EQ(guides.front().last, "zebra");
    EXPECT_EQ(guides.back().first, "zebra");
    EXPECT_EQ(guides.back().last, "zebra");
}

TEST_F(IndexPagesTest, BookmarksOfGroupsAndWords) {
    index.IndexLine("apple banana", 1, 2, 3);
    policy.wordBookmarkWithBlank = false;
    Seen s = Write();
    ASSERT_EQ(s.bookmarks.size(), 5u);
    EXPECT_EQ(s.bookmarks[0].text, "Word Index");
    EXPECT_EQ(s.bookmarks[0].parent, 0);
    EXPECT_EQ(s.bookmarks[1].text, "A");
    EXPECT_EQ(s.bookmarks[1].parent, s.bookmarks[0].id);
    EXPECT_EQ(s.bookmarks[2].text, "apple");
    EXPECT_EQ(s.bookmarks[2].parent, s.bookmarks[1].id);
    EXPECT_EQ(s.bookmarks[3].text, "B");
    EXPECT_EQ(s.bookmarks[4].text, "banana");
    EXPECT_EQ(s.bookmarks[4].parent, s.bookmarks[3].id);
}

TEST(IndexPages, PerEngineChoices) {
    struct Case {
        const char* name;
        bool volumeMarkInWordFont;
        bool wordBookmarkWithBlank;
        bool coloured;
        bool links;
    };
    const Case cases[] = {
        {"condensed, PDF with the transcript", true, true, true, true},
        {"full page, PDF", false, false, true, true},
        {"printer", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun run;
        qv::IndexPagePolicy& p = run.policy;
        const qv::ListingLinks links = c.links ? qv::ListingLinks::VolumePageLine : qv::ListingLinks::None;
        p.listing = {qv::ListingStyle::Condensed, 2, links};
        p.bookmarks = c.links;
        p.volumeMarkInWordFont = c.volumeMarkInWordFont;
        p.wordBookmarkWithBlank = c.wordBookmarkWithBlank;
        if (c.coloured) p.wordColour = qv::RGB(200, 0, 0);
        Seen s = run.Print("smith", 2, 4, 5);

        const Drawn* word = nullptr;
        const Drawn* mark = nullptr;
        const Drawn* reference = nullptr;
        for (const Drawn& d : s.texts) {
            if (d.text == "smith ") word = &d;
            if (d.text == " Vol. 2 -") mark = &d;
            if (d.text == " 4.5") reference = &d;
        }
        ASSERT_TRUE(word && mark && reference);
        EXPECT_EQ(word->font, p.wordFont);
        EXPECT_EQ(word->colour, c.coloured ? qv::RGB(200, 0, 0) : 0u);
        EXPECT_EQ(mark->font, c.volumeMarkInWordFont ? p.wordFont : p.referenceFont);
        EXPECT_EQ(reference->font, p.referenceFont);
        EXPECT_EQ(reference->link, c.links ? "#2:4.5" : "");
        EXPECT_EQ(reference->colour, c.links ? qv::kIndexLinkColour : 0u);
        // The mark and the reference follow the word on its line.
        EXPECT_EQ(mark->y, word->y);
        EXPECT_EQ(reference->y, word->y);
        EXPECT_GT(mark->x, word->x);
        EXPECT_GT(reference->x, mark->x);
        if (c.links) {
            ASSERT_EQ(s.bookmarks.size(), 3u);
            EXPECT_EQ(s.bookmarks[2].text, c.wordBookmarkWithBlank ? "smith " : "smith");
        } else {
            EXPECT_TRUE(s.bookmarks.empty());
        }
    }
}

TEST(IndexPages, AHeadingThatWouldEndAtTheColumnBottomMovesOnUnlessThePolicyLetsIt) {
    for (bool mayReach : {true, false}) {
        SCOPED_TRACE(mayReach);
        SmallRun run;
        qv::IndexPagePolicy& p = run.policy;
        const int headingHeight = [&] {
            int previous = run.device.SelectFont(p.headingFont);
            int h = run.device.GetTextMetrics().height;
            run.device.SelectFont(previous);
            return h;
        }();
        // The heading and its three lines end exactly at the column bottom.
        p.columnBottom = kTop + headingHeight + 3 * p.lineHeight;
        p.headingMayReachBottom = mayReach;
        Seen s = run.Print("apple", 1, 1, 1);
        const Drawn* heading = nullptr;
        for (const Drawn& d : s.texts)
            if (d.text == "A") heading = &d;
        ASSERT_TRUE(heading);
        // Either way one line below the column top, in the first or the second column.
        EXPECT_EQ(heading->y, kTop + p.lineHeight);
        EXPECT_EQ((heading->x - kLeft) / p.columnWidth, mayReach ? 0 : 1);
    }
}

}  // namespace
