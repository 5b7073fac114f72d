// The shared run renderer on a recording device: fonts, shifts, overstrikes, drawn
// underlines, long dashes, colours and redaction masks of attributed runs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/json.h"
#include "printcore/runrender.h"
#include "render/recording.h"
#include "transcript/attributes.h"

namespace {

// One drawn text with the font it was drawn in.
struct Drawn {
    int x = 0, y = 0;
    std::string text;
    // The font fields are copied at the moment of drawing, so they stay right after the font is
    // deleted or another one is selected.
    int fontId = 0;
    int weight = 0;
    int height = 0;
    bool italic = false, underline = false;
    uint32_t colour = 0;
    // Filled only when the recorded operation carries an advances list; empty otherwise.
    std::vector<int> advances;
};

struct Line {
    // The start is the pen position before the LineTo, the end is the LineTo's own point; `pen` is
    // the id selected at that time.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 0;
};

struct Seen {
    // Kept in drawing order, which the bold test relies on to take the unshifted copy as the first
    // match.
    std::vector<Drawn> texts;
    std::vector<Line> lines;
    // Counts the bench's own two fonts too, since the recording begins before they are made.
    int fontsMade = 0;
    int fontsDeleted = 0;
    int lastSelected = 0;
};

// Replays the recording line by line, keeping the selected font, pen, colour and position as a
// device would, because a draw operation does not repeat that state. A text or line is then stored
// together with the state in force when it was drawn.
Seen Read(const qv::RecordingDevice& device) {
    Seen s;
    struct Font {
        int weight = 0, height = 0;
        bool italic = false, underline = false;
    };
    // Entries stay after DeleteFont; only the count of deletions changes.
    std::map<int, Font> fonts;
    int font = 0, pen = 0, px = 0, py = 0;
    uint32_t colour = 0;
    for (const std::string& l : device.Lines()) {
        qv::JsonValue v;
        // A line that does not parse as JSON is skipped and does not fail the test.
        if (!qv::ParseJson(l, v)) continue;
        std::string op = v.StringOr("op", "");
        auto I = [&](const char* k) { return static_cast<int>(v.IntOr(k, 0)); };
        // A missing key reads as false.
        auto B = [&](const char* k) {
            const qv::JsonValue* b = v.Find(k);
            return b && b->boolean;
        };
        if (op == "CreateFont") {
            fonts[I("id")] = Font{I("weight"), I("height"), B("italic"), B("underline")};
            ++s.fontsMade;
        } else if (op == "DeleteFont") {
            ++s.fontsDeleted;
        } else if (op == "SelectFont") {
            font = I("id");
            s.lastSelected = font;
        } else if (op == "SelectPen") {
            pen = I("id");
        } else if (op == "SetTextColour") {
            colour = static_cast<uint32_t>(v.IntOr("colour", 0));
        } else if (op == "DrawText" || op == "DrawTextAdvances") {
            Drawn d;
            d.x = I("x");
            d.y = I("y");
            d.text = v.StringOr("text", "");
            d.fontId = font;
            // An id with no CreateFont before it yields a default entry, so weight and height come
            // out as 0.
            d.weight = fonts[font].weight;
            d.height = fonts[font].height;
            d.italic = fonts[font].italic;
            d.underline = fonts[font].underline;
            d.colour = colour;
            if (const qv::JsonValue* a = v.Find("advances"))
                for (const qv::JsonValue& n : a->items) d.advances.push_back(static_cast<int>(n.number));
            s.texts.push_back(d);
        } else if (op == "MoveTo") {
            px = I("x");
            py = I("y");
        } else if (op == "LineTo") {
            s.lines.push_back({px, py, I("x"), I("y"), pen});
            // The end becomes the new position, so a second LineTo without a MoveTo continues from
            // here.
            px = I("x");
            py = I("y");
        }
    }
    return s;
}

// A device with the fonts and pen an engine makes for a job.
struct Bench {
    qv::RecordingDevice device;
    qv::RunStyle style;
    Bench() {
        qv::FontRequest text;
        text.height = -100;  // 12 points at 600 dpi
        text.face = "Courier New";
        text.weight = 400;
        style.textFont = device.CreateFont(text);
        qv::FontRequest small = text;
        // 75 / 600 inch is 9 points, three quarters of the text font.
        small.height = -75;
        style.smallFont = device.CreateFont(small);
        style.dashPen = device.CreatePen(7, 0);
        // The metrics call names no font, so the text font has to be selected first.
        device.SelectFont(style.textFont);
        style.metrics = device.GetTextMetrics();
        style.runFont = text;
        style.overstrikeSteps = 4;  // 600 dpi / 150
        style.questionColour = qv::RGB(0, 0, 200);
        style.answerColour = qv::RGB(0, 120, 0);
    }
    // Draws `text` with one attribute word per character from x = 1000, y = 2000, every
    // advance 60.
    Seen Draw(const std::string& text, const std::vector<uint16_t>& bits) {
        // Equal advances put character k at x = 1000 + 60 * k, the sum behind the expected
        // positions below.
        std::vector<int> advances(text.size(), 60);
        qv::RenderRuns(device, text, bits, advances, 1000, 2000, style);
        // Reads the whole recording, not just this call, so a second Draw on one bench would
        // return the earlier texts as well. Tests that draw twice make a new bench.
        return Read(device);
    }
};

// One word per pattern character: '#' sets the bit, anything else gives 0. The pattern must be as
// long as the text it is laid over.
std::vector<uint16_t> Bits(const std::string& pattern, uint16_t bit) {
    std::vector<uint16_t> out;
    for (char c : pattern) out.push_back(c == '#' ? bit : 0);
    return out;
}

// Matches the whole text of a draw call, so it also checks where runs are split. The pointer leads
// into `s` and is valid only as long as that lives.
const Drawn* FindText(const Seen& s, const std::string& text) {
    for (const Drawn& d : s.texts)
        if (d.text == text) return &d;
    return nullptr;
}

TEST(RunRender, SubAndSuperscriptsUseTheSmallFontLoweredAndRaised) {
    Bench b;
    const int h = b.style.metrics.height / 2;
    Seen s = b.Draw("H2O", Bits(".#.", qv::ATTR_SUBSCRIPT));
    const Drawn* sub = FindText(s, "2");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->fontId, b.style.smallFont);
    // y grows downwards, so adding half the line height lowers the text.
    EXPECT_EQ(sub->y, 2000 + h);
    EXPECT_EQ(sub->x, 1060);
    EXPECT_EQ(FindText(s, "H")->y, 2000);
    EXPECT_EQ(FindText(s, "O")->x, 1120);

    Bench c;
    Seen t = c.Draw("x2", Bits(".#", qv::ATTR_SUPERSCRIPT));
    const Drawn* sup = FindText(t, "2");
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->fontId, c.style.smallFont);
    // Raised by half of h, rounded up: h = 55 would give 55 - 27 = 28. The second bench is set up
    // like the first, so h holds for both.
    EXPECT_EQ(sup->y, 2000 - (h - h / 2));
}

TEST(RunRender, BoldByFontOrByOverstrikingOnPrinters) {
    struct Case {
        const char* name;
        bool byFont;
        bool overstrike;
        int weight;     // of the run's font
        // With overstrikeSteps at 4, the overstruck case expects the run itself and 4 * 3 = 12
        // further copies, 13 in all.
        size_t copies;  // of the bold run drawn
    } cases[] = {
        {"bold font", true, true, 900, 1},
        {"overstruck on a printer", false, true, 400, 1 + 4 * 3},
        {"PDF: neither", false, false, 400, 1},
    };
    for (const Case& c : cases) {
        Bench b;
        b.style.boldByFont = c.byFont;
        b.style.overstrikeBold = c.overstrike;
        Seen s = b.Draw("a bold word", Bits("..####.....", qv::ATTR_BOLD));
        size_t copies = 0;
        bool shifted = false;
        const Drawn* first = FindText(s, "bold");
        ASSERT_NE(first, nullptr) << c.name;
        for (const Drawn& d : s.texts) {
            if (d.text != "bold") continue;
            ++copies;
            // With the first copy at (1120, 2000), one overstrike must lie at (1124, 2001).
            if (d.x == first->x + 4 && d.y == first->y + 1) shifted = true;
            EXPECT_EQ(d.weight, c.weight) << c.name;
        }
        EXPECT_EQ(copies, c.copies) << c.name;
        EXPECT_EQ(shifted, c.copies > 1) << c.name;
        EXPECT_EQ(first->x, 1000 + 2 * 60) << c.name;
    }
}

TEST(RunRender, UnderlineByFontOrByADrawnLine) {
    for (bool byFont : {true, false}) {
        Bench b;
        b.style.underlineByFont = byFont;
        Seen s = b.Draw("an underlined word", Bits("...##########.....", qv::ATTR_UNDERLINE));
        const Drawn* u = FindText(s, "underlined");
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->underline, byFont);
        if (byFont) {
            EXPECT_TRUE(s.lines.empty());
        } else {
            ASSERT_EQ(s.lines.size(), 1u);
            const Line& l = s.lines[0];
            EXPECT_EQ(l.pen, b.style.dashPen);
            EXPECT_EQ(l.x1, u->x);
            // Ten underlined characters of 60 each: the line runs from 1180 to 1780.
            EXPECT_EQ(l.x2, u->x + 10 * 60);
            const qv::TextMetrics& tm = b.style.metrics;
            // Two units above the middle of the descent, measured from the top of the line.
            EXPECT_EQ(l.y1, 2000 + tm.height - tm.descent / 2 - 2);
            EXPECT_EQ(l.y2, l.y1);
        }
    }
}

TEST(RunRender, RedactedCharactersNeverReachTheDevice) {
    Bench b;
    std::string text = "The code is 4417.";
    Seen s = b.Draw(text, Bits("............####.", qv::ATTR_REDACTED));
    // Joined before searching, so digits drawn in separate calls would still be found.
    std::string all;
    for (const Drawn& d : s.texts) all += d.text;
    EXPECT_EQ(all.find("4417"), std::string::npos);
    EXPECT_NE(all.find("****"), std::string::npos);
    // The index text is masked the same way, one star per character, so its length stays that of
    // the original.
    EXPECT_EQ(qv::IndexedText(text, Bits("............####.", qv::ATTR_REDACTED)), "The code is ****.");
    EXPECT_EQ(qv::IndexedText("plain", Bits(".....", qv::ATTR_REDACTED)), "plain");
}

TEST(RunRender, AdvancesColoursLongDashesAndFontsAreReleased) {
    Bench b;
    // "Q.  --  yes": the question colour on the whole line, a long dash on the first
    // hyphen of the pair (turned into blanks by the quote format).
    std::string text = "Q.    yes";
    std::vector<uint16_t> bits(text.size(), qv::ATTR_QUESTION_COLOUR);
    // Added to the colour bit, not put in its place, so this character keeps the question colour.
    bits[3] |= qv::ATTR_LONG_DASH;
    // All different, so a wrong sum shows which character was misplaced.
    std::vector<int> advances = {50, 51, 52, 53, 54, 55, 56, 57, 58};
    int end = qv::RenderRuns(b.device, text, bits, advances, 100, 300, b.style);
    Seen s = Read(b.device);
    // The return value is the right edge of the text: 100 + 486 = 586.
    EXPECT_EQ(end, 100 + 50 + 51 + 52 + 53 + 54 + 55 + 56 + 57 + 58);
    // Without this the colour loop would pass on an empty list.
    ASSERT_FALSE(s.texts.empty());
    for (const Drawn& d : s.texts) EXPECT_EQ(d.colour, b.style.questionColour) << d.text;
    // The dash character ends its run, so the next text starts at index 4, at x = 306.
    const Drawn* tail = FindText(s, "  yes");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->x, 100 + 50 + 51 + 52 + 53);
    EXPECT_EQ(tail->advances, (std::vector<int>{54, 55, 56, 57, 58}));
    ASSERT_EQ(s.lines.size(), 1u);
    const int maxW = b.style.metrics.maxCharWidth;
    // The dash starts from its character's x, 253, but its length follows the widest character,
    // not the advances. A maxW of 60 would give 265 to 358.
    EXPECT_EQ(s.lines[0].x1, 100 + 50 + 51 + 52 + maxW / 5);
    EXPECT_EQ(s.lines[0].x2, 100 + 50 + 51 + 52 + 2 * maxW - maxW / 4);
    EXPECT_EQ(s.lines[0].y1, 300 + b.style.metrics.height / 2);
    // Every run font made is deleted again and the text font is left selected.
    EXPECT_EQ(s.fontsMade - 2, s.fontsDeleted);  // the bench's own two fonts stay
    EXPECT_EQ(s.lastSelected, b.style.textFont);
}

}  // namespace
