// The text exports of the velmar program and of qvtool read back beside the PDF they
// go with: the page-image ASCII file page for page as pdftotext reads the PDF, the RTF
// document converted back by unrtf, the litigation-support form of a two-volume job
// line for line against the PDF's pages, and qvtool writing what velmar writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/files.h"
#include "render/recording.h"
#include "tests/support/testsupport.h"

namespace {

// A tool found on PATH (pdftotext, unrtf): its standard output ("" when it cannot run).
std::string Tool(const std::vector<std::string>& args, const std::string& workDir) {
    std::string out, err;
    qvtest::RunProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()), out, err, "", workDir);
    return out;
}

std::string Normalised(const std::string& line) {
    std::string s = std::regex_replace(line, std::regex("[ \t\r]+"), " ");
    s.erase(0, s.find_first_not_of(' '));
    if (size_t end = s.find_last_not_of(' '); end != std::string::npos) s.erase(end + 1);
    return s;
}

// The non-blank lines of each page (pages split at form feeds), blanks between words
// counted as one.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    std::stringstream in(text);
    for (std::string page; std::getline(in, page, '\f');) {
        std::vector<std::string> lines;
        std::stringstream pin(page);
        for (std::string l; std::getline(pin, l);)
            if (!Normalised(l).empty()) lines.push_back(Normalised(l));
        pages.push_back(lines);
    }
    // pdftotext ends its last page with a form feed.
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

class SampleExports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new qvtest::TempDir;
        job_ = *dir_ / "job";
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {job_}, out, err), 0) << err;
        ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar",
                                     {"job=SMITH.WRK", "--batch", "--pdf", "--ascii", "--rtf", "--no-word-index-pdf"},
                                     out, err, "", job_),
                  0)
            << err;
        txt_ = qvtest::ReadFile(job_ + "/SMITH.TXT");
        rtf_ = qvtest::ReadFile(job_ + "/SMITH.RTF");
        pdfText_ = Tool({"pdftotext", "-layout", job_ + "/SMITH.PDF", "-"}, job_);
        ASSERT_FALSE(pdfText_.empty()) << "pdftotext is needed (poppler-utils)";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static qvtest::TempDir* dir_;
    static std::string job_, txt_, rtf_, pdfText_;
};
qvtest::TempDir* SampleExports::dir_ = nullptr;
std::string SampleExports::job_, SampleExports::txt_, SampleExports::rtf_, SampleExports::pdfText_;

TEST_F(SampleExports, PageImageIsThePdfPageForPageLineForLine) {
    ASSERT_FALSE(txt_.empty());
    const auto printed = Pages(pdfText_);
    // The file is code page 1252; pdftotext writes UTF-8.
    const auto ascii = Pages(qv::Cp1252ToUtf8(txt_));
    ASSERT_EQ(ascii.size(), printed.size());
    ASSERT_GE(ascii.size(), 4u);
    for (size_t p = 0; p < ascii.size(); ++p) EXPECT_EQ(ascii[p], printed[p]) << "page " << p + 1;
    // Lines end with CR LF, and nothing but the form feeds separates the pages.
    for (size_t i = 0; i < txt_.size(); ++i)
        if (txt_[i] == '\n') {
            ASSERT_TRUE(i > 0 && txt_[i - 1] == '\r') << "a bare line feed at byte " << i;
        }
    EXPECT_NE(txt_.find("  3       1       Q.   Please state your full name for the record.\r\n"), std::string::npos);
}

TEST_F(SampleExports, RtfConvertsBackToThePageText) {
    ASSERT_FALSE(rtf_.empty());
    const std::string converted = Tool({"unrtf", "--text", job_ + "/SMITH.RTF"}, job_);
    ASSERT_FALSE(converted.empty()) << "unrtf is needed";
    // unrtf's own lines: its banner, the font count, the title and its rule.
    std::vector<std::string> text;
    std::stringstream in(converted);
    bool body = false;
    for (std::string l; std::getline(in, l);) {
        if (!body) {
            body = l.rfind("-----------------", 0) == 0;
            continue;
        }
        if (!Normalised(l).empty()) text.push_back(Normalised(l));
    }
    // unrtf writes the document's code page 1252 as it is.
    std::vector<std::string> expected;
    for (const auto& page : Pages(qv::Utf8ToCp1252(pdfText_)))
        expected.insert(expected.end(), page.begin(), page.end());
    ASSERT_GT(expected.size(), 50u);
    EXPECT_EQ(text, expected);
    // A page break where each printed page breaks, bold and underline as printed.
    size_t breaks = 0;
    for (size_t at = 0; (at = rtf_.find("\\page\r\n", at)) != std::string::npos; ++at) ++breaks;
    EXPECT_EQ(breaks + 1, Pages(pdfText_).size());
    EXPECT_NE(rtf_.find("{\\b Exhibit 4}"), std::string::npos);
    EXPECT_NE(rtf_.find("{\\ul maintenance log}"), std::string::npos);
    EXPECT_NE(rtf_.find("Courier New;"), std::string::npos);
}

TEST_F(SampleExports, QvtoolWritesWhatVelmarWrites) {
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"ascii", "SMITH.WRK", "--out", "tool.txt"}, out, err, "", job_), 0)
        << err;
    EXPECT_TRUE(qvtest::ReadFile(job_ + "/tool.txt") == txt_);
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"rtf", "SMITH.WRK", "--out", "tool.rtf"}, out, err, "", job_), 0)
        << err;
    EXPECT_TRUE(qvtest::ReadFile(job_ + "/tool.rtf") == rtf_);

    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"ascii", "SMITH.WRK", "--style", "litigation-support", "--out", "tool-lit.txt",
                                  "--form-feeds"},
                                 out, err, "", job_),
              0)
        << err;
    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar",
                                 {"job=SMITH.WRK", "--batch", "--pdf-name", "LIT", "--ascii", "--ascii-style",
                                  "litigation-support", "--ascii-form-feeds"},
                                 out, err, "", job_),
              0)
        << err;
    const std::string lit = qvtest::ReadFile(job_ + "/tool-lit.txt");
    EXPECT_TRUE(lit == qvtest::ReadFile(job_ + "/LIT.TXT"));
    EXPECT_EQ(lit.substr(0, 7), "\f0001\r\n");

    // Refusals: an unknown form, a missing transcript.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"ascii", "SMITH.WRK", "--style", "tabbed"}, out, err, "", job_), 1);
    EXPECT_NE(err.find("page-image or litigation-support"), std::string::npos) << err;
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"rtf", "NONE.WRK"}, out, err, "", job_), 1);
    // The manual and velmar's help name the commands and options.
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"--help"}, out, err), 0);
    EXPECT_NE(out.find("qvtool ascii TRANSCRIPT [--style page-image|litigation-support]"), std::string::npos);
    EXPECT_NE(out.find("qvtool rtf TRANSCRIPT"), std::string::npos);
    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar", {"--help"}, out, err), 0);
    for (const char* option : {"--ascii / --no-ascii", "--ascii-style", "--ascii-form-feeds", "--rtf / --no-rtf"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
}

TEST_F(SampleExports, AReadOnlyExportIsReplacedOnlyWithReplace) {
    const std::string path = job_ + "/ro.txt";
    qvtest::WriteFile(path, "an older export\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::string out, err;
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"ascii", "SMITH.WRK", "--out", "ro.txt"}, out, err, "", job_), 1);
    EXPECT_NE(err.find("ro.txt is read-only and was not replaced"), std::string::npos) << err;
    EXPECT_EQ(qvtest::ReadFile(path), "an older export\r\n");
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"ascii", "SMITH.WRK", "--out", "ro.txt", "--replace"}, out, err, "",
                                 job_),
              0)
        << err;
    EXPECT_TRUE(qvtest::ReadFile(path) == txt_);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "the replaced file keeps its mode";
}

// Time stamps print in the page image where the PDF prints them (not on a line
// without text), and never in the litigation-support form.
TEST(SampleTimeStamps, InThePageImageAsPrintedAndNotForLitigationSupport) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    for (const char* side : {"left", "right"}) {
        const std::string name = std::string("TS") + side;
        ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar",
                                     {"job=SMITH.WRK", "--batch", "--pdf-name", name, "--ascii", "--time-stamps", side,
                                      "--no-word-index-pdf"},
                                     out, err, "", dir.path()),
                  0)
            << err;
        const std::string txt = qvtest::ReadFile(dir / (name + ".TXT"));
        EXPECT_TRUE(std::regex_search(txt, std::regex(R"(\d\d:\d\d:\d\d)"))) << side;
        const auto printed = Pages(Tool({"pdftotext", "-layout", dir / (name + ".PDF"), "-"}, dir.path()));
        const auto ascii = Pages(qv::Cp1252ToUtf8(txt));
        ASSERT_EQ(ascii.size(), printed.size()) << side;
        for (size_t p = 0; p < ascii.size(); ++p) EXPECT_EQ(ascii[p], printed[p]) << side << " page " << p + 1;
    }
    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar",
                                 {"job=SMITH.WRK", "--batch", "--pdf-name", "TSLIT", "--ascii", "--ascii-style",
                                  "litigation-support", "--time-stamps", "right"},
                                 out, err, "", dir.path()),
              0)
        << err;
    const std::string lit = qvtest::ReadFile(dir / "TSLIT.TXT");
    EXPECT_NE(lit.find("Maria Elena Delgado."), std::string::npos);
    EXPECT_FALSE(std::regex_search(lit, std::regex(R"(\d\d:\d\d:\d\d)")));
    EXPECT_EQ(lit.find("Northgate Reporting"), std::string::npos) << "no footers";
    EXPECT_EQ(lit.find("SMITH v. ACME"), std::string::npos) << "no headers";
}

// Where the ink of every drawn text ends: the replayed recording's texts measured with
// the fonts it selects, up to the last glyph that is not a blank.
class InkExtent : public qv::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    void DrawText(int x, int y, const std::string& text) override {
        const size_t last = text.find_last_not_of(' ');
        if (last != std::string::npos) Note(x + TextExtent(text.substr(0, last + 1)).width, text);
        RecordingDevice::DrawText(x, y, text);
    }
    void DrawTextAdvances(int x, int y, const std::string& text, const std::vector<int>& advances) override {
        const size_t last = text.find_last_not_of(' ');
        if (last != std::string::npos) {
            long long end = x;
            for (size_t i = 0; i < last && i < advances.size(); ++i) end += advances[i];
            Note(static_cast<int>(end) + TextExtent(text.substr(last, 1)).width, text);
        }
        RecordingDevice::DrawTextAdvances(x, y, text, advances);
    }
    int rightmost = 0;
    std::string rightmostText;

private:
    void Note(int end, const std::string& text) {
        if (end <= rightmost) return;
        rightmost = end;
        rightmostText = text;
    }
};

// The sample job's every line keeps on the paper with time stamps on either side or
// none: the last glyph of the longest numbered line ends inside the sheet's width.
TEST(SampleTimeStamps, EveryLineEndsOnThePaper) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    for (const char* side : {"none", "left", "right"}) {
        const std::string name = std::string("ink-") + side + ".jsonl";
        ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar",
                                     {"job=SMITH.WRK", "--record", name, "--time-stamps", side, "--no-word-index-pdf"},
                                     out, err, "", dir.path()),
                  0)
            << err;
        const std::string recording = qvtest::ReadFile(dir / name);
        qv::PageMeasures m;
        ASSERT_TRUE(qv::RecordedPageMeasures(recording, m)) << side;
        InkExtent ink(m);
        std::string error;
        ASSERT_TRUE(qv::ReplayRecording(recording, ink, "", error)) << side << ": " << error;
        // The longest lines do reach the right part of the page.
        EXPECT_GT(ink.rightmost, m.physicalWidth / 2) << side;
        // Drawing positions count from the printable area's corner.
        EXPECT_LE(ink.rightmost + m.marginLeft, m.physicalWidth)
            << side << ": \"" << ink.rightmostText << "\" runs past the edge of the paper";
    }
}

// A transcript of two volumes whose pages start again at 1: the litigation-support
// file numbers the second volume on from the first, and each of its pages holds the
// PDF page's numbered lines, number for number.
TEST(TwoVolumeExports, LitigationSupportNumbersOnAcrossVolumesAndMatchesThePdf) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir / "s"}, out, err), 0) << err;
    qvtest::WriteFile(dir / "RJONES.INF", qvtest::ReadFile(dir / "s/RJONES.INF"));
    std::string transcript = ". RC=RJONES\r\n";
    const int pagesPerVolume = 3;
    for (int volume = 1; volume <= 2; ++volume) {
        if (volume == 2) transcript += ".PA\r\n.PN 1\r\n";
        for (int page = 1; page <= pagesPerVolume; ++page) {
            if (page > 1) transcript += ".PA\r\n";
            for (int line = 1; line <= 3; ++line)
                transcript += "volume" + std::to_string(volume) + " page" + std::to_string(page) + " words" +
                              std::to_string(line) + "\r\n";
        }
    }
    qvtest::WriteFile(dir / "two.txt", transcript);
    ASSERT_EQ(qvtest::RunProgram("programs/velmar/velmar",
                                 {"job=two.txt", "--batch", "--pdf-name", "TWO", "--ascii", "--ascii-style",
                                  "litigation-support", "--no-word-index-pdf"},
                                 out, err, "", dir.path()),
              0)
        << err;
    const auto pdf = Pages(Tool({"pdftotext", "-layout", dir / "TWO.PDF", "-"}, dir.path()));
    const std::string lit = qvtest::ReadFile(dir / "TWO.TXT");
    ASSERT_EQ(pdf.size(), 2u * pagesPerVolume);

    // The litigation-support pages: a number line, then "NN   text" lines.
    struct LitPage {
        std::string number;
        std::map<int, std::string> lines;
    };
    std::vector<LitPage> pages;
    std::stringstream in(lit);
    const std::regex numbered(R"(^ ([ 0-9][0-9])   (.*)\r$)");
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, std::regex(R"(^\d{4}\r$)"))) {
            pages.push_back({l.substr(0, 4), {}});
        } else if (std::regex_match(l, m, numbered)) {
            ASSERT_FALSE(pages.empty());
            ASSERT_LE(l.size(), 79u);  // 78 characters and the CR
            pages.back().lines[std::stoi(m[1])] = Normalised(m[2]);
        }
    }
    ASSERT_EQ(pages.size(), pdf.size());
    const std::regex pdfLine(R"(^(\d+) (.*)$)");
    for (size_t p = 0; p < pdf.size(); ++p) {
        // Volume pages 1-3 and 1-3 become 0001-0006.
        EXPECT_EQ(pages[p].number, "000" + std::to_string(p + 1));
        const int volume = static_cast<int>(p) / pagesPerVolume + 1;
        const int page = static_cast<int>(p) % pagesPerVolume + 1;
        // Every word of the PDF's numbered lines is at the same line number.
        int compared = 0;
        for (const std::string& line : pdf[p]) {
            std::smatch m;
            if (!std::regex_match(line, m, pdfLine) || line.find("volume") == std::string::npos) continue;
            const int number = std::stoi(m[1]);
            ASSERT_TRUE(pages[p].lines.count(number)) << "page " << p + 1 << " line " << number;
            EXPECT_EQ(pages[p].lines[number], Normalised(m[2])) << "page " << p + 1;
            EXPECT_NE(m[2].str().find("volume" + std::to_string(volume) + " page" + std::to_string(page)),
                      std::string::npos);
            ++compared;
        }
        EXPECT_EQ(compared, 3) << "page " << p + 1;
        // No headers or footers: only the numbered lines.
        for (const auto& [number, text] : pages[p].lines) EXPECT_TRUE(text.empty() || text.find("volume") == 0) << text;
    }
}

}  // namespace
