// Every word index reference of a generated two-volume job, printed to a real PDF
// file, is a link whose destination lands on the transcript line it names: the link
// shows "page:line", its destination is that volume's page and line, and the text at
// the destination's height on the destination's page is that line (each line carries
// a word naming its volume, page and line). The file is read back with qpdf (links,
// name tree) and poppler's pdftotext (where the words are).
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>

#include "tests/support/provided.h"
#include <sys/wait.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "fptest.h"

namespace {

constexpr int kVolumes = 2;
constexpr int kPagesPerVolume = 3;
constexpr int kLinesPerPage = 12;

// The word on line `line` of page `page` of volume `volume`: letters only, so the
// index lists it as a word of its own.
std::string LineWord(int volume, int page, int line) {
    std::string w = "zq";
    w += static_cast<char>('a' + volume);
    w += static_cast<char>('a' + page);
    w += static_cast<char>('a' + line);
    return w;
}

std::vector<std::string> TwoVolumeJob() {
    std::vector<std::string> lines;
    for (int v = 1; v <= kVolumes; ++v)
        for (int p = 1; p <= kPagesPerVolume; ++p) {
            if (v > 1 || p > 1) lines.push_back(".PA");
            if (v > 1 && p == 1) lines.push_back(".PN 1");  // the page number starts again: volume 2
            for (int l = 1; l <= kLinesPerPage; ++l) lines.push_back("witness said " + LineWord(v, p, l));
        }
    return lines;
}

struct Word {
    int page = 0;  // 0-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

std::vector<Word> Words(const std::string& pdf, const qvtest::TempDir& dir) {
    std::string out = dir / "words.html";
    pid_t pid = fork();
    if (pid == 0) {
        execlp("pdftotext", "pdftotext", "-bbox", pdf.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pdftotext failed";
    std::vector<Word> words;
    std::istringstream in(qvtest::ReadFile(out));
    std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

TEST(IndexLinks, EveryReferenceOfATwoVolumeJobLandsOnItsLine) {
    QV_REQUIRE_PROVIDED(qvtest::HaveProgram("pdftotext"), "pdftotext");
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    fptest::TestHost host(ui);
    host.realPdf = true;
    host.options.pdf = true;
    host.options.pdfName = "twovolumes";
    qv::PrintSettings settings;
    settings.setWordIndexPdf('Y');
    fptest::WriteInfo(dir, fptest::TestInfo());
    dir.Write("job.txt", fptest::TranscriptBytes(TwoVolumeJob()));
    {
        fptest::ScopedCwd cwd(dir.path());
        settings.Write();
    }
    fptest::PrintWithHost(dir, "job.txt", host, ui);
    // The PDF name with its extension in whatever case the program gives it.
    const std::string pdfPath = qv::ResolveFileName(dir / "twovolumes.pdf");
    std::string told;
    for (const auto& m : ui.shown) told += m.caption + ": " + m.text + "\n";
    ASSERT_TRUE(qv::FileExists(pdfPath)) << told;

    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    std::map<QPDFObjGen, int> pageIndex;
    for (size_t i = 0; i < pages.size(); ++i) pageIndex[pages[i].getObjectHandle().getObjGen()] = static_cast<int>(i);
    const double height = 792;

    // The named destinations: name -> (page, top of the view from the sheet's top).
    std::map<std::string, std::pair<int, double>> dests;
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names").getKey("/Dests");
    ASSERT_TRUE(names.isDictionary());
    QPDFNameTreeObjectHelper tree(names, pdf);
    for (auto [name, dest] : tree) {
        ASSERT_TRUE(dest.isArray() && dest.getArrayNItems() >= 4) << name;
        dests[name] = {pageIndex.at(dest.getArrayItem(0).getObjGen()), height - dest.getArrayItem(3).getNumericValue()};
    }

    std::vector<Word> words = Words(pdfPath, dir);
    const std::regex destName(R"re((\d+):(\d+)\.(\d+))re");  // volume:page.line, several volumes together
    int links = 0;
    std::map<std::string, int> landed;  // line word -> references landing on it
    for (size_t p = 0; p < pages.size(); ++p) {
        for (auto& helper : pages[p].getAnnotations("/Link")) {
            QPDFObjectHandle annot = helper.getObjectHandle();
            QPDFObjectHandle d = annot.getKey("/Dest");
            ASSERT_TRUE(d.isString());
            std::string name = d.getUTF8Value();
            std::smatch m;
            ASSERT_TRUE(std::regex_match(name, m, destName)) << name;
            int volume = std::stoi(m[1]), page = std::stoi(m[2]), line = std::stoi(m[3]);
            // The link's text is the reference "page:line" (with its comma).
            QPDFObjectHandle::Rectangle r = annot.getKey("/Rect").getArrayAsRectangle();
            std::string shown;
            for (const Word& w : words) {
                double cx = (w.xMin + w.xMax) / 2, cy = height - (w.yMin + w.yMax) / 2;
                if (w.page == static_cast<int>(p) && cx > r.llx && cx < r.urx && cy > r.lly && cy < r.ury)
                    shown += w.text;
            }
            if (!shown.empty() && shown.back() == ',') shown.pop_back();
            EXPECT_EQ(shown, std::to_string(page) + ":" + std::to_string(line)) << name;
            // The destination: that line's page, at that line's height.
            ASSERT_TRUE(dests.count(name)) << name;
            auto [destPage, top] = dests[name];
            std::string found;
            for (const Word& w : words)
                if (w.page == destPage && std::fabs(w.yMin - top) < 3 && w.text.rfind("zq", 0) == 0) found = w.text;
            EXPECT_EQ(found, LineWord(volume, page, line)) << name << " on page " << destPage + 1;
            ++landed[found];
            ++links;
        }
    }
    // Three indexed words a line ("witness", "said" and the line's own word).
    EXPECT_EQ(links, 3 * kVolumes * kPagesPerVolume * kLinesPerPage);
    EXPECT_EQ(landed.size(), static_cast<size_t>(kVolumes * kPagesPerVolume * kLinesPerPage));
    for (const auto& [word, count] : landed) EXPECT_EQ(count, 3) << word;
}

}  // namespace
