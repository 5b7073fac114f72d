// The print run: cancel, time stamps, copies, signature side, PDF navigation, dot
// command effects; on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "render/bitmap.h"
#include "tests/condensed/condensed_testing.h"

namespace {

using ctest::JobRun;
using ctest::Side;

// Cancels once `pages` page numbers have been shown, and keeps every one shown.
class CancelAfter : public qv::CondensedProgress {
public:
    // The number of SetPage calls to accept before Cancelled turns true. With 1, the run starts
    // normally and is cancelled as soon as its first page number is shown.
    explicit CancelAfter(int pages) : left_(pages) {}
    void SetPage(const std::string& page) override {
        shown.push_back(page);
        --left_;
    }
    // Stays true once the count has run out, so it does not matter how often or how late the run
    // asks.
    bool Cancelled() const override { return left_ <= 0; }
    std::vector<std::string> shown;

private:
    int left_;
};

// Cancelling takes effect between selection entries. The run must return false, tell the user, and
// leave out the later entries as well as the word index.
TEST(CondensedRun, CancelStopsAtTheEndOfTheSelectionEntry) {
    JobRun run;
    CancelAfter progress(1);  // cancelled once the first entry has begun
    run.context.progress = &progress;
    run.options.wordIndex = 'Y';
    // Three entries: 1-2, 4-5 and 7.
    run.options.selection.count = 3;
    // The gaps at pages 3 and 6 keep the entries apart. Adjoining ranges would make it harder to
    // see where the walk stopped.
    const int32_t begin[] = {1, 4, 7}, end[] = {2, 5, 7};
    for (int i = 0; i < 3; ++i) {
        run.options.selection.beginPage[i] = begin[i];
        run.options.selection.endPage[i] = end[i];
    }
    EXPECT_FALSE(run.Go(ctest::NumberedPages(9)));
    EXPECT_TRUE(run.ui.Saw(" Printing stopped by user "));
    ASSERT_FALSE(run.ui.shown.empty());
    EXPECT_EQ(run.ui.shown.back().caption, "Tessaline");
    // The first entry was walked to its end; the walk stopped there: the second and third
    // entries never began and no closing page count was shown.
    EXPECT_EQ(progress.shown, (std::vector<std::string>{"    1"}));
    // The device dropped the job at its next page; no index pages were printed.
    for (const Side& s : run.recording.sides)
        for (const ctest::Op* o : s.Texts()) {
            EXPECT_EQ(o->S("text").rfind("Page: ", 0), std::string::npos);
            EXPECT_EQ(o->S("text").rfind("p4 ", 0), std::string::npos);
        }
}

TEST(CondensedRun, TimeStampsStandAtTheCellsRightEdgeHalfALineLower) {
    JobRun run;
    run.options.printTimeStamps = true;
    ASSERT_TRUE(run.Go(ctest::NumberedPages(1)));
    const auto& g = run.report().geometry;
    const Side& s = run.recording.sides.at(0);
    auto stamp = s.TextsEqual("09:00:05");  // the second line's stamp
    ASSERT_EQ(stamp.size(), 1u);
    // The stamp has eight characters and starts nine character widths before the cell's right
    // edge, which leaves one width free.
    EXPECT_EQ(stamp[0]->I("x"), g.leftX + g.cellW - 9 * run.report().cw);
    // A text line takes 2 * lineH. Below firstRowY come the header line and the first text line, 2
    // * lineH each, and then half a line more: 5 * lineH in total.
    EXPECT_EQ(stamp[0]->I("y"), g.firstRowY + 2 * g.lineH + 2 * g.lineH + g.lineH);
    EXPECT_TRUE(run.ui.shown.empty());
}

// Ok to the question means printing without stamps, so the run succeeds; Cancel makes it return
// false. The message has to appear in both cases.
TEST(CondensedRun, MissingTimeStampsAreAskedAbout) {
    for (qv::Answer answer : {qv::Answer::Ok, qv::Answer::Cancel}) {
        JobRun run;
        run.options.printTimeStamps = true;
        run.ui.answers = {answer};
        std::string path = run.dir.Write("PLAIN.TXT", "a line\r\nanother\r\n\x1A");  // unpaired: no stamps
        // The job is filled in by hand because the test needs its own unpaired file instead of the
        // transcript that Go prepares.
        qv::InitInfoRecord(run.job.info);
        run.job.transcriptPath = path;
        run.job.jobName = "PLAIN";
        run.job.volumes.count = 1;
        bool ok = qv::RunCondensedJob(run.job, run.options, run.context);
        ASSERT_FALSE(run.ui.shown.empty());
        EXPECT_EQ(run.ui.shown[0].text,
                  "The file does not contain time stamp information.\nYou must first run the Time Stamp program.");
        EXPECT_EQ(ok, answer == qv::Answer::Ok);
    }
}

// Each copy is a full set, with the index after its own transcript sides. The references must not
// double in the second set, although the same lines are printed again.
TEST(CondensedRun, CopiesRepeatTheSidesAndTheIndex) {
    JobRun run;
    run.options.copies = 2;
    run.options.wordIndex = 'Y';
    ASSERT_TRUE(run.Go({"Smith testified", "Jones objected"}));
    ASSERT_EQ(run.recording.sides.size(), 4u);  // side, index, side, index
    EXPECT_EQ(run.recording.sides[1].TextsEqual("Smith").size(), 1u);
    EXPECT_EQ(run.recording.sides[3].TextsEqual("Smith").size(), 1u);
    // Smith and testified, each once: indexed during the first copy only.
    EXPECT_EQ(run.recording.sides[1].TextsEqual(" 1.1").size(), 2u);
    EXPECT_EQ(run.recording.sides[3].TextsEqual(" 1.1").size(), 2u);
}

TEST(CondensedRun, SignatureGoesOnTheSideOfTheEsPage) {
    JobRun run;
    run.options.pdf = true;
    run.options.pagesPerSide = 4;
    // Five full pages come first, so "page six" opens the sixth page and the .ES line takes its
    // second line. At four pages a side, pages 5 and 6 start side 2.
    std::vector<std::string> lines = ctest::NumberedPages(5);
    lines.push_back("page six");
    lines.push_back(".ES 0,20,3");
    ASSERT_TRUE(run.Go(lines));
    const auto& sig = run.report().signature;
    ASSERT_TRUE(sig.seen);
    EXPECT_EQ(run.report().signatureSide, 2);  // the sixth page stands on the second side
    const auto& g = run.report().geometry;
    int cellX = g.leftX + g.cellW + g.colGap;  // page 6: second cell of side 2
    // Device units at 600 to the inch are converted to twips, 1440 to the inch: 600 units become
    // 1440. The 3 * cw is the distance of the text from the cell's edge.
    EXPECT_EQ(sig.x, (cellX + 3 * run.report().cw) * 1440 / 600);
    // The two terms of 2 * lineH are the cell's header line and the line "page six" above the
    // signature.
    EXPECT_EQ(sig.y, (g.firstRowY + 2 * g.lineH + 2 * g.lineH) * 1440 / 600);
    EXPECT_EQ(sig.width, 20 * 144);  // tenths of an inch
    EXPECT_EQ(sig.height, 3 * g.lineH * 1440 / 600);
}

// Bookmarks as the recording holds them: id -> (parent, text).
std::map<int, std::pair<int, std::string>> Bookmarks(const ctest::Recording& r) {
    std::map<int, std::pair<int, std::string>> m;
    // A bookmark set again under the same id replaces the earlier entry, so the map shows the
    // final state of the outline.
    for (const ctest::Op& o : r.ops)
        if (o.op == "SetBookmark") m[o.I("id")] = {o.I("parent"), o.S("text")};
    return m;
}

// Returns the id of the first match in id order, or 0 when there is none. As 0 is also the parent
// of top-level bookmarks, a result must be checked before it is used as a parent; otherwise the
// next search would quietly look at the top level.
int Find(const std::map<int, std::pair<int, std::string>>& m, int parent, const std::string& text) {
    for (const auto& [id, pt] : m)
        if (pt.first == parent && pt.second == text) return id;
    return 0;
}

// Two volumes: pages 1 and 2 of 25 lines, then (.PN 1) page 1 again.
std::vector<std::string> TwoVolumes() {
    std::vector<std::string> lines = ctest::NumberedPages(2);
    std::vector<std::string> second = ctest::NumberedPages(1);
    lines.push_back(".PN 1");
    lines.insert(lines.end(), second.begin(), second.end());
    return lines;
}

TEST(CondensedRun, PdfOutlinePagesLinesIndexAndLinks) {
    JobRun run;
    run.options.pdf = true;
    run.options.wordIndex = 'Y';
    run.dir.Write("SMITH.ait", "IW     1  2 Smith\r\nIE     1  3 Direct\r\n");
    std::vector<std::string> lines = {"first line", "Smith takes the stand", "direct examination",
                                      ".LK https://example.com/x", "after the link"};
    ASSERT_TRUE(run.Go(lines));
    auto m = Bookmarks(run.recording);
    int pages = Find(m, 0, "Page Index");
    ASSERT_NE(pages, 0);
    int page1 = Find(m, pages, "1");
    ASSERT_NE(page1, 0);
    for (const char* line : {"1.1", "1.2", "1.3", "1.5"}) EXPECT_NE(Find(m, page1, line), 0) << line;
    int index = Find(m, 0, "Index");
    ASSERT_NE(index, 0);
    EXPECT_NE(Find(m, index, "Smith"), 0);
    EXPECT_NE(Find(m, index, "   Direct"), 0);
    EXPECT_NE(Find(m, 0, "https://example.com/x"), 0);
    int words = Find(m, 0, "Word Index");
    ASSERT_NE(words, 0);
    int s = Find(m, words, "S");
    ASSERT_NE(s, 0);
    EXPECT_NE(Find(m, s, "Smith "), 0);
    // Every reference is blue and linked to its line's bookmark.
    bool linked = false;
    for (size_t i = 0; i + 1 < run.recording.ops.size(); ++i) {
        const ctest::Op& o = run.recording.ops[i];
        if (o.op == "DrawText" && o.S("text") == " 1.2" && run.recording.ops[i + 1].op == "SetHyperlink") {
            EXPECT_EQ(run.recording.ops[i + 1].S("target"), "#1.2");
            linked = true;
        }
    }
    EXPECT_TRUE(linked);
}

TEST(CondensedRun, VolumesGetTheirBookmarksAndVolumeNamedLines) {
    JobRun run;
    run.options.pdf = true;
    run.options.wordIndex = 'Y';
    ASSERT_TRUE(run.Go(TwoVolumes()));
    ASSERT_EQ(run.job.volumes.count, 2);
    auto m = Bookmarks(run.recording);
    int vols = Find(m, 0, "Volumes");
    ASSERT_NE(vols, 0);
    EXPECT_NE(Find(m, vols, "Volume 1"), 0);
    EXPECT_NE(Find(m, vols, "Volume 2"), 0);
    int pages = Find(m, 0, "Page Index");
    int v2p1 = Find(m, pages, "2:1");
    ASSERT_NE(v2p1, 0);
    EXPECT_NE(Find(m, v2p1, "2:1.25"), 0);
}

// One volume printed of several: the "Volumes" bookmark holds that volume, on its first side.
TEST(CondensedRun, OneChosenVolumeIsTheOnlyChildOfVolumes) {
    JobRun run;
    run.options.pdf = true;
    run.chosenVolume = 2;
    ASSERT_TRUE(run.Go(TwoVolumes()));
    ASSERT_EQ(run.job.volumes.count, 2);
    auto m = Bookmarks(run.recording);
    int vols = Find(m, 0, "Volumes");
    ASSERT_NE(vols, 0);
    std::vector<std::string> children;
    for (const auto& [id, pt] : m)
        if (pt.first == vols) children.push_back(pt.second);
    EXPECT_EQ(children, (std::vector<std::string>{"Volume 2"}));
}

// All volumes, pages "2-3": volume 1 pages 2 and 3, volume 2 page 2; nothing else.
TEST(CondensedRun, APageTextSelectsItsPagesInEveryVolume) {
    JobRun run;
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::ParsePageText("2-3", false, qv::PrintProgram::Tessalin, run.options.selection, ui));
    std::vector<std::string> lines = ctest::NumberedPages(3, 2);
    std::vector<std::string> second = ctest::NumberedPages(2, 2);
    lines.push_back(".PA");
    lines.push_back(".PN 1");
    lines.insert(lines.end(), second.begin(), second.end());
    ASSERT_TRUE(run.Go(lines));
    ASSERT_EQ(run.job.volumes.count, 2);
    std::vector<std::string> firstLines;
    for (const ctest::Op& o : run.recording.ops)
        if (o.op.rfind("DrawText", 0) == 0 && o.S("text").find(" l1 ") != std::string::npos)
            firstLines.push_back(o.S("text").substr(0, o.S("text").find(' ')));
    EXPECT_EQ(firstLines, (std::vector<std::string>{"p2", "p3", "p2"}));
}

TEST(CondensedRun, QuestionLinesPrintBoldAndHeadersWithThePageNumberBecomeTheCellHeader) {
    JobRun run;
    std::vector<std::string> lines = {".H2 SMITH v. ACME                                      Page #",
                                      "    Q.   Where were you?", "    A.   At home."};
    ASSERT_TRUE(run.Go(lines, [](qv::InfoRecord& info) {
        info.setBoldQuestionLines('Y');
        info.setCondensedStyleLetter(1, 'N');  // bold questions in every output
    }));
    const Side& s = run.recording.sides.at(0);
    // The question line is drawn run by run with a bold font, the answer in one call.
    int boldFonts = 0;
    for (const ctest::Op& o : run.recording.ops)
        if (o.op == "CreateFont" && o.I("weight") == 700) ++boldFonts;
    EXPECT_GE(boldFonts, 2);  // the header font and the question's run font
    EXPECT_EQ(s.TextsEqual("    A.   At home.").size(), 1u);
    // The question is one bold run; without a bold font (the default) a printer gets
    // it overstruck: drawn once and again at x+1..x+4, y-1..y+1.
    std::vector<const ctest::Op*> question = s.TextsEqual("    Q.   Where were you?");
    ASSERT_EQ(question.size(), 1u + 4 * 3);
    EXPECT_EQ(question[0]->op, "DrawTextAdvances");
    EXPECT_EQ(question[12]->I("x"), question[0]->I("x") + 4);
    EXPECT_EQ(question[12]->I("y"), question[0]->I("y") + 1);
    // The .H2 line carries the page number, so it is the cell's header line.
    bool header = false;
    for (const ctest::Op* o : s.Texts())
        if (o->S("text").find("SMITH v. ACME") != std::string::npos && o->S("text").find("Page 1") != std::string::npos)
            header = true;
    EXPECT_TRUE(header);
}

TEST(CondensedRun, MissingPicturesAreToldOnce) {
    JobRun run;
    std::vector<std::string> lines = {".LH nologo.bmp,0,10,2,0", "text", ".IM gone.bmp,2,10,3"};
    // With more than 25 lines the text runs into a second cell, so the header logo is needed
    // twice. That gives a repeated message the chance to appear.
    for (int i = 0; i < 30; ++i) lines.push_back("line");
    ASSERT_TRUE(run.Go(lines));
    int told = 0;
    for (const auto& m : run.ui.shown)
        if (m.caption == "Quorvanta - File not Found") ++told;
    // The picture inline once, the header logo once although two cells start.
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(run.ui.Saw("The file nologo.bmp cannot be found.\nUnable to print signature."));
}

// A damaged header logo on every side of a job: told once.
// A centred header with the page number: the number replaces the "#", no letter is
// lost, and the header is centred as a whole.
TEST(CondensedRun, ACentredHeaderTakesThePageNumberIntoItsText) {
    JobRun run;
    std::vector<std::string> lines = {".H1 ~SMITH v. JONES   Page #"};
    std::vector<std::string> pages = ctest::NumberedPages(2);
    lines.insert(lines.end(), pages.begin(), pages.end());
    ASSERT_TRUE(run.Go(lines));
    const int width = run.job.info.textWidth();
    for (int page : {1, 2}) {
        const std::string want = "SMITH v. JONES   Page " + std::to_string(page);
        int found = 0;
        for (const ctest::Op& o : run.recording.ops) {
            if (o.op.rfind("DrawText", 0) != 0) continue;
            const std::string t = o.S("text");
            size_t at = t.find_first_not_of(' ');
            if (at == std::string::npos || t.compare(at, std::string::npos, want) != 0) continue;
            ++found;
            EXPECT_EQ(static_cast<int>(at), qv::CentreColumn(want, width)) << t;
        }
        EXPECT_EQ(found, 1) << want;
    }
}

TEST(CondensedRun, ADamagedLogoIsToldOncePerJob) {
    JobRun run;
    run.dir.Write("logo.bmp", "BM not a picture at all");
    // Pictures are found in the working directory: the job's.
    struct Cwd {
        std::filesystem::path old = std::filesystem::current_path();
        ~Cwd() { std::filesystem::current_path(old); }
    } cwd;
    std::filesystem::current_path(run.dir.path());
    std::vector<std::string> lines = {".LH logo.bmp,0,10,2,0"};
    std::vector<std::string> pages = ctest::NumberedPages(12);
    lines.insert(lines.end(), pages.begin(), pages.end());
    ASSERT_TRUE(run.Go(lines));
    ASSERT_GE(run.recording.sides.size(), 3u);
    int told = 0;
    for (const auto& m : run.ui.shown)
        if (m.text == "StretchDIBits Failed") ++told;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(run.ui.shown.size(), 1u);
}

TEST(CondensedRun, FontAutoSizeMakesTheTextFontFromTheCellWidth) {
    JobRun run;
    run.options.fontAutoSize = true;
    ASSERT_TRUE(run.Go(ctest::NumberedPages(1)));
    const auto& r = run.report();
    int autoFonts = 0;
    // Height 0 leaves the height to the font and fixes the width alone: the cell's width divided
    // by the longest line's character count, rounded down so that the line fits.
    for (const ctest::Op& o : run.recording.ops)
        if (o.op == "CreateFont" && o.I("height") == 0 && o.I("width") == r.geometry.cellW / r.maxChars) ++autoFonts;
    EXPECT_EQ(autoFonts, 1);
    // The longest line has 11 characters, so the expected count is 11 - 1 + 4 = 14.
    EXPECT_EQ(r.maxChars, static_cast<int>(std::string("p1 l10 text").size()) - 1 + 4);
}

// The sub- and superscript font of an automatic size is the text font's width scaled
// by the point sizes; a damaged information file's size of any number scales it
// without overflow, the smaller font never wider than the text font.
TEST(CondensedRun, FontAutoSizeWithADamagedPointSizeKeepsTheSmallFontInRange) {
    for (int32_t points : {4, 12, 1000000, 1013342531, 2147483647}) {
        JobRun run;
        run.options.fontAutoSize = true;
        ASSERT_TRUE(run.Go(ctest::NumberedPages(1), [points](qv::InfoRecord& info) {
            qv::InfoFont f = info.font(8);
            f.points = points;
            info.setFont(8, f);
        })) << points;
        // Fonts of an automatic size come in pairs: the text font, then its small font.
        std::vector<int> widths;
        for (const ctest::Op& o : run.recording.ops)
            if (o.op == "CreateFont" && o.I("height") == 0) widths.push_back(o.I("width"));
        ASSERT_EQ(widths.size() % 2, 0u) << points;
        ASSERT_FALSE(widths.empty()) << points;
        for (size_t i = 1; i < widths.size(); i += 2) {
            EXPECT_GE(widths[i], 1) << points;
            EXPECT_LE(widths[i], widths[i - 1]) << points;
        }
        EXPECT_EQ(widths[widths.size() - 2], run.report().geometry.cellW / run.report().maxChars) << points;
    }
}

// At 8 a side long lines are squeezed into the cell: no glyph ends past the cell's right
// frame (cellW after the line-number prefix), whatever the line's length.
TEST(CondensedRun, NoLineEndsPastItsCellFrame) {
    for (bool proportional : {false, true}) {
        JobRun run;
        run.options.pagesPerSide = 8;
        std::vector<std::string> lines;
        for (int length : {60, 64, 66, 68, 70, 73, 78, 90}) {
            std::string q = "    Q.   ";
            while (static_cast<int>(q.size()) < length) q += "Mwi ";
            q.resize(static_cast<size_t>(length));
            lines.push_back(q);
        }
        ASSERT_TRUE(run.Go(lines, [&](qv::InfoRecord& info) {
            if (!proportional) return;
            info.setProportionalFonts('Y');
            qv::InfoFont f = info.font(8);
            f.face = "Arial";
            info.setFont(8, f);
        }));
        const auto& r = run.report();
        // The widths the composer fits with: the text font's, one character at a time.
        qv::RecordingDevice measure(qv::RecordingDevice::DefaultMeasures(), ctest::Fonts());
        int textFont = 0;
        for (const ctest::Op& o : run.recording.ops)
            if (o.op == "CreateFont" && !textFont) {
                qv::FontRequest f;
                f.height = o.I("height");
                f.width = o.I("width");
                f.weight = o.I("weight");
                f.pitch = o.I("pitch");
                f.face = o.S("face");
                textFont = measure.CreateFont(f);
            }
        measure.SelectFont(textFont);
        int checked = 0;
        const ctest::Side& side = run.recording.sides.at(0);
        for (const ctest::Op* o : side.All("DrawTextAdvances")) {
            const std::string text = o->S("text");
            if (text.find("Q.") == std::string::npos) continue;
            const qv::JsonValue* adv = o->v.Find("advances");
            ASSERT_NE(adv, nullptr);
            long end = o->I("x");
            for (size_t i = 0; i + 1 < adv->items.size(); ++i) end += static_cast<long>(adv->items[i].number);
            end += measure.TextExtent(std::string(1, text.back())).width;
            // The cell's left edge: its line-number prefix at the same height.
            int cellX = -1;
            for (const ctest::Op* p : side.Texts())
                if (p->I("y") == o->I("y") && p->I("x") < o->I("x")) cellX = p->I("x");
            ASSERT_GE(cellX, 0) << text;
            EXPECT_LE(end, cellX + r.geometry.cellW) << (proportional ? "Arial " : "") << text.size() << ": " << text;
            ++checked;
        }
        EXPECT_EQ(checked, 8);
    }
}

TEST(CondensedRun, ProportionalTextFontsAreSqueezedEvenly) {
    JobRun run;
    std::string longLine;
    // Builds a line of 242 characters, wide enough to exceed the cell. The assertion on maxWidth
    // below confirms it, since without an excess there would be nothing to squeeze.
    for (int i = 0; i < 22; ++i) longLine += "Wide words ";
    ASSERT_TRUE(run.Go({"short", longLine}, [](qv::InfoRecord& info) {
        info.setProportionalFonts('Y');
        qv::InfoFont f = info.font(8);
        f.face = "Arial";
        f.points = 9;
        info.setFont(8, f);
    }));
    const auto& r = run.report();
    ASSERT_GT(r.maxWidth, r.geometry.cellW);
    // The excess is spread over the characters and rounded up. An excess of 250 over 100
    // characters gives (250 + 99) / 100 = 3; rounding down to 2 would take away only 200 and leave
    // the line too wide.
    int step = (r.maxWidth - r.geometry.cellW + r.maxChars - 1) / r.maxChars;
    const ctest::Op* shortLine = nullptr;
    for (const ctest::Op* o : run.recording.sides.at(0).All("DrawTextAdvances"))
        if (o->S("text") == "short") shortLine = o;
    ASSERT_NE(shortLine, nullptr);
    // Every advance is the character's own width less the same step.
    qv::RecordingDevice measure(qv::RecordingDevice::DefaultMeasures(), ctest::Fonts());
    qv::FontRequest arial;
    // 9 * 600 / 72 is 75. The minus sign asks for the height of the characters themselves, not of
    // the whole line cell.
    arial.height = -75;  // 9 points at 600 dpi
    arial.weight = 400;
    arial.face = "Arial";
    measure.SelectFont(measure.CreateFont(arial));
    // In a fixed-pitch font every advance would be equal, and the comparison below would not show
    // that each character keeps its own width.
    ASSERT_FALSE(measure.GetTextMetrics().fixedPitch);
    const qv::JsonValue* adv = shortLine->v.Find("advances");
    ASSERT_NE(adv, nullptr);
    ASSERT_EQ(adv->items.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<int>(adv->items[i].number), measure.TextExtent(std::string(1, "short"[i])).width - step);
}

// ---- Attribute runs drawn by the shared run renderer

// A drawn text with the request of the font selected when it was drawn.
struct FontedText {
    std::string text;
    int x = 0, y = 0;
    int height = 0, width = 0, weight = 0;
    bool underline = false;
};

// Replays the operations in order while tracking the selected font, because a drawing operation
// does not name its font. The results hold copies, so they do not depend on the recording
// afterwards.
std::vector<FontedText> FontedTexts(const ctest::Recording& rec) {
    std::map<int, const ctest::Op*> fonts;
    const ctest::Op* font = nullptr;
    std::vector<FontedText> out;
    for (const ctest::Op& o : rec.ops) {
        if (o.op == "CreateFont") fonts[o.I("id")] = &o;
        // Selecting a font that was not created in the recording clears the current one. Texts
        // drawn after that keep zeros for height, width and weight.
        if (o.op == "SelectFont") font = fonts.count(o.I("id")) ? fonts[o.I("id")] : nullptr;
        if (o.op == "DrawText" || o.op == "DrawTextAdvances") {
            FontedText t{o.S("text"), o.I("x"), o.I("y")};
            if (font) {
                t.height = font->I("height");
                t.width = font->I("width");
                t.weight = font->I("weight");
                const qv::JsonValue* u = font->v.Find("underline");
                t.underline = u && u->boolean;
            }
            out.push_back(t);
        }
    }
    return out;
}

TEST(CondensedRun, SubAndSuperscriptsAreSmallerAndShiftedLikeTheFullPageLines) {
    JobRun run;
    ASSERT_TRUE(
        run.Go({"water is H\x16"
                "2\x16"
                "O and x\x14"
                "2\x14 here"}));
    std::vector<FontedText> texts = FontedTexts(run.recording);
    const FontedText* before = nullptr;
    std::vector<const FontedText*> twos;
    for (const FontedText& t : texts) {
        if (t.text == "water is H") before = &t;
        if (t.text == "2") twos.push_back(&t);
    }
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(twos.size(), 2u);
    const int h = run.report().lh0 / 2;
    EXPECT_EQ(twos[0]->y, before->y + h);            // subscript lowered by half the text height
    EXPECT_EQ(twos[1]->y, before->y - (h - h / 2));  // superscript raised by the rest
    for (const FontedText* t : twos) {
        EXPECT_NE(t->height, before->height);
        EXPECT_LT(std::abs(t->height), std::abs(before->height)) << "a smaller font";
    }
}

TEST(CondensedRun, BoldAndUnderlineFollowTheInformationFileOnPrinters) {
    struct Case {
        const char* name;
        char byFont;
        bool pdf;
        size_t boldCopies;
        bool underlineFont;
        size_t drawnLines;
    } cases[] = {
        {"by overstriking and a drawn line", 'N', false, 1 + 4 * 3, false, 1},
        {"by bold and underlined fonts", 'Y', false, 1, true, 0},
        {"PDF output uses the fonts", 'N', true, 1, true, 0},
    };
    for (const Case& c : cases) {
        JobRun run;
        run.options.pdf = c.pdf;
        ASSERT_TRUE(run.Go({"a \x02"
                            "bold\x02 and \x13"
                            "firm\x13 answer"},
                           [&](qv::InfoRecord& info) {
                               info.setBoldByFont(c.byFont);
                               info.setUnderlineByFont(c.byFont);
                           }))
            << c.name;
        std::vector<FontedText> texts = FontedTexts(run.recording);
        const int textWeight = run.job.info.textWeight() > 0 ? run.job.info.textWeight() * 100 : 400;
        const int boldWeight = run.job.info.textWeight() >= 5 ? 900 : 700;
        size_t bold = 0;
        const FontedText* firm = nullptr;
        for (const FontedText& t : texts) {
            if (t.text == "bold") {
                ++bold;
                EXPECT_EQ(t.weight, c.byFont == 'Y' || c.pdf ? boldWeight : textWeight) << c.name;
            }
            if (t.text == "firm") firm = &t;
        }
        EXPECT_EQ(bold, c.boldCopies) << c.name;
        ASSERT_NE(firm, nullptr) << c.name;
        EXPECT_EQ(firm->underline, c.underlineFont) << c.name;
        size_t strokes = 0;
        for (const ctest::Op& o : run.recording.sides.at(0).ops)
            if (o.op == "LineTo" && o.I("y") > firm->y && o.I("y") < firm->y + run.report().lh0) ++strokes;
        EXPECT_EQ(strokes, c.drawnLines) << c.name;
    }
}

// ---- The word index collects the text as printed

TEST(CondensedRun, IndexedWordsHaveNoAttributeBytesInside) {
    JobRun run;
    run.options.wordIndex = 'Y';
    ASSERT_TRUE(run.Go({"the Titanic\x09's bell",
                        "it was re\x13"
                        "ally \x02loud\x02",
                        "Titanic's crew really"}));
    std::vector<std::string> texts;
    bool inIndex = false;
    for (const ctest::Side& s : run.recording.sides) {
        for (const ctest::Op* o : s.Texts())
            if (o->S("text").rfind("Page: ", 0) == 0) inIndex = true;
        if (!inIndex) continue;
        for (const ctest::Op* o : s.Texts()) {
            std::string t = o->S("text");
            for (char c : t) EXPECT_GE(static_cast<unsigned char>(c), 32) << "an attribute byte in " << t;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            texts.push_back(t);
        }
    }
    ASSERT_FALSE(texts.empty());
    // One entry for each word, whether or not an attribute byte stood inside it.
    auto count = [&](const std::string& w) { return std::count(texts.begin(), texts.end(), w); };
    EXPECT_EQ(count("titanic's"), 1);
    EXPECT_EQ(count("really"), 1);
    EXPECT_EQ(count("titanic"), 0);
    EXPECT_EQ(count("re"), 0);
    EXPECT_EQ(count("ally"), 0);
    EXPECT_EQ(count("loud"), 1);
}

TEST(CondensedRun, RedactionsInTheCellHeaderLineAreMasked) {
    for (bool print : {false, true}) {
        JobRun run;
        run.options.printRedacted = print;
        // The tags enclose six letters, so the masked header has six asterisks and the words
        // around them keep their places.
        ASSERT_TRUE(run.Go({".H1 IN RE <re>ZURICH<re> MATTER", "text"}));
        std::string all;
        // The line break after each text prevents a match that is made up from the end of one and
        // the start of the next.
        for (const ctest::Op* o : run.recording.sides.at(0).Texts()) all += o->S("text") + "\n";
        EXPECT_EQ(all.find("ZURICH") != std::string::npos, print) << all;
        EXPECT_NE(all.find(print ? "IN RE ZURICH MATTER" : "IN RE ****** MATTER"), std::string::npos) << all;
        for (char c : all) EXPECT_FALSE(c == '\x0B') << "a control code drawn";
    }
}

TEST(CondensedRun, RedactionsInLinkLinesAreMaskedInTheTextTheLinkAndTheBookmark) {
    for (bool print : {false, true}) {
        JobRun run;
        run.options.pdf = true;
        run.options.printRedacted = print;
        ASSERT_TRUE(run.Go({"before",
                            ".LK https://example.com/\x0B"
                            "claimant-4417\x0B/exhibit",
                            "after"}));
        std::string all;
        for (const ctest::Op& o : run.recording.ops)
            for (const char* key : {"text", "target", "title"}) all += o.S(key) + "\n";
        EXPECT_EQ(all.find("4417") != std::string::npos, print) << all;
        for (char c : all) EXPECT_FALSE(c == '\x0B') << "a control code drawn";
        if (!print) {
            EXPECT_NE(all.find("https://example.com/*************/exhibit"), std::string::npos) << all;
        }
    }
}

// ---- Pictures at the top of a page

TEST(CondensedRun, PictureOnTheFirstLineOrAfterAPageBreakIsDrawnInItsOwnCell) {
    JobRun run;
    qv::Bitmap picture;
    picture.width = 40;
    picture.height = 20;
    // One value for each of the 40 * 20 pixels.
    picture.pixels.assign(800, 0xFF000000u);
    const std::string im = ".IM " + run.dir.Write("logo.bmp", qv::EncodeBitmap(picture, 24)) + ",2,10,3";
    // The picture is the first thing on both pages, before any text has been placed in the cell.
    // The .PA line moves the second one to the next cell, where it must not be drawn at the old
    // position.
    ASSERT_TRUE(run.Go({im, "First page", ".PA", im, "Second page"}));
    const Side& s = run.recording.sides.at(0);
    std::vector<const ctest::Op*> pictures = s.All("DrawBitmap");
    ASSERT_EQ(pictures.size(), 2u);
    const int cw = run.report().cw;
    int k = 0;
    for (const char* text : {"First page", "Second page"}) {
        std::vector<const ctest::Op*> line = s.TextsEqual(text);
        ASSERT_EQ(line.size(), 1u) << text;
        // The text stands at cell x + 3 cw; the picture at (2 + 3) cw from the cell's x,
        // on the first line's y, below the cell's header line.
        EXPECT_EQ(pictures[k]->I("x"), line[0]->I("x") + 2 * cw) << text;
        EXPECT_EQ(pictures[k]->I("y"), line[0]->I("y")) << text;
        ++k;
    }
    EXPECT_NE(pictures[0]->I("x"), pictures[1]->I("x"));  // two cells side by side
}

}  // namespace
