// The PDF device, read back with independent tools: poppler's pdfinfo, pdftotext,
// pdfimages and pdffonts, and qpdf's JSON.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "common/files.h"
#include "common/json.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "pdf/pdfnavigation.h"
#include "render/bitmap.h"
#include "render/recording.h"
#include "tests/support/pdfreadback.h"
#include "tests/support/testsupport.h"

namespace {

std::shared_ptr<qv::FontLibrary> Library() {
    static qvtest::TempDir home;
    static auto library = std::make_shared<qv::FontLibrary>();
    return library;
}

using pdfread::Destinations;
using pdfread::Link;
using pdfread::Links;
using pdfread::QpdfJson;
using pdfread::Tool;

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

// Words with their boxes (points from the page's top-left), all pages in order.
std::vector<std::vector<Word>> Words(const qvtest::TempDir& dir, const std::string& pdf) {
    std::string out;
    EXPECT_EQ(Tool(dir, {"pdftotext", "-bbox", pdf, "-"}, out), 0);
    std::vector<std::vector<Word>> pages;
    std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        if (l.find("<page ") != std::string::npos) pages.emplace_back();
        std::smatch m;
        if (std::regex_search(l, m, word) && !pages.empty())
            pages.back().push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return pages;
}

const Word* FindWord(const std::vector<Word>& words, const std::string& text) {
    for (const auto& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// A device that writes and finishes its file as a print job does.
std::unique_ptr<qv::PdfDevice> Device(qv::UserInterface& ui, unsigned requests = 0) {
    auto device = std::make_unique<qv::PdfDevice>(ui, requests, Library());
    device->SetFinishingPass([&ui](const std::string& path) { return qv::FinishPdf(path, qv::PdfSecurity{}, ui); });
    return device;
}

struct PaperCase {
    unsigned requests;
    int width, height;  // device units
    const char* pdfinfoSize;
};

class Paper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(Paper, RequestBitsChooseTheSheet) {
    const PaperCase& c = GetParam();
    qv::PageMeasures m = qv::PdfPageMeasures(c.requests);
    EXPECT_EQ(m.dpiX, 1200);
    EXPECT_EQ(m.dpiY, 1200);
    EXPECT_EQ(m.physicalWidth, c.width);
    EXPECT_EQ(m.physicalHeight, c.height);
    EXPECT_EQ(m.printableWidth, c.width);  // no unprintable margins
    EXPECT_EQ(m.printableHeight, c.height);
    EXPECT_EQ(m.marginLeft, 0);
    EXPECT_EQ(m.marginTop, 0);

    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto device = Device(ui, c.requests);
    ASSERT_TRUE(device->StartDocument("job", dir / "out.pdf"));
    ASSERT_TRUE(device->StartPage());
    device->DrawText(0, 0, "x");
    ASSERT_TRUE(device->EndPage());
    ASSERT_TRUE(device->EndDocument());
    std::string out;
    ASSERT_EQ(Tool(dir, {"pdfinfo", dir / "out.pdf"}, out), 0);
    EXPECT_NE(out.find(c.pdfinfoSize), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Sheets, Paper,
                         ::testing::Values(PaperCase{0x00, 10200, 13200, "612 x 792 pts"},
                                           PaperCase{0x40, 10200, 16800, "612 x 1008 pts"},
                                           PaperCase{0x80, 13200, 10200, "792 x 612 pts"},
                                           PaperCase{0xE0, 16800, 10200, "1008 x 612 pts"}));

TEST(PdfDevice, DestinationNamesKeepOnlySafeCharacters) {
    EXPECT_EQ(qv::DestinationName("Page 2"), "Page-202");
    EXPECT_EQ(qv::DestinationName("Q. (Smith) \\ caf\xE9"), "Q.-20-28Smith-29-20-5C-20caf-E9");
    EXPECT_EQ(qv::DestinationName("a-b"), "a-2Db");  // the escape character escapes itself
    EXPECT_NE(qv::DestinationName("a-b"), qv::DestinationName("a-2Db"));
    EXPECT_EQ(qv::DestinationName(""), "-");
    std::regex safe("[A-Za-z0-9:._-]+");
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    EXPECT_TRUE(std::regex_match(qv::DestinationName(every), safe));
}

// SOURCE_DATE_EPOCH counts only as decimal seconds up to the end of the year 9999;
// anything else is as if it were not set.
TEST(PdfDevice, TheEpochIsReadOnlyAsPlainSeconds) {
    struct Case {
        const char* value;
        std::optional<long long> epoch;
    } cases[] = {
        {"0", 0},
        {"1700000000", 1700000000LL},
        {"253402300799", 253402300799LL},
        {"253402300800", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+5", std::nullopt},
        {"-1", std::nullopt},
        {" 5", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", c.value);
        EXPECT_EQ(qv::SourceDateEpoch(), c.epoch) << '"' << c.value << '"';
    }
}

// Three pages: an index on page 1 linking forward, a top-level bookmark on page 2, a
// bookmark under the first on page 3 (with a text that needs encoding) linking back.
TEST(PdfDevice, OutlineDestinationsAndLinksReadBackCorrectly) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    const std::string odd = "Q. (Smith) \\ caf\xE9";
    ASSERT_TRUE(d->StartDocument("C:\\jobs\\smith.trn", dir / "nav.pdf"));
    d->SelectFont(qv::CreatePointFont(*d, "Courier New", 120, 0));
    d->SetTransparentBackground();
    ASSERT_TRUE(d->StartPage());
    d->DrawText(1200, 1200, "Index: go to page two");
    EXPECT_TRUE(d->SetHyperlink("#Page 2"));
    d->DrawText(1200, 2400, "Smith (cross)");
    EXPECT_TRUE(d->SetHyperlink("#" + odd));
    int index = d->SetBookmark(0, "Index");
    EXPECT_GT(index, 0);
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->StartPage());
    d->DrawText(1200, 3600, "Page two");
    int page2 = d->SetBookmark(0, "Page 2");
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->StartPage());
    d->DrawText(1200, 4800, "Smith");
    int child = d->SetBookmark(index, odd);
    EXPECT_NE(child, page2);
    d->DrawText(1200, 6000, "back");
    EXPECT_TRUE(d->SetHyperlink("#Index"));
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->EndDocument());
    EXPECT_TRUE(ui.shown.empty());
    const std::string pdf = dir / "nav.pdf";

    std::string out;
    EXPECT_EQ(Tool(dir, {"qpdf", "--check", pdf}, out), 0) << out;

    // Named destinations: one per bookmark, on its page, at the text drawn before it.
    std::map<std::string, int> dests = Destinations(dir, pdf);
    std::map<std::string, int> wantDests = {{"Index", 1}, {"Page-202", 2}, {"Q.-20-28Smith-29-20-5C-20caf-E9", 3}};
    EXPECT_EQ(dests, wantDests);

    // The outline tree.
    qv::JsonValue outlines = QpdfJson(dir, pdf, "outlines");
    const auto& top = outlines.Find("outlines")->items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].StringOr("title", ""), "Index");
    EXPECT_EQ(top[0].IntOr("destpageposfrom1", 0), 1);
    EXPECT_EQ(top[1].StringOr("title", ""), "Page 2");
    EXPECT_EQ(top[1].IntOr("destpageposfrom1", 0), 2);
    EXPECT_TRUE(top[1].Find("kids")->items.empty());
    const auto& kids = top[0].Find("kids")->items;
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].StringOr("title", ""), "Q. (Smith) \\ caf\xC3\xA9");
    EXPECT_EQ(kids[0].IntOr("destpageposfrom1", 0), 3);
    // The destination is at the top of the text drawn just before the bookmark.
    const auto& dest = kids[0].Find("dest")->items;
    ASSERT_EQ(dest.size(), 5u);
    EXPECT_NEAR(dest[3].number, 792 - 4800 * 72.0 / 1200, 0.01);

    // Links: each covers the text drawn just before it and leads to its bookmark's page.
    auto links = Links(dir, pdf);
    ASSERT_EQ(links.size(), 3u);
    ASSERT_EQ(links[0].size(), 2u);
    EXPECT_EQ(dests[links[0][0].dest], 2);
    EXPECT_EQ(dests[links[0][1].dest], 3);
    EXPECT_TRUE(links[1].empty());
    ASSERT_EQ(links[2].size(), 1u);
    EXPECT_EQ(dests[links[2][0].dest], 1);
    auto words = Words(dir, pdf);
    ASSERT_EQ(words.size(), 3u);
    const Word* smith = FindWord(words[0], "Smith");
    ASSERT_TRUE(smith);
    const Link& l = links[0][1];
    EXPECT_NEAR(l.left, smith->xMin, 1.0);
    // (cairo writes the rectangle in whole points.)
    EXPECT_NEAR(l.right, 72 + 13 * 7.2, 1.0);  // 13 characters of 12-point Courier
    EXPECT_NEAR(792 - l.top, 2400 * 72.0 / 1200, 1.0);
    EXPECT_GT(792 - l.bottom, smith->yMax - 0.5);
}

TEST(PdfDevice, DuplicateBookmarkTextsKeepTheirOwnPagesAndLinksGoToTheFirst) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    ASSERT_TRUE(d->StartDocument("job", dir / "dup.pdf"));
    for (int page = 1; page <= 2; ++page) {
        ASSERT_TRUE(d->StartPage());
        d->DrawText(100, 100, "WITNESS");
        d->SetBookmark(0, "WITNESS");
        ASSERT_TRUE(d->EndPage());
    }
    ASSERT_TRUE(d->StartPage());
    d->DrawText(100, 100, "see WITNESS");
    d->SetHyperlink("#WITNESS");
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->EndDocument());
    qv::JsonValue outlines = QpdfJson(dir, dir / "dup.pdf", "outlines");
    const auto& top = outlines.Find("outlines")->items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].IntOr("destpageposfrom1", 0), 1);
    EXPECT_EQ(top[1].IntOr("destpageposfrom1", 0), 2);
    auto dests = Destinations(dir, dir / "dup.pdf");
    auto links = Links(dir, dir / "dup.pdf");
    ASSERT_EQ(links.size(), 3u);
    ASSERT_EQ(links[2].size(), 1u);
    EXPECT_EQ(dests[links[2][0].dest], 1);
}

TEST(PdfDevice, BookmarksOnEmptyPagesAndBetweenPagesAreKept) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    ASSERT_TRUE(d->StartDocument("job", dir / "empty.pdf"));
    ASSERT_TRUE(d->StartPage());
    d->DrawText(100, 100, "one");
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->StartPage());  // nothing drawn on page 2
    d->SetBookmark(0, "Blank");
    ASSERT_TRUE(d->EndPage());
    d->SetBookmark(0, "Before three");  // set while no page is open: the next page
    ASSERT_TRUE(d->StartPage());
    d->DrawText(100, 100, "three");
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->EndDocument());
    auto dests = Destinations(dir, dir / "empty.pdf");
    EXPECT_EQ(dests["Blank"], 2);
    EXPECT_EQ(dests["Before-20three"], 3);
}

TEST(PdfDevice, GlyphsSitWhereTheMeasuredAdvancesPutThem) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    ASSERT_TRUE(d->StartDocument("job", dir / "glyphs.pdf"));
    ASSERT_TRUE(d->StartPage());
    int arial = qv::CreatePointFont(*d, "Arial", 100, 0);
    d->SelectFont(arial);
    d->SetTransparentBackground();
    // Measured text followed by a word placed right after it.
    std::string first = "Witness:";
    int width = d->TextExtent(first).width;
    d->DrawText(2400, 1200, first);
    d->DrawText(2400 + width, 1200, "Jones");
    // Explicit advances: 600 units (half an inch) per character.
    d->DrawTextAdvances(1200, 2400, "A B", {600, 600, 600});
    // Character extra: 12 units after every character.
    d->SetTextCharacterExtra(120);
    d->DrawText(1200, 3600, "MM");
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->EndDocument());

    auto words = Words(dir, dir / "glyphs.pdf");
    ASSERT_EQ(words.size(), 1u);
    const Word* w1 = FindWord(words[0], "Witness:Jones");
    ASSERT_TRUE(w1) << "the two texts should touch";
    EXPECT_NEAR(w1->xMin, 144.0, 0.05);
    const Word* a = FindWord(words[0], "A");
    const Word* b = FindWord(words[0], "B");
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->xMin, 72.0, 0.05);
    EXPECT_NEAR(b->xMin, 72.0 + 72.0, 0.05);  // two advances of half an inch
    EXPECT_NEAR(a->yMin, 144.0, 1.0);         // text is placed by its top
    std::vector<double> ms;
    for (const auto& w : words[0])
        if (w.text == "M" || w.text == "MM") ms.push_back(w.xMin);
    ASSERT_EQ(ms.size(), 2u) << "the extra space should part the two letters";
    qv::FontRequest r = qv::PointFontRequest(*d, "Arial", 100, 0);
    auto font = Library()->Realise(r, 1200, 1200);
    EXPECT_NEAR(ms[1] - ms[0], (font->Advance('M') + 120) * 72.0 / 1200, 0.05);

    // The fonts are embedded as subsets.
    std::string fonts;
    ASSERT_EQ(Tool(dir, {"pdffonts", dir / "glyphs.pdf"}, fonts), 0);
    std::regex embedded(R"re(\n[A-Z]{6}\+\S+\s+TrueType\s+\S+\s+yes\s+yes)re");
    EXPECT_TRUE(std::regex_search(fonts, embedded)) << fonts;
}

// A page rasterised in grey at 72 dots per inch (a dot is a point): the grey level at
// (x, y) points from the top-left corner, 0 black to 255 white; -1 when unreadable.
class Raster {
public:
    Raster(const qvtest::TempDir& dir, const std::string& pdf, int page) {
        std::string out;
        const std::string p = std::to_string(page);
        Tool(dir, {"pdftoppm", "-gray", "-r", "72", "-f", p, "-l", p, pdf, dir / "raster"}, out);
        for (const char* name : {"raster-1.pgm", "raster-01.pgm", "raster-001.pgm"}) {
            data_ = qvtest::ReadFile(dir / name);
            if (!data_.empty()) break;
        }
        std::istringstream in(data_);
        std::string magic;
        int max = 0;
        in >> magic >> width_ >> height_ >> max;
        if (magic != "P5" || max != 255) width_ = height_ = 0;
        offset_ = static_cast<size_t>(in.tellg()) + 1;
    }
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
        size_t at = offset_ + static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        return at < data_.size() ? static_cast<unsigned char>(data_[at]) : -1;
    }

private:
    std::string data_;
    int width_ = 0, height_ = 0;
    size_t offset_ = 0;
};

// The content streams of a file's pages, uncompressed.
std::vector<std::string> PageContents(const qvtest::TempDir& dir, const std::string& pdf) {
    std::string out;
    Tool(dir, {"qpdf", "--qdf", "--object-streams=disable", pdf, dir / "qdf.pdf"}, out);
    std::string qdf = qvtest::ReadFile(dir / "qdf.pdf");
    std::vector<std::string> pages;
    for (size_t at = qdf.find("%% Contents for page "); at != std::string::npos;
         at = qdf.find("%% Contents for page ", at + 1)) {
        size_t from = qdf.find("stream\n", at);
        size_t to = from == std::string::npos ? from : qdf.find("endstream", from);
        if (to == std::string::npos) break;
        pages.push_back(qdf.substr(from + 7, to - from - 7));
    }
    return pages;
}

TEST(PdfDevice, OpaqueTextCellsHideWhatWasDrawnBeforeThemAndOnlyThat) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    ASSERT_TRUE(d->StartDocument("job", dir / "opaque.pdf"));
    ASSERT_TRUE(d->StartPage());
    d->SelectFont(qv::CreatePointFont(*d, "Courier New", 120, 0));
    // A thick rule at 1.25 inches (90 points), then opaque dots across it: between the
    // dots the rule is hidden, beyond the text it shows.
    d->SelectPen(d->CreatePen(60, 0x000000));
    d->MoveTo(600, 1500);
    d->LineTo(9000, 1500);
    const int cellTop = 1500 - d->GetTextMetrics().height / 2;
    d->DrawText(1200, cellTop, "......");  // 6 characters of 12 points: 72 to 115 points
    // A word at 3 inches (216 points), then opaque spaces over it: the word is hidden.
    d->DrawText(1200, 3600, "WWWWWW");
    d->DrawText(1200, 3600, "      ");
    // A frame, and text inside it that touches none of its edges.
    d->Rectangle(1200, 4800, 6000, 7200);
    d->DrawText(2400, 6000, "MMMM");
    ASSERT_TRUE(d->EndPage());
    // A page of opaque text on blank paper, line under line.
    ASSERT_TRUE(d->StartPage());
    for (int line = 0; line < 10; ++line) d->DrawText(1200, 1200 + line * d->GetTextMetrics().height, "Line of text");
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->EndDocument());
    ASSERT_TRUE(ui.shown.empty());
    const std::string pdf = dir / "opaque.pdf";

    Raster page(dir, pdf, 1);
    ASSERT_GE(page.At(0, 0), 0) << "pdftoppm could not render the page";
    EXPECT_LT(page.At(60, 90), 80) << "the rule left of the text";
    EXPECT_LT(page.At(300, 90), 80) << "the rule right of the text";
    EXPECT_GT(page.At(82, 90), 200) << "the rule under the text cell";
    EXPECT_GT(page.At(96, 90), 200) << "the rule under the text cell";
    int darkest = 255;
    for (int y = 217; y < 230; ++y)
        for (int x = 72; x < 115; ++x) darkest = std::min(darkest, page.At(x, y));
    EXPECT_GT(darkest, 200) << "the word under the spaces";
    auto words = Words(dir, pdf);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_TRUE(FindWord(words[0], "MMMM"));

    // Cells are filled only where they cover ink: the dots' cell and the spaces' cell
    // on the first page, none on the second, where the ten lines make one text object.
    auto contents = PageContents(dir, pdf);
    ASSERT_EQ(contents.size(), 2u);
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(contents[0], "1 1 1 rg"), 2u) << contents[0];
    EXPECT_EQ(count(contents[1], "1 1 1 rg"), 0u) << contents[1];
    EXPECT_EQ(count(contents[1], "BT"), 1u) << contents[1];
    ASSERT_EQ(words[1].size(), 30u);
}

TEST(PdfDevice, BitmapsAreDrawnScaledIntoTheirRectangle) {
    qvtest::TempDir dir;
    qv::Bitmap bm;
    bm.width = 100;
    bm.height = 40;
    for (int i = 0; i < bm.width * bm.height; ++i) bm.pixels.push_back((i % 3) ? 0xFF000000u : 0xFFFFFFFFu);
    std::string one = dir.Write("one.bmp", qv::EncodeBitmap(bm, 1, {0x000000, 0xFFFFFF}));
    std::string truecolour = dir.Write("true.bmp", qv::EncodeBitmap(bm, 24));
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    ASSERT_TRUE(d->StartDocument("job", dir / "pictures.pdf"));
    ASSERT_TRUE(d->StartPage());
    EXPECT_TRUE(d->DrawBitmap(1200, 1200, 1200, 480, one));         // 1 inch wide: 100 ppi
    EXPECT_TRUE(d->DrawBitmap(1200, 3600, 2400, 960, truecolour));  // 2 inches wide: 50 ppi
    EXPECT_FALSE(d->DrawBitmap(0, 0, 100, 100, dir / "missing.bmp"));
    ASSERT_TRUE(d->EndPage());
    ASSERT_TRUE(d->EndDocument());
    std::string out;
    ASSERT_EQ(Tool(dir, {"pdfimages", "-list", dir / "pictures.pdf"}, out), 0);
    std::regex row(R"re(\n\s*1\s+\d+\s+image\s+100\s+40\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+)\s+(\d+))re");
    std::vector<int> ppi;
    for (std::sregex_iterator it(out.begin(), out.end(), row), end; it != end; ++it) ppi.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(ppi, (std::vector<int>{100, 50})) << out;
}

// The pages are drawn by more than one painter, whichever is free, and joined: every
// document, from one page (which either painter may draw) to many, reads back with
// its pages in order. Each size is made a few times, as which painter takes which
// page changes from run to run.
TEST(PdfDevice, PagesComeOutInOrderWhicheverPainterDrewThem) {
    qvtest::TempDir dir;
    qv::Bitmap bm;
    bm.width = 20;
    bm.height = 10;
    for (int i = 0; i < bm.width * bm.height; ++i) bm.pixels.push_back((i % 3) ? 0xFF000000u : 0xFFFFFFFFu);
    const std::string picture = dir.Write("mark.bmp", qv::EncodeBitmap(bm, 24));
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    for (int pages : {1, 2, 3, 7}) {
        for (int run = 0; run < 4; ++run) {
            const std::string pdf = dir / ("order" + std::to_string(pages) + "-" + std::to_string(run) + ".pdf");
            ASSERT_TRUE(d->StartDocument("job", pdf));
            d->SelectFont(qv::CreatePointFont(*d, "Courier New", 120, 0));
            for (int p = 1; p <= pages; ++p) {
                ASSERT_TRUE(d->StartPage());
                d->DrawText(1200, 1200, "Sheet" + std::to_string(p));
                d->SetBookmark(0, "Sheet" + std::to_string(p));
                EXPECT_TRUE(d->DrawBitmap(1200, 2400, 240, 120, picture));
                ASSERT_TRUE(d->EndPage());
            }
            ASSERT_TRUE(d->EndDocument());
            std::string out;
            ASSERT_EQ(Tool(dir, {"qpdf", "--check", pdf}, out), 0) << out;
            auto words = Words(dir, pdf);
            ASSERT_EQ(words.size(), static_cast<size_t>(pages)) << pdf;
            for (int p = 1; p <= pages; ++p)
                EXPECT_TRUE(FindWord(words[static_cast<size_t>(p - 1)], "Sheet" + std::to_string(p)))
                    << pdf << " " << p;
            std::map<std::string, int> dests = Destinations(dir, pdf);
            for (int p = 1; p <= pages; ++p) EXPECT_EQ(dests["Sheet" + std::to_string(p)], p) << pdf;
            // Each page keeps its picture (the painters' images and fonts joined with it).
            ASSERT_EQ(Tool(dir, {"pdfimages", "-list", pdf}, out), 0);
            std::regex row(R"re(\n\s*(\d+)\s+\d+\s+image\s+20\s+10\s)re");
            std::vector<int> imagePages;
            for (std::sregex_iterator it(out.begin(), out.end(), row), end; it != end; ++it)
                imagePages.push_back(std::stoi((*it)[1]));
            std::vector<int> want(static_cast<size_t>(pages));
            for (int p = 1; p <= pages; ++p) want[static_cast<size_t>(p - 1)] = p;
            EXPECT_EQ(imagePages, want) << out;
            ASSERT_EQ(Tool(dir, {"pdffonts", pdf}, out), 0);
            EXPECT_NE(out.find("Liberation"), std::string::npos) << out;
        }
    }
    EXPECT_TRUE(ui.shown.empty());
}

// Text at the largest size a font is made at (as a damaged information file asks for)
// is drawn by both painters: every page each painter takes stays a page of its part,
// so the parts join in order.
TEST(PdfDevice, TextAtTheLargestFontSizeKeepsEveryPageOfBothPainters) {
    qvtest::TempDir dir;
    for (unsigned processors : {1u, 2u}) {
        SCOPED_TRACE(processors);
        qv::ScriptedUserInterface ui;
        auto d = Device(ui);
        d->SetProcessorCount(processors);
        const std::string pdf = dir / ("largest" + std::to_string(processors) + ".pdf");
        ASSERT_TRUE(d->StartDocument("job", pdf));
        const int normal = qv::CreatePointFont(*d, "Courier New", 120, 0);
        qv::FontRequest huge;
        huge.face = "Courier New";
        huge.height = -2 * qv::kMaxFontEm;  // made at the largest em
        const int largest = d->CreateFont(huge);
        for (int p = 1; p <= 5; ++p) {
            ASSERT_TRUE(d->StartPage());
            if (p % 2 == 1) {
                d->SelectFont(largest);
                d->DrawText(1200, 2400, " 1 ");
            }
            // An opaque text after it measures the ink drawn before it (the large
            // glyphs at the device's own scale).
            d->SelectFont(normal);
            d->DrawText(1200, 1200, "Sheet" + std::to_string(p));
            ASSERT_TRUE(d->EndPage());
        }
        ASSERT_TRUE(d->EndDocument()) << (ui.shown.empty() ? "" : ui.shown[0].text);
        EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].text;
        auto words = Words(dir, pdf);
        ASSERT_EQ(words.size(), 5u);
        for (int p = 1; p <= 5; ++p)
            EXPECT_TRUE(FindWord(words[static_cast<size_t>(p - 1)], "Sheet" + std::to_string(p))) << p;
    }
}

// Pages in two faces, with bookmarks, links and a picture, into `pdf`; its bytes.
std::string ReproducibleDocument(qvtest::TempDir& dir, const std::string& pdf, unsigned processors,
                                 const std::string& lastWord) {
    qv::Bitmap bm;
    bm.width = 8;
    bm.height = 4;
    for (int i = 0; i < bm.width * bm.height; ++i) bm.pixels.push_back((i % 2) ? 0xFF000000u : 0xFFFF0000u);
    const std::string picture = dir.Write("dot.bmp", qv::EncodeBitmap(bm, 24));
    qv::ScriptedUserInterface ui;
    auto d = std::make_unique<qv::PdfDevice>(ui, 0u, Library());
    d->SetProcessorCount(processors);
    EXPECT_TRUE(d->StartDocument("job", pdf));
    const int mono = qv::CreatePointFont(*d, "Courier New", 120, 0);
    const int sans = qv::CreatePointFont(*d, "Arial", 100, 0);
    for (int p = 1; p <= 9; ++p) {
        EXPECT_TRUE(d->StartPage());
        // Every third page in the second face: which painter draws a page changes the
        // font subsets of its part.
        d->SelectFont(p % 3 == 0 ? sans : mono);
        const std::string word = p == 9 ? lastWord : "Sheet" + std::to_string(p);
        d->DrawText(1200, 1200, word);
        d->SetBookmark(0, word);
        if (p > 1) {
            d->DrawText(1200, 2400, "Sheet1");
            d->SetHyperlink("Sheet1");
        }
        if (p % 4 == 0) d->DrawBitmap(1200, 3600, 240, 120, picture);
        EXPECT_TRUE(d->EndPage());
    }
    EXPECT_TRUE(d->EndDocument());
    EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].text;
    return qvtest::ReadFile(pdf);
}

std::string TrailerId(const std::string& pdf) {
    std::smatch m;
    std::regex id(R"(/ID\[<([0-9a-f]+)>)");
    return std::regex_search(pdf, m, id) ? std::string(m[1]) : std::string();
}

// With SOURCE_DATE_EPOCH set, the same document has the same bytes from run to run and
// on any machine (one processor or many): the pages go to the painters by a fixed
// rule, the date is the epoch's, the file identifier comes from the content.
TEST(PdfDevice, ReproducibleDocumentsHaveTheSameBytesOnAnyMachine) {
    qvtest::TempDir dir;
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    const std::string first = ReproducibleDocument(dir, dir / "a.pdf", 2, "Last");
    ASSERT_FALSE(first.empty());
    for (unsigned processors : {2u, 1u, 8u, 2u}) {
        SCOPED_TRACE(processors);
        const std::string again = ReproducibleDocument(dir, dir / "b.pdf", processors, "Last");
        EXPECT_TRUE(again == first) << "the bytes differ";
    }
    std::string out;
    ASSERT_EQ(Tool(dir, {"qpdf", "--check", dir / "a.pdf"}, out), 0) << out;
    ASSERT_EQ(Tool(dir, {"pdfinfo", "-isodates", dir / "a.pdf"}, out), 0);
    EXPECT_NE(out.find("2023-11-14T22:13:20Z"), std::string::npos) << out;
    ASSERT_EQ(Tool(dir, {"qpdf", "--json=2", "--json-key=qpdf", dir / "a.pdf"}, out), 0);
    EXPECT_NE(out.find("\"/CreationDate\": \"u:D:20231114221320Z\""), std::string::npos);
    auto words = Words(dir, dir / "a.pdf");
    ASSERT_EQ(words.size(), 9u);
    for (int p = 1; p <= 8; ++p)
        EXPECT_TRUE(FindWord(words[static_cast<size_t>(p - 1)], "Sheet" + std::to_string(p))) << p;

    // Another content, another identifier.
    const std::string other = ReproducibleDocument(dir, dir / "c.pdf", 2, "Other");
    ASSERT_EQ(TrailerId(first).size(), 32u);
    EXPECT_NE(TrailerId(other), TrailerId(first));
}

TEST(PdfDevice, WithoutTheEpochOneProcessorDrawsWithOnePainterAndTheDateIsNow) {
    qvtest::TempDir dir;
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "");
    const std::string pdf = ReproducibleDocument(dir, dir / "now.pdf", 1, "Last");
    std::string out;
    ASSERT_EQ(Tool(dir, {"pdfinfo", "-isodates", dir / "now.pdf"}, out), 0);
    EXPECT_EQ(out.find("2023-11-14"), std::string::npos) << out;
    EXPECT_NE(pdf.find("/CreationDate (D:"), std::string::npos);
    EXPECT_EQ(Words(dir, dir / "now.pdf").size(), 9u);
}

TEST(PdfDevice, ACancelledJobWritesNoFile) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    bool cancel = false;
    d->SetAbortProcedure([&] { return !cancel; });
    ASSERT_TRUE(d->StartDocument("job", dir / "cancelled.pdf"));
    ASSERT_TRUE(d->StartPage());
    d->DrawText(0, 0, "page");
    cancel = true;
    EXPECT_FALSE(d->EndPage());
    EXPECT_FALSE(d->EndDocument());
    EXPECT_FALSE(qv::FileExists(dir / "cancelled.pdf"));
}

TEST(PdfDevice, AFileThatCannotBeWrittenIsReported) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    auto d = Device(ui);
    EXPECT_FALSE(d->StartDocument("job", ""));
    ASSERT_EQ(ui.shown.size(), 1u);
    ASSERT_TRUE(d->StartDocument("job", dir / "no-such-dir/out.pdf"));
    ASSERT_TRUE(d->StartPage());
    ASSERT_TRUE(d->EndPage());
    EXPECT_FALSE(d->EndDocument());
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].caption, "Quorvanta - PDF Error");
}

TEST(RenderCommand, ReplaysARecordingOnItsOwnPage) {
    qvtest::TempDir dir;
    qv::RecordingDevice rec(qv::RecordingDevice::DefaultMeasures(), Library());
    EXPECT_TRUE(rec.StartDocument("job", "ignored.pdf"));
    EXPECT_TRUE(rec.StartPage());
    rec.SelectFont(qv::CreatePointFont(rec, "Courier New", 120, 0));
    rec.DrawText(600, 600, "Recorded");
    int mark = rec.SetBookmark(0, "Start");
    rec.SetBookmark(mark, "Inner");
    EXPECT_TRUE(rec.EndPage());
    EXPECT_TRUE(rec.StartPage());
    rec.DrawText(0, 0, "Second");
    EXPECT_TRUE(rec.SetHyperlink("#Inner"));
    EXPECT_TRUE(rec.EndPage());
    EXPECT_TRUE(rec.EndDocument());
    ASSERT_TRUE(rec.Save(dir / "ops.jsonl"));

    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"render", dir / "ops.jsonl", dir / "out.pdf"}, out, err), 0) << err;
    EXPECT_NE(out.find("\"pages\":2"), std::string::npos) << out;
    std::string info;
    ASSERT_EQ(Tool(dir, {"pdfinfo", dir / "out.pdf"}, info), 0);
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos);
    // 600 dpi units, measured from the quarter-inch margins.
    auto words = Words(dir, dir / "out.pdf");
    ASSERT_EQ(words.size(), 2u);
    const Word* recorded = FindWord(words[0], "Recorded");
    ASSERT_TRUE(recorded);
    EXPECT_NEAR(recorded->xMin, (150 + 600) * 72.0 / 600, 0.05);
    const Word* second = FindWord(words[1], "Second");
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->xMin, 18.0, 0.05);
    qv::JsonValue outlines = QpdfJson(dir, dir / "out.pdf", "outlines");
    const auto& top = outlines.Find("outlines")->items;
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(top[0].Find("kids")->items.size(), 1u);
    EXPECT_EQ(top[0].Find("kids")->items[0].StringOr("title", ""), "Inner");
    auto links = Links(dir, dir / "out.pdf");
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(links[1].size(), 1u);
    EXPECT_EQ(Destinations(dir, dir / "out.pdf")[links[1][0].dest], 1);
}

TEST(RenderCommand, WithoutPageMeasuresUsesThePdfDevicePage) {
    qvtest::TempDir dir;
    dir.Write("ops.jsonl",
              "{\"op\":\"StartDocument\",\"name\":\"j\",\"outputFile\":\"\"}\n{\"op\":\"StartPage\"}\n"
              "{\"op\":\"DrawText\",\"x\":1200,\"y\":1200,\"text\":\"Inch\"}\n{\"op\":\"EndPage\"}\n"
              "{\"op\":\"EndDocument\"}\n");
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"render", dir / "ops.jsonl", dir / "out.pdf"}, out, err), 0) << err;
    auto words = Words(dir, dir / "out.pdf");
    ASSERT_EQ(words.size(), 1u);
    const Word* inch = FindWord(words[0], "Inch");
    ASSERT_TRUE(inch);
    EXPECT_NEAR(inch->xMin, 72.0, 0.05);

    dir.Write("bad.jsonl", "{\"op\":\"StartDocument\",\"name\":\"j\"}\n{\"op\":\"Paint\"}\n");
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"render", dir / "bad.jsonl", dir / "bad.pdf"}, out, err), 1);
    EXPECT_NE(err.find("line 2: unknown operation"), std::string::npos) << err;
    EXPECT_FALSE(qv::FileExists(dir / "bad.pdf"));
}

}  // namespace

namespace {

// A document of pictures that do not compress: about 2 MB.
void PrintPictures(qv::PdfDevice& d, const std::string& pdf, const std::string& picture) {
    EXPECT_TRUE(d.StartDocument("job", pdf));
    for (int p = 1; p <= 24; ++p) {
        EXPECT_TRUE(d.StartPage());
        d.DrawBitmap(1200, 1200, 4800, 4800, picture);
        EXPECT_TRUE(d.EndPage());
    }
    EXPECT_TRUE(d.EndDocument());
}

// A print in parts after a whole one (and the other way) leaves the earlier files alone
// but says that they are not this job's.
TEST(PdfDevice, FilesOfAnEarlierPrintBesideThisOneAreTold) {
    qvtest::TempDir dir;
    qv::Bitmap bm;
    bm.width = 160;
    bm.height = 160;
    std::mt19937 noise(3);
    for (int i = 0; i < bm.width * bm.height; ++i) bm.pixels.push_back(0xFF000000u | (noise() & 0xFFFFFFu));
    const std::string picture = dir.Write("noise.bmp", qv::EncodeBitmap(bm, 24));
    const std::string pdf = dir / "job.pdf";
    auto print = [&](int splitMegabytes) {
        qv::ScriptedUserInterface ui;
        qv::PdfDevice d(ui, 0u, Library());
        d.SetSplitMegabytes(splitMegabytes);
        PrintPictures(d, pdf, picture);
        std::string told;
        for (const auto& m : ui.shown) told += m.caption + ": " + m.text + "\n";
        return told;
    };
    EXPECT_EQ(print(0), "");
    ASSERT_TRUE(qv::FileExists(pdf));
    ASSERT_GE(qv::FileSize(pdf), 1500000) << "the pictures compressed after all";
    const std::string inParts = print(1);
    ASSERT_TRUE(qv::FileExists(qv::SplitPartPath(pdf, 2))) << inParts;
    EXPECT_NE(inParts.find("These files beside it are from an earlier print and are not this job's:\n" + pdf),
              std::string::npos)
        << inParts;
    EXPECT_TRUE(qv::FileExists(pdf)) << "an earlier file is told, not removed";
    const std::string whole = print(0);
    EXPECT_NE(whole.find("This job was written whole."), std::string::npos) << whole;
    EXPECT_NE(whole.find(qv::SplitPartPath(pdf, 1)), std::string::npos) << whole;
    EXPECT_NE(whole.find(qv::SplitPartPath(pdf, 2)), std::string::npos) << whole;
}

}  // namespace
