// The sample job printed condensed to PDF by the tessalin program, read back with
// poppler's pdftotext and qpdf's JSON (independent readers).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

#include "common/files.h"
#include "common/integers.h"
#include "common/json.h"
#include "tests/support/testsupport.h"

namespace {

// Coordinates are in points with y growing downwards from the top of the page, so yMin is a word's
// upper edge. PDF rectangles and destinations count from the bottom, and the test converts between
// the two.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// Words per page from `pdftotext -bbox`.
std::vector<std::vector<Word>> BoxWords(const std::string& pdf) {
    std::string out, err;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-bbox", pdf, "-"}, out, err), 0) << err;
    std::vector<std::vector<Word>> pages;
    std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    size_t pos = 0;
    while ((pos = out.find("<page ", pos)) != std::string::npos) {
        size_t end = out.find("</page>", pos);
        std::string page = out.substr(pos, end - pos);
        std::vector<Word> words;
        for (std::sregex_iterator it(page.begin(), page.end(), word), e; it != e; ++it)
            words.push_back(
                {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
        pages.push_back(words);
        pos = end;
    }
    return pages;
}

std::string Layout(const std::string& pdf) {
    // The -layout option keeps cells that stand side by side on one text line, and pdftotext ends
    // each page with a form feed; the test relies on both.
    std::string out, err;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"}, out, err), 0) << err;
    return out;
}

// qpdf's JSON of the file, with objects looked up by reference.
struct PdfJson {
    qv::JsonValue root;
    // Points into root's own tree, so it holds only as long as this root stays in place and
    // unchanged.
    const qv::JsonValue* objects = nullptr;
    std::map<std::string, int> pageOfObject;  // "9 0 R" -> 0-based page

    explicit PdfJson(const std::string& pdf) {
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram("/usr/bin/qpdf", {"--json=2", pdf}, out, err), 0) << err;
        EXPECT_TRUE(qv::ParseJson(out, root));
        const qv::JsonValue* q = root.Find("qpdf");
        objects = &q->items.at(1);
        const qv::JsonValue* pages = root.Find("pages");
        for (size_t i = 0; i < pages->items.size(); ++i)
            pageOfObject[pages->items[i].StringOr("object", "")] = static_cast<int>(i);
    }
    const qv::JsonValue* Get(const qv::JsonValue* v) const {
        if (v && v->type == qv::JsonValue::Type::String && v->string.size() > 2 &&
            v->string.compare(v->string.size() - 2, 2, " R") == 0) {
            const qv::JsonValue* o = objects->Find("obj:" + v->string);
            return o ? o->Find("value") : nullptr;
        }
        return v;
    }
    const qv::JsonValue* Object(const std::string& ref) const {
        qv::JsonValue r;
        r.type = qv::JsonValue::Type::String;
        r.string = ref;
        return Get(&r);
    }
    // Named destinations: name -> (page, top y in points).
    std::map<std::string, std::pair<int, double>> Destinations() const {
        std::map<std::string, std::pair<int, double>> out;
        const qv::JsonValue* trailer = objects->Find("trailer")->Find("value");
        const qv::JsonValue* catalog = Get(trailer->Find("/Root"));
        const qv::JsonValue* names = Get(catalog->Find("/Names"));
        if (!names) return out;
        std::vector<const qv::JsonValue*> nodes = {Get(names->Find("/Dests"))};
        while (!nodes.empty()) {
            const qv::JsonValue* n = nodes.back();
            nodes.pop_back();
            if (!n) continue;
            if (const qv::JsonValue* kids = n->Find("/Kids"))
                for (const auto& k : kids->items) nodes.push_back(Get(&k));
            if (const qv::JsonValue* arr = n->Find("/Names")) {
                for (size_t i = 0; i + 1 < arr->items.size(); i += 2) {
                    std::string name = arr->items[i].string;
                    if (name.rfind("u:", 0) == 0) name = name.substr(2);
                    const qv::JsonValue* d = Get(&arr->items[i + 1]);
                    if (d && d->Find("/D")) d = Get(d->Find("/D"));
                    if (!d || d->items.size() < 4) continue;
                    out[name] = {pageOfObject.at(d->items[0].string), d->items[3].number};
                }
            }
        }
        return out;
    }
    struct Link {
        int page;
        double x0, y0, x1, y1;  // points, origin bottom-left
        std::string dest;
    };
    std::vector<Link> Links() const {
        std::vector<Link> out;
        for (const auto& [ref, page] : pageOfObject) {
            const qv::JsonValue* p = Object(ref);
            const qv::JsonValue* annots = p ? Get(p->Find("/Annots")) : nullptr;
            if (!annots) continue;
            for (const auto& a : annots->items) {
                const qv::JsonValue* an = Get(&a);
                if (!an || an->StringOr("/Subtype", "") != "/Link") continue;
                const qv::JsonValue* dest = an->Find("/Dest");
                if (!dest && an->Find("/A")) dest = Get(an->Find("/A"))->Find("/D");
                if (!dest) continue;
                std::string name = dest->string;
                if (name.rfind("u:", 0) == 0) name = name.substr(2);
                const qv::JsonValue* r = an->Find("/Rect");
                out.push_back(
                    {page, r->items[0].number, r->items[1].number, r->items[2].number, r->items[3].number, name});
            }
        }
        return out;
    }
};

// The parameter is the number of transcript pages per printed side.
class SamplePdf : public ::testing::TestWithParam<int> {};

TEST_P(SamplePdf, CellsCaptionsIndexAndLinks) {
    int perSide = GetParam();
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    std::string name = "smith" + std::to_string(perSide);
    ASSERT_EQ(qvtest::RunProgram("programs/tessalin/tessalin",
                                 {"--batch", "job=SMITH.WRK", "--pdf-name", name, "--pages-per-side",
                                  std::to_string(perSide), "--header", "CONDENSED TRANSCRIPT"},
                                 out, err, "", dir.path()),
              0)
        << err;
    std::string pdf = dir / (name + ".PDF");
    ASSERT_TRUE(qv::FileExists(pdf));

    std::string text = Layout(pdf);
    std::vector<std::string> sides;
    for (size_t a = 0, b; a < text.size(); a = b + 1) {
        b = text.find('\f', a);
        if (b == std::string::npos) b = text.size();
        sides.push_back(text.substr(a, b - a));
    }
    // The sample has four transcript pages: one transcript side, then the index.
    ASSERT_GE(sides.size(), 2u);
    const std::string& side = sides[0];
    EXPECT_NE(side.find("CONDENSED TRANSCRIPT"), std::string::npos);
    EXPECT_NE(side.find("Pages 1 to 4"), std::string::npos);
    EXPECT_NE(side.find("SMITH"), std::string::npos);
    EXPECT_TRUE(std::regex_search(side, std::regex(R"( 3 +Q\. +Please state your full name for the record\.)")));
    EXPECT_TRUE(std::regex_search(side, std::regex(R"(\n *1 +A\. +Dale Whitford\.)")));
    EXPECT_NE(side.find("Reported by:"), std::string::npos);
    // Every transcript page gets its numbered lines 1 to 25 (page 1 is a title page
    // without line numbers).
    int twentyFives = 0;
    for (size_t p = side.find("25"); p != std::string::npos; p = side.find("25", p + 2))
        if ((p == 0 || side[p - 1] == ' ' || side[p - 1] == '\n') &&
            (p + 2 == side.size() || side[p + 2] == ' ' || side[p + 2] == '\n'))
            ++twentyFives;
    EXPECT_GE(twentyFives, 3);

    const std::string& index = sides[1];
    EXPECT_NE(index.find("Page: 5"), std::string::npos);
    EXPECT_NE(index.find("Pages 1 to 4"), std::string::npos);
    EXPECT_NE(index.find("CONDENSED TRANSCRIPT"), std::string::npos);
    EXPECT_TRUE(std::regex_search(index, std::regex(R"(\n\s*A\s)"))) << "heading A";
    EXPECT_TRUE(std::regex_search(index, std::regex(R"(Dale - 3\.1)"))) << index;
    EXPECT_TRUE(std::regex_search(index, std::regex(R"(\S+ - \S+)")));  // guide words

    // Links: every index reference links to the bookmark of its line, which lands
    // on that line of its cell.
    PdfJson json(pdf);
    auto dests = json.Destinations();
    auto links = json.Links();
    auto words = BoxWords(pdf);
    ASSERT_FALSE(links.empty());
    int checked = 0;
    for (const auto& l : links) {
        ASSERT_GE(l.page, 1) << "links stand on the index pages";
        // The link's text is its reference.
        std::string linkText;
        for (const Word& w : words[static_cast<size_t>(l.page)]) {
            double cy = 792 - (w.yMin + w.yMax) / 2, cx = (w.xMin + w.xMax) / 2;
            if (cx > l.x0 && cx < l.x1 && cy > l.y0 && cy < l.y1) linkText += w.text;
        }
        if (!linkText.empty() && linkText.back() == ',') linkText.pop_back();
        EXPECT_EQ(linkText, l.dest);
        auto d = dests.find(l.dest);
        ASSERT_NE(d, dests.end()) << l.dest;
        EXPECT_EQ(d->second.first, 0) << l.dest;  // the transcript side
        // The line number stands at the destination's height.
        std::string line = l.dest.substr(l.dest.find('.') + 1);
        double top = 792 - d->second.second;
        bool found = false;
        for (const Word& w : words[0])
            if (w.text == line && std::fabs(w.yMin - top) < 2.0) found = true;
        EXPECT_TRUE(found) << l.dest << " at " << top;
        ++checked;
    }
    EXPECT_GT(checked, 50);

    // The outline holds the page and line bookmarks and the word index.
    std::string outline;
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/qpdf", {"--json=2", "--json-key=outlines", pdf}, outline, err), 0);
    for (const char* title : {"\"Page Index\"", "\"Word Index\"", "\"2.16\"", "\"A\""})
        EXPECT_NE(outline.find(std::string("\"title\": ") + title), std::string::npos) << title;
}

// The four sample pages fit on one side at either setting, so both runs share the same
// expectations.
INSTANTIATE_TEST_SUITE_P(FourAndEight, SamplePdf, ::testing::Values(4, 8));

// A gray page rasterised by poppler's pdftoppm.
struct GrayPage {
    int width = 0, height = 0;
    std::string pixels;
    bool Ink(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]) < 128;
    }
};

GrayPage Rasterise(const std::string& pdf, int page, int dpi, const std::string& dir) {
    GrayPage g;
    std::string out, err;
    const std::string root = dir + "/raster";
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/pdftoppm",
                                 {"-r", std::to_string(dpi), "-gray", "-singlefile", "-f", std::to_string(page), "-l",
                                  std::to_string(page), pdf, root},
                                 out, err),
              0)
        << err;
    std::string pgm;
    EXPECT_TRUE(qv::ReadWholeFile(root + ".pgm", pgm));
    std::smatch m;
    if (!std::regex_search(pgm, m, std::regex(R"(^P5\s+(\d+)\s+(\d+)\s+255\s)"))) return g;
    g.width = std::stoi(m[1]);
    g.height = std::stoi(m[2]);
    g.pixels = pgm.substr(static_cast<size_t>(m.length(0)));
    if (g.pixels.size() < static_cast<size_t>(g.width) * g.height) g = GrayPage{};
    return g;
}

// The sample's title page is single-spaced (two text lines to a numbered line): at every
// number of pages a side its ten lines of text stand apart on the rasterised side,
// each a band of ink rows with blank rows between.
class SampleTitlePage : public ::testing::TestWithParam<int> {};

TEST_P(SampleTitlePage, SingleSpacedLinesStandApart) {
    const int perSide = GetParam();
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    const std::string name = "title" + std::to_string(perSide);
    ASSERT_EQ(qvtest::RunProgram("programs/tessalin/tessalin",
                                 {"--batch", "job=SMITH.WRK", "--pdf-name", name, "--pages-per-side",
                                  std::to_string(perSide)},
                                 out, err, "", dir.path()),
              0)
        << err;
    const std::string pdf = dir / (name + ".PDF");
    // The title's first and last lines, found by their words: the band of the page to
    // look at, between the first line's first and last word (inside the cell's frame).
    std::vector<Word> words = BoxWords(pdf).at(0);
    const Word *in = nullptr, *county = nullptr, *reported = nullptr;
    for (const Word& w : words) {
        if (w.text == "IN" && !in) in = &w;
        if (w.text == "COUNTY" && !county) county = &w;
        if (w.text == "Reported" && !reported) reported = &w;
    }
    ASSERT_TRUE(in && county && reported);
    const int dpi = 300;
    GrayPage g = Rasterise(pdf, 1, dpi, dir.path());
    ASSERT_GT(g.width, 0);
    auto px = [&](double points) { return static_cast<int>(points * dpi / 72.0); };
    const int x0 = px(in->xMin), x1 = std::min(px(county->xMax), g.width - 1);
    const int y0 = std::max(0, px(in->yMin) - 2), y1 = std::min(px(reported->yMax) + 2, g.height - 1);
    int bands = 0;
    bool previous = false;
    for (int y = y0; y <= y1; ++y) {
        bool ink = false;
        for (int x = x0; x <= x1 && !ink; ++x) ink = g.Ink(x, y);
        if (ink && !previous) ++bands;
        previous = ink;
    }
    EXPECT_EQ(bands, 10) << perSide << " a side: lines drawn over each other";
}

INSTANTIATE_TEST_SUITE_P(TwoToEight, SampleTitlePage, ::testing::Values(2, 4, 6, 8));

// With SOURCE_DATE_EPOCH set the sample printed twice (with its index, so that both
// painters draw pages of several fonts) gives the same bytes.
TEST(SampleReproducible, TwoPrintsOfTheJobAreTheSameBytes) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    std::vector<std::string> copies;
    for (const char* name : {"first", "second"}) {
        ASSERT_EQ(qvtest::RunProgram("programs/tessalin/tessalin",
                                     {"--batch", "job=SMITH.WRK", "--pdf-name", name, "--index", "with"}, out, err, "",
                                     dir.path()),
                  0)
            << err;
        copies.push_back(qvtest::ReadFile(dir / (std::string(name) + ".PDF")));
    }
    ASSERT_GT(copies[0].size(), 1000u);
    EXPECT_TRUE(copies[0] == copies[1]) << "the two prints differ";
}

// The sample's information file with three bytes damaged in font entries 8 and 9 (the
// cell text font made at an absurd size, the footer font's height and face name): the
// job with its word index prints every side, as it does without the index.
TEST(SampleDamagedFonts, TheJobWithItsIndexPrintsEverySide) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    std::string info = qvtest::ReadFile(dir / "RJONES.INF");
    const size_t entry8 = 1280 + 8 * 96, entry9 = 1280 + 9 * 96;
    ASSERT_GT(info.size(), entry9 + 96);
    info[entry8 + 3] = static_cast<char>(102);   // points: 7 becomes 1,711,276,039
    info[entry9 + 7] = static_cast<char>(176);   // height: a large negative number
    info[entry9 + 42] = static_cast<char>(118);  // a letter of the face name
    dir.Write("RJONES.INF", info);
    std::map<std::string, int> sides;
    for (const char* index : {"with", "only", "without"}) {
        SCOPED_TRACE(index);
        const std::string name = std::string("damaged-") + index;
        const int code = qvtest::RunProgram("programs/tessalin/tessalin",
                                            {"--batch", "job=SMITH.WRK", "--pdf-name", name, "--index", index}, out,
                                            err, "", dir.path());
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(err.find("could not be made"), std::string::npos) << err;
        const std::string pdf = dir / (name + ".PDF");
        ASSERT_TRUE(qv::FileExists(pdf));
        std::string check;
        EXPECT_EQ(qvtest::RunProgram("/usr/bin/qpdf", {"--check", pdf}, check, err), 0) << check << err;
        ASSERT_EQ(qvtest::RunProgram("/usr/bin/qpdf", {"--show-npages", pdf}, check, err), 0) << err;
        sides[index] = qv::LeadingInteger<int>(check);
    }
    // The transcript's sides and the index sides, each as when printed alone.
    EXPECT_GE(sides["without"], 1);
    EXPECT_GE(sides["only"], 1);
    EXPECT_EQ(sides["with"], sides["without"] + sides["only"]);
}

}  // namespace
