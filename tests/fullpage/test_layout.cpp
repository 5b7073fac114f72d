// Page layout on recorded pages: line pitch, header and footer blocks, frames,
// numbered blank lines, prefixes and labels, time stamps, attribute runs and single
// spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "common/integers.h"
#include "fptest.h"
#include "fullpage/composer.h"
#include "printcore/pdfoutput.h"
#include "render/bitmap.h"

namespace {

using fptest::Drawn;
using fptest::Recording;

// Default recording device: 600 dpi, margins of 150. With the editing program's
// defaults the header block is three empty lines of a sixth (100) and the page-number
// line, so the first transcript line stands at 150 + 4 * 100.
constexpr int kFirstLineY = 550;
constexpr int kPitch = 200;

struct Job {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    fptest::TestHost host{ui};
    qv::InfoRecord info = fptest::TestInfo();
    Recording rec;

    void Print(const std::vector<std::string>& lines, const std::string& name = "job.txt",
               const std::vector<std::string>& stamps = {}) {
        fptest::WriteInfo(dir, info);
        bool paired = qv::IsPairedTranscriptName(name);
        dir.Write(name, fptest::TranscriptBytes(lines, paired, stamps));
        fptest::PrintWithHost(dir, name, host, ui);
        rec = fptest::Parse(host.recording);
    }
    // Width of a text in a font as the recording device measures it.
    int Width(const std::string& text, const std::string& face, int points, int weight = 400) {
        qv::RecordingDevice d(qv::RecordingDevice::DefaultMeasures(), host.fonts());
        qv::FontRequest r;
        r.height = -qv::MulDiv(points, 600, 72);
        r.face = face;
        r.weight = weight;
        d.SelectFont(d.CreateFont(r));
        return d.TextExtent(text).width;
    }
    int Height(const std::string& face, int points) {
        qv::RecordingDevice d(qv::RecordingDevice::DefaultMeasures(), host.fonts());
        qv::FontRequest r;
        r.height = -qv::MulDiv(points, 600, 72);
        r.face = face;
        d.SelectFont(d.CreateFont(r));
        return d.GetTextMetrics().height;
    }
};

// The texts of a page that are line prefixes: blanks and a number, keyed by number.
std::map<int, const Drawn*> NumberedLines(const Recording& rec, int page) {
    std::map<int, const Drawn*> out;
    for (const Drawn& d : rec.texts) {
        if (d.page != page || d.x != 0) continue;
        std::string t = d.text;
        size_t a = t.find_first_not_of(' ');
        if (a == std::string::npos || !std::isdigit(static_cast<unsigned char>(t[a]))) continue;
        size_t b = t.find_first_not_of("0123456789", a);
        if (b != std::string::npos && t.find_first_not_of(' ', b) != std::string::npos) continue;
        out[qv::LeadingInteger<int>(t.substr(a))] = &d;
    }
    return out;
}

TEST(Measures, PitchAndHalfLineTexts) {
    struct Case {
        const char* text;
        int dpi;
        int extra;
        int halfLine;
    } cases[] = {
        {"12", 600, 0, 150},                            // 12 as a half-line text: 1200 * 600 / 4800
        {"10", 600, -10, 125},                          // -dpi/60
        {"12.5", 600, 2, 156},                          // dpi/240 = 2.5, truncated
        {"12.5", 1200, 5, 312},  {"8", 600, -20, 100},  // a half-line of 100, three lines per inch
        {"12.25", 1200, 2, 306},                        // a two-digit fraction counts as written
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::PitchExtra(c.text, c.dpi), c.extra) << c.text << " at " << c.dpi;
        EXPECT_EQ(qv::HalfLineFromText(c.text, c.dpi), c.halfLine) << c.text << " at " << c.dpi;
    }
    EXPECT_EQ(qv::HalfLineFromText("8", 600) * 2, 200);
}

// A damaged information file's six-character texts: the product with the resolution
// does not overflow, and the measures stay within an inch either way.
TEST(Measures, DamagedPitchAndHalfLineTextsStayWithinAnInch) {
    struct Case {
        const char* text;
        int extra, halfLine;  // at 1200 dpi
    } cases[] = {
        {"999999", 1200, 1200}, {"99999", 1200, 1200}, {"132", 1200, 1200}, {"-99999", -1200, -1200},
        {"1.5", -105, 37},      {"96", 840, 1200},     {"60", 480, 1200},   {"0", -120, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::PitchExtra(c.text, 1200), c.extra) << c.text;
        EXPECT_EQ(qv::HalfLineFromText(c.text, 1200), c.halfLine) << c.text;
    }
}

TEST(Layout, ShortPageIsFilledWithNumberedLinesAtTheLinePitch) {
    Job job;
    std::vector<std::string> lines;
    for (int i = 1; i <= 10; ++i) lines.push_back("Line " + std::to_string(i));
    job.Print(lines);
    ASSERT_EQ(job.rec.pages, 1);
    auto numbered = NumberedLines(job.rec, 1);
    ASSERT_EQ(numbered.size(), 25u);
    for (int n = 1; n <= 25; ++n) {
        ASSERT_TRUE(numbered.count(n)) << n;
        EXPECT_EQ(numbered[n]->y, kFirstLineY + (n - 1) * kPitch) << n;
        // Written lines carry the blanks after the number; filler lines do not.
        EXPECT_EQ(numbered[n]->text,
                  std::string(8, ' ') + (n < 10 ? " " : "") + std::to_string(n) + (n <= 10 ? "   " : ""));
    }
    const Drawn* first = job.rec.Find("Line 1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, kFirstLineY);
    EXPECT_EQ(first->x, 13 * 60);  // 13 prefix characters of Courier New 12 at 600 dpi
}

TEST(Layout, HeaderBlockLinesFontsAndAlignment) {
    Job job;
    job.info.setHeaderText(1, "~Caption");
    job.info.setHeaderText(2, "Second line");
    job.info.setHeaderText(3, ">Right");
    job.info.setFont(0, {14, -19, "Bold", "Arial", false, 0x0000FF});
    job.info.setFont(1, {10, -13, "Regular", "Times New Roman", true, 0});
    job.Print({"Text"});
    const Drawn* caption = job.rec.Find("Caption");
    const Drawn* second = job.rec.Find("Second line");
    const Drawn* right = job.rec.Find("Right");
    ASSERT_TRUE(caption && second && right);
    // Three empty lines of a sixth, then one sixth per header line.
    EXPECT_EQ(caption->y, 450);
    EXPECT_EQ(second->y, 550);
    EXPECT_EQ(right->y, 650);
    EXPECT_EQ(job.rec.Find("Text")->y, 750);
    // Slot 0 for the first header line, slot 1 for the others.
    EXPECT_EQ(caption->font.face, "Arial");
    EXPECT_EQ(caption->font.weight, 700);
    EXPECT_EQ(caption->font.height, -117);
    EXPECT_EQ(caption->colour, 0x0000FFu);
    EXPECT_EQ(second->font.face, "Times New Roman");
    EXPECT_TRUE(second->font.underline);
    EXPECT_EQ(right->font.face, "Times New Roman");
    // Centred in (textWidth + blanks after the number + 2) tenths of an inch after the
    // 8-blank prefix (480); right-aligned to (60 + 3 + 8 + 2) tenths.
    int prefix = 480;
    int captionWidth = job.Width("Caption", "Arial", 14, 700);
    EXPECT_EQ(caption->x, prefix + (3900 - captionWidth) / 2);
    EXPECT_EQ(second->x, prefix);
    EXPECT_EQ(right->x, 4380 - job.Width("Right", "Times New Roman", 10));
    // The page number of header line 1 ends in column 60 after the prefix.
    const Drawn* number = nullptr;
    for (const Drawn& d : job.rec.texts)
        if (d.text == std::string(59, ' ') + "1") number = &d;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->x, prefix);
    EXPECT_EQ(number->y, 450);
}

// The pre-pass reads the whole transcript with its dot commands before the print
// options; a header the transcript sets on a later page must not reach the pages
// before it.
TEST(Layout, HeaderSetLaterLeavesEarlierPagesAlone) {
    Job job;
    job.info.setHeaderText(1, "Early header");
    job.Print({"One", ".PA", ".H1 Late header", "Two"});
    ASSERT_GE(job.rec.pages, 2);
    const Drawn* early = job.rec.Find("Early header");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->page, 1);
    for (const Drawn& d : job.rec.texts) {
        if (d.text == "Late header") {
            EXPECT_NE(d.page, 1);
        }
    }
    const Drawn* late = job.rec.Find("Late header");
    ASSERT_NE(late, nullptr);
}

TEST(Layout, WideCentredHeaderStartsAfterThePrefix) {
    Job job;
    job.info.setTextWidth(5);
    job.info.setHeaderText(1, "~A centred header much wider than five columns");
    job.Print({"Text"});
    const Drawn* h = job.rec.Find("A centred header");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->x, 480);
}

TEST(Layout, NumberFromLine2NumbersTheFirstHeaderLine) {
    Job job;
    job.info.setNumberFromLine2('Y');
    job.info.setHeaderText(1, "Header");
    job.Print({"First text"});
    const Drawn* one = nullptr;
    for (const Drawn& d : job.rec.texts)
        if (d.text == std::string(8, ' ') + " 1") one = &d;
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->y, 450);
    EXPECT_EQ(job.rec.Find("Header")->y, 450);
    auto numbered = NumberedLines(job.rec, 1);
    ASSERT_TRUE(numbered.count(2));
    EXPECT_EQ(numbered[2]->y, job.rec.Find("First text")->y);
    EXPECT_EQ(numbered.rbegin()->first, 26);  // 25 lines + the header line
}

TEST(Layout, FooterLinesAdvanceByFontHeightEmptyOnesBySixth) {
    Job job;
    job.info.setFooterText(1, "First footer");
    job.info.setFooterText(2, "");
    job.info.setFooterText(3, "Third footer");
    job.info.setFont(5, {10, -13, "Regular", "Arial", false, 0});
    job.Print({"Text"});
    const Drawn* first = job.rec.Find("First footer");
    const Drawn* third = job.rec.Find("Third footer");
    ASSERT_TRUE(first && third);
    int footerStart = kFirstLineY + 25 * kPitch;
    EXPECT_EQ(first->y, footerStart + 100);      // one empty line above the footer lines
    EXPECT_EQ(first->font.face, "Courier New");  // slot 3
    EXPECT_EQ(third->font.face, "Arial");        // slot 5
    EXPECT_EQ(third->y, first->y + job.Height("Courier New", 12) + 100);
    // Footer texts without a marker are centred in the same span as headers.
    EXPECT_EQ(first->x, 480 + (3900 - job.Width("First footer", "Courier New", 12)) / 2);
}

TEST(Layout, FrameTypes) {
    for (int type : {1, 2}) {
        Job job;
        job.info.setFrameType(type);
        job.info.setFrameTop(1);      // (1 + 2) sixths: 300
        job.info.setFrameLeft(5);     // 300
        job.info.setFrameHeight(60);  // bottom 6300
        job.info.setFrameWidth(75);   // right 4800
        job.info.setFramePenWidth(3);
        job.Print({"Text"});
        std::vector<std::tuple<int, int, int, int>> got;
        for (const auto& s : job.rec.strokes) {
            EXPECT_EQ(s.penWidth, 3);
            got.emplace_back(s.x1, s.y1, s.x2, s.y2);
        }
        if (type == 1) {
            std::vector<std::tuple<int, int, int, int>> want{{301, 301, 301, 6299},
                                                             {301, 6299, 4799, 6299},
                                                             {4799, 6299, 4799, 301},
                                                             {4799, 301, 301, 301}};
            EXPECT_EQ(got, want);
        } else {
            // A double rule on the left: left + 1 and left + 600 / 18.
            std::vector<std::tuple<int, int, int, int>> want{{301, 300, 301, 6300},
                                                             {333, 300, 333, 6300},
                                                             {4801, 300, 4801, 6300}};
            EXPECT_EQ(got, want);
        }
    }
}

TEST(Layout, RoughDraftDropsFrameAndAllFooterLinesButThePageNumber) {
    Job job;
    job.info.setFrameType(1);
    job.info.setFrameHeight(60);
    job.info.setFrameWidth(75);
    job.info.setFooterText(1, "Agency footer");
    job.info.setFooterText(2, "Page");
    job.info.setPageNumberFooterLine(2);
    job.info.setPageNumberFooterColumn(20);
    job.host.options.roughDraft = true;
    job.Print({"Text", ".LH logo.bmp,1,2,3,4", ".PA", "More"});
    EXPECT_TRUE(job.rec.strokes.empty());
    EXPECT_TRUE(job.rec.pictures.empty());
    EXPECT_EQ(job.rec.Find("Agency footer"), nullptr);
    for (int page : {1, 2}) {
        ASSERT_NE(job.rec.Find("Page", page), nullptr) << page;
        // The footer's page number ends in column 20; the header's in column 60.
        EXPECT_NE(job.rec.Find(std::string(19, ' ') + std::to_string(page), page), nullptr) << page;
        EXPECT_NE(job.rec.Find(std::string(59, ' ') + std::to_string(page), page), nullptr) << page;
    }
}

// A damaged header logo on every page of a job: told once.
// A centred (or right-aligned) header with the page number: the number replaces the
// "#" and the header is aligned as a whole; nothing is drawn over it.
TEST(Layout, AnAlignedHeaderTakesThePageNumberIntoItsText) {
    for (const char* marker : {"~", ">"}) {
        Job job;
        job.Print({std::string(".H1 ") + marker + "SMITH v. JONES   Page #", "Text", ".PA", "More"});
        for (int page : {1, 2}) {
            const std::string want = "SMITH v. JONES   Page " + std::to_string(page);
            const Drawn* header = job.rec.FindExact(want, page);
            ASSERT_NE(header, nullptr) << marker << " " << want;
            EXPECT_GT(header->x, 0) << marker;
            for (const Drawn& d : job.rec.texts) {
                if (d.page != page || d.y != header->y || &d == header) continue;
                EXPECT_EQ(d.text.find_first_not_of(' '), std::string::npos) << marker << " drawn over: " << d.text;
            }
        }
    }
}

TEST(Layout, ADamagedLogoIsToldOncePerJob) {
    Job job;
    job.dir.Write("logo.bmp", "BM not a picture at all");
    std::vector<std::string> lines = {".LH logo.bmp,1,2,3,4"};
    for (int page = 1; page <= 12; ++page) {
        if (page > 1) lines.push_back(".PA");
        lines.push_back("page " + std::to_string(page));
    }
    job.Print(lines);
    EXPECT_EQ(job.rec.pages, 12);
    int told = 0;
    for (const auto& m : job.ui.shown)
        if (m.text == "StretchDIBits Failed") ++told;
    EXPECT_EQ(told, 1);
}

TEST(Layout, QuestionLabelsRightAlignedInFiveColumnsOrOverTheText) {
    {
        Job job;  // label width 3 (the default)
        job.Print({".QN ON", ".QN 12", "    Q.   What happened?", "    A.   Nothing.", ".RE", "    Q.   Again?"});
        const Drawn* q = job.rec.Find("What happened?");
        ASSERT_NE(q, nullptr);
        auto prefixOf = [&](const std::string& part) {
            const Drawn* t = job.rec.Find(part);
            for (const Drawn& d : job.rec.texts)
                if (d.x == 0 && d.y == t->y && d.page == t->page) return d.text;
            return std::string("?");
        };
        std::string num = std::string(8, ' ');
        EXPECT_EQ(prefixOf("What happened?"), num + " 1" + "   " + "   12" + "   ");
        EXPECT_EQ(prefixOf("Nothing."), num + " 2" + "   " + "     " + "   ");
        EXPECT_EQ(prefixOf("Again?"), num + " 3" + "   " + "  REF" + "   ");
    }
    {
        Job job;
        job.info.setQuestionNumberGap(0);
        job.Print({".QN ON", ".QN 12", "    Q.   What happened?", "    A.   Nothing."});
        EXPECT_NE(job.rec.Find("12  Q.   What happened?"), nullptr);
        EXPECT_NE(job.rec.Find("    A.   Nothing."), nullptr);
    }
}

TEST(Layout, TimeStampsLeftAndRight) {
    for (auto side : {qv::TimeStampSide::Left, qv::TimeStampSide::Right}) {
        Job job;
        job.info.setTimeStampLeftColumn(1);
        job.info.setTimeStampRightGap(2);
        job.dir.Write("job.tim", "t");
        job.host.options.timeStamps = side;
        job.Print({"First line", "Second line", ".TS OFF", "No stamp"}, "job.WRK", {"09:15:01", "", ""});
        const Drawn* first = job.rec.Find("09:15:01");
        const Drawn* zero = job.rec.Find("00:00:00");
        ASSERT_TRUE(first && zero) << static_cast<int>(side);
        EXPECT_EQ(first->y, job.rec.Find("First line")->y);
        EXPECT_EQ(zero->y, job.rec.Find("Second line")->y);  // a short companion line prints 00:00:00
        int stamps = 0;
        for (const Drawn& d : job.rec.texts)
            if (d.text.size() == 8 && d.text[2] == ':') ++stamps;
        EXPECT_EQ(stamps, 2);  // .TS OFF stops them
        // Left: column 1 of the average width; right: after prefix (13), text width (60)
        // and the gap (2).
        EXPECT_EQ(first->x, side == qv::TimeStampSide::Left ? 60 : (13 + 60 + 2) * 60);
    }
}

// Left time stamps and the line numbers never run into each other: where the stamp
// column would reach the numbers, the numbered text moves right (stamp, a blank, the
// number, the text); in a PDF the stamp keeps the 18 pt margin from the paper's edge.
TEST(Layout, LeftTimeStampsStandApartFromTheNumbers) {
    struct {
        bool pdf;
        int stampColumn;
        int numberColumn;
    } cases[] = {{true, 0, 8}, {false, 0, 8}, {false, 1, 2}, {true, 3, 20}, {false, 0, 30}};
    for (const auto& c : cases) {
        Job job;
        job.info.setTimeStampLeftColumn(c.stampColumn);
        job.info.setFooterLeftColumn(c.numberColumn);
        job.dir.Write("job.tim", "t");
        job.host.options.pdf = c.pdf;
        job.host.pdfMeasures = c.pdf;  // a PDF page: no unprintable border, 1200 dpi
        job.host.options.timeStamps = qv::TimeStampSide::Left;
        job.Print({"First line", "Second line"}, "job.WRK", {"09:03:37", "09:03:44"});
        const std::string label = std::string(c.pdf ? "PDF" : "printer") + " stamp column " +
                                  std::to_string(c.stampColumn) + " number column " + std::to_string(c.numberColumn);
        const Drawn* stamp = job.rec.Find("09:03:37");
        const Drawn* text = job.rec.Find("First line");
        ASSERT_TRUE(stamp && text) << label;
        const int dpi = c.pdf ? 1200 : 600;
        const int column = dpi / 10;  // Courier New 12 points
        EXPECT_GE(stamp->x, c.stampColumn * column) << label;
        if (c.pdf) {
            EXPECT_GE(stamp->x, qv::PdfMarginDeviceUnits(dpi)) << label;
        }
        // The prefix: blanks, the number " 1", the blanks after it.
        const Drawn* prefix = nullptr;
        for (const Drawn& d : job.rec.texts)
            if (d.y == stamp->y && d.x == 0 && d.text.find(" 1") != std::string::npos) prefix = &d;
        ASSERT_NE(prefix, nullptr) << label;
        const int numberX = static_cast<int>(prefix->text.find('1')) * column;
        const int stampEnd = stamp->x + 8 * column;
        // The number's two columns (line 10 would fill both) start a blank after the stamp.
        EXPECT_GE(numberX - column, stampEnd + column) << label << ": " << prefix->text;
        EXPECT_GT(text->x, numberX) << label;
        // A number already clear of the stamp keeps its column.
        if (c.numberColumn * column >= stampEnd + column) {
            EXPECT_EQ(numberX, (c.numberColumn + 1) * column) << label;
        }
    }
}

TEST(Layout, TimeStampsWithoutStampInTheTranscriptAsk) {
    Job job;
    job.dir.Write("job.tim", "t");
    job.host.options.timeStamps = qv::TimeStampSide::Left;
    job.ui.answers.push_back(qv::Answer::Ok);
    job.Print({"First line"}, "job.WRK", {});
    EXPECT_TRUE(job.ui.Saw(
        "The file does not contain time stamp information.\nYou must set the time stamp options in Edit Preferences."));
    EXPECT_EQ(job.rec.Find("00:00:00"), nullptr);  // OK: printed without stamps
    EXPECT_NE(job.rec.Find("First line"), nullptr);
}

TEST(Layout, BoldCarriesOverASoftReturnAndOverstrikesOnPrinters) {
    Job job;
    job.Print(
        {"\x02"
         "Bold start\x8D",
         "continues here", "plain again"});
    auto count = [&](const std::string& t) {
        int n = 0;
        for (const Drawn& d : job.rec.texts)
            if (d.text == t) ++n;
        return n;
    };
    // Printer output without a bold font: drawn once and again at x+1..x+4, y-1..y+1.
    EXPECT_EQ(count("Bold start"), 1 + 4 * 3);
    EXPECT_EQ(count("continues here"), 1 + 4 * 3);
    EXPECT_EQ(count("plain again"), 1);
    const Drawn* c = job.rec.Find("continues here");
    bool shifted = false;
    for (const Drawn& d : job.rec.texts)
        if (d.text == "continues here" && d.x == c->x + 4 && d.y == c->y + 1) shifted = true;
    EXPECT_TRUE(shifted);
}

TEST(Layout, BoldAndUnderlineByFontWhenTheInformationFileSaysSo) {
    Job job;
    job.info.setBoldByFont('Y');
    job.info.setUnderlineByFont('Y');
    job.Print(
        {"a \x02"
         "bold\x02 and \x13under\x13 word"});
    const Drawn* b = job.rec.Find("bold");
    const Drawn* u = job.rec.Find("under");
    ASSERT_TRUE(b && u);
    EXPECT_EQ(b->font.weight, 900);
    EXPECT_TRUE(u->font.underline);
    EXPECT_TRUE(job.rec.strokes.empty());
    // Each run starts where the characters before it end (13 prefix + 2 characters).
    EXPECT_EQ(b->x, (13 + 2) * 60);
}

TEST(Layout, UnderlineByLineWithoutAnUnderlinedFont) {
    Job job;
    job.Print({"an \x13underlined\x13 word"});
    const Drawn* u = job.rec.Find("underlined");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(job.rec.strokes.size(), 1u);
    const auto& s = job.rec.strokes[0];
    EXPECT_EQ(s.penWidth, 7);
    EXPECT_EQ(s.x1, u->x);
    EXPECT_EQ(s.x2, u->x + 10 * 60);
    EXPECT_EQ(s.y1, s.y2);
    EXPECT_GT(s.y1, u->y);
}

TEST(Layout, RedactedTextAsAsterisksUnlessPrinted) {
    for (bool print : {false, true}) {
        Job job;
        job.host.options.printRedacted = print;
        job.Print(
            {"The address is \x0B"
             "14 Alder Court\x0B."});
        if (print) {
            EXPECT_NE(job.rec.Find("The address is 14 Alder Court."), nullptr);
            EXPECT_EQ(job.rec.Find("*"), nullptr);
        } else {
            EXPECT_NE(job.rec.Find("**************"), nullptr);
            EXPECT_EQ(job.rec.Find("Alder"), nullptr);
        }
    }
}

TEST(Layout, QuoteFormatTurnsQuotesAndDoubleHyphens) {
    Job job;
    job.host.options.quoteFormat = true;
    job.Print({"He said 'yes' and \"no\" -- then --- stop"});
    std::string all;
    for (const Drawn& d : job.rec.texts) all += d.text;
    EXPECT_NE(all.find("\x91yes\x92"), std::string::npos);
    EXPECT_NE(all.find("\x93no\x94"), std::string::npos);
    EXPECT_NE(all.find("---"), std::string::npos);
    EXPECT_EQ(all.find(" -- "), std::string::npos);
    // One long dash: a width-7 line over the two blanks.
    ASSERT_EQ(job.rec.strokes.size(), 1u);
    EXPECT_EQ(job.rec.strokes[0].penWidth, 7);
    EXPECT_GT(job.rec.strokes[0].x2 - job.rec.strokes[0].x1, 60);
}

TEST(Layout, SingleSpacingSharesNumberedLines) {
    Job job;
    job.Print({"Before", ".DS OFF", "one", "two", "three", ".DS", "After"});
    const Drawn* before = job.rec.Find("Before");
    ASSERT_NE(before, nullptr);
    std::vector<std::string> order{"one", "two", "three"};
    int y = before->y + kPitch;
    for (const std::string& t : order) {
        const Drawn* d = job.rec.Find(t);
        ASSERT_NE(d, nullptr) << t;
        EXPECT_EQ(d->y, y) << t;
        y += 100;
    }
    // "three" began numbered line 3; .DS completes it by a half-line.
    EXPECT_EQ(job.rec.Find("After")->y, before->y + 3 * kPitch);
    auto numbered = NumberedLines(job.rec, 1);
    EXPECT_EQ(numbered[2]->y, job.rec.Find("one")->y);
    EXPECT_EQ(numbered[3]->y, job.rec.Find("three")->y);
    EXPECT_EQ(numbered[4]->y, job.rec.Find("After")->y);
}

TEST(Layout, EmptyNumberedLineWhenSingleSpacingEndsOnACompleteLine) {
    Job job;
    job.Print({".DS OFF", "one", "two", ".DS", "After"});
    auto numbered = NumberedLines(job.rec, 1);
    // Lines 1 (one, two), 2 (empty, from .DS), 3 (After).
    ASSERT_TRUE(numbered.count(2));
    EXPECT_EQ(numbered[2]->y, kFirstLineY + kPitch);
    EXPECT_EQ(job.rec.Find("After")->y, kFirstLineY + 2 * kPitch);
}

TEST(Layout, LinkLinesOnlyInPdf) {
    for (bool pdf : {false, true}) {
        Job job;
        job.host.options.pdf = pdf;
        job.Print({"Before", ".LK https://example.com/exhibit4", "After"});
        const Drawn* link = job.rec.Find("https://example.com/exhibit4");
        if (!pdf) {
            EXPECT_EQ(link, nullptr);
            EXPECT_TRUE(job.rec.links.empty());
        } else {
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->colour, 0x0000FFu);  // red
            ASSERT_EQ(job.rec.links.size(), 1u);
            EXPECT_EQ(job.rec.links[0].target, "https://example.com/exhibit4");
            ASSERT_NE(job.rec.FindMark("https://example.com/exhibit4"), nullptr);
        }
        // The link line keeps its numbered place either way.
        EXPECT_EQ(job.rec.Find("After")->y, kFirstLineY + 2 * kPitch);
    }
}

TEST(Layout, VolumePageTagsAndConfidentialReplacementInPdf) {
    Job job;
    job.host.options.pdf = true;
    job.host.options.confidential = true;
    job.Print({".FP 1", ".LP 250", "Pages [>FP] to [>LP], [>TP] in all[>XX]", ".CO ON", "secret words", ".CO OFF",
               ".CO SEALED", ".CO ON", "more secrets", ".CO OFF", "public"});
    EXPECT_NE(job.rec.Find("Pages 1 to 250, 250 in all"), nullptr);
    EXPECT_EQ(job.rec.Find("secret"), nullptr);
    EXPECT_NE(job.rec.Find("Confidential Information"), nullptr);
    EXPECT_NE(job.rec.Find("SEALED"), nullptr);
    EXPECT_NE(job.rec.Find("public"), nullptr);
}

TEST(Layout, PdfSheetWidenedForRightTimeStamps) {
    Job job;
    job.info.setTextWidth(70);
    job.info.setTimeStampRightGap(2);
    job.dir.Write("job.tim", "t");
    job.host.pdfMeasures = true;
    job.host.options.pdf = true;
    job.host.options.timeStamps = qv::TimeStampSide::Right;
    job.Print({"First line"}, "job.WRK", {"09:15:01"});
    ASSERT_EQ(job.host.outputs.size(), 1u);
    int extra = job.host.outputs[0].extraWidth;
    EXPECT_GT(extra, 0);
    qv::PageMeasures letter = qv::PdfPageMeasures(0);
    qv::PageMeasures recorded;
    ASSERT_TRUE(qv::RecordedPageMeasures(qvtest::ReadFile(job.dir / "none") + job.host.recording[0] + "\n", recorded));
    EXPECT_EQ(recorded.physicalWidth, letter.physicalWidth + extra);
    EXPECT_EQ(recorded.printableWidth, letter.printableWidth);  // the layout keeps its measures
    const Drawn* stamp = job.rec.Find("09:15:01");
    ASSERT_NE(stamp, nullptr);
    // At 1200 dpi: 13 prefix + 70 text + 2 gap columns of 120; the stamp ends on the sheet.
    EXPECT_EQ(stamp->x, 85 * 120);
    EXPECT_GE(stamp->x, letter.physicalWidth);
    EXPECT_LE(stamp->x + 8 * 120, recorded.physicalWidth);
    // Left-side stamps and printer output keep the sheet as it is.
    Job left;
    left.dir.Write("job.tim", "t");
    left.host.options.pdf = true;
    left.host.options.timeStamps = qv::TimeStampSide::Left;
    left.Print({"First line"}, "job.WRK", {"09:15:01"});
    EXPECT_EQ(left.host.outputs[0].extraWidth, 0);
}

TEST(Layout, PositionedPictures) {
    Job job;
    qv::Bitmap picture;
    picture.width = 40;
    picture.height = 20;
    picture.pixels.assign(800, 0xFF000000u);
    job.dir.Write("logo.bmp", qv::EncodeBitmap(picture, 24));
    job.Print({".LH logo.bmp,2,0,0,4", ".LF logo.bmp,2,30,3,0", "Text", ".IM logo.bmp,1,0,0,0", "After", ".PA",
               "Second page"});
    std::vector<qv::JsonValue> draws;
    for (const std::string& line : job.host.recording) {
        qv::JsonValue v;
        if (qv::ParseJson(line, v) && v.StringOr("op", "") == "DrawBitmap") draws.push_back(v);
    }
    // Every page started after .LF and .LH draws the footer and then the header
    // picture; .IM draws once where it stands.
    ASSERT_EQ(draws.size(), 5u);
    const Drawn* text = job.rec.Find("Text");
    // .IM: x after 8 + 1 + 3 + 2 columns, at the line's y, the picture's own size; with
    // argument 4 = 0 it takes the room of its height.
    EXPECT_EQ(draws[2].IntOr("x", -1), 14 * 60);
    EXPECT_EQ(draws[2].IntOr("width", -1), 40);
    EXPECT_EQ(draws[2].IntOr("y", -1), text->y + 200);
    EXPECT_EQ(job.rec.Find("After")->y, text->y + 200 + 20);
    for (int k : {0, 3}) {
        // .LF: 30 columns wide, 3 half-lines high, bottom edge at the printable foot.
        EXPECT_EQ(draws[k].IntOr("x", -1), 15 * 60);
        EXPECT_EQ(draws[k].IntOr("width", -1), 30 * 60);
        EXPECT_EQ(draws[k].IntOr("height", -1), 300);
        EXPECT_EQ(draws[k].IntOr("y", -1), 6600 - 300 - 300);
    }
    for (int k : {1, 4}) {
        // .LH: a quarter of 4 half-lines from the top, the picture's own size.
        EXPECT_EQ(draws[k].IntOr("x", -1), 15 * 60);
        EXPECT_EQ(draws[k].IntOr("y", -1), 100);
        EXPECT_EQ(draws[k].IntOr("height", -1), 20);
    }
}

TEST(Layout, PicturesFromDotCommands) {
    Job job;
    job.Print({"Text", ".IM missing.bmp,1,2,3,0", "After"});
    EXPECT_TRUE(job.ui.Saw("The file missing.bmp cannot be found.\nUnable to print signature."));
    EXPECT_TRUE(job.rec.pictures.empty());
}

// ---- Redactions and format tags in every written form

// Every text drawn, joined, lower-cased (the word index capitalises its words).
std::string AllTextLower(const Recording& rec) {
    std::string all;
    for (const Drawn& d : rec.texts) all += d.text + "\n";
    for (char& c : all) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return all;
}

// ---- Word index pages

// A reference list that runs over several index pages is drawn alike on all of them:
// the reference that wraps onto a new page keeps the regular Verdana font and colour
// of the others, and no page gets the transcript's character extra space back.
TEST(Layout, IndexReferencesKeepTheirFontAndSpacingOnEveryIndexPage) {
    Job job;
    job.info.setPitchText("10");  // pitch 10: transcript text is drawn closer together
    job.info.setFpIndexColumns(2);
    job.host.options.wordIndexPrint = true;
    job.Print(std::vector<std::string>(800, "zebra"));

    auto isReference = [](const std::string& t) {
        return t.size() > 3 && t[0] == ' ' && t.find(':') != std::string::npos &&
               std::isdigit(static_cast<unsigned char>(t[1]));
    };
    const Drawn* first = nullptr;
    std::vector<int> pages;
    for (const Drawn& d : job.rec.texts) {
        if (!isReference(d.text)) continue;
        if (!first) first = &d;
        EXPECT_EQ(d.font.face, "Verdana") << d.text << " on page " << d.page;
        EXPECT_EQ(d.font.weight, first->font.weight) << d.text << " on page " << d.page;
        EXPECT_EQ(d.colour, first->colour) << d.text << " on page " << d.page;
        if (pages.empty() || pages.back() != d.page) pages.push_back(d.page);
    }
    ASSERT_GE(pages.size(), 3u) << "the references should run over several index pages";

    // Every reference is drawn without extra space between its characters.
    int extra = 0;
    int references = 0;
    for (const std::string& line : job.host.recording) {
        qv::JsonValue v;
        if (!qv::ParseJson(line, v)) continue;
        const std::string op = v.StringOr("op", "");
        if (op == "SetTextCharacterExtra") extra = static_cast<int>(v.IntOr("extra", 0));
        if (op == "DrawText" && isReference(v.StringOr("text", ""))) {
            ++references;
            EXPECT_EQ(extra, 0) << v.StringOr("text", "");
        }
    }
    EXPECT_EQ(references, 800);
}

TEST(Layout, RedactionsWrittenAsTagsOrHighBytesAreMaskedOnThePageAndInTheIndex) {
    for (bool print : {false, true}) {
        Job job;
        job.host.options.printRedacted = print;
        job.host.options.wordIndexPrint = true;
        job.Print({"The code is <x0b>4417<x0B> today.", "The vault is in <re>Zurich<re> now.",
                   "Her name is \x8BHelvetia\x8B here."});
        ASSERT_GE(job.rec.pages, 2) << "transcript and word index pages";
        std::string all = AllTextLower(job.rec);
        for (const char* secret : {"4417", "zurich", "helvetia"}) {
            if (print)
                EXPECT_NE(all.find(secret), std::string::npos) << secret;
            else
                EXPECT_EQ(all.find(secret), std::string::npos) << secret << " printed in the clear";
        }
        EXPECT_EQ(all.find("<re>"), std::string::npos);
        EXPECT_EQ(all.find("<x0b>"), std::string::npos);
        if (!print) {
            EXPECT_NE(job.rec.Find("The code is **** today."), nullptr);
            EXPECT_NE(job.rec.Find("******"), nullptr);
            EXPECT_NE(job.rec.Find("********"), nullptr);
        }
    }
}

TEST(Layout, RedactionsAreMaskedWithoutAnInformationFileToo) {
    Job job;
    job.host.options.printRedacted = false;
    // The reporter code names an information file that is not there: the job goes on
    // with the built-in layout.
    job.dir.Write("job.txt",
                  "\r\n. RC=NOFILE\r\nThe code is \x0B"
                  "4417\x0B today.\r\n");
    fptest::PrintWithHost(job.dir, "job.txt", job.host, job.ui);
    job.rec = fptest::Parse(job.host.recording);
    EXPECT_TRUE(job.ui.Saw("No Information File"));
    ASSERT_EQ(job.rec.pages, 1);
    EXPECT_EQ(AllTextLower(job.rec).find("4417"), std::string::npos);
    EXPECT_NE(job.rec.Find("The code is **** today."), nullptr);
}

TEST(Layout, RedactionsInHeaderLinesAreMaskedToo) {
    for (bool print : {false, true}) {
        Job job;
        job.host.options.printRedacted = print;
        job.Print({".H1 IN RE <re>ZURICH<re> MATTER", "Text"});
        std::string all = AllTextLower(job.rec);
        EXPECT_EQ(all.find("zurich") != std::string::npos, print);
        EXPECT_NE(all.find(print ? "in re zurich matter" : "in re ****** matter"), std::string::npos) << all;
    }
}

TEST(Layout, RedactionsInLinkLinesAreMaskedInTheTextAndTheLink) {
    for (bool print : {false, true}) {
        Job job;
        job.host.options.pdf = true;
        job.host.options.printRedacted = print;
        job.Print({"Before",
                   ".LK https://example.com/\x0B"
                   "claimant-4417\x0B/exhibit",
                   "After"});
        std::string all = AllTextLower(job.rec);
        for (const auto& l : job.rec.links) all += " " + l.target;
        for (const auto& m : job.rec.marks) all += " " + m.text;
        EXPECT_EQ(all.find("4417") != std::string::npos, print) << all;
        EXPECT_EQ(all.find('\x0B'), std::string::npos) << "the redaction toggle itself is never drawn";
        if (!print) {
            EXPECT_NE(all.find("https://example.com/*************/exhibit"), std::string::npos) << all;
        }
    }
}

TEST(Layout, FormatTagsPrintAsTheirAttributesAndMarkersVanish) {
    Job job;
    job.Print({"<at>MR. SMITH:  A <bo>bold<bo> and <ul>firm<ul> <in>answer <zz>."});
    std::string all = AllTextLower(job.rec);
    for (const char* tag : {"<bo>", "<ul>", "<at>", "<in>"}) EXPECT_EQ(all.find(tag), std::string::npos) << tag;
    EXPECT_NE(all.find("<zz>"), std::string::npos);  // not a format tag: text
    // Bold overstruck on a printer: the run drawn 1 + 4 x 3 times; underline a drawn line.
    int bold = 0;
    for (const Drawn& d : job.rec.texts)
        if (d.text == "bold") ++bold;
    EXPECT_EQ(bold, 13);
    const Drawn* firm = job.rec.Find("firm");
    const Drawn* start = job.rec.Find("MR. SMITH:  A ");
    ASSERT_TRUE(firm && start);
    EXPECT_EQ(start->x, 13 * 60);  // the marker took no room
    ASSERT_EQ(job.rec.strokes.size(), 1u);
    EXPECT_EQ(job.rec.strokes[0].x1, firm->x);
}

// ---- Pictures at the top of a page, and the room a picture takes

// The pictures drawn, with the page each was drawn on.
std::vector<std::pair<int, qv::JsonValue>> PicturesByPage(const std::vector<std::string>& recording) {
    std::vector<std::pair<int, qv::JsonValue>> out;
    int page = 0;
    for (const std::string& line : recording) {
        qv::JsonValue v;
        if (!qv::ParseJson(line, v)) continue;
        std::string op = v.StringOr("op", "");
        if (op == "StartPage") ++page;
        if (op == "DrawBitmap") out.push_back({page, v});
    }
    return out;
}

void WriteLogo(Job& job, int width, int height) {
    qv::Bitmap picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width * height), 0xFF000000u);
    job.dir.Write("logo.bmp", qv::EncodeBitmap(picture, 24));
}

TEST(Layout, PictureOnTheFirstLineOrAfterAPageBreakIsDrawnOnItsPage) {
    Job job;
    WriteLogo(job, 40, 20);
    // Argument 4 = 1: the picture takes no room of its own.
    job.Print({".IM logo.bmp,1,0,0,1", "First page", ".PA", ".IM logo.bmp,2,0,0,1", "Second page"});
    ASSERT_EQ(job.rec.pages, 2);
    auto pictures = PicturesByPage(job.host.recording);
    ASSERT_EQ(pictures.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(pictures[k].first, k + 1) << k;
        // At the first line's place below the header, where the page's text starts.
        EXPECT_EQ(pictures[k].second.IntOr("y", -1), kFirstLineY) << k;
        EXPECT_EQ(pictures[k].second.IntOr("x", -1), (14 + k) * 60) << k;  // 8 + (1 + k) + 3 + 2 columns
    }
    EXPECT_EQ(job.rec.Find("First page")->y, kFirstLineY);
    EXPECT_EQ(job.rec.Find("Second page")->y, kFirstLineY);
}

TEST(Layout, PictureBeforeASelectedPageIsDrawnOnlyWhenThatPageIsPrinted) {
    for (const char* pages : {"2", "1"}) {
        Job job;
        WriteLogo(job, 40, 20);
        job.host.options.pages = pages;
        job.Print({"First page", ".PA", ".IM logo.bmp,1,0,0,1", "Second page"});
        ASSERT_EQ(job.rec.pages, 1) << pages;
        auto pictures = PicturesByPage(job.host.recording);
        if (std::string(pages) == "2") {
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_EQ(pictures[0].first, 1);
            EXPECT_EQ(pictures[0].second.IntOr("y", -1), kFirstLineY);
            EXPECT_NE(job.rec.Find("Second page"), nullptr);
        } else {
            EXPECT_TRUE(pictures.empty()) << "page 2 is not printed";
        }
    }
}

TEST(Layout, PictureTakingItsRoomKeepsThePageLengthAndTheFooterInPlace) {
    // The same page without and with a picture one line pitch high (argument 3 = 2
    // half-lines) that takes its room (argument 4 = 0).
    Job plain;
    plain.info.setFooterText(1, "FOOTER LINE");
    WriteLogo(plain, 40, 20);
    plain.Print({"Text", "After"});
    Job pictured;
    pictured.info.setFooterText(1, "FOOTER LINE");
    WriteLogo(pictured, 40, 20);
    pictured.Print({"Text", ".IM logo.bmp,1,0,2,0", "After"});
    ASSERT_EQ(pictured.rec.pages, 1);

    const Drawn* after = pictured.rec.Find("After");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->y, kFirstLineY + 2 * kPitch);  // below the picture
    const Drawn* footer = plain.rec.Find("FOOTER LINE");
    const Drawn* footer2 = pictured.rec.Find("FOOTER LINE");
    ASSERT_TRUE(footer && footer2);
    EXPECT_EQ(footer2->y, footer->y) << "the footer slid";
    // The numbered lines go on from the text's own numbers, one fewer for the picture.
    auto numbered = NumberedLines(pictured.rec, 1);
    EXPECT_EQ(numbered.size(), 24u);
    ASSERT_TRUE(numbered.count(24));
    EXPECT_EQ(numbered.count(25), 0u);
    EXPECT_EQ(numbered[24]->y, NumberedLines(plain.rec, 1)[25]->y);
    EXPECT_EQ(numbered[2]->y, after->y);
}

}  // namespace

namespace {

// A damaged information file with absurd font sizes in every slot: the job prints (the
// fonts are made at their largest size) without any measure overflowing.
TEST(Layout, AbsurdFontSizesOfADamagedInformationFilePrint) {
    for (int32_t points : {std::numeric_limits<int32_t>::max(), 1 << 30}) {
        SCOPED_TRACE(points);
        Job job;
        job.info.setHeaderText(1, "Caption");
        for (int k = 0; k < qv::InfoRecord::kFontCount; ++k)
            job.info.setFont(k, {points, std::numeric_limits<int32_t>::min(), "Bold", "Arial", true, 0});
        job.Print({"Text of the first line", "Q. A question?"});
        EXPECT_NE(job.rec.Find("Text of the first line"), nullptr);
        EXPECT_NE(job.rec.Find("A question?"), nullptr);
        EXPECT_NE(job.rec.Find("Caption"), nullptr);
    }
}

}  // namespace

namespace {

// Dot commands with extreme numbers: every picture, signature and page-number command
// prints its page, with the line-number column held within a page's width and every
// picture placed at a position an int holds.
TEST(Layout, ExtremeDotCommandArgumentsPrintWithinThePage) {
    const std::vector<std::string> commands = qvtest::ExtremeDotCommands();
    qv::Bitmap picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels.assign(8, 0xFF000000u);
    {
        for (const std::string& command : commands) {
            SCOPED_TRACE(command);
            Job job;
            job.dir.Write("logo.bmp", qv::EncodeBitmap(picture, 24));
            job.host.options.wordIndexPrint = true;
            job.Print({"First page", command, "After the command", ".PA", "Next page"});
            ASSERT_NE(job.rec.Find("After the command"), nullptr);
            ASSERT_NE(job.rec.Find("Next page"), nullptr);
            // The column, the number and at most 11 blanks after it.
            for (const auto& [number, drawn] : NumberedLines(job.rec, job.rec.Find("Next page")->page))
                EXPECT_LE(drawn->text.size(), static_cast<size_t>(qv::kPageTenthsMax + 2 + 11)) << number;
            for (const std::string& line : job.host.recording) {
                qv::JsonValue v;
                if (!qv::ParseJson(line, v) || v.StringOr("op", "") != "DrawBitmap") continue;
                for (const char* key : {"x", "y", "width", "height"}) {
                    EXPECT_LE(v.IntOr(key, 0), qv::kDeviceUnitsHeld) << key;
                    EXPECT_GE(v.IntOr(key, 0), -qv::kDeviceUnitsHeld) << key;
                }
            }
        }
    }
}

}  // namespace
