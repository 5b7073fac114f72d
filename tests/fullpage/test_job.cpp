// The job driver on recorded pages: passes (copies, confidential passes, double-sided
// padding and widening), word index pages, the PDF outline trees, the page log, the
// legacy hand-over and the job's messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "common/integers.h"
#include "fptest.h"
#include "fullpage/composer.h"
#include "fullpage/pagelog.h"

namespace {

using fptest::Drawn;
using fptest::Recording;

// Everything one print job needs, built afresh by each test. A test first changes info, settings,
// host.options or files in dir, then calls Print, which saves those records to disk and runs the
// job; afterwards it reads rec, ui and PageLog(). A change to info or settings made after Print
// has no effect on the pages already recorded.
struct Job {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    // The host is built from ui, and members are initialised in the order they are declared, so ui
    // has to stay above this line.
    fptest::TestHost host{ui};
    qv::InfoRecord info = fptest::TestInfo();
    qv::PrintSettings settings;
    Recording rec;
    qv::AfterPrint after = qv::AfterPrint::Quit;

    // Puts the information file, the transcript and the print settings where the job will look for
    // them. Tests that run the whole program call this alone and start the job themselves.
    void Write(const std::vector<std::string>& lines, const std::string& name = "job.txt") {
        fptest::WriteInfo(dir, info);
        // The name decides the byte form of the transcript: a paired name such as job.WRK is
        // written differently from job.txt, so name and contents have to agree.
        dir.Write(name, fptest::TranscriptBytes(lines, qv::IsPairedTranscriptName(name)));
        {
            // settings.Write() takes no path, so the working directory is moved into the job's
            // folder for this one call; the inner block moves it back straight afterwards.
            fptest::ScopedCwd cwd(dir.path());
            settings.Write();
        }
    }
    // Runs the job to its end and replaces rec with the parsed recording. It may be called twice
    // on one Job, as the page log test does, to see what a second job adds.
    void Print(const std::vector<std::string>& lines, const std::string& name = "job.txt") {
        Write(lines, name);
        after = fptest::PrintWithHost(dir, name, host, ui);
        rec = fptest::Parse(host.recording);
    }
    // The log stands in the data directory, not beside the transcript under a job name. A job that
    // logged nothing gives an empty string here, which several tests rely on.
    std::string PageLog() const { return qvtest::ReadFile(qv::JoinPath(qv::DataDirectory(), qv::kPageLogFile)); }
};

// Pages with `per` numbered text lines each, separated by .PA.
std::vector<std::string> Pages(int count, const std::string& word = "page") {
    std::vector<std::string> lines;
    for (int p = 1; p <= count; ++p) {
        // The break goes between pages and not after the last one, so that count is exactly the
        // number of printed pages.
        if (p > 1) lines.push_back(".PA");
        lines.push_back(word + " text " + std::to_string(p));
    }
    return lines;
}

// Two copies, each made of a pass with the confidential text replaced and a pass with it in full.
// Word index pages are switched on to show which of the passes get one.
TEST(Passes, ConfidentialPrintedSeparatelyDoublesTheCopies) {
    Job job;
    job.settings.setWordIndexPrint('Y');
    job.host.options.copies = 2;
    job.Print({"public line", ".CO ON", "secret line", ".CO OFF"});
    // Four passes of one page: replaced, full (+ index page), replaced, full (+ index).
    ASSERT_EQ(job.rec.pages, 6);
    std::vector<std::string> order;
    // The order of the passes is read from the confidential line alone, since each pass draws
    // either the secret or its replacement there.
    for (const Drawn& d : job.rec.texts)
        if (d.text == "secret line" || d.text == "Confidential Information") order.push_back(d.text);
    EXPECT_EQ(order, (std::vector<std::string>{"Confidential Information", "secret line", "Confidential Information",
                                               "secret line"}));
    // Index pages follow the full passes only, and index the confidential words too.
    for (int page : {3, 6}) {
        // An index word is drawn with a blank after it, so the exact text "secret " finds the
        // index entry and not the transcript's "secret line".
        const Drawn* word = job.rec.FindExact("secret ", page);
        ASSERT_NE(word, nullptr) << page;
        EXPECT_EQ(word->font.face, "Verdana");
    }
    for (int page : {1, 2, 4, 5}) EXPECT_EQ(job.rec.FindExact("secret ", page), nullptr) << page;
    // The page log counts the pages of the last pass times the passes.
    std::string log = job.PageLog();
    ASSERT_FALSE(log.empty());
    // The last pass has two pages, its transcript page and its index page, and there are four
    // passes: 2 * 4 = 8, although six pages were printed. The number is right-aligned in six
    // columns, hence the five blanks.
    EXPECT_NE(log.find("     8\r\n"), std::string::npos) << log;
}

// A PDF job makes one pass whatever the number of copies asked for, and that pass is the one with
// the replacement text: three copies of a one-page transcript still give one page and one output.
TEST(Passes, PdfExcludesConfidentialTextAndMakesOneCopy) {
    Job job;
    job.host.options.pdf = true;
    job.host.options.copies = 3;
    job.Print({"public line", ".CO ON", "secret line", ".CO OFF"});
    EXPECT_EQ(job.rec.pages, 1);
    EXPECT_EQ(job.rec.Find("secret line"), nullptr);
    EXPECT_NE(job.rec.Find("Confidential Information"), nullptr);
    ASSERT_EQ(job.host.outputs.size(), 1u);
    EXPECT_TRUE(job.host.outputs[0].pdf);
}

TEST(Passes, DoubleSidedPadsAnOddPass) {
    Job job;
    job.host.options.duplex = true;
    job.Print(Pages(5));
    ASSERT_EQ(job.rec.pages, 6);
    // pageOps counts from 0 while pages count from 1, so index 5 is page six.
    EXPECT_EQ(job.rec.pageOps[5], 0);  // the sixth page is empty
    EXPECT_GT(job.rec.pageOps[4], 0);
}

// With double-sided printing a page range grows to whole sheets. Starting on page 1 the sheets are
// 1/2 and 3/4, so "2-3" touches both and becomes 1 to 4. Starting on page 2 the first sheet is 2/3
// and nothing is added. The parity of the volume's first page decides, not that of the page number
// itself.
TEST(Passes, DoubleSidedWideningFollowsTheFirstPageParity) {
    struct Case {
        int startPage;
        bool dontPrintReverse;
        std::vector<int> printed;
    } cases[] = {
        {1, false, {1, 2, 3, 4}},  // pages 2-3 of a volume starting on page 1
        {2, false, {2, 3}},        // the same of one starting on page 2
        {1, true, {2, 3}},         // "Don't Print Reverse"
    };
    for (const Case& c : cases) {
        Job job;
        job.info.setStartPageNumber(c.startPage);
        job.host.options.duplex = true;
        job.host.options.dontPrintReverse = c.dontPrintReverse;
        job.host.options.pages = "2-3";
        std::vector<std::string> lines;
        // Six pages, numbered from the volume's own first page, so that there are pages on both
        // sides of the range that a wrong widening would print. Each text carries its page number.
        for (int p = c.startPage; p < c.startPage + 6; ++p) {
            if (p > c.startPage) lines.push_back(".PA");
            lines.push_back("text of page " + std::to_string(p));
        }
        job.Print(lines);
        std::vector<int> printed;
        // "text of page " is 13 characters long, so the number starts at index 13. Comparing the
        // list as a whole also checks the order of the pages.
        for (const Drawn& d : job.rec.texts)
            if (d.text.rfind("text of page ", 0) == 0) printed.push_back(qv::LeadingInteger<int>(d.text.substr(13)));
        EXPECT_EQ(printed, c.printed) << c.startPage << " " << c.dontPrintReverse;
    }
}

TEST(Passes, CopiesRepeatTheTranscript) {
    Job job;
    job.host.options.copies = 3;
    job.Print(Pages(2));
    EXPECT_EQ(job.rec.pages, 6);
    // The copies are passes inside a single document: three times two pages, but one document
    // started.
    EXPECT_EQ(job.rec.documents, 1);
    int firsts = 0;
    for (const Drawn& d : job.rec.texts)
        if (d.text == "page text 1") ++firsts;
    EXPECT_EQ(firsts, 3);
}

TEST(IndexPages, CountsReferencesVolumesAndLinks) {
    Job job;
    job.settings.setWordIndexPdf('Y');
    job.host.options.pdf = true;
    // .PN 1 sets the page number back to 1, and that starts the second volume. Walker stands in
    // both volumes; Smith and Jones stand in the first one only.
    job.Print({"Smith met Jones", "Jones again", "Jones and Walker", ".PA", "page two", ".PA", ".PN 1",
               "second volume Walker"});
    // Two volumes printed together: "Volume 1" and "Volume 2" trees, titles with volumes.
    ASSERT_NE(job.rec.FindMark("Word Index"), nullptr);
    const Drawn* smith = job.rec.FindExact("Smith ");
    const Drawn* jones = job.rec.FindExact("Jones ");
    ASSERT_TRUE(smith && jones);
    EXPECT_EQ(smith->font.face, "Verdana");
    EXPECT_GT(smith->font.weight, 400);
    // Collects what is drawn after an index word up to the next index word, which is recognised by
    // its bold weight and the blank at its end. The word is found by address, so it has to be a
    // pointer into job.rec.texts itself and not to a copy.
    auto after = [&](const Drawn* word) {
        std::vector<std::string> out;
        bool on = false;
        for (const Drawn& d : job.rec.texts) {
            if (&d == word) {
                on = true;
                continue;
            }
            if (!on) continue;
            if (d.font.weight > 400 && d.text.back() == ' ') break;  // the next word
            out.push_back(d.text);
        }
        return out;
    };
    std::vector<std::string> smithItems = after(smith);
    ASSERT_GE(smithItems.size(), 3u);
    // Smith has one reference and gets a dash, where Jones with three gets the count "[3]". The
    // volume comes next, then the references as page:line.
    EXPECT_EQ(smithItems[0], "-");
    EXPECT_EQ(smithItems[1], " Vol. 1 -");
    EXPECT_EQ(smithItems[2], " 1:1");
    std::vector<std::string> jonesItems = after(jones);
    ASSERT_GE(jonesItems.size(), 5u);
    EXPECT_EQ(jonesItems[0], "[3]");
    // References are parted by a comma that belongs to the text of the earlier one, so 1:1 ends in
    // a comma and 1:3, the last, does not.
    EXPECT_EQ(jonesItems[2], " 1:1,");
    EXPECT_EQ(jonesItems[4], " 1:3");
    const Drawn* walker = job.rec.FindExact("Walker ");
    ASSERT_NE(walker, nullptr);
    std::vector<std::string> walkerItems = after(walker);
    // Walker's list goes from volume 1 to volume 2, so the second volume's label stands somewhere
    // inside it; its exact place is not checked.
    EXPECT_NE(std::find(walkerItems.begin(), walkerItems.end(), " Vol. 2 -"), walkerItems.end());
    // Every reference is a link to the bookmark of its own line: the volume it stands in,
    // then the page and line its text shows.
    ASSERT_FALSE(job.rec.links.empty());
    std::set<std::string> targets;
    for (const auto& l : job.rec.links) {
        int page = 0, line = 0;
        // The blank in the format skips the one that starts a reference, and a comma after the
        // line number does not disturb the two conversions.
        ASSERT_EQ(std::sscanf(l.text.c_str(), " %d:%d", &page, &line), 2) << l.text;
        const std::string pageLine = std::to_string(page) + "." + std::to_string(line);
        EXPECT_TRUE(l.target == "#1:" + pageLine || l.target == "#2:" + pageLine) << l.text << " -> " << l.target;
        // The bookmark has the same name without the "#", which marks a target inside the
        // document.
        EXPECT_NE(job.rec.FindMark(l.target.substr(1)), nullptr) << l.target;
        targets.insert(l.target);
    }
    // Volume 1: page 1 lines 1 to 3, page 2 line 1; volume 2: page 1 line 1.
    EXPECT_EQ(targets, (std::set<std::string>{"#1:1.1", "#1:1.2", "#1:1.3", "#1:2.1", "#2:1.1"}));
    EXPECT_NE(job.rec.FindMark("2:1.1"), nullptr);  // volume 2, page 1, line 1
    EXPECT_NE(job.rec.FindMark("Volumes"), nullptr);
    EXPECT_NE(job.rec.FindMark("Volume 2"), nullptr);
    // The reference texts are blue.
    for (const Drawn& d : job.rec.texts) {
        if (d.text == " 1:3") {
            // Colours hold red in the lowest byte, so 0xFF0000 is blue and 0x0000FF would be red.
            EXPECT_EQ(d.colour, 0xFF0000u);
        }
    }
}

// One volume printed of several: the "Volumes" bookmark holds that volume.
TEST(IndexPages, OneChosenVolumeIsTheOnlyChildOfVolumes) {
    Job job;
    job.host.options.pdf = true;
    job.host.options.volume = 2;
    job.Print({"first volume", ".PA", "page two", ".PA", ".PN 1", "second volume", ".PA", "its page two"});
    const fptest::Mark* volumes = job.rec.FindMark("Volumes");
    ASSERT_NE(volumes, nullptr);
    // Children are found by the id of their parent, so a bookmark for volume 1 hanging here would
    // show up in the list.
    std::vector<std::string> children;
    for (const fptest::Mark& m : job.rec.marks)
        if (m.parent == volumes->id) children.push_back(m.text);
    EXPECT_EQ(children, (std::vector<std::string>{"Volume 2"}));
    EXPECT_NE(job.rec.FindExact("second volume"), nullptr);
    EXPECT_EQ(job.rec.FindExact("first volume"), nullptr);
}

// All volumes, pages "2-3": volume 1 pages 2 and 3, volume 2 page 2; nothing else.
TEST(Passes, APageTextSelectsItsPagesInEveryVolume) {
    Job job;
    job.host.options.pages = "2-3";
    // Page numbers start again at .PN 1, so the range is applied to each volume's own numbers.
    // Volume 2 ends at page 2, and the page 3 it lacks is simply passed over.
    job.Print({"v1 p1", ".PA", "v1 p2", ".PA", "v1 p3", ".PA", ".PN 1", "v2 p1", ".PA", "v2 p2"});
    std::vector<std::string> printed;
    // Keeps the five-character texts shaped like "v1 p2" and leaves out line prefixes and page
    // numbers.
    for (const Drawn& d : job.rec.texts)
        if (d.text.size() == 5 && d.text[0] == 'v' && d.text[2] == ' ') printed.push_back(d.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"v1 p2", "v1 p3", "v2 p2"}));
    EXPECT_EQ(job.rec.pages, 3);
}

// A .CO text set late in a pass replaces the later passages of that pass only: every
// copy starts from the same replacement text.
TEST(Passes, EveryCopyStartsFromTheSameConfidentialText) {
    Job job;
    job.host.options.copies = 2;
    job.Print({"public line", ".CO ON", "secret one", ".CO OFF", ".CO SEALED", ".CO ON", "secret two", ".CO OFF"});
    std::vector<std::string> order;
    for (const Drawn& d : job.rec.texts)
        if (d.text.rfind("secret", 0) == 0 || d.text == "Confidential Information" || d.text == "SEALED")
            order.push_back(d.text);
    // One copy is the replaced pass followed by the full one. .CO SEALED comes after the first
    // passage and so changes only the second. If the text were carried over, the second copy would
    // begin with SEALED in place of "Confidential Information".
    const std::vector<std::string> copy = {"Confidential Information", "SEALED", "secret one", "secret two"};
    std::vector<std::string> both = copy;
    both.insert(both.end(), copy.begin(), copy.end());
    EXPECT_EQ(order, both);
}

TEST(IndexPages, HeadingsRulesAndColumns) {
    Job job;
    job.settings.setWordIndexPrint('Y');
    job.info.setFpIndexColumns(3);
    std::vector<std::string> lines;
    // Twenty words from "aworda" to "twordt" give a heading for each letter from A to T, while
    // "$100" and "2020" on every line give the symbol and digit headings that must stand before
    // them.
    for (char c = 'a'; c <= 't'; ++c) lines.push_back(std::string(1, c) + "word" + std::string(1, c) + " $100 2020");
    job.Print(lines);
    ASSERT_EQ(job.rec.pages, 2);
    // Headings in the title font: $, digits, then letters.
    std::vector<std::string> headings;
    // Page 2 is the index page, as the twenty lines fit on page 1. The height -117 is 14 points at
    // 600 dpi: 14 * 600 / 72 = 116.7, rounded.
    for (const Drawn& d : job.rec.texts)
        if (d.page == 2 && d.font.height == -117 && d.text.size() == 1) headings.push_back(d.text);
    ASSERT_GE(headings.size(), 3u);
    EXPECT_EQ(headings[0], "$");
    EXPECT_EQ(headings[1], "2");  // "2020"
    EXPECT_EQ(headings[2], "A");
    EXPECT_EQ(headings.back(), "T");
    // Three columns of equal width with vertical rules at their boundaries.
    std::set<int> verticals;
    for (const auto& s : job.rec.strokes)
        if (s.page == 2 && s.x1 == s.x2) verticals.insert(s.x1);
    // Three columns have four boundaries. The set merges strokes at the same x, so a rule drawn in
    // several pieces counts once, and it keeps the positions in ascending order for the width
    // checks.
    EXPECT_EQ(verticals.size(), 4u);
    std::vector<int> xs(verticals.begin(), verticals.end());
    EXPECT_EQ(xs[1] - xs[0], xs[2] - xs[1]);
    EXPECT_EQ(xs[3] - xs[2], xs[2] - xs[1]);
}

// The index tree is flat: every entry hangs directly from "Index", and its level shows only as
// three leading blanks a level. In the second case the PI line opens a level of its own, so the
// words below it and their entries each move in by one step.
TEST(Outline, BookmarkSourceTrees) {
    struct Case {
        std::string ait;
        std::vector<std::string> underIndex;
    } cases[] = {
        {"IW 00001 01 Smith\r\nIE 00001 02 Direct\r\nIE 00001 03 Cross\r\nIW 00001 04 Jones\r\n",
         {"Smith", "   Direct", "   Cross", "Jones"}},
        {"IP 00001 01 Index\r\nPI 00001 02 Plaintiff's witnesses\r\nIW 00001 02 Smith\r\nIE 00001 03 "
         "Direct\r\nIE 00001 04 Cross\r\nIW 00001 05 Jones\r\n",
         {"Plaintiff's witnesses", "   Smith", "      Direct", "      Cross", "   Jones"}},
    };
    for (const Case& c : cases) {
        Job job;
        job.host.options.pdf = true;
        // The bookmark source is found by the transcript's base name, so job.ait goes with job.txt
        // and has to be in place before Print. Its lines hold a code, a five-digit page, a
        // two-digit line and the text.
        job.dir.Write("job.ait", c.ait);
        job.Print({"one", "two", "three", "four", "five"});
        const fptest::Mark* root = job.rec.FindMark("Index");
        ASSERT_NE(root, nullptr);
        std::vector<std::string> under;
        // The marks are taken in the order they were recorded, so the comparison also checks that
        // the entries keep the order of the source.
        for (const auto& m : job.rec.marks)
            if (m.parent == root->id) under.push_back(m.text);
        EXPECT_EQ(under, c.underIndex);
    }
}

TEST(Outline, ExhibitNumberJoinsItsDescription) {
    Job job;
    job.host.options.pdf = true;
    // The number and the description are two entries for the same page and line, and they become
    // one bookmark. The blank after "12" is dropped and nothing is put between the parts, which
    // gives "12Photograph".
    job.dir.Write("job.ait", "EN 00001 02 12 \r\nED 00001 02 Photograph\r\n");
    job.Print({"one", "two"});
    const fptest::Mark* root = job.rec.FindMark("Exhibits");
    ASSERT_NE(root, nullptr);
    const fptest::Mark* exhibit = job.rec.FindMark("12Photograph");
    ASSERT_NE(exhibit, nullptr);
    EXPECT_EQ(exhibit->parent, root->id);
}

// With the word index on, the outline has three levels: "Page Index", under it the pages, and
// under each page its lines as page:line. With it off, the whole tree is absent.
TEST(Outline, PageAndLineBookmarksOnlyWithTheWordIndex) {
    for (bool index : {false, true}) {
        Job job;
        job.settings.setWordIndexPdf(index ? 'Y' : 'N');
        job.host.options.pdf = true;
        job.Print({"one", "two", ".PA", "three"});
        const fptest::Mark* root = job.rec.FindMark("Page Index");
        if (!index) {
            EXPECT_EQ(root, nullptr);
            continue;
        }
        ASSERT_NE(root, nullptr);
        const fptest::Mark* page2 = job.rec.FindMark("2");
        ASSERT_NE(page2, nullptr);
        EXPECT_EQ(page2->parent, root->id);
        EXPECT_EQ(page2->page, 2);
        const fptest::Mark* line = job.rec.FindMark("2:1");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parent, page2->id);
    }
}

TEST(PageLog, LineFormat) {
    std::tm date{};
    // Years count from 1900 and months from 0, so these values are 7 March 2026.
    date.tm_year = 126;
    date.tm_mon = 2;
    date.tm_mday = 7;
    // The columns are 8 for the date, 2 blanks, 10 for the reporter code, 15 for the file name and
    // 6 for the right-aligned page count. With the line end that makes 43 bytes.
    EXPECT_EQ(qv::FormatPageLogLine(date, "SMITH", "JOB.WRK", 24), "03/07/26  SMITH     JOB.WRK            24\r\n");
    // Long names are not cut.
    EXPECT_EQ(qv::FormatPageLogLine(date, "LONGREPORTER", "C:\\JOBS\\TRANSCRIPT.WRK", 123456),
              "03/07/26  LONGREPORTERC:\\JOBS\\TRANSCRIPT.WRK123456\r\n");
}

TEST(PageLog, AppendedAfterEachFinishedJob) {
    Job job;
    job.Print(Pages(3));
    job.Print(Pages(2));
    std::string log = job.PageLog();
    // Two jobs leave two lines of 43 bytes, so the second job added to the log and did not replace
    // it. The size holds only if the log was empty at the start.
    ASSERT_EQ(log.size(), 2 * 43u);
    // The first eight characters are today's date and are skipped; 43 - 8 = 35 characters remain,
    // the line end included.
    EXPECT_EQ(log.substr(8, 35), "  TEST      job.txt             3\r\n");
    EXPECT_EQ(log.substr(43 + 8), "  TEST      job.txt             2\r\n");
}

// The log is not written through a link: the file it points to keeps its bytes, the user is told
// which path was refused and why, and the pages are printed all the same.
TEST(PageLog, APlantedSymbolicLinkIsRefusedAndTold) {
    Job job;
    const std::string victim = job.dir.Write("victim.txt", "untouched\n");
    const std::string log = qv::JoinPath(qv::DataDirectory(), qv::kPageLogFile);
    // symlink() fails if the name is already taken, so the link has to be made before the first
    // job writes a log.
    ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0);
    job.Print(Pages(2));
    EXPECT_EQ(qvtest::ReadFile(victim), "untouched\n");
    EXPECT_EQ(job.rec.pages, 2);  // the print itself went through
    bool told = false;
    for (const auto& m : job.ui.shown)
        told = told || (m.caption == "Quorvanta - Page Log" && m.text.find(log) != std::string::npos &&
                        m.text.find("symbolic link") != std::string::npos);
    EXPECT_TRUE(told);
}

TEST(PageLog, ALogThatCannotBeWrittenIsToldAndThePrintStillCounts) {
    Job job;
    // A folder in the log's place cannot be written by anyone (a read-only data
    // directory cannot stop a test run as root).
    const std::string log = qv::JoinPath(qv::DataDirectory(), qv::kPageLogFile);
    std::filesystem::create_directories(log);
    job.Print(Pages(1));
    EXPECT_EQ(job.rec.pages, 1);
    bool told = false;
    for (const auto& m : job.ui.shown)
        told = told || (m.caption == "Quorvanta - Page Log" && m.text.find("Is a directory") != std::string::npos);
    EXPECT_TRUE(told);
    // The folder has to go before the second half, which needs the log's name free so that the
    // append must create the file.
    std::filesystem::remove(log);
    // Permission bits do not hold root back, so this half runs for an ordinary user only.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(qv::DataDirectory().c_str(), 0555), 0);
        qv::ScriptedUserInterface ui;
        // Called directly, as no print is needed for this. The mode is put back before the
        // assertions, because an ASSERT leaves the test at once and a read-only directory could
        // not be emptied afterwards.
        qv::AppendPageLog("TEST", "job.txt", 1, ui);
        ::chmod(qv::DataDirectory().c_str(), 0755);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_NE(ui.shown[0].text.find("Permission denied"), std::string::npos);
    }
}

TEST(Messages, CancelledOptionsPrintNothingAndLogNothing) {
    Job job;
    job.host.cancelOptions = true;
    job.Print(Pages(1));
    EXPECT_EQ(job.rec.pages, 0);
    EXPECT_TRUE(job.PageLog().empty());
    EXPECT_EQ(job.after, qv::AfterPrint::Quit);
}

TEST(Messages, MissingTranscriptAndInformationFile) {
    // A missing or empty transcript: the reader's " File not found " once, and nothing
    // before it (no box with the job name for the reporter code it cannot have).
    for (bool empty : {false, true}) {
        Job job;
        if (empty) job.dir.Write("absent.WRK", "");
        // PrintWithHost is called without Job::Print, which would write the transcript and the
        // information file whose absence is tested here.
        job.after = fptest::PrintWithHost(job.dir, "absent.WRK", job.host, job.ui);
        ASSERT_EQ(job.ui.shown.size(), 1u) << job.ui.shown[0].text;
        EXPECT_EQ(job.ui.shown[0].caption, " Error ");
        EXPECT_EQ(job.ui.shown[0].text, " File not found ");
        EXPECT_EQ(job.ui.shown[0].icon, qv::Icon::Error);
        ASSERT_EQ(job.ui.namedFiles.size(), 1u);
        EXPECT_NE(job.ui.namedFiles[0].find("absent.WRK"), std::string::npos) << job.ui.namedFiles[0];
        // The job ends before the options dialog is opened.
        EXPECT_EQ(job.host.optionsShown, 0);
    }
    {
        Job job;
        // The transcript names a reporter code but the file for it is not there. The user is told,
        // and the page is still printed with the built-in layout.
        job.dir.Write("job.txt", fptest::TranscriptBytes({"text"}));  // no TEST.INF
        fptest::PrintWithHost(job.dir, "job.txt", job.host, job.ui);
        EXPECT_TRUE(job.ui.Saw("No Information File"));
        Recording rec = fptest::Parse(job.host.recording);
        // The defaults without an information file: 28 lines, no line numbers.
        EXPECT_EQ(rec.pages, 1);
        EXPECT_NE(rec.Find("text"), nullptr);
    }
    {
        Job job;
        // This transcript has no reporter code line at all, unlike those made by TranscriptBytes,
        // so the box with the job name comes up first.
        job.dir.Write("plain.txt", "just text\r\n");
        fptest::PrintWithHost(job.dir, "plain.txt", job.host, job.ui);
        ASSERT_FALSE(job.ui.shown.empty());
        EXPECT_EQ(job.ui.shown[0].caption, "Quorvanta - VELMAR");
        EXPECT_EQ(job.ui.shown[0].text, "plain");  // the job name
    }
}

// print.atf's legacy printer byte (the editing program may write 1) is not acted
// on: there is no legacy print program on this platform, so the job prints here,
// whatever its name's length, and the byte stays as it is in the file.
TEST(Legacy, AStoredLegacyPrinterPrintsHere) {
    for (const char* name : {"longjobname.txt", "short.txt"}) {
        Job job;
        job.settings.setLegacyPrinter(1);
        // A program of the old name is not started either.
        std::string marker = job.dir / "args.out";
        std::string program = qv::JoinPath(qv::DataDirectory(), "velmar16");
        // A script under the old program's name would leave its arguments in the marker file if
        // anything started it, so a missing marker shows that it was not run.
        qvtest::WriteFile(program, "#!/bin/sh\necho \"$@\" > '" + marker + "'\n");
        ::chmod(program.c_str(), 0755);
        job.Print(Pages(2), name);
        EXPECT_EQ(job.host.optionsShown, 1) << name;
        EXPECT_EQ(job.rec.pages, 2) << name;
        for (const auto& m : job.ui.shown) {
            EXPECT_EQ(m.text.find("velmar16"), std::string::npos) << m.text;
            EXPECT_EQ(m.text.find("Legacy Printer"), std::string::npos) << m.text;
        }
        EXPECT_FALSE(qv::FileExists(marker));
        // A new settings object, so the value can come only from the file. Read() looks in the
        // working directory, which is why it is changed first.
        qv::PrintSettings after;
        fptest::ScopedCwd cwd(job.dir.path());
        after.Read();
        EXPECT_EQ(after.legacyPrinter(), 1) << name;
    }
}

// A missing .es line does not stop the job: the PDF is written, the user is told that no signature
// place was found, and the question about viewing the file still follows.
TEST(Messages, SigningWithoutAnEsLineIsReported) {
    Job job;
    qv::EsignSettings esign;
    esign.setSignerName("Rita Jones");
    esign.setEncryptOnlyWithPassword(1);
    esign.Save(job.dir / "esign.atf");
    job.host.realPdf = true;
    job.host.options.digitallySign = true;
    job.host.options.pdfName = "signed";
    job.Print({"text"});
    EXPECT_TRUE(qv::FileExists(job.dir / "signed.PDF"));
    EXPECT_TRUE(job.ui.Saw("Digital Signature box was checked,\nbut no .es dot command was found."));
    EXPECT_TRUE(job.ui.Saw("Do you wish to view the PDF file? "));
}

// No esign.atf is written here, so there is no signer's name. Unlike a missing .es line, this
// stops the job before the first page.
TEST(Messages, SigningNeedsASignatureName) {
    Job job;
    job.host.options.pdf = true;
    job.host.options.digitallySign = true;
    job.Print({"text"});
    EXPECT_TRUE(job.ui.Saw("You must click on the PDF Options button\nand enter your digital signature name."));
    EXPECT_EQ(job.rec.pages, 0);  // the dialog stays open; in batch that ends the job
}

// The names in a directory.
std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// Counts the messages that contain the text and leaves out questions, so a test can check that a
// failure is told exactly once.
size_t Told(const qv::ScriptedUserInterface& ui, const std::string& part) {
    return static_cast<size_t>(std::count_if(ui.shown.begin(), ui.shown.end(), [&](const qv::ShownMessage& m) {
        return !m.question && m.text.find(part) != std::string::npos;
    }));
}

TEST(PdfName, UpperCaseExtensionAndAnEarlierFileIsReplaced) {
    Job job;
    job.host.realPdf = true;
    job.host.options.pdfName = "out";
    job.Print({"text"});
    // The names come from the directory listing, as they are stored, so "out.PDF" and "out.pdf"
    // stay distinct.
    EXPECT_TRUE(Names(job.dir.path()).count("out.PDF"));
    EXPECT_FALSE(Names(job.dir.path()).count("out.pdf"));

    // A file of that name in another case is the one written: no second file.
    Job again;
    again.dir.Write("old.pdf", "an earlier file");
    again.host.realPdf = true;
    again.host.options.pdfName = "old";
    again.Print({"text"});
    // The five characters "%PDF-" open every PDF file, so the earlier text is gone; the next line
    // checks that no upper-case file was made beside it.
    EXPECT_EQ(qvtest::ReadFile(again.dir / "old.pdf").substr(0, 5), "%PDF-");
    EXPECT_FALSE(Names(again.dir.path()).count("old.PDF"));
}

TEST(Failures, APdfThatCannotBeWrittenIsNotPrinted) {
    Job job;
    // Has to be set before Write, which saves it to the settings file that the program reads.
    job.settings.setAskPrintAnother(1);
    job.Write({"text"});
    job.host.realPdf = true;
    job.host.options.pdfName = "no-such-folder/out";
    job.ui.fileChoices = {"job.txt"};  // picked in the file dialog, so "Any more files" could follow
    int exitCode = 0;
    {
        fptest::ScopedCwd cwd(job.dir.path());
        // The whole program runs here, not a single job, because the exit code and the question
        // about more files belong to RunVelmar. The failure gives exit code 1, one message, no
        // success or view question and no log line.
        qv::VelmarProgram program(job.ui, job.host, qv::VelmarCommandLine{});
        exitCode = qv::RunVelmar(program);
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(Told(job.ui, "could not be written"), 1u);
    EXPECT_FALSE(job.ui.Saw("File successfully printed.\nAny more files to print?"));
    EXPECT_FALSE(job.ui.Saw("Do you wish to view the PDF file? "));
    EXPECT_TRUE(job.PageLog().empty());
}

// The counterpart of the failed PDF: the same way through the file dialog, but with a print that
// succeeds, gives exit code 0 and leaves a line in the log.
TEST(Failures, APrintedJobExitsWithZero) {
    Job job;
    job.Write({"text"});
    job.ui.fileChoices = {"job.txt"};
    fptest::ScopedCwd cwd(job.dir.path());
    qv::VelmarProgram program(job.ui, job.host, qv::VelmarCommandLine{});
    EXPECT_EQ(qv::RunVelmar(program), 0);
    EXPECT_FALSE(job.PageLog().empty());
}

// With pdf set but realPdf left off, the pages go to the recording and no file is made. That is
// not an error, so there is no PDF message and no question about viewing, yet the job counts as
// printed and is logged.
TEST(Failures, ARecordedPdfJobFinishesNothing) {
    Job job;
    job.host.options.pdf = true;  // recorded, as with --record
    job.Print({"text"});
    EXPECT_EQ(job.rec.pages, 1);
    for (const auto& m : job.ui.shown) EXPECT_EQ(m.caption.find("PDF Error"), std::string::npos) << m.text;
    EXPECT_FALSE(job.ui.Saw("Do you wish to view the PDF file? "));
    EXPECT_FALSE(qv::FileExists(job.dir / "job.PDF"));
    EXPECT_FALSE(job.PageLog().empty());
}

TEST(ReporterCodes, ACodeThatIsAPathIsNoReporterCode) {
    // TEST.INF stands beside the folder of the transcript: "RC=../TEST" must not reach it.
    for (const std::string& code : std::vector<std::string>{"../TEST", "/tmp/TEST", "x/../../TEST"}) {
        Job job;
        fptest::WriteInfo(job.dir, job.info);
        std::filesystem::create_directories(job.dir / "jobs");
        qvtest::WriteFile(job.dir / "jobs/job.txt", ". RC=" + code + "\r\ntext\r\n");
        fptest::PrintWithHost(job.dir, "jobs/job.txt", job.host, job.ui);
        ASSERT_FALSE(job.ui.shown.empty()) << code;
        EXPECT_EQ(job.ui.shown[0].caption, "Quorvanta - VELMAR") << code;
        // The job name keeps the folder as it was given and loses only the extension.
        EXPECT_EQ(job.ui.shown[0].text, "jobs/job") << code;  // the job name: no reporter code
    }
}

// The signature placement recorded at .es lines, by the composer on its own.
TEST(Signature, EsLinePlacement) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::InfoRecord info = fptest::TestInfo();
    info.setPitchText("12");
    info.setHalfLineText("8");
    dir.Write("job.txt", fptest::TranscriptBytes({"one", ".ES", "two", "three", ".ES 10,30,3"}));
    qv::RecordingDevice device;
    qv::ComposerOptions options;
    options.pdf = true;
    qv::PageComposer composer(device, info, options, ui);
    // The order matters: the composer is prepared and the pass begun before the reader is set up,
    // since the reader takes its footer table from the composer.
    composer.Prepare();
    composer.BeginPass(false, nullptr);
    qv::TranscriptReader reader;
    reader.fileName = dir / "job.txt";
    reader.options = qv::PRINT_OPTIONS;
    reader.options2 = qv::PRINT_OPTIONS2;
    reader.info = &info;
    reader.footerTable = composer.FooterTable();
    ASSERT_TRUE(qv::OpenTranscript(reader));
    std::vector<qv::SignatureLine> seen;
    EXPECT_TRUE(device.StartDocument("job", ""));
    // BeginEntry takes the reader with its first line already read, so it is called once inside
    // the loop, just before that line is handled.
    bool first = true;
    while (qv::ReadTranscriptLine(reader)) {
        if (first) composer.BeginEntry(reader);
        first = false;
        composer.HandleLine(reader);
        // The composer gives back one placement at a time, so a copy is taken right after each .ES
        // line, before the next one replaces it.
        if (std::string(reader.dotCode) == "ES") seen.push_back(composer.signature());
    }
    composer.FinishPage();
    qv::CloseTranscript(reader);
    ASSERT_EQ(seen.size(), 2u);
    // Defaults: 3 by 1/3 inch at the line after "one" (y 750 of the printable area,
    // plus the margin of 150), x after 8 + 3 + 2 columns of 60.
    EXPECT_TRUE(seen[0].seen);
    EXPECT_EQ(seen[0].page, 1);
    EXPECT_EQ(seen[0].width, 4320);
    EXPECT_EQ(seen[0].height, 480);
    // Device units become 1440ths of an inch: (780 + 150) * 1440 / 600 = 2232. The sizes above are
    // in the same unit, 3 * 1440 = 4320 and 1440 / 3 = 480.
    EXPECT_EQ(seen[0].x, (13 * 60 + 150) * 1440 / 600);
    EXPECT_EQ(seen[0].y, (750 + 150) * 1440 / 600);
    // ".ES 10,30,3": 10 more columns, 30 columns wide, 3 half-lines high.
    EXPECT_EQ(seen[1].x, (23 * 60 + 150) * 1440 / 600);
    // The .ES line takes no room itself: "two" stands at 750 and "three" at 950, so the second
    // placement is at 1150, two lines of 200 further down.
    EXPECT_EQ(seen[1].y, (1150 + 150) * 1440 / 600);
    EXPECT_EQ(seen[1].width, 30 * 60 * 1440 / 600);
    EXPECT_EQ(seen[1].height, 3 * 100 * 1440 / 600);
}

}  // namespace
