// The print options dialog model and the print flow.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files.h"
#include "condensed/batch.h"
#include "condensed/printflow.h"
#include "condensed/printoptions.h"
#include "pdf/pdfdevice.h"
#include "render/recording.h"
#include "tests/condensed/condensed_testing.h"

namespace {

using D = qv::TessalinPrintOptionsDialog;

// Row 1, the PDF printer, is selected, so a dialog opened on this list gives PDF output even with
// the export box unticked. Tests that need a paper printer set selected to 0 before Open.
qv::PrinterChoice Printers() {
    qv::PrinterChoice pc;
    pc.names = {"Office Laser", qv::kPdfPrinterName};
    pc.selected = 1;
    return pc;
}

// Holds what the dialog needs to open: one volume with pages 1 to 40, job SMITH and a settings
// file that does not exist until a test or Ok writes it. setup points at info and volumes in this
// same object, so a copied fixture would still refer to the original's. The dialog goes on using
// settings and info after Open, so it is declared after them and destroyed before them.
struct DialogFixture {
    qvtest::TempDir dir;
    qv::InfoRecord info;
    qv::VolumeTable volumes;
    qv::TessalinSettings settings;
    qv::PrintOptionsMemory memory;
    qv::ScriptedUserInterface ui;
    qv::PdfConverter converter;
    D dialog;
    D::Setup setup;

    DialogFixture() {
        qv::InitInfoRecord(info);
        volumes.count = 1;
        volumes.first[0] = 1;
        volumes.last[0] = 40;
        setup.settingsFile = dir / "tessalin.atf";
        setup.jobName = "SMITH";
        setup.info = &info;
        setup.volumes = &volumes;
        setup.currentDirectory = dir.path();
        setup.printers = Printers();
    }
    // Kept apart from the constructor so that a test can alter the setup, the volumes or the
    // stored file before the controls are filled.
    void Open() { dialog.Open(setup, settings, memory, ui); }
};

// A PDF that cannot be written where it is to go: told with the file and the system's
// reason before anything is stored or connected; the dialog stays as the user left it.
TEST(TessalinPrintOptionsDialog, AnUnwritablePdfFolderKeepsTheDialogOpen) {
    DialogFixture f;
    f.Open();
    D& d = f.dialog;
    if (!d.Checked(D::kExportPdf)) d.Click(D::kExportPdf);
    d.Type(D::kPdfName, "missing/SMITH");
    d.Type(D::kHeader, "CONDENSED");
    qv::CondensedOptions options;
    EXPECT_FALSE(d.Ok(options, f.converter));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].caption, "Quorvanta - PDF Error");
    EXPECT_EQ(f.ui.shown[0].text,
              "The PDF file " + f.dir / "missing/SMITH.PDF" + " could not be written:\nNo such file or directory.");
    EXPECT_EQ(d.focus, D::kPdfName);
    EXPECT_EQ(d.Text(D::kPdfName), "missing/SMITH");
    EXPECT_EQ(d.Text(D::kHeader), "CONDENSED");
    EXPECT_FALSE(f.converter.active);
    EXPECT_FALSE(qv::FileExists(f.dir / "tessalin.atf")) << "nothing is stored for a refused OK";

    // The same dialog accepts a second OK once the folder is gone from the name; the message count
    // staying at 1 shows that the retry raised none.
    d.Type(D::kPdfName, "SMITH");
    EXPECT_TRUE(d.Ok(options, f.converter));
    EXPECT_EQ(options.pdfName, "SMITH");
    EXPECT_EQ(f.ui.shown.size(), 1u);
}

// tessalin.atf that cannot be stored: the print goes on; the file in full and the reason.
TEST(TessalinPrintOptionsDialog, SettingsThatCannotBeStoredNameTheFileAndTheReason) {
    DialogFixture f;
    std::filesystem::create_directory(f.dir / "tessalin.atf");  // a folder in its place
    f.Open();
    qv::CondensedOptions options;
    EXPECT_TRUE(f.dialog.Ok(options, f.converter));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    // Searching from position 0 makes this a prefix test, because the reason after the newline is
    // the system's own wording.
    EXPECT_EQ(f.ui.shown[0].text.rfind("The print settings could not be saved in " + f.dir / "tessalin.atf" + ":\n", 0),
              0u)
        << f.ui.shown[0].text;
}

TEST(TessalinPrintOptionsDialog, MissingSettingsFileGivesTheDefaults) {
    DialogFixture f;
    // With a paper printer and no PDF start the copies field is enabled and takes the focus;
    // started for PDF, the next test finds the focus on the PDF name.
    f.setup.printers->selected = 0;
    f.Open();
    D& d = f.dialog;
    EXPECT_TRUE(d.Checked(D::kWithIndex));
    EXPECT_FALSE(d.Checked(D::kDoubleSided));
    EXPECT_FALSE(d.Control(D::kDontPrintReverse).enabled);
    EXPECT_EQ(d.Control(D::kPagesPerSide).SelectedText(), "4");
    EXPECT_FALSE(d.Checked(D::kWithNotes));
    EXPECT_EQ(d.Text(D::kCopies), "1");
    EXPECT_EQ(d.focus, D::kCopies);
    EXPECT_FALSE(d.Checked(D::kRoughDraft));
    EXPECT_FALSE(d.Checked(D::kExportPdf));
    EXPECT_FALSE(d.Control(D::kPdfName).enabled);
    EXPECT_EQ(d.Text(D::kPdfName), "SMITH");
    EXPECT_EQ(d.Text(D::kJobName), "SMITH");
    EXPECT_TRUE(d.Checked(D::kAll));
    EXPECT_FALSE(d.Control(D::kVolumes).enabled);
    EXPECT_FALSE(d.Control(D::kTimeStamps).enabled);  // no SMITH.tim
    EXPECT_FALSE(d.Control(D::kRedacted).enabled);
    EXPECT_FALSE(d.Control(D::kBeginPage).enabled);
    EXPECT_EQ(d.Text(D::kBeginPage), "0");
    EXPECT_TRUE(d.Checked(D::kBindNone));
    EXPECT_TRUE(d.Checked(D::kLeftToRight));
}

// Gives the file, the information record and the setup differing values to show which source wins.
// Footer: useInfoFooter is 1, so the record's text hides the stored one. PDF name: job SMITH plus
// the stored suffix gives SMITH-C. Rough draft: the stored 1 is not taken over, and the box opens
// clear.
TEST(TessalinPrintOptionsDialog, StoredValuesAndTheFormerLayout) {
    DialogFixture f;
    qv::TessalinSettings s;
    s.setFormerPagesPerSide('N');  // 4 pages with notes, the older form
    s.setHeaderText("");
    s.setFooterText("stored footer");
    s.setUseInfoFooter(1);
    s.setAddSuffix(1);
    s.setJobSuffix("-C");
    s.setRoughDraft(1);
    s.setPageOrder('T');
    s.setBindAt('L');
    s.setWordIndex('O');
    s.Save(f.setup.settingsFile);
    f.info.setDefaultHeaderText("DEFAULT HEADER");
    f.info.setInfoFooter("info footer");
    f.volumes.hasRedacted = true;
    f.dir.Write("smith.TIM", "x");
    f.setup.pdfAtStart = true;
    f.setup.timeAdjust = -12;
    f.Open();
    D& d = f.dialog;
    EXPECT_EQ(d.Control(D::kPagesPerSide).SelectedText(), "4");
    EXPECT_TRUE(d.Checked(D::kWithNotes));
    EXPECT_EQ(d.Text(D::kHeader), "DEFAULT HEADER");
    EXPECT_EQ(d.Text(D::kFooter), "info footer");
    EXPECT_FALSE(d.Checked(D::kRoughDraft));
    EXPECT_TRUE(d.Checked(D::kExportPdf));
    EXPECT_EQ(d.Text(D::kPdfName), "SMITH-C");
    EXPECT_EQ(d.focus, D::kPdfName);
    EXPECT_FALSE(d.Control(D::kCopies).enabled);
    EXPECT_TRUE(d.Checked(D::kTopToBottom));
    EXPECT_TRUE(d.Checked(D::kBindLeft));
    EXPECT_TRUE(d.Checked(D::kIndexOnly));
    EXPECT_TRUE(d.Control(D::kBeginPage).enabled);
    EXPECT_TRUE(d.Control(D::kRedacted).enabled);
    EXPECT_TRUE(d.Checked(D::kRedacted));
    EXPECT_TRUE(d.Control(D::kTimeStamps).enabled);  // found without regard to case
    EXPECT_FALSE(d.Control(D::kAdjustment).visible);
    // The adjustment field appears once time stamps are ticked and shows timeAdjust from the
    // setup, here -12.
    d.Click(D::kTimeStamps);
    EXPECT_TRUE(d.Control(D::kAdjustment).visible);
    EXPECT_EQ(d.Text(D::kAdjustment), "-12");

    d.Click(D::kUseInfoFooter);  // off: the stored footer comes back
    EXPECT_EQ(d.Text(D::kFooter), "stored footer");
    d.Click(D::kUseInfoFooter);
    EXPECT_EQ(d.Text(D::kFooter), "info footer");
}

TEST(TessalinPrintOptionsDialog, ControlsFollowEachOther) {
    DialogFixture f;
    f.setup.printers->selected = 0;
    f.Open();
    D& d = f.dialog;
    // The 3 is there to be lost: ticking PDF export sets the copies back to 1 and disables the
    // field.
    d.Type(D::kCopies, "3");
    d.Click(D::kExportPdf);
    EXPECT_TRUE(d.Control(D::kPdfName).enabled);
    EXPECT_TRUE(d.Control(D::kDigitallySign).enabled);
    EXPECT_TRUE(d.Control(D::kPdfOptions).enabled);
    EXPECT_FALSE(d.Control(D::kCopies).enabled);
    EXPECT_EQ(d.Text(D::kCopies), "1");
    EXPECT_EQ(d.focus, D::kPdfName);
    d.Click(D::kExportPdf);
    EXPECT_TRUE(d.Control(D::kCopies).enabled);
    EXPECT_FALSE(d.Control(D::kPdfName).enabled);

    d.Click(D::kDoubleSided);
    EXPECT_TRUE(d.Control(D::kDontPrintReverse).enabled);
    d.Click(D::kDontPrintReverse);
    // Turning double-sided off must also clear the dependent box, otherwise a disabled but ticked
    // choice could still reach the print options.
    d.Click(D::kDoubleSided);
    EXPECT_FALSE(d.Checked(D::kDontPrintReverse));
    EXPECT_FALSE(d.Control(D::kDontPrintReverse).enabled);

    d.Click(D::kIndexOnly);
    EXPECT_TRUE(d.Control(D::kBeginPage).enabled);
    EXPECT_EQ(d.focus, D::kBeginPage);
    d.Click(D::kWithoutIndex);
    EXPECT_FALSE(d.Control(D::kBeginPage).enabled);
    EXPECT_FALSE(d.Checked(D::kIndexOnly));

    d.Type(D::kPageText, "4-7");
    EXPECT_TRUE(d.Checked(D::kPages));
    EXPECT_FALSE(d.Checked(D::kAll));
    // Overlong input is cut, not refused: 90 characters leave 81 in the header and 30 leave 25 in
    // the job name. OK cuts the header once more, to 80.
    d.Type(D::kHeader, std::string(90, 'h'));
    EXPECT_EQ(d.Text(D::kHeader).size(), 81u);
    d.Type(D::kJobName, std::string(30, 'j'));
    EXPECT_EQ(d.Text(D::kJobName).size(), 25u);

    qv::TessalinSettings prefs;
    prefs.setDefaultToPdf(1);
    d.AfterPreferences(prefs);
    EXPECT_TRUE(d.Checked(D::kExportPdf));
    EXPECT_FALSE(d.Control(D::kCopies).enabled);
}

// Follows one set of choices to the places where Ok leaves them: the options for the run, the
// converter, the memory object and the settings file.
TEST(TessalinPrintOptionsDialog, OkStoresTheSettingsAndGivesTheRunItsOptions) {
    DialogFixture f;
    f.volumes.hasRedacted = true;
    f.Open();
    D& d = f.dialog;
    d.Click(D::kExportPdf);  // on (the PDF printer is selected anyway)
    // The name is cut at its first dot, so out.smith.pdf becomes out in the options and in the
    // file.
    d.Type(D::kPdfName, "out.smith.pdf");
    d.Type(D::kHeader, std::string(81, 'H'));
    d.Control(D::kPagesPerSide).selected = 3;
    d.Click(D::kTopToBottom);
    d.Click(D::kBindTop);
    d.Click(D::kWithNotes);
    d.Click(D::kLandscape);
    d.Click(D::kLegalPaper);
    d.Click(D::kRoughDraft);
    d.Click(D::kRedacted);  // unchecked: redacted text prints as asterisks
    d.Click(D::kRemoveHeaderText);
    // The list may be typed out of order: 7,2-3 gives two ranges with 2-3 first.
    d.Type(D::kPageText, "7,2-3");
    qv::CondensedOptions o;
    ASSERT_TRUE(d.Ok(o, f.converter)) << (f.ui.shown.empty() ? "" : f.ui.shown.back().text);
    EXPECT_TRUE(o.pdf);
    EXPECT_EQ(o.pdfName, "out");
    EXPECT_EQ(o.pagesPerSide, 8);
    EXPECT_EQ(o.order, qv::PageOrder::TopToBottom);
    EXPECT_EQ(o.bind, qv::BindAt::Top);
    EXPECT_TRUE(o.withNotes);
    EXPECT_TRUE(o.roughDraft);
    EXPECT_FALSE(o.printRedacted);
    EXPECT_TRUE(o.removeHeaderText);
    EXPECT_EQ(o.copies, 1);
    ASSERT_EQ(o.selection.count, 2);
    EXPECT_EQ(o.selection.beginPage[0], 2);
    EXPECT_EQ(o.selection.endPage[0], 3);
    EXPECT_EQ(o.headerText.size(), 80u);
    EXPECT_EQ(d.printerName(), qv::kPdfPrinterName);
    EXPECT_TRUE(f.converter.active);
    EXPECT_TRUE(f.converter.landscape());
    EXPECT_TRUE(f.converter.legal());
    EXPECT_EQ(f.memory.requests, 0xC0u);

    qv::TessalinSettings written;
    ASSERT_TRUE(written.Load(f.setup.settingsFile));
    EXPECT_EQ(written.pagesPerSide(), 8);
    // Both page fields are written. The former one gets N beside the 8, the same letter that gave
    // 4 pages with notes when it stood alone.
    EXPECT_EQ(written.formerPagesPerSide(), 'N');
    EXPECT_EQ(written.pdfName(), "out");
    EXPECT_EQ(written.roughDraft(), 0);  // stored after the file was written
    // The settings in memory keep the tick while the file holds 0, so setting the value before the
    // file is saved would fail the check above.
    EXPECT_EQ(f.settings.roughDraft(), 1);
    EXPECT_EQ(written.pageOrder(), 'T');
    EXPECT_EQ(written.bindAt(), 'T');
    EXPECT_EQ(written.withNotes(), 1);
    EXPECT_EQ(written.exportToPdf(), 1);
    EXPECT_EQ(written.headerText().size(), 80u);
}

// Three refusals, each in its own scope with a fresh fixture so that messages and files do not
// carry over. Ok returns false and leaves the dialog usable, as the last block shows by calling it
// again.
TEST(TessalinPrintOptionsDialog, OkRefusalsKeepTheDialogOpen) {
    {
        DialogFixture f;
        f.Open();
        f.dialog.Click(D::kPages);
        qv::CondensedOptions o;
        EXPECT_FALSE(f.dialog.Ok(o, f.converter));
        EXPECT_TRUE(f.ui.Saw(" No page numbers entered "));
        EXPECT_EQ(f.dialog.focus, D::kPageText);
    }
    {
        DialogFixture f;
        f.Open();
        f.dialog.Type(D::kPageText, "35-60");  // beyond the transcript's pages 1-40
        f.ui.answers = {qv::Answer::No};
        qv::CondensedOptions o;
        EXPECT_FALSE(f.dialog.Ok(o, f.converter));
        ASSERT_FALSE(f.ui.shown.empty());
        EXPECT_EQ(f.ui.shown[0].caption, "Quorvanta - Wrong Page Numbers");
    }
    {
        DialogFixture f;
        f.Open();
        f.dialog.Click(D::kDigitallySign);
        qv::CondensedOptions o;
        EXPECT_FALSE(f.dialog.Ok(o, f.converter));
        EXPECT_TRUE(f.ui.Saw("You must click on the Digital Options button\nand enter your digital signature name."));
        qv::EsignSettings es;
        es.setSignerName("Rita Jones");
        // The signer's name is saved while the dialog is open and the next Ok accepts it, so the
        // name is looked up at OK and not held from Open.
        es.Save(f.dir / "esign.atf");
        EXPECT_TRUE(f.dialog.Ok(o, f.converter));
        EXPECT_TRUE(o.digitallySign);
    }
}

// Covers the other way to a PDF: the fixture's selected printer alone sets options.pdf, with the
// box left clear. Code that asks whether the output is a PDF must therefore use pdfOutput or the
// options, not the check box.
TEST(TessalinPrintOptionsDialog, ThePdfPrinterGivesPdfOutputWithoutTheCheckBox) {
    DialogFixture f;
    f.Open();
    ASSERT_FALSE(f.dialog.Checked(D::kExportPdf));
    qv::CondensedOptions o;
    ASSERT_TRUE(f.dialog.Ok(o, f.converter));
    EXPECT_TRUE(o.pdf);
    EXPECT_TRUE(f.dialog.pdfOutput());
}

TEST(TessalinPrintOptionsDialog, FontChangeGoesToTheRecordInMemoryOnly) {
    DialogFixture f;
    f.Open();
    ASSERT_TRUE(f.dialog.FontsQuestion().has_value());
    EXPECT_EQ(f.dialog.FontsQuestion()->caption, "Quorvanta - Change Font");
    EXPECT_TRUE(f.dialog.FixedFontsOnly());
    // The size is in tenths of a point: 85 is 8.5 points, and the record's whole-point field reads
    // 8.
    f.dialog.ApplyFont("Lucida Console", "Bold", 85);
    EXPECT_EQ(f.info.font(8).face, "Lucida Console");
    EXPECT_EQ(f.info.font(8).points, 8);
    // Changed through the fixture after Open, yet the dialog sees it at once: it works on the
    // caller's settings, which must therefore outlive it.
    f.settings.setFontQuestionAnswer(1);
    EXPECT_FALSE(f.dialog.FontsQuestion().has_value());
}

// Both volumes start at page 1, so a page number alone does not name a place; the volume is picked
// by its number, counted from 1. The batch values are put into an open dialog and then pass
// through the ordinary Ok, so they meet the same checks as typed ones.
TEST(BatchOptions, ApplyToTheDialog) {
    DialogFixture f;
    f.volumes.count = 2;
    f.volumes.first[1] = 1;
    f.volumes.last[1] = 10;
    f.Open();
    qv::TessalinBatchOptions b;
    b.pagesPerSide = 6;
    b.pageOrder = 'T';
    b.wordIndex = 'O';
    b.beginPageNumber = 120;
    b.volume = 2;
    b.pdfName = "vol2";
    b.pdf = true;
    std::string err;
    ASSERT_TRUE(qv::ApplyBatchOptions(f.dialog, b, err)) << err;
    qv::CondensedOptions o;
    ASSERT_TRUE(f.dialog.Ok(o, f.converter));
    EXPECT_EQ(o.pagesPerSide, 6);
    EXPECT_EQ(o.order, qv::PageOrder::TopToBottom);
    EXPECT_EQ(o.wordIndex, 'O');
    EXPECT_EQ(o.beginPageNumber, 120);
    EXPECT_EQ(o.pdfName, "vol2");
    EXPECT_EQ(f.dialog.chosenVolume(), 2);

    // Each bad request sets one field alone, so the refusal has one cause: a printer that is not
    // in the list, then time stamps without a .tim file.
    qv::TessalinBatchOptions bad;
    bad.printer = "No Such Printer";
    EXPECT_FALSE(qv::ApplyBatchOptions(f.dialog, bad, err));
    qv::TessalinBatchOptions ts;
    ts.timeStamps = true;  // no SMITH.tim
    EXPECT_FALSE(qv::ApplyBatchOptions(f.dialog, ts, err));
}

// ---------------------------------------------------------------------------------
// The print flow.

class TestHost : public qv::TessalinHost {
public:
    bool confirm = true;
    int runs = 0;
    std::string pdfName;     // "" = "flow" and the run's number
    bool recording = false;  // draw on the recording device instead of the PDF device
    // Plays the user: false is a cancel, otherwise a PDF name is typed and Ok decides. A refusing
    // Ok therefore looks like a cancel to the flow. runs goes up later, in CreateDevice, so the
    // first job is named flow0 and a second one flow1.
    bool RunPrintOptions(D& dialog, qv::CondensedOptions& options, qv::PdfConverter& converter) override {
        if (!confirm) return false;
        dialog.Type(D::kPdfName, pdfName.empty() ? "flow" + std::to_string(runs) : pdfName);
        return dialog.Ok(options, converter);
    }
    // Counts the devices asked for, so runs at 0 proves that a flow ended before it reached a
    // print device.
    std::unique_ptr<qv::PrintDevice> CreateDevice(const std::string&, const qv::PageSettings&,
                                                  qv::UserInterface& ui) override {
        ++runs;
        if (recording) return std::make_unique<qv::RecordingDevice>();
        return std::make_unique<qv::PdfDevice>(ui, 0u, ctest::Fonts());
    }
};

// A job folder with one transcript, SMITH.WRK of two pages, and RJONES.INF, the information file
// its reporter code leads to. The folder, printers and files are in place before StartTessalin
// runs; tests then set the command line or the scripted answers and call the flow.
struct FlowFixture {
    qvtest::TempDir dir;
    qv::TessalinProgram program;
    qv::ScriptedUserInterface ui;
    TestHost host;
    FlowFixture() {
        program.currentDirectory = dir.path();
        program.printers = Printers();
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        // The file is the record's raw bytes; the length is passed along because a zero byte among
        // them would end a C string early.
        dir.Write("RJONES.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
        dir.Write("SMITH.WRK", ctest::MakeTranscript(ctest::NumberedPages(2)));
        qv::StartTessalin(program);
    }
};

// Besides the PDF, the flow must leave SMITH and RJONES recorded as the current job in the folder.
// The printed result is optional, and tests that do not need it leave it out.
TEST(TessalinFlow, JobFromTheCommandLinePrintsAndRecordsTheCurrentJob) {
    FlowFixture f;
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "smith.wrk";  // found without regard to case
    bool printed = false;
    EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui, &printed), qv::FlowOutcome::EndProgram);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(qv::FileExists(f.dir / "flow0.PDF"));
    std::string job, code;
    qv::FindCurrentJob(f.dir.path(), job, code);
    EXPECT_EQ(job, "SMITH");
    EXPECT_EQ(code, "RJONES");
    EXPECT_TRUE(f.ui.Saw("Do you wish to view the PDF file? "));
    EXPECT_FALSE(f.ui.Saw("File successfully printed.\nAny more files to print?"));  // job= ends the program
}

TEST(TessalinFlow, FileDialogAndPrintAnother) {
    FlowFixture f;
    f.dir.Write("QUORVANT.DAT", "smith.wrk rjones\r\n");
    f.program.settings.setAskPrintAnother(1);
    f.program.settings.Save(f.dir / "tessalin.atf");
    // One choice for each pass: the Yes to the second question brings the file dialog back, and
    // the final No ends the program. The two runs write flow0 and flow1.
    f.ui.fileChoices = {f.dir / "SMITH.WRK", f.dir / "SMITH.WRK"};
    f.ui.answers = {qv::Answer::No, qv::Answer::Yes, qv::Answer::No, qv::Answer::No};  // view, more, view, more
    EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui), qv::FlowOutcome::EndProgram);
    EXPECT_EQ(f.host.runs, 2);
    ASSERT_EQ(f.ui.fileRequests.size(), 2u);
    EXPECT_EQ(f.ui.fileRequests[0], " Job to Print ");

    FlowFixture g;
    // Cancel in the file dialog: nothing is said, the window stays.
    EXPECT_EQ(qv::RunTessalinPrintFlow(g.program, g.host, g.ui), qv::FlowOutcome::WindowStays);
    EXPECT_TRUE(g.ui.shown.empty());
}

// Each case spoils one thing in a fresh job folder and expects the flow to stop before the options
// dialog with a single error message. The window stays open so that the user can go on, unlike
// after a cancel in the options dialog, which ends the program although hasJob is set there too.
TEST(TessalinFlow, MessagesBeforeTheDialog) {
    struct Case {
        const char* name;
        std::function<void(FlowFixture&)> setup;
        const char* text;
        qv::FlowOutcome outcome;
    } cases[] = {
        {"no reporter code",
         [](FlowFixture& f) {
             f.dir.Write("PLAIN.WRK", "text\r\ncompanion\r\n");
             f.program.commandLine.job = f.dir / "PLAIN.WRK";
         },
         " File did not contain a reporter code ", qv::FlowOutcome::WindowStays},
        {"no information file here",
         [](FlowFixture& f) {
             std::remove((f.dir / "RJONES.INF").c_str());
             f.program.commandLine.job = f.dir / "SMITH.WRK";
         },
         " Reporter information file not found ", qv::FlowOutcome::WindowStays},
        {"transcript missing", [](FlowFixture& f) { f.program.commandLine.job = f.dir / "GONE.WRK"; },
         " File not found ", qv::FlowOutcome::WindowStays},
        {"transcript empty",
         [](FlowFixture& f) {
             f.dir.Write("EMPTY.WRK", "");
             f.program.commandLine.job = f.dir / "EMPTY.WRK";
         },
         " File not found ", qv::FlowOutcome::WindowStays},
        {"print file missing", [](FlowFixture& f) { f.program.commandLine.job = f.dir / "GONE.PRN"; },
         " File not found ", qv::FlowOutcome::WindowStays},
    };
    for (const auto& c : cases) {
        FlowFixture f;
        f.program.commandLine.hasJob = true;
        c.setup(f);
        EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui), c.outcome) << c.name;
        EXPECT_TRUE(f.ui.Saw(c.text)) << c.name;
        EXPECT_EQ(f.ui.shown.size(), 1u) << c.name << ": one message, nothing before it";
        EXPECT_EQ(f.ui.shown[0].caption, " Error ") << c.name;
        EXPECT_EQ(f.host.runs, 0) << c.name;
    }
}

// A stored legacy printer setting (the editing program may write it) prints here like
// any other job: there is no legacy print program to hand it to. The byte stays.
TEST(TessalinFlow, AStoredLegacyPrinterPrintsHere) {
    FlowFixture f;
    f.program.settings.setLegacyPrinter(1);
    ASSERT_TRUE(f.program.settings.Save(f.dir / "tessalin.atf"));
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "SMITH.WRK";
    bool printed = false;
    EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui, &printed), qv::FlowOutcome::EndProgram);
    EXPECT_TRUE(printed);
    EXPECT_EQ(f.host.runs, 1);
    EXPECT_TRUE(qv::FileExists(f.dir / "flow0.PDF"));
    for (const auto& m : f.ui.shown) EXPECT_EQ(m.text.find("tessalin16"), std::string::npos) << m.text;
    qv::TessalinSettings after;
    ASSERT_TRUE(after.Load(f.dir / "tessalin.atf"));
    EXPECT_EQ(after.legacyPrinter(), 1);
}

// The status dialog is closed before "View PDF?" is asked (as velmar does): the
// question is not asked under a live Cancel button and a disabled main window.
TEST(TessalinFlow, TheStatusDialogClosesBeforeViewPdfIsAsked) {
    // Keeps a flag that tells whether the flow has the dialog open at a given moment.
    struct StatusDialog : qv::CondensedProgress {
        bool open = false;
        void Open(const std::string&) override { open = true; }
        void Close() override { open = false; }
    };
    // Looks at that flag on each question and then lets the scripted base class answer, so Saw
    // still finds the texts. progress must be set before the flow runs, since Ask reads through
    // it.
    struct Watching : qv::ScriptedUserInterface {
        const StatusDialog* progress = nullptr;
        bool askedWhileOpen = false;
        int asked = 0;
        qv::Answer Ask(const std::string& caption, const std::string& text, qv::Buttons buttons,
                       qv::Answer defaultAnswer, qv::Icon icon) override {
            ++asked;
            if (progress->open) askedWhileOpen = true;
            return ScriptedUserInterface::Ask(caption, text, buttons, defaultAnswer, icon);
        }
    };
    struct Host : TestHost {
        StatusDialog status;
        qv::CondensedProgress* Progress() override { return &status; }
    };
    FlowFixture f;
    Host host;
    Watching ui;
    ui.progress = &host.status;
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "SMITH.WRK";
    bool printed = false;
    qv::RunTessalinPrintFlow(f.program, host, ui, &printed);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(ui.Saw("Do you wish to view the PDF file? "));
    // With no question asked, the check below would pass without testing anything.
    EXPECT_GE(ui.asked, 1);
    EXPECT_FALSE(ui.askedWhileOpen);
    EXPECT_FALSE(host.status.open);
}

// " Job to Print " takes one file: several names typed into it print the first, and
// the user is told that one file is printed at a time (nothing dropped silently).
TEST(TessalinFlow, SeveralNamesPrintTheFirstAndSaySo) {
    FlowFixture f;
    f.dir.Write("JONES.WRK", ctest::MakeTranscript(ctest::NumberedPages(1)));
    f.ui.fileListChoices = {{f.dir / "SMITH.WRK", f.dir / "JONES.WRK"}};
    bool printed = false;
    qv::RunTessalinPrintFlow(f.program, f.host, f.ui, &printed);
    EXPECT_TRUE(printed);
    EXPECT_EQ(f.host.runs, 1);
    EXPECT_TRUE(
        f.ui.Saw("Tessalin prints one file at a time.\nSMITH.WRK is printed now; print the other files one "
                 "after the other."));
    std::string job, code;
    qv::FindCurrentJob(f.dir.path(), job, code);
    EXPECT_EQ(job, "SMITH");
    // One name: no such message.
    FlowFixture one;
    one.ui.fileChoices = {one.dir / "SMITH.WRK"};
    qv::RunTessalinPrintFlow(one.program, one.host, one.ui, &printed);
    for (const auto& m : one.ui.shown) EXPECT_EQ(m.text.find("one file at a time"), std::string::npos);
}

// A print file's options show the pages it holds, not "Pgs: 0 to 0".
TEST(TessalinFlow, APrintFileShowsThePagesItHolds) {
    FlowFixture f;
    std::string bytes;
    // Pages are numbered 12 to 14 so that a row built by counting pages, 1 to 3, can be told apart
    // from one read from the text. The form feed after the last page must not add a fourth.
    for (int page : {12, 13, 14}) {
        bytes += "                                                      " + std::to_string(page) + "\r\n";
        bytes += "          1   Q.   Where were you?\r\n";
        bytes += "          2   A.   At home.\r\n";
        bytes += "\f";
    }
    f.dir.Write("SMITH.PRN", bytes);
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "SMITH.PRN";
    // Preparing the job is enough: the volume table is filled before the options dialog, and
    // nothing is printed.
    ASSERT_EQ(qv::PrepareTessalinJob(f.program, f.ui), qv::PrepareOutcome::Ready);
    EXPECT_EQ(f.program.job.volumes.count, 1);
    EXPECT_EQ(qv::VolumeListRows(f.program.job.volumes), std::vector<std::string>{"Volume 1 - Pgs: 12 to 14"});
}

// The refusal comes from the dialog's Ok, which cannot write to the missing folder; TestHost
// passes its false on, and the flow ends as after a cancel. printed starts true so that the flow
// has to clear it.
TEST(TessalinFlow, AFileThatCannotBeWrittenIsNoSuccess) {
    FlowFixture f;
    // Asking for another file is switched on, so its absence below is due to the failure and not
    // to the setting.
    f.program.settings.setAskPrintAnother(1);
    f.program.settings.Save(f.dir / "tessalin.atf");
    f.ui.fileChoices = {f.dir / "SMITH.WRK"};
    f.host.pdfName = "no-such-folder/out";
    bool printed = true;
    EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui, &printed), qv::FlowOutcome::EndProgram);
    EXPECT_FALSE(printed);
    int told = 0;
    for (const auto& m : f.ui.shown)
        if (m.text.find("could not be written") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(f.ui.Saw("File successfully printed.\nAny more files to print?"));
    EXPECT_FALSE(f.ui.Saw("Do you wish to view the PDF file? "));
    EXPECT_FALSE(f.program.converter.active);
}

// The PDF printer is selected, so the options ask for a PDF, yet the recording device makes no
// file. The run still counts as printed, while no PDF is offered for viewing or reported as
// failed, and the converter is released.
TEST(TessalinFlow, ARecordingOfAPdfRunFinishesNothing) {
    FlowFixture f;
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "SMITH.WRK";
    f.host.recording = true;
    bool printed = false;
    qv::RunTessalinPrintFlow(f.program, f.host, f.ui, &printed);
    EXPECT_TRUE(printed);
    for (const auto& m : f.ui.shown) EXPECT_EQ(m.caption.find("PDF Error"), std::string::npos) << m.text;
    EXPECT_FALSE(f.ui.Saw("Do you wish to view the PDF file? "));
    EXPECT_FALSE(qv::FileExists(f.dir / "flow0.PDF"));
    EXPECT_FALSE(f.program.converter.active);
}

TEST(TessalinFlow, AReporterCodeThatIsAPathIsNoReporterCode) {
    // RJONES.INF stands one folder up: "RC=../RJONES" must not reach it.
    for (const std::string& code : std::vector<std::string>{"../RJONES", "/etc/RJONES", "sub/RJONES"}) {
        FlowFixture f;
        // RJONES.INF stands both one folder up and in sub, so those two paths lead to real files
        // and the refusal must come from the form of the code.
        std::filesystem::create_directories(f.dir / "jobs/sub");
        qvtest::WriteFile(f.dir / "jobs/sub/RJONES.INF", qvtest::ReadFile(f.dir / "RJONES.INF"));
        qvtest::WriteFile(f.dir / "jobs/SMITH.WRK", "text RC=" + code + "\r\ncompanion\r\n");
        f.program.commandLine.hasJob = true;
        f.program.commandLine.job = f.dir / "jobs/SMITH.WRK";
        f.program.currentDirectory = f.dir / "jobs";
        EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui), qv::FlowOutcome::WindowStays) << code;
        EXPECT_TRUE(f.ui.Saw(" File did not contain a reporter code ")) << code;
        EXPECT_EQ(f.host.runs, 0) << code;
    }
}

// Prints a whole job for each of three spellings of a redaction mark: the tags x0b and re, and the
// raw byte 0x8B. hasRedacted is the flag that enables the redacted box in the dialog, so a
// spelling missed here would leave the user without that choice.
TEST(TessalinFlow, ThePrePassFindsRedactionsWrittenAsTagsOrHighBytes) {
    for (const char* line : {"a <x0b>secret<x0b>", "a <re>secret<re>", "a \x8Bsecret\x8B"}) {
        FlowFixture f;
        f.dir.Write("SMITH.WRK", ctest::MakeTranscript({"first line", line, "last line"}));
        f.program.commandLine.hasJob = true;
        f.program.commandLine.job = f.dir / "SMITH.WRK";
        f.ui.answers = {qv::Answer::No};  // do not view the PDF
        EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui), qv::FlowOutcome::EndProgram) << line;
        EXPECT_TRUE(f.program.job.volumes.hasRedacted) << line;
    }
}

// With confirm false the host returns before it touches the dialog. Cancelling here ends the
// program, while cancelling the file dialog leaves the window open.
TEST(TessalinFlow, CancelInTheDialogEndsTheProgram) {
    FlowFixture f;
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "SMITH.WRK";
    f.host.confirm = false;
    EXPECT_EQ(qv::RunTessalinPrintFlow(f.program, f.host, f.ui), qv::FlowOutcome::EndProgram);
    EXPECT_EQ(f.host.runs, 0);
}

}  // namespace
