// The bundled sample job printed to PDF by the velmar program, read back with
// independent readers (poppler's pdftotext and pdfinfo, qpdf).
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "common/files.h"
#include "common/json.h"
#include "tests/support/testsupport.h"

namespace {

// A tool found on PATH (pdftotext, pdfinfo, qpdf): its standard output ("" when it
// cannot run).
std::string Tool(const std::vector<std::string>& args, const std::string& workDir) {
    std::string out, err;
    // args[0] names the program and the rest are its arguments, so args must hold at least one
    // string. The exit status is dropped, so a caller notices a failed tool only by output that is
    // empty or does not parse.
    qvtest::RunProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()), out, err, "", workDir);
    return out;
}

// A word with its page, counted from 1, and its upper left corner, measured from the top left of
// the page. The text stays as the markup spells it, with entities such as &amp; not decoded.
struct Word {
    int page;
    double xMin, yMin;
    std::string text;
};

std::vector<Word> Words(const std::string& bbox) {
    std::vector<Word> words;
    std::regex page("<page "),
        word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    // Raised at each "<page " line before the words that follow it, so the first page's words get
    // 1, the same count that pdfinfo and qpdf's pageposfrom1 use.
    int p = 0;
    std::istringstream in(bbox);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) ++p;
        // Takes at most one word from a line, which relies on pdftotext writing each word element
        // on a line of its own. A negative coordinate does not match the pattern, so such a word
        // is left out.
        if (std::regex_search(line, m, word)) words.push_back({p, std::stod(m[1]), std::stod(m[2]), m[3]});
    }
    return words;
}

// The height runs up from the bottom of the page, as PDF coordinates do, while Word::yMin runs
// down from the top. One must be flipped before the two are compared.
struct Destination {
    int page;
    double top;
};

std::map<std::string, Destination> Destinations(const std::string& pdfinfo) {
    std::map<std::string, Destination> out;
    // Only XYZ destinations with a null zoom match, so the heading and other kinds are passed
    // over. For example, `2 [ XYZ 72 700 null ] "2:5"` gives out["2:5"] = {2, 700}. A name listed
    // twice keeps its last entry.
    std::regex re(R"re(^\s*(\d+) \[ XYZ\s+[-0-9.]+\s+([-0-9.]+) null\s*\] "(.*)"$)re");
    std::istringstream in(pdfinfo);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, re)) out[m[3]] = {std::stoi(m[1]), std::stod(m[2])};
    return out;
}

// The sample is made and printed once for the whole suite, and the tests share the results, so a
// test must not change the job directory or the static strings.
class SamplePdf : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new qvtest::TempDir;
        job_ = *dir_ / "job";
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {job_}, out, err), 0) << err;
        // The bookmark source file of the job: index and exhibit entries.
        qvtest::WriteFile(job_ + "/SMITH.ait",
                          "IW 00002 02 MARIA DELGADO\r\nIE 00002 02 Examination by Mr. Halversen\r\n"
                          "EN 00002 09 Exhibit 4\r\nED 00002 09 : Maintenance log\r\n");
        int rc = qvtest::RunProgram("programs/velmar/velmar", {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf"},
                                    out, err, "", job_);
        ASSERT_EQ(rc, 0) << err;
        // Kept because the batch run writes its question and default answer to standard error,
        // where the first test looks for it.
        err_ = err;
        pdf_ = job_ + "/SMITH.PDF";
        ASSERT_TRUE(qv::FileExists(pdf_)) << err;
        text_ = Tool({"pdftotext", "-layout", pdf_, "-"}, job_);
        ASSERT_FALSE(text_.empty()) << "pdftotext is needed (poppler-utils)";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A pointer, so that the directory is made in SetUpTestSuite and not during static
    // initialisation, and lasts until TearDownTestSuite, after the last test.
    static qvtest::TempDir* dir_;
    static std::string job_, pdf_, text_, err_;
};
qvtest::TempDir* SamplePdf::dir_ = nullptr;
std::string SamplePdf::job_, SamplePdf::pdf_, SamplePdf::text_, SamplePdf::err_;

TEST_F(SamplePdf, TextShowsNumberedLinesHeadersAndFooters) {
    // Numbered lines with question numbers, the header and both footers, page numbers.
    EXPECT_TRUE(std::regex_search(text_, std::regex(R"( 3 +1 +Q\. +Please state your full name for the record\.)")))
        << text_;
    // The line number must come right after a line break, and nothing but blanks may stand between
    // it and "A.", so an answer carries no question number.
    EXPECT_TRUE(std::regex_search(text_, std::regex(R"(\n 4 +A\. +Maria Elena Delgado\.)"))) << text_;
    EXPECT_TRUE(std::regex_search(text_, std::regex(R"(\n25 +11 +Q\.)"))) << text_;
    size_t pages = 0;
    // Stepping one byte past each match makes the next find move on; without it the loop would
    // find the same header for ever.
    for (size_t at = 0; (at = text_.find("SMITH v. ACME FREIGHT LINES, INC.", at)) != std::string::npos; ++at) ++pages;
    EXPECT_GE(pages, 4u);
    EXPECT_NE(text_.find("Northgate Reporting Services"), std::string::npos);
    EXPECT_NE(text_.find("Certified Shorthand Reporter"), std::string::npos);
    // pdftotext ends each page with a form feed, so this matches a page whose first line holds the
    // number 2 and nothing else.
    EXPECT_TRUE(std::regex_search(text_, std::regex(R"(\f +2\n)"))) << "page number 2 at the top right";
    // The word index follows.
    EXPECT_TRUE(std::regex_search(text_, std::regex(R"(Delgado \[3\])"))) << text_;
    // The question the batch run answered with its default.
    EXPECT_NE(err_.find("Do you wish to view the PDF file?"), std::string::npos);
}

TEST_F(SamplePdf, OutlineHoldsTheTrees) {
    std::string json = Tool({"qpdf", "--json", "--json-key=outlines", pdf_}, job_);
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(json, v)) << json.substr(0, 200);
    const qv::JsonValue* outlines = v.Find("outlines");
    ASSERT_NE(outlines, nullptr);
    std::map<std::string, const qv::JsonValue*> top;
    // The map points into v, which must therefore outlive it unchanged. If two top-level bookmarks
    // had the same title, the later would win.
    for (const qv::JsonValue& o : outlines->items) top[o.StringOr("title", "")] = &o;
    for (const char* root : {"Index", "Exhibits", "Page Index", "Word Index"}) EXPECT_TRUE(top.count(root)) << root;
    // Lists the titles of the direct children only. A bookmark without kids gives an empty list,
    // which then fails the comparison.
    auto kids = [](const qv::JsonValue* o) {
        std::vector<std::string> t;
        if (const qv::JsonValue* k = o->Find("kids"))
            for (const qv::JsonValue& c : k->items) t.push_back(c.StringOr("title", ""));
        return t;
    };
    // Asserted before the lookup because top["Index"] on a missing title would insert a null
    // pointer, which kids would dereference. The other trees are guarded the same way.
    ASSERT_TRUE(top.count("Index"));
    // The examination is a sibling of the witness, not a child: its three leading blanks alone
    // show the level.
    EXPECT_EQ(kids(top["Index"]), (std::vector<std::string>{"MARIA DELGADO", "   Examination by Mr. Halversen"}));
    ASSERT_TRUE(top.count("Exhibits"));
    EXPECT_EQ(kids(top["Exhibits"]), (std::vector<std::string>{"Exhibit 4: Maintenance log"}));
    ASSERT_TRUE(top.count("Word Index"));
    std::vector<std::string> groups = kids(top["Word Index"]);
    EXPECT_NE(std::find(groups.begin(), groups.end(), "D"), groups.end());
    ASSERT_TRUE(top.count("Page Index"));
    std::vector<std::string> pages = kids(top["Page Index"]);
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages[1], "2");
}

// Joins three readings of one PDF: qpdf gives each link's destination name, pdfinfo turns the name
// into a page and height, and pdftotext's word positions tell which line number is printed there.
TEST_F(SamplePdf, IndexReferencesLinkToTheirLines) {
    std::map<std::string, Destination> dests = Destinations(Tool({"pdfinfo", "-dests", pdf_}, job_));
    ASSERT_FALSE(dests.empty());
    std::vector<Word> words = Words(Tool({"pdftotext", "-bbox", pdf_, "-"}, job_));
    std::string json = Tool({"qpdf", "--json", pdf_}, job_);
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(json, v));
    const qv::JsonValue* objects = nullptr;
    // The "qpdf" array holds a header object and then the map of all objects. The loop runs on
    // without a break, so the later of the two, the object map, is the one kept.
    for (const qv::JsonValue& part : v.Find("qpdf")->items)
        if (part.type == qv::JsonValue::Type::Object && part.members.size() > 2) objects = &part;
    ASSERT_NE(objects, nullptr);
    int links = 0, onNumbers = 0;
    std::set<int> linkPages;
    std::set<int> numberedPages;  // pages whose lines carry numbers in the number column
    for (const Word& w : words)
        if (w.xMin > 50 && w.xMin < 75 && w.text == "25") numberedPages.insert(w.page);
    ASSERT_GE(numberedPages.size(), 2u);
    for (const qv::JsonValue& page : v.Find("pages")->items) {
        int pageNo = static_cast<int>(page.IntOr("pageposfrom1", 0));
        // The object map's keys are "obj:" and the reference, so a page whose object is "5 0 R" is
        // found under "obj:5 0 R". The annotations below are looked up in the same way.
        const qv::JsonValue* obj = objects->Find("obj:" + page.StringOr("object", ""));
        ASSERT_NE(obj, nullptr);
        const qv::JsonValue* annots = obj->Find("value")->Find("/Annots");
        if (!annots) continue;
        for (const qv::JsonValue& ref : annots->items) {
            const qv::JsonValue* a = objects->Find("obj:" + ref.string);
            ASSERT_NE(a, nullptr);
            std::string dest = a->Find("value")->StringOr("/Dest", "");
            // qpdf's JSON marks text strings with "u:", while pdfinfo prints the bare name, so the
            // prefix must go before the lookup in dests.
            if (dest.rfind("u:", 0) == 0) dest = dest.substr(2);
            ASSERT_FALSE(dest.empty());
            // "page:line": the destination is that transcript line.
            size_t colon = dest.find(':');
            ASSERT_NE(colon, std::string::npos) << dest;
            // For a destination "2:14" the page part is "2" and the line is "14".
            std::string line = dest.substr(colon + 1);
            ASSERT_TRUE(dests.count(dest)) << dest;
            const Destination& d = dests[dest];
            // On pages with line numbers the destination's height is that of the
            // number of the linked line. (The title page prints no line numbers.)
            const Word* number = nullptr;
            // 792 points is the height of a letter page, and subtracting turns the destination's
            // height into a distance from the top. A top of 700 gives 92, so a number with yMin 91
            // matches, being within 2 points.
            for (const Word& w : words)
                if (w.page == d.page && w.xMin < 100 && std::abs(w.yMin - (792 - d.top)) < 2 &&
                    w.text.find_first_not_of("0123456789") == std::string::npos)
                    number = &w;
            if (numberedPages.count(d.page)) {
                ASSERT_NE(number, nullptr) << dest << " lands on page " << d.page << " at " << d.top;
                EXPECT_EQ(number->text, line) << dest;
                ++onNumbers;
            }
            // The sample's pages are numbered from 1 in document order.
            EXPECT_EQ(d.page, std::stoi(dest.substr(0, colon))) << dest;
            ++links;
            linkPages.insert(pageNo);
        }
    }
    // These minimums keep the test from passing when the loops above found few links or none to
    // check.
    EXPECT_GT(links, 50);
    EXPECT_GT(onNumbers, 40);
    // The set is sorted, so its first element is the lowest page that carries a link.
    EXPECT_EQ(*linkPages.begin(), 5);  // the index pages follow the four transcript pages
}

// With SOURCE_DATE_EPOCH set the sample printed twice with its word index gives the
// same bytes.
TEST(VelmarProgram, ReproduciblePrintsOfTheJobAreTheSameBytes) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    std::vector<std::string> copies;
    for (int copy = 0; copy < 2; ++copy) {
        ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar", {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf"},
                                     out, err, "", dir.path()),
                  0)
            << err;
        // Read into memory at once, because the next round prints to the same file name.
        copies.push_back(qvtest::ReadFile(dir / "SMITH.PDF"));
    }
    // Without this, two empty files would count as equal prints.
    ASSERT_GT(copies[0].size(), 1000u);
    EXPECT_TRUE(copies[0] == copies[1]) << "the two prints differ";
}

TEST(VelmarProgram, TwoVolumesMakeAVolumesTreeAndHelpAndRecord) {
    qvtest::TempDir dir;
    std::string inf(6144, '\0');
    {
        // An information file written by the test: the defaults of a current version.
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir / "s"}, out, err), 0);
        inf = qvtest::ReadFile(dir / "s/RJONES.INF");
    }
    qvtest::WriteFile(dir / "RJONES.INF", inf);
    // The RC line names the information file copied above. Volume 1 has a title of its own and
    // volume 2 has none, so the second bookmark falls back to "Volume 2".
    qvtest::WriteFile(dir / "two.txt",
                      ". RC=RJONES\r\n.VL 1,Morning session\r\nfirst volume text\r\n.PA\r\n"
                      ".PA\r\n.PN 1\r\n.VL 2\r\nsecond volume text\r\n");
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar", {"job=two.txt", "--pdf"}, out, err, "", dir.path()), 0)
        << err;
    std::string json = Tool({"qpdf", "--json", "--json-key=outlines", dir / "two.PDF"}, dir.path());
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(json, v)) << json.substr(0, 300);
    const qv::JsonValue* volumes = nullptr;
    for (const qv::JsonValue& o : v.Find("outlines")->items)
        if (o.StringOr("title", "") == "Volumes") volumes = &o;
    ASSERT_NE(volumes, nullptr);
    std::vector<std::string> titles;
    for (const qv::JsonValue& k : volumes->Find("kids")->items) titles.push_back(k.StringOr("title", ""));
    EXPECT_EQ(titles, (std::vector<std::string>{"Morning session", "Volume 2"}));

    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar", {"--help"}, out, err), 0);
    EXPECT_NE(out.find("--record FILE"), std::string::npos);
    // The copy count has to be a number, so a word there must end the program with a failure
    // status.
    EXPECT_NE(qvtest::RunProgram("programs/velmar/velmar", {"--copies", "none"}, out, err), 0);

    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar", {"job=two.txt", "--record", "two.jsonl"}, out, err, "",
                                 dir.path()),
              0)
        << err;
    std::string recording = qvtest::ReadFile(dir / "two.jsonl");
    EXPECT_NE(recording.find("\"op\":\"PageSize\""), std::string::npos);
    EXPECT_NE(recording.find("second volume text"), std::string::npos);
    // Neither the print nor the recording run may leave a backup copy beside the PDF.
    EXPECT_FALSE(qv::FileExists(dir / "two.PDF.bak"));
}

TEST(VelmarProgram, ATranscriptNamedOnItsOwnPrintsInItsDirectory) {
    // A file manager passes the transcript as one bare argument and starts the program
    // elsewhere: the job's files are found, and the PDF lands, beside the transcript.
    qvtest::TempDir dir;
    // The blank in the directory name checks that the path is taken whole as one argument.
    std::string job = dir / "my job";
    std::string elsewhere = dir / "elsewhere";
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {job}, out, err), 0) << err;
    // The directory must exist before the program can be started in it.
    std::filesystem::create_directories(elsewhere);
    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar", {"--batch", "--pdf", job + "/SMITH.WRK"}, out, err, "",
                                 elsewhere),
              0)
        << err;
    EXPECT_TRUE(qv::FileExists(job + "/SMITH.PDF")) << err;
    // Checked as well as the line above, since a PDF written to both places would satisfy that one
    // alone.
    EXPECT_FALSE(qv::FileExists(elsewhere + "/SMITH.PDF"));
}

}  // namespace
