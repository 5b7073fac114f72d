// The finished file written from the drawn document and the navigation records: the
// drawn document of the drawing library written whole in one pass (encrypted or not),
// and documents of other makes (cross-reference streams, an earlier update, a damaged
// table) taking the rewrite. Each is read back with qpdf and poppler.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "common/files.h"
#include "common/integers.h"
#include "pdf/pdfnavigation.h"
#include "tests/support/finishing_support.h"
#include "tests/support/pdfreadback.h"
#include "tests/support/testsupport.h"

namespace {

// Three pages: a link on page 1 to a destination on page 3, a link back and a web
// link on page 2, an outline of two items with a child.
qv::PdfNavigation Navigation() {
    qv::PdfNavigation nav;
    nav.destinations = {{"first", 0, 100}, {"last", 2, 300}, {"Smith:12", 2, 420}};
    nav.links = {{0, 72, 100, 60, 12, "last", false},
                 {1, 72, 200, 80, 12, "first", false},
                 {1, 72, 240, 80, 12, "https://example.invalid/a(b)", true},
                 {0, 300, 120, 40, 12, "Smith:12", false}};
    nav.outline = {{0, "Transcript", "first"}, {1, "Page three", "last"}, {0, "Index", "Smith:12"}};
    return nav;
}

// The drawn document in each of the shapes a finisher may meet.
enum class Shape { AsDrawn, ObjectStreams, EarlierUpdate, DamagedTable };

std::string Drawn(const qvtest::TempDir& dir, Shape shape) {
    const std::string plain = dir / "drawn.pdf";
    fintest::MakePdf(plain, 3);
    std::string bytes = qvtest::ReadFile(plain);
    std::string out, err;
    switch (shape) {
        case Shape::AsDrawn: break;
        case Shape::ObjectStreams:
            EXPECT_EQ(fintest::Run("qpdf", {"--object-streams=generate", plain, dir / "streams.pdf"}, out, err), 0)
                << err;
            bytes = qvtest::ReadFile(dir / "streams.pdf");
            break;
        case Shape::EarlierUpdate: {
            // A new information dictionary appended as an update with its own table.
            std::smatch m;
            EXPECT_TRUE(std::regex_search(bytes, m, std::regex(R"(/Size (\d+)\s+/Root (\d+) 0 R)")));
            const int size = std::stoi(m[1]);
            const std::string root = m[2];
            size_t prev = bytes.rfind("startxref");
            std::string prevXref = bytes.substr(prev + 10, bytes.find('\n', prev + 10) - prev - 10);
            const size_t at = bytes.size();
            bytes += std::to_string(size) + " 0 obj\n<< /Title (Updated) >>\nendobj\n";
            const size_t xref = bytes.size();
            char row[21];
            std::snprintf(row, sizeof row, "%010zu 00000 n \n", at);
            bytes += "xref\n" + std::to_string(size) + " 1\n" + row + "trailer\n<< /Size " + std::to_string(size + 1) +
                     " /Root " + root + " 0 R /Info " + std::to_string(size) + " 0 R /Prev " + prevXref +
                     " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
            break;
        }
        case Shape::DamagedTable: {
            // Every entry points one byte past its object.
            size_t row = bytes.rfind("\nxref\n");
            while ((row = bytes.find(" 00000 n", row + 1)) != std::string::npos) {
                std::string digits = std::to_string(qv::LeadingInteger<long>(bytes.substr(row - 10, 10)) + 1);
                bytes.replace(row - 10, 10, std::string(10 - digits.size(), '0') + digits);
            }
            break;
        }
    }
    return bytes;
}

struct FinishCase {
    const char* name;
    Shape shape;
    bool encrypt;
    bool oneSection;  // written whole: one cross-reference section, no earlier copies
};

class FinishedFile : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishedFile, CarriesEveryLinkDestinationAndBookmark) {
    const FinishCase& c = GetParam();
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::PdfSecurity security;
    security.encrypt = c.encrypt;
    security.openPassword = c.encrypt ? "secret" : "";
    const std::string pdf = dir / "finished.pdf";
    ASSERT_TRUE(qv::WriteFinishedPdf(Drawn(dir, c.shape), Navigation(), security, pdf, ui));
    EXPECT_TRUE(ui.shown.empty());
    const std::string password = security.openPassword;

    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", "--password=" + password, pdf}, out, err), 0) << out << err;
    EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
    std::string info;
    EXPECT_EQ(pdfread::Tool(dir, {"pdfinfo", "-upw", password, pdf}, info), 0);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_EQ(info.find("Encrypted:       yes") != std::string::npos, c.encrypt) << info;
    // The drawn document's own strings read back (decrypted) as they were written.
    EXPECT_NE(info.find(c.shape == Shape::EarlierUpdate ? "Title:           Updated" : "Producer:        cairo"),
              std::string::npos)
        << info;
    if (c.encrypt) {
        std::string shown;
        EXPECT_EQ(fintest::Run("qpdf", {"--show-encryption", "--password=secret", pdf}, shown, err), 0) << err;
        EXPECT_NE(shown.find("P = -64"), std::string::npos) << shown;
        EXPECT_NE(shown.find("stream encryption method: AESv2"), std::string::npos) << shown;
        // Without the password the file does not open.
        EXPECT_NE(fintest::Run("qpdf", {"--check", pdf}, shown, err), 0);
    }

    std::map<std::string, int> wantDests = {{"first", 1}, {"last", 3}, {"Smith:12", 3}};
    EXPECT_EQ(pdfread::Destinations(dir, pdf, password), wantDests);

    auto links = pdfread::Links(dir, pdf, password);
    ASSERT_EQ(links.size(), 3u);
    ASSERT_EQ(links[0].size(), 2u);
    EXPECT_EQ(links[0][0].dest, "last");
    EXPECT_NEAR(links[0][0].left, 72, 0.01);
    EXPECT_NEAR(links[0][0].top, 792 - 100, 0.01);
    EXPECT_NEAR(links[0][0].bottom, 792 - 112, 0.01);
    EXPECT_NEAR(links[0][0].right, 132, 0.01);
    EXPECT_EQ(links[0][1].dest, "Smith:12");
    ASSERT_EQ(links[1].size(), 2u);
    EXPECT_EQ(links[1][0].dest, "first");
    EXPECT_EQ(links[1][1].dest, "https://example.invalid/a(b)");
    EXPECT_TRUE(links[2].empty());

    qv::JsonValue outlines = pdfread::QpdfJson(dir, pdf, "outlines", password);
    const auto& top = outlines.Find("outlines")->items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].StringOr("title", ""), "Transcript");
    EXPECT_EQ(top[0].IntOr("destpageposfrom1", 0), 1);
    ASSERT_EQ(top[0].Find("kids")->items.size(), 1u);
    EXPECT_EQ(top[0].Find("kids")->items[0].IntOr("destpageposfrom1", 0), 3);
    EXPECT_EQ(top[1].StringOr("title", ""), "Index");
    EXPECT_EQ(top[1].IntOr("destpageposfrom1", 0), 3);

    const std::string bytes = qvtest::ReadFile(pdf);
    if (c.oneSection) {
        // One cross-reference section, and the pages that gained links are written once:
        // a reader rebuilding a damaged file's table finds no copy without its links.
        EXPECT_EQ(bytes.find("startxref"), bytes.rfind("startxref"));
        EXPECT_EQ(bytes.find("/Prev"), std::string::npos);
        qv::JsonValue pages = pdfread::QpdfJson(dir, pdf, "pages", password);
        for (int p = 0; p < 2; ++p) {
            std::string ref = pages.Find("pages")->items[static_cast<size_t>(p)].StringOr("object", "");
            ASSERT_EQ(ref.substr(ref.size() - 4), " 0 R");
            const std::string head = ref.substr(0, ref.size() - 2) + " obj";
            EXPECT_EQ(std::regex_search(bytes, std::regex("(^|[\\r\\n ])" + head)), false) << head;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FinishedFile,
                         ::testing::Values(FinishCase{"as_drawn", Shape::AsDrawn, false, true},
                                           FinishCase{"object_streams", Shape::ObjectStreams, false, false},
                                           FinishCase{"earlier_update", Shape::EarlierUpdate, false, false},
                                           FinishCase{"damaged_table", Shape::DamagedTable, false, false},
                                           FinishCase{"encrypted", Shape::AsDrawn, true, true},
                                           FinishCase{"object_streams_encrypted", Shape::ObjectStreams, true, false},
                                           FinishCase{"damaged_table_encrypted", Shape::DamagedTable, true, false}),
                         [](const ::testing::TestParamInfo<FinishCase>& param) {
                             return std::string(param.param.name);
                         });

// Written whole, the file keeps the drawn pages' contents byte for byte and needs no
// rewrite to be signed or read: qpdf finds nothing to repair. The drawn dictionaries
// (pages, resources, fonts) go into object streams, each stream's length into its
// dictionary; the information dictionary stays an object of its own.
TEST(FinishedFile, WithoutNavigationTheDrawnDocumentGainsOnlyItsTableAndIdentifier) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const std::string drawn = Drawn(dir, Shape::AsDrawn);
    const std::string pdf = dir / "plain.pdf";
    ASSERT_TRUE(qv::WriteFinishedPdf(drawn, qv::PdfNavigation{}, qv::PdfSecurity{}, pdf, ui));
    const std::string bytes = qvtest::ReadFile(pdf);
    // The header and every drawn stream's data are kept as they were.
    const size_t firstObject = drawn.rfind('\n', drawn.find(" 0 obj")) + 1;
    EXPECT_EQ(bytes.compare(0, firstObject, drawn, 0, firstObject), 0);
    int streams = 0;
    for (size_t at = drawn.find("stream\n"); at != std::string::npos; at = drawn.find("stream\n", at + 1)) {
        if (at >= 3 && drawn.compare(at - 3, 3, "end") == 0) continue;
        const size_t data = at + 7, close = drawn.find("endstream", data);
        ASSERT_NE(close, std::string::npos);
        EXPECT_NE(bytes.find(drawn.substr(data, close - data)), std::string::npos) << "stream at " << at;
        ++streams;
    }
    EXPECT_GE(streams, 3);  // a content stream a page at least
    EXPECT_FALSE(std::regex_search(bytes, std::regex("/Length \\d+ 0 R")));
    EXPECT_EQ(bytes.find("/Type /Page"), std::string::npos);
    EXPECT_NE(bytes.find("/Producer"), std::string::npos);
    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", pdf}, out, err), 0) << out << err;
    EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(bytes, std::regex("/ID\\[<[0-9a-f]{32}><[0-9a-f]{32}>\\]")));

    // Encrypted, the same drawn document opens with its password only, its own
    // strings and streams read back as drawn.
    qv::PdfSecurity security;
    security.encrypt = true;
    security.openPassword = "secret";
    security.allowPrinting = true;
    const std::string sealed = dir / "sealed.pdf";
    ASSERT_TRUE(qv::WriteFinishedPdf(drawn, qv::PdfNavigation{}, security, sealed, ui));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(fintest::Run("qpdf", {"--check", "--password=secret", sealed}, out, err), 0) << out << err;
    EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
    EXPECT_NE(fintest::Run("qpdf", {"--check", sealed}, out, err), 0);
    EXPECT_EQ(fintest::Run("qpdf", {"--show-encryption", "--password=secret", sealed}, out, err), 0) << err;
    EXPECT_NE(out.find("P = -60"), std::string::npos) << out;
    std::string info;
    EXPECT_EQ(pdfread::Tool(dir, {"pdfinfo", "-upw", "secret", sealed}, info), 0);
    EXPECT_NE(info.find("Producer:        cairo"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_EQ(qvtest::ReadFile(sealed).find("cairographics"), std::string::npos) << "a string left in the clear";
}

}  // namespace

// Link rectangles are written in whole points, each edge moved outward by less than a
// point from the text it covers (the clickable area never shrinks; never narrower
// than a point), and without the optional /Type key:
// the bytes that 300,000 links of a long word index would spend on fractions and names.
TEST(FinishedFile, LinkRectanglesAreWholePointsCoveringTheirText) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::PdfNavigation nav;
    nav.destinations = {{"last", 2, 300}};
    nav.links = {{0, 72.4f, 100.6f, 59.7f, 11.8f, "last", false},
                 {0, 140.5f, 100.2f, 0.3f, 0.2f, "last", false},
                 {1, 71.51f, 200.49f, 80.25f, 12.25f, "https://example.invalid/", true}};
    const std::string pdf = dir / "finished.pdf";
    ASSERT_TRUE(qv::WriteFinishedPdf(Drawn(dir, Shape::AsDrawn), nav, qv::PdfSecurity{}, pdf, ui));
    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", pdf}, out, err), 0) << out << err;
    auto links = pdfread::Links(dir, pdf);
    ASSERT_EQ(links.size(), 3u);
    ASSERT_EQ(links[0].size(), 2u);
    ASSERT_EQ(links[1].size(), 1u);
    struct Want {
        const pdfread::Link& got;
        qv::PdfNavigation::Link drawn;
    };
    for (const Want& w :
         {Want{links[0][0], nav.links[0]}, Want{links[0][1], nav.links[1]}, Want{links[1][0], nav.links[2]}}) {
        const double top = 792 - w.drawn.top, bottom = top - w.drawn.height;
        for (double edge : {w.got.left, w.got.bottom, w.got.right, w.got.top})
            EXPECT_EQ(edge, std::floor(edge)) << w.drawn.target;
        const double right = w.drawn.left + w.drawn.width;
        EXPECT_LE(w.got.left, w.drawn.left + 1e-3) << w.drawn.target;
        EXPECT_GT(w.got.left, w.drawn.left - 1) << w.drawn.target;
        EXPECT_GE(w.got.top, top - 1e-3) << w.drawn.target;
        EXPECT_LT(w.got.top, top + 1) << w.drawn.target;
        EXPECT_GE(w.got.right - w.got.left, 1);
        EXPECT_GE(w.got.top - w.got.bottom, 1);
        EXPECT_GE(w.got.right, right - 1e-3) << w.drawn.target;
        EXPECT_LE(w.got.bottom, bottom + 1e-3) << w.drawn.target;
        if (w.drawn.width >= 1) {
            EXPECT_LT(w.got.right, right + 1) << w.drawn.target;
        }
        if (w.drawn.height >= 1) {
            EXPECT_GT(w.got.bottom, bottom - 1) << w.drawn.target;
        }
    }
    // No annotation names its type (an annotation dictionary's /Type is optional).
    qv::JsonValue objects = pdfread::QpdfJson(dir, pdf, "qpdf");
    const qv::JsonValue& all = objects.Find("qpdf")->items[1];
    int annotations = 0;
    for (const qv::JsonMember& member : all.members) {
        const std::string& key = member.first;
        const qv::JsonValue* value = member.second.Find("value");
        if (!value || value->StringOr("/Subtype", "") != "/Link") continue;
        ++annotations;
        EXPECT_EQ(value->Find("/Type"), nullptr) << key;
    }
    EXPECT_EQ(annotations, 3);
}

// A link to a line is kept in a record of its own (its name four bits a character, its
// size in 1/64 point rounded up); every other one beside it, exactly. Names at and past
// the length a record holds, of other characters, to other files, and sizes that do
// not fit all read back; a size is never given back smaller than it was drawn.
TEST(NavigationRecords, LineLinksAreKeptCompactlyAndEveryOtherLinkExactly) {
    struct Case {
        qv::PdfNavigation::Link link;
        bool exactSize;
    };
    const Case cases[] = {
        {{3, 72.06f, 100.5f, 20.94f, 11.82f, "1312:14", false}, false},
        {{3, 92.5f, 100.5f, 25.0f, 12.0f, "2:1312.25", false}, true},
        {{4, 10, 10, 25.02f, 12.06f, "1234567890:.-123", false}, false},  // 16 characters: the most a record holds
        {{4, 10, 20, 25.02f, 12.06f, "1234567890:.-1234", false}, true},  // 17
        {{5, 10, 30, 30.3f, 12.1f, "Page-20Index", false}, true},
        {{5, 10, 40, 2000.5f, 12.1f, "9:1", false}, true},  // wider than a record's size
        {{6, 10, 50, 30.3f, 12.1f, "3:4", false, "JOB-3.pdf"}, true},
        {{6, 10, 60, 30.3f, 12.1f, "https://example.invalid/1:2", true}, true},
        {{7, 10, 70, 0, 0, "0", false}, false},
    };
    qv::PdfNavigation nav;
    for (const Case& c : cases) nav.links.push_back(c.link);
    ASSERT_EQ(nav.links.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const qv::PdfNavigation::Link& want = cases[i].link;
        const qv::PdfNavigation::Link got = nav.links[i];
        EXPECT_EQ(got.target, want.target) << i;
        EXPECT_EQ(got.page, want.page) << i;
        EXPECT_EQ(nav.links.page(i), want.page) << i;
        EXPECT_EQ(got.left, want.left) << i;
        EXPECT_EQ(got.top, want.top) << i;
        EXPECT_EQ(got.uri, want.uri) << i;
        EXPECT_EQ(got.file, want.file) << i;
        if (cases[i].exactSize) {
            EXPECT_EQ(got.width, want.width) << i;
            EXPECT_EQ(got.height, want.height) << i;
        } else {
            EXPECT_GE(got.width, want.width) << i;
            EXPECT_LT(got.width, want.width + 1.0f / 64) << i;
            EXPECT_GE(got.height, want.height) << i;
            EXPECT_LT(got.height, want.height + 1.0f / 64) << i;
        }
    }
}

// The links' compact records give back every link as it was kept: across record and
// text blocks, with targets of every length (a web address longer than a text block
// too), in the order they came.
TEST(NavigationRecords, LinksReadBackAsTheyWereKeptAcrossBlocks) {
    qv::PdfNavigation nav;
    std::vector<qv::PdfNavigation::Link> kept;
    for (int i = 0; i < 40000; ++i) {
        qv::PdfNavigation::Link l;
        l.page = i / 300;
        l.left = static_cast<float>(i % 500) + 0.25f;
        l.top = static_cast<float>(i % 700) + 0.5f;
        l.width = 10.0f + static_cast<float>(i % 7);
        l.height = 12.0f;
        l.uri = i % 1000 == 999;
        l.target = l.uri ? "https://example.invalid/" + std::string(static_cast<size_t>(i % 300), 'x')
                         : std::to_string(i % 3 + 1) + ":" + std::to_string(i % 900) + "." + std::to_string(i % 25);
        if (i == 20000) l.target = std::string(300000, 'y');  // longer than a text block
        if (i == 20001) l.target.clear();
        kept.push_back(l);
        nav.links.push_back(l);
    }
    ASSERT_EQ(nav.links.size(), kept.size());
    size_t i = 0;
    for (const qv::PdfNavigation::Link& l : nav.links) {
        ASSERT_LT(i, kept.size());
        const qv::PdfNavigation::Link& want = kept[i];
        EXPECT_EQ(l.page, want.page) << i;
        EXPECT_EQ(nav.links.page(i), want.page) << i;
        EXPECT_EQ(l.left, want.left) << i;
        EXPECT_EQ(l.top, want.top) << i;
        EXPECT_EQ(l.width, want.width) << i;
        EXPECT_EQ(l.height, want.height) << i;
        EXPECT_EQ(l.uri, want.uri) << i;
        ASSERT_EQ(l.target, want.target) << i;
        ++i;
    }
    EXPECT_EQ(i, kept.size());
    nav.links.clear();
    EXPECT_TRUE(nav.links.empty());
    nav.links.push_back(kept[5]);
    EXPECT_EQ(nav.links[0].target, kept[5].target);
}
