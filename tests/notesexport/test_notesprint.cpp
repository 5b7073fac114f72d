/*
 * Checks how steno notes look on paper, from the text of a header line to the margins of a
 * finished PDF. The layout tests hand notes to PrintNotes with a recording device, then read its
 * JSON lines back through DrawnTexts and Ops to compare positions, fonts, colours and page counts.
 * Strokes are told from headers and footers by their text being 24 characters long. Where the real
 * PDF matters, PdfDevice writes it and BoxPages has pdftotext give the words with their boxes. The
 * dialog and the font chooser are tested without printing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/ui.h"
#include "notesexport/notesprint.h"
#include "pdf/pdfdevice.h"
#include "render/fonts.h"
#include "render/recording.h"
#include "tests/notesexport/notes_fixture.h"
#include "tests/support/testsupport.h"

namespace {

using qvtest::MakeNotes;

struct Drawn {
    int page;
    int x, y;
    std::string text;
    uint32_t colour;
};

// The texts drawn on a recording, with their page and the text colour in force.
std::vector<Drawn> DrawnTexts(const qv::RecordingDevice& device) {
    std::vector<Drawn> out;
    // Page and colour are carried from line to line, since a DrawText line is read only for its
    // place and words. The colour is not reset at a new page: one set on page 1 still counts on
    // page 2 until another replaces it.
    int page = 0;
    uint32_t colour = 0;
    for (const auto& line : device.Lines()) {
        qv::JsonValue v;
        if (!qv::ParseJson(line, v)) continue;
        std::string op = v.StringOr("op", "");
        if (op == "StartPage") ++page;
        if (op == "SetTextColour") colour = static_cast<uint32_t>(v.IntOr("colour", 0));
        if (op == "DrawText")
            out.push_back({page, static_cast<int>(v.IntOr("x", 0)), static_cast<int>(v.IntOr("y", 0)),
                           v.StringOr("text", ""), colour});
    }
    return out;
}

// Keeps the matching lines in the order recorded, so front and back are the first and last call.
// An operation that never happened gives an empty list.
std::vector<qv::JsonValue> Ops(const qv::RecordingDevice& device, const std::string& name) {
    std::vector<qv::JsonValue> out;
    for (const auto& line : device.Lines()) {
        qv::JsonValue v;
        if (qv::ParseJson(line, v) && v.StringOr("op", "") == name) out.push_back(v);
    }
    return out;
}

// One-key strokes in a cycle of ten, so neighbouring records differ and a shift by one changes the
// text. Records ten apart are alike: 12 and 22 are both keys[2], the K.
std::vector<std::string> Strokes(int count) {
    const char* keys[] = {"S", "T", "K", "P", "W", "H", "R", "A", "O", "E"};
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(keys[i % 10]);
    return v;
}

// The column goes in and comes back by reference. The small columns 2 and 3 come back as 4, the
// width of the page number, and a line shorter than its column is filled with blanks: "HELLO -
// SMITH" has 13 characters and gets 7 more for column 20. "X - RJ" is already longer than 4 and
// stays as it is. Column 0 adds nothing.
TEST(NotesPrint, ComposesHeaderAndFooterLines) {
    struct Case {
        const char* text;
        bool job, code;
        int column;
        const char* line;
        int columnAfter;
    };
    const Case cases[] = {
        {"HELLO", true, false, 20, "HELLO - SMITH       ", 20},
        {"", true, true, 0, "SMITH - RJ", 0},
        {"X", false, true, 2, "X - RJ", 4},
        {"", false, false, 3, "    ", 4},
    };
    for (const auto& c : cases) {
        int32_t column = c.column;
        EXPECT_EQ(qv::ComposeNotesLine(c.text, c.job, c.code, "SMITH", "RJ", column), c.line) << c.text;
        EXPECT_EQ(column, c.columnAfter);
    }
    std::string header = "HELLO - SMITH       ";
    qv::PlacePageNumber(header, "   3", 20);
    EXPECT_EQ(header, "HELLO - SMITH      3");
    std::string empty;
    qv::PlacePageNumber(empty, "   1", 0);
    EXPECT_EQ(empty, "   1");
}

// The page number goes where its column says, but never over the line's text: at the
// start of the line the text follows it, elsewhere it follows the text.
TEST(NotesPrint, PageNumberAndTextNeverHideEachOther) {
    struct Case {
        const char* line;
        const char* number;
        int column;
        const char* placed;
    };
    // The column names where the four-character number ends, so 0 and 4 both put it at the start
    // and move the text behind one blank. For column 18 the number would take columns 15 to 18,
    // but "Jones Reporting" reaches column 15, so the number follows the text and a blank and ends
    // in column 20. "AB" leaves room, and its number ends exactly in column 9.
    const Case cases[] = {
        {"Jones Reporting", "   1", 0, "   1 Jones Reporting"},
        {"Certified", "  12", 4, "  12 Certified"},
        {"    ", "   7", 4, "   7"},
        {"", "1234", 0, "1234"},
        {"HELLO - SMITH       ", "   3", 20, "HELLO - SMITH      3"},
        {"Jones Reporting     ", "   3", 18, "Jones Reporting    3"},
        {"Deposition of Maria Delgado", "   3", 20, "Deposition of Maria Delgado    3"},
        {"X - RJ", "   1", 4, "   1 X - RJ"},
        {"AB", "  10", 9, "AB     10"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        qv::PlacePageNumber(line, c.number, c.column);
        EXPECT_EQ(line, c.placed) << c.line << " / " << c.column;
    }
}

struct PrintedRun {
    qv::RecordingDevice device;
    qv::StenoSettings settings;
    qv::ScriptedUserInterface ui;
    bool ok = false;
};

// Prints with fixed settings, so only the columns and the kind of output vary. The job holds a
// pointer to the notes, which must outlive the call. "HEAD" with page column 20 gives header lines
// of 20 characters, so they cannot be taken for strokes. The result is left in run.ok for the
// caller to check.
void PrintRun(PrintedRun& run, const qv::NoteFile& notes, int columns, bool toPdf) {
    run.settings.setColumns(columns);
    run.settings.setPrintFontFace("Courier New");
    run.settings.setHeaderText("HEAD");
    run.settings.setHeaderPageColumn(20);
    qv::NotesPrintJob job;
    job.notes = &notes;
    job.jobName = notes.jobName;
    job.reporterCode = "RJ";
    job.toPdf = toPdf;
    job.pdfPath = toPdf ? "/tmp/unused.PDF" : "";
    run.ok = qv::PrintNotes(run.device, job, run.settings, run.ui);
}

TEST(NotesPrint, FillsColumnsTopToBottomAndPagesInTurn) {
    // There must be more strokes than one page of three columns holds, because the checks below
    // read strokes[3 * perColumn] and headers[1] by index.
    qv::NoteFile notes = MakeNotes(Strokes(400));
    PrintedRun run;
    PrintRun(run, notes, 3, false);
    ASSERT_TRUE(run.ok);
    auto texts = DrawnTexts(run.device);
    // Header, strokes, footer per page; the strokes are the 24-column texts.
    std::vector<Drawn> strokes;
    for (const auto& t : texts)
        if (t.text.size() == 24) strokes.push_back(t);
    ASSERT_EQ(strokes.size(), 400u);
    // The height of a column is measured from the recording, not written down: the count runs
    // while x stays that of the first stroke and stops at the first stroke of column 2.
    int perColumn = 0;
    while (perColumn < static_cast<int>(strokes.size()) && strokes[perColumn].x == strokes[0].x &&
           strokes[perColumn].page == 1)
        ++perColumn;
    ASSERT_GT(perColumn, 10);
    // Column 2 starts at record `perColumn`, 28 characters to the right, at the top.
    EXPECT_EQ(strokes[perColumn].y, strokes[0].y);
    EXPECT_GT(strokes[perColumn].x, strokes[0].x);
    EXPECT_EQ(strokes[perColumn].text, qv::RenderStroke(notes.records[perColumn].stroke));
    // Page 2 starts with the record after three full columns.
    EXPECT_EQ(strokes[3 * perColumn].page, 2);
    EXPECT_EQ(strokes[3 * perColumn - 1].page, 1);
    // The expected count is a division rounded up. If a column held 60 lines, a page would hold
    // 180 strokes and (400 + 179) / 180 would give 3 pages, the last with 40 strokes.
    int pages = static_cast<int>(Ops(run.device, "StartPage").size());
    EXPECT_EQ(pages, (400 + 3 * perColumn - 1) / (3 * perColumn));
    // The last page keeps its column rules though it runs out of records.
    auto lines = Ops(run.device, "LineTo");
    EXPECT_EQ(static_cast<int>(lines.size()), pages * (2 + 2 * 3));
    // Header with the page number ending in column 20, footer with it at the start.
    std::vector<std::string> headers, footers;
    for (const auto& t : texts) {
        if (t.text.rfind("HEAD", 0) == 0)
            headers.push_back(t.text);
        else if (t.text.size() != 24)
            footers.push_back(t.text);
    }
    ASSERT_EQ(static_cast<int>(headers.size()), pages);
    EXPECT_EQ(headers[1], "HEAD               2");
    EXPECT_EQ(footers[1], "   2");
    EXPECT_EQ(run.ui.shown.back().text, "The note file has been printed.");
    EXPECT_EQ(run.ui.shown.back().caption, "Notes Printed - Quorvanta");
}

// One and two columns keep the 14-point size of the header for the strokes. Three and five columns
// need 84 and 140 characters across, so their font is searched for by width.
TEST(NotesPrint, FontSizeFollowsTheNumberOfColumns) {
    qv::NoteFile notes = MakeNotes(Strokes(5));
    for (int columns : {1, 2, 3, 5}) {
        PrintedRun run;
        PrintRun(run, notes, columns, false);
        auto fonts = Ops(run.device, "CreateFont");
        // The header font first, the body font last (a fitted font is searched for).
        ASSERT_GE(fonts.size(), 2u) << columns;
        // 14 points at 600 dpi: a character height of 117 device units.
        EXPECT_EQ(fonts[0].IntOr("height", 0), -117);
        const qv::JsonValue& body = fonts.back();
        if (columns <= 2) {
            EXPECT_EQ(fonts.size(), 2u);
            EXPECT_EQ(body.IntOr("height", 0), -117) << columns;
        } else {
            // Fitted: columns x 28 characters fill the page width.
            EXPECT_NE(body.IntOr("height", 0), -117) << columns;
            qv::PageMeasures m = run.device.PageSize();
            qv::RecordingDevice probe;
            int id = probe.CreateFont({static_cast<int>(body.IntOr("height", 0)), 0, 400, false, false, false, 0,
                                       qv::kFixedPitch, "Courier New"});
            probe.SelectFont(id);
            int cw = probe.GetTextMetrics().aveCharWidth;
            EXPECT_LE(columns * 28 * cw, m.physicalWidth - 2 * m.marginLeft) << columns;
            // The two bounds hold the fit from both sides: the row must not be wider than the page
            // between its margins, and a row a fifth wider must no longer fit. A font that is
            // merely small enough fails here.
            EXPECT_GT(columns * 28 * cw * 12 / 10, m.physicalWidth - 2 * m.marginLeft) << columns;
        }
    }
}

// Both ends of the mark are printed: records 10 to 14 make five strokes, and the deleted record 12
// is the third, strokes[2]. The colour has red in its low byte, so 0x0000FF is red; the printer
// run leaves that stroke black.
TEST(NotesPrint, DeletedRecordsAreRedInPdfOnlyAndMarkedSectionPrintsAlone) {
    qv::NoteFile notes = MakeNotes(Strokes(30));
    notes.records[12].flags = qv::kNoteDeleted;
    notes.markBegin = 10;
    notes.markEnd = 14;
    for (bool pdf : {false, true}) {
        PrintedRun run;
        PrintRun(run, notes, 2, pdf);
        std::vector<Drawn> strokes;
        for (const auto& t : DrawnTexts(run.device))
            if (t.text.size() == 24) strokes.push_back(t);
        ASSERT_EQ(strokes.size(), 5u);
        EXPECT_EQ(strokes[0].text, qv::RenderStroke(notes.records[10].stroke));
        EXPECT_EQ(strokes[2].colour, pdf ? 0x0000FFu : 0u);
        EXPECT_EQ(strokes[1].colour, 0u);
        EXPECT_EQ(Ops(run.device, "StartPage").size(), 1u);
        EXPECT_EQ(run.ui.shown.back().text,
                  pdf ? "The note file has been converted to PDF." : "The note file has been printed.");
    }
}

TEST(NotesPrintDialog, OpeningAndConfirmingStoreTheSettings) {
    qvtest::TempDir dir;
    qv::StenoSettings settings;
    // The new folder holds no STENO.ATF yet, so the dialog opens on the starting values of the
    // settings: three columns and Courier New.
    settings.Load(dir / "STENO.ATF");
    qv::NotesPrintDialogModel dlg;
    dlg.Open(settings, "SMITH", true, {"Quorvanta PDF Printer", "office"}, "office");
    EXPECT_TRUE(dlg.exportToPdf);
    EXPECT_TRUE(dlg.PdfNameEnabled());
    EXPECT_EQ(dlg.pdfFileName, "SMITH");
    EXPECT_EQ(dlg.columns, "3");
    EXPECT_EQ(dlg.printer, "office");
    EXPECT_EQ(dlg.fontFace, "Courier New");
    dlg.header = "Deposition of Maria Delgado";
    dlg.headerPageColumn = "60";
    dlg.columns = "4";
    dlg.headerJobName = true;
    // Confirm both writes the file and returns the name of the device to print on. With the export
    // on that is the PDF converter, although "office" is still the chosen printer.
    EXPECT_EQ(dlg.Confirm(settings, dir / "STENO.ATF"), "Quorvanta PDF Converter");
    qv::StenoSettings back;
    ASSERT_EQ(back.Load(dir / "STENO.ATF"), 570);
    EXPECT_EQ(back.headerText(), "Deposition of Maria Delgado");
    EXPECT_EQ(back.headerPageColumn(), 60);
    EXPECT_EQ(back.columns(), 4);
    EXPECT_EQ(back.headerJobName(), 1);
    EXPECT_EQ(back.exportToPdf(), 1);
    EXPECT_EQ(back.pdfFileName(), "SMITH");

    qv::NotesPrintDialogModel print;
    // The stored settings still say exportToPdf, but the flag given to Open decides, so Confirm
    // returns the printer this time.
    print.Open(back, "SMITH", false, {"office"}, "office");
    EXPECT_FALSE(print.exportToPdf);
    EXPECT_FALSE(print.PdfNameEnabled());
    EXPECT_EQ(print.Confirm(back, dir / "STENO.ATF"), "office");
}

TEST(FontChooser, ListsFixedPitchFacesAndSelectsTheCurrentOne) {
    auto faces = qv::FixedPitchFaces();
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Liberation Mono"), faces.end());
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "Liberation Sans"), faces.end());
    qv::FontChooserModel chooser;
    chooser.Open(faces, "Liberation Mono");
    ASSERT_GE(chooser.selected, 0);
    EXPECT_EQ(chooser.faces[static_cast<size_t>(chooser.selected)], "Liberation Mono");
    chooser.Open(faces, "liberation mono");
    // Faces are matched with regard to case, and opening again drops the earlier selection; -1
    // stands for none.
    EXPECT_EQ(chooser.selected, -1);
    // A face name is cut to 31 characters, which with a closing null fill the 32 of a Windows font
    // description.
    EXPECT_EQ(qv::FontChooserModel::Confirm(std::string(40, 'x')).size(), 31u);
}

// The words of a PDF with their boxes, page by page (poppler's `pdftotext -bbox`), and
// each page's size.
struct BoxWord {
    // In points, with y counted down from the top of the page: the header has the smallest yMin
    // and the footer the largest.
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct BoxPage {
    double width = 0, height = 0;
    std::vector<BoxWord> words;
};
std::vector<BoxPage> BoxPages(const std::string& pdf) {
    std::string out, err;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-bbox", pdf, "-"}, out, err), 0) << err;
    std::vector<BoxPage> pages;
    std::regex pageStart(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator p(out.begin(), out.end(), pageStart), e; p != e; ++p) {
        BoxPage page;
        page.width = std::stod((*p)[1]);
        page.height = std::stod((*p)[2]);
        // Only the text between this page tag and its closing tag is searched, so a word cannot be
        // counted on the wrong page. The copy in body must outlive the word iterators, which point
        // into it.
        size_t from = static_cast<size_t>(p->position() + p->length());
        size_t to = out.find("</page>", from);
        std::string body = out.substr(from, to - from);
        for (std::sregex_iterator w(body.begin(), body.end(), word), we; w != we; ++w)
            page.words.push_back(
                {std::stod((*w)[1]), std::stod((*w)[2]), std::stod((*w)[3]), std::stod((*w)[4]), (*w)[5]});
        pages.push_back(page);
    }
    return pages;
}

// Notes written to PDF keep the 18-point margin on every side: no word of any page,
// header, strokes or footer, lies closer to the paper's edge, whatever the number of
// columns and however long the header and footer lines are; the footer's page number
// and its text are both there, and so is the header's page number.
TEST(NotesPrint, PdfPagesKeepTheMarginOnEverySide) {
    // Three kinds of stroke in turn: all keys at once, then the leftmost and the rightmost key
    // alone, so that words stand at both edges of a column.
    std::vector<std::string> keys;
    for (int i = 0; i < 260; ++i) keys.push_back(i % 3 == 0 ? "#STKPWHRAO*EUFRPBLGTSDZ" : i % 3 == 1 ? "S" : "Z");
    qv::NoteFile notes = MakeNotes(keys, "SMITH");
    const std::string longHeader = "Deposition of Maria Delgado taken on behalf of the plaintiff in Superior Court";
    const std::string longFooter = "Jones Reporting, certified shorthand reporters, 100 Main Street, Springfield";
    struct Case {
        int columns;
        std::string header;
        int headerColumn;
        std::string footer;
    };
    // The last case is about length. Its header text and job name take 86 characters and the page
    // number ends in column 96. At 14 points a Courier character is 8.4 points wide, so 96 would
    // need about 806 points, more than the width of a Letter or A4 page; the line fits only in a
    // smaller font.
    const Case cases[] = {
        {1, "Deposition", 30, "Jones Reporting"},
        {3, "Deposition", 30, "Jones Reporting"},
        {5, "Deposition", 30, "Jones Reporting"},
        {3, longHeader, 96, longFooter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, header of " + std::to_string(c.header.size()));
        qvtest::TempDir dir;
        qv::ScriptedUserInterface ui;
        qv::PdfDevice device(ui);
        qv::StenoSettings settings;
        settings.setColumns(c.columns);
        settings.setPrintFontFace("Courier New");
        settings.setHeaderText(c.header);
        settings.setHeaderJobName(1);
        settings.setHeaderPageColumn(c.headerColumn);
        settings.setFooterText(c.footer);
        settings.setFooterReporterCode(1);
        qv::NotesPrintJob job;
        job.notes = &notes;
        job.jobName = "SMITH";
        job.reporterCode = "RJONES";
        job.toPdf = true;
        job.pdfPath = dir / "SMITH.PDF";
        ASSERT_TRUE(qv::PrintNotes(device, job, settings, ui));
        auto pages = BoxPages(job.pdfPath);
        ASSERT_GE(pages.size(), 1u);
        for (size_t p = 0; p < pages.size(); ++p) {
            const BoxPage& page = pages[p];
            ASSERT_GT(page.width, 500);
            ASSERT_FALSE(page.words.empty());
            double left = 1e9, top = 1e9, right = 0, bottom = 0;
            for (const BoxWord& w : page.words) {
                left = std::min(left, w.xMin);
                top = std::min(top, w.yMin);
                right = std::max(right, w.xMax);
                bottom = std::max(bottom, w.yMax);
            }
            EXPECT_GE(left, 18.0) << "page " << p + 1;
            EXPECT_GE(top, 18.0) << "page " << p + 1;
            EXPECT_LE(right, page.width - 18.0) << "page " << p + 1;
            EXPECT_LE(bottom, page.height - 18.0) << "page " << p + 1;
            // The first line (header) and the last (footer), word by word.
            double headerY = 1e9, footerY = 0;
            // Words of one line are found by equal yMin. The exact comparison works because both
            // sides are numbers read from the same output, and words drawn as one text share their
            // top.
            for (const BoxWord& w : page.words) {
                headerY = std::min(headerY, w.yMin);
                footerY = std::max(footerY, w.yMin);
            }
            std::string header, footer;
            for (const BoxWord& w : page.words) {
                if (w.yMin == headerY) header += (header.empty() ? "" : " ") + w.text;
                if (w.yMin == footerY) footer += (footer.empty() ? "" : " ") + w.text;
            }
            // Joining the words with one blank drops the padding, so these checks cover order and
            // completeness, not columns. Page 1 of the first case reads "Deposition - SMITH 1" and
            // "1 Jones Reporting - RJONES".
            EXPECT_EQ(header, c.header + " - SMITH " + std::to_string(p + 1)) << "page " << p + 1;
            EXPECT_EQ(footer, std::to_string(p + 1) + " " + c.footer + " - RJONES") << "page " << p + 1;
        }
    }
}

// A printer keeps its own offsets: the header starts at the device's margins, as
// before; only a PDF run moves in to the PDF margin.
TEST(NotesPrint, APrinterKeepsItsOffsetsAndAPdfRunKeepsTheMargin) {
    qv::NoteFile notes = MakeNotes(Strokes(20));
    for (bool pdf : {false, true}) {
        PrintedRun run;
        PrintRun(run, notes, 3, pdf);
        ASSERT_TRUE(run.ok);
        const qv::PageMeasures m = run.device.PageSize();
        auto texts = DrawnTexts(run.device);
        ASSERT_FALSE(texts.empty());
        int minX = texts[0].x, minY = texts[0].y;
        for (const auto& t : texts) {
            minX = std::min(minX, t.x);
            minY = std::min(minY, t.y);
        }
        // There are 72 points to the inch, so 18 are a quarter of it: 150 units at 600 dpi.
        const int margin = m.dpiX / 4;  // 18 points
        if (pdf) {
            EXPECT_GT(minX, margin);
            EXPECT_GE(minY, margin);
        } else {
            EXPECT_EQ(minX, m.marginLeft);
            EXPECT_EQ(minY, m.marginTop);
        }
        // Every rule lies inside the margins of the run.
        for (const auto& op : {"MoveTo", "LineTo"})
            for (const auto& v : Ops(run.device, op)) {
                // The default of -1 makes an operation without a coordinate fail; 0 would pass on
                // a printer.
                EXPECT_GE(v.IntOr("x", -1), pdf ? margin : 0) << op;
                EXPECT_LE(v.IntOr("x", 0), m.physicalWidth - (pdf ? margin : 0)) << op;
                EXPECT_GE(v.IntOr("y", -1), pdf ? margin : 0) << op;
                EXPECT_LE(v.IntOr("y", 0), m.physicalHeight - (pdf ? margin : 0)) << op;
            }
    }
}

TEST(NotesPrint, APdfThatCannotBeWrittenIsNoSuccess) {
    qvtest::TempDir dir;
    qv::NoteFile notes = MakeNotes(Strokes(10));
    qv::ScriptedUserInterface ui;
    qv::PdfDevice device(ui);
    qv::StenoSettings settings;
    qv::NotesPrintJob job;
    job.notes = &notes;
    job.jobName = notes.jobName;
    job.toPdf = true;
    // Nothing creates this folder, so the PDF cannot be written and PrintNotes has to return
    // false.
    job.pdfPath = dir / "no-such-folder/NOTES.PDF";
    EXPECT_FALSE(qv::PrintNotes(device, job, settings, ui));
    ASSERT_EQ(ui.shown.size(), 1u);  // the failure, told once
    EXPECT_NE(ui.shown[0].text.find("could not be written"), std::string::npos);
    EXPECT_FALSE(ui.Saw("The note file has been converted to PDF."));
}


// The progress procedure: asked with each page's number while the job runs; a stop at
// a page's start, in the middle of its lines or at its end cancels the device's
// document, tells no success and draws nothing after the stop.
TEST(NotesPrint, ProgressSeesEveryPageAndAStopCancelsTheDocument) {
    qv::NoteFile notes = MakeNotes(Strokes(400));
    auto run = [&](std::function<bool(int page, int call)> answer, PrintedRun& r, std::vector<int>& pages) {
        r.settings.setColumns(3);
        r.settings.setPrintFontFace("Courier New");
        qv::NotesPrintJob job;
        job.notes = &notes;
        job.jobName = notes.jobName;
        // Calls are numbered from 1, and the page is noted before the answer is given, so the
        // refused call is in the list too.
        int calls = 0;
        job.progress = [&](int page) {
            pages.push_back(page);
            return answer(page, ++calls);
        };
        r.ok = qv::PrintNotes(r.device, job, r.settings, r.ui);
    };
    // To the end: every page is announced, in order, and the job succeeds.
    PrintedRun full;
    std::vector<int> seen;
    run([](int, int) { return true; }, full, seen);
    ASSERT_TRUE(full.ok);
    const int pages = static_cast<int>(Ops(full.device, "EndPage").size());
    ASSERT_GE(pages, 3);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    for (int p = 1; p <= pages; ++p) EXPECT_NE(std::find(seen.begin(), seen.end(), p), seen.end()) << p;
    EXPECT_EQ(seen.back(), pages);
    EXPECT_TRUE(full.ui.Saw("The note file has been printed."));
    const size_t allStrokes = 400;

    struct Case {
        const char* name;
        std::function<bool(int page, int call)> answer;
        int lastPageStarted;  // StartPage operations that reach the device
        bool someStrokes;     // strokes drawn before the stop
    };
    // The first answer refuses call 1, before any page. The second refuses as soon as page 2 is
    // named, before its StartPage reaches the device. The third lets 19 calls pass and refuses the
    // twentieth, still on page 1.
    const Case cases[] = {
        {"at the document's start", [](int, int) { return false; }, 0, false},
        {"at the second page's start", [](int page, int) { return page < 2; }, 1, true},
        {"in the middle of the first page", [](int, int call) { return call < 20; }, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintedRun r;
        std::vector<int> asked;
        run(c.answer, r, asked);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.device.Cancelled());
        EXPECT_FALSE(r.ui.Saw("The note file has been printed."));
        EXPECT_TRUE(Ops(r.device, "EndDocument").empty());
        EXPECT_EQ(static_cast<int>(Ops(r.device, "StartPage").size()), c.lastPageStarted);
        size_t strokes = 0;
        for (const auto& t : DrawnTexts(r.device))
            if (t.text.size() == 24) ++strokes;
        EXPECT_EQ(strokes > 0, c.someStrokes);
        EXPECT_LT(strokes, allStrokes);
    }
    // A stop in the middle of a page draws no further line: exactly the lines asked
    // about before the "no" (the first call is the document's start, the second the
    // page's).
    PrintedRun mid;
    std::vector<int> asked;
    run([](int, int call) { return call < 20; }, mid, asked);
    size_t strokes = 0;
    for (const auto& t : DrawnTexts(mid.device))
        if (t.text.size() == 24) ++strokes;
    // Of the 20 calls two belong to the starts, which leaves 18 for lines. The stroke that goes
    // with the refused call is therefore among those drawn, and the call count shows that no
    // question follows a refusal.
    EXPECT_EQ(strokes, 18u);
    EXPECT_EQ(asked.size(), 20u);
}

}  // namespace
