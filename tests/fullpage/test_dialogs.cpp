// The dialog logic as models (print options and preferences), the print.atf image
// and the command line.
#include <gtest/gtest.h>

#include <algorithm>

#include "fptest.h"
#include "fullpage/commandline.h"
#include "printcore/jobphases.h"
#include "tests/printcore/optiontabletesting.h"

namespace {

using D = qv::VelmarPrintOptionsDialog;
using P = qv::VelmarPreferencesDialog;

// Members are destroyed in reverse order, so the dialog goes first and the temporary directory
// last, after the ScopedCwd made from its path. The host is built on ui, which therefore has to be
// declared before it. Settings, job and run stay in the fixture because the dialog works on them
// after it is built: tests change t.settings while it is open and read t.run after OK.
struct Dialog {
    qvtest::TempDir dir;
    fptest::ScopedCwd cwd{dir.path()};
    qv::ScriptedUserInterface ui;
    fptest::TestHost host{ui};
    qv::PrintSettings settings;
    qv::JobState job;
    qv::PrintRun run;
    std::unique_ptr<D> dialog;

    // The default job has one volume with pages 1 to 40. The volume list text and the question
    // about pages outside the volume both rest on these numbers, so changing them breaks tests
    // further down.
    Dialog() {
        job.jobName = "SMITH";
        job.info = fptest::TestInfo();
        job.volumes.count = 1;
        job.volumes.first[0] = 1;
        job.volumes.last[0] = 40;
    }
    // Settings, job and files a test depends on must be in place before this call, because
    // Initialise fills the controls from them. RunPosted then carries out the work that was put
    // off, so a test sees the dialog as it is once it has settled. pdfAtStart stands for a start
    // with PDF export already asked for.
    D& Open(bool pdfAtStart = false) {
        dialog = std::make_unique<D>(settings, job, run, host, ui, pdfAtStart);
        dialog->Initialise();
        dialog->RunPosted();
        return *dialog;
    }
};

// Each setting is given a value that can be told from its neighbour's, such as 'Y' for the word
// index in the PDF and 'N' for the printed one, so that two controls filled from the wrong fields
// would show.
TEST(PrintOptions, InitialValuesFromSettingsAndJob) {
    Dialog t;
    t.settings.setDuplex(1);
    t.settings.setDontPrintReverse(1);
    t.settings.setWordIndexPdf('Y');
    t.settings.setWordIndexPrint('N');
    t.settings.setDigitallySign(1);
    t.settings.setQuoteFormat(1);
    t.settings.setLegalPaper(1);
    t.settings.setAddSuffix(1);
    t.settings.setSuffix("-cert");
    t.job.hasRedacted = true;
    t.job.info.setPrintUpperCase('Y');
    D& d = t.Open();
    EXPECT_EQ(d.Control(D::kPrinter).SelectedText(), "Office Laser");
    EXPECT_EQ(d.Text(D::kWhere), "Office Laser port");
    EXPECT_TRUE(d.Checked(D::kAll));
    EXPECT_EQ(d.Text(D::kCopies), "1");
    EXPECT_EQ(d.focus, D::kCopies);
    EXPECT_TRUE(d.Checked(D::kDuplex));
    EXPECT_TRUE(d.Control(D::kDontPrintReverse).enabled);
    EXPECT_TRUE(d.Checked(D::kDontPrintReverse));
    // The name is the job name with the suffix behind it, "SMITH" + "-cert", because
    // setAddSuffix(1) was given along with the suffix text.
    EXPECT_EQ(d.Text(D::kPdfName), "SMITH-cert");
    EXPECT_TRUE(d.Checked(D::kWordIndexPdf));
    EXPECT_FALSE(d.Checked(D::kWordIndexPrint));
    EXPECT_TRUE(d.Checked(D::kSign));
    EXPECT_FALSE(d.Control(D::kSign).enabled);  // until "Export to PDF"
    EXPECT_TRUE(d.Checked(D::kQuoteFormat));
    EXPECT_TRUE(d.Checked(D::kLegal));
    EXPECT_TRUE(d.Checked(D::kUpperCase));
    EXPECT_TRUE(d.Checked(D::kPrintRedacted));
    EXPECT_TRUE(d.Control(D::kPrintRedacted).enabled);
    // The job has redacted text but no confidential text, so one box is enabled and the other is
    // not. The disabled box still carries its caption for printing, which changes when PDF export
    // is chosen.
    EXPECT_FALSE(d.Control(D::kConfidential).enabled);
    EXPECT_EQ(d.Text(D::kConfidential), D::kConfidentialSeparately);
    // No SMITH.tim: no time stamps; one volume: the list is disabled.
    EXPECT_FALSE(d.Control(D::kStampsLeft).enabled);
    EXPECT_TRUE(d.Checked(D::kStampsNone));
    EXPECT_FALSE(d.Control(D::kVolume).enabled);
    // Built from the fixture's volume 1, first page 1 and last page 40. A single volume leaves
    // nothing to choose, yet its entry is still listed.
    EXPECT_EQ(d.Control(D::kVolume).items, std::vector<std::string>{"Volume 1 - Pgs: 1 to 40"});
    EXPECT_FALSE(d.Control(D::kExportRtf).enabled);
    EXPECT_FALSE(d.Control(D::kRtfName).visible);
}

TEST(PrintOptions, ExportToPdfLocksTheCopiesAndRenamesConfidential) {
    Dialog t;
    t.job.hasConfidential = true;
    D& d = t.Open();
    // Four copies are typed first so that the fall back to "1" under PDF export can be seen; with
    // the initial "1" the check would prove nothing.
    d.SetText(D::kCopies, "4");
    // Check sets the state of the box and Command then delivers the click that makes the dialog
    // react. A test that looks at dependent controls needs both, in this order.
    d.Check(D::kExportPdf, true);
    d.Command(D::kExportPdf);
    EXPECT_EQ(d.Text(D::kCopies), "1");
    EXPECT_FALSE(d.Control(D::kCopies).enabled);
    EXPECT_EQ(d.Text(D::kConfidential), D::kConfidentialExclude);
    EXPECT_TRUE(d.Control(D::kPdfName).enabled);
    EXPECT_TRUE(d.Control(D::kSign).enabled);
    EXPECT_EQ(d.focus, D::kPdfName);
    d.Check(D::kExportPdf, false);
    d.Command(D::kExportPdf);
    EXPECT_TRUE(d.Control(D::kCopies).enabled);
    // Leaving PDF export unlocks the field but does not bring back the typed 4.
    EXPECT_EQ(d.Text(D::kCopies), "1");
    EXPECT_EQ(d.Text(D::kConfidential), D::kConfidentialSeparately);
    EXPECT_FALSE(d.Control(D::kSign).enabled);
}

// Three separate ways lead to the same locked state: 0 is the constructor argument, 1 the stored
// preference, 2 a later file of a multiple selection whose previous file was exported to PDF. Each
// pass builds a new fixture so that no way can help another, and the streamed number tells which
// one failed.
TEST(PrintOptions, PdfAtStartAndDefaultToPdf) {
    for (int way = 0; way < 3; ++way) {
        Dialog t;
        if (way == 1) t.settings.setDefaultExportPdf(1);
        if (way == 2) {
            t.job.multipleSelection = true;
            t.job.fileIndex = 1;
            t.job.previousExportedPdf = true;
        }
        D& d = t.Open(way == 0);
        EXPECT_TRUE(d.Checked(D::kExportPdf)) << way;
        EXPECT_FALSE(d.Control(D::kCopies).enabled) << way;
    }
}

// Don't-print-reverse has a meaning only with duplex, so the dependent box must be cleared as well
// as disabled; otherwise a disabled box could still pass its choice on at OK.
TEST(PrintOptions, UncheckingDuplexUnchecksDontPrintReverse) {
    Dialog t;
    D& d = t.Open();
    d.Check(D::kDuplex, true);
    d.Command(D::kDuplex);
    EXPECT_TRUE(d.Control(D::kDontPrintReverse).enabled);
    d.Check(D::kDontPrintReverse, true);
    d.Check(D::kDuplex, false);
    d.Command(D::kDuplex);
    EXPECT_FALSE(d.Checked(D::kDontPrintReverse));
    EXPECT_FALSE(d.Control(D::kDontPrintReverse).enabled);
}

TEST(PrintOptions, EmptyPageTextKeepsTheDialogOpen) {
    Dialog t;
    D& d = t.Open();
    // PDF export is switched on so that the last check means something: the empty page text has to
    // be refused before an output is opened.
    d.Check(D::kExportPdf, true);
    d.Command(D::kExportPdf);
    d.Check(D::kPages, true);
    d.Command(D::kPages);
    EXPECT_FALSE(d.Checked(D::kAll));
    // A false return from the OK command means that OK was refused. The focus then goes to the
    // field the user has to correct.
    EXPECT_FALSE(d.Command(D::kOk));
    EXPECT_EQ(d.focus, D::kPageText);
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].caption, "Quorvanta - Velmar Error");
    EXPECT_EQ(t.ui.shown[0].text, " No page numbers entered. ");
    EXPECT_TRUE(t.host.outputs.empty());
}

TEST(PrintOptions, PagesOutsideTheVolumeAsk) {
    Dialog t;
    D& d = t.Open();
    d.SetText(D::kPageText, "35-45");
    // The test does not check Pages itself. It sends the notice for the edited text, and the range
    // still ends up in run.selection.
    d.Command(D::kPageText);
    // Answers are queued ahead of the command, because the question is asked and answered inside
    // the OK call. The range 35-45 runs past the volume's last page, 40, which is what brings the
    // question up.
    t.ui.answers.push_back(qv::Answer::No);
    EXPECT_FALSE(d.Command(D::kOk));
    EXPECT_EQ(t.ui.shown.back().caption, "Quorvanta - Wrong Page Numbers");
    t.ui.answers.push_back(qv::Answer::Yes);
    EXPECT_TRUE(d.Command(D::kOk));
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(t.run.selection.count, 1);
    EXPECT_EQ(t.run.selection.beginPage[0], 35);
    // After a Yes the range is kept as typed: the end stays 45 and is not cut to 40.
    EXPECT_EQ(t.run.selection.endPage[0], 45);
}

TEST(PrintOptions, ThePdfPrinterAloneMakesPdf) {
    Dialog t;
    D& d = t.Open();
    d.Control(D::kPrinter).selected = 1;  // "Quorvanta PDF Printer"
    // Setting the selected index changes the list alone. The selection-change notice, followed by
    // the posted work, is what brings the port text up to date.
    d.Command(D::kPrinter, D::kSelectionChange);
    d.RunPosted();
    EXPECT_EQ(d.Text(D::kWhere), std::string(qv::kPdfPrinterName) + " port");
    ASSERT_TRUE(d.Command(D::kOk));
    // Export to PDF was never checked here, so the choice of printer by itself must turn the run
    // into a PDF run.
    EXPECT_TRUE(t.run.pdf);
    EXPECT_EQ(t.run.printerName, qv::kPdfPrinterName);
    // OK also writes into the job's own info: bold and underline are switched to be made by font
    // for PDF output.
    EXPECT_EQ(t.job.info.boldByFont(), 'Y');
    EXPECT_EQ(t.job.info.underlineByFont(), 'Y');
    EXPECT_TRUE(t.run.converter.active);
    ASSERT_EQ(t.host.outputs.size(), 1u);
    EXPECT_TRUE(t.host.outputs[0].pdf);
}

TEST(PrintOptions, OkStoresTheSettings) {
    Dialog t;
    // Bytes the dialog does not own are written back as read.
    t.settings.bytes[0] = 0x5A;
    t.settings.bytes[9] = 0x33;
    t.settings.bytes[20] = 0x44;
    t.job.hasRedacted = true;
    t.job.hasConfidential = true;
    D& d = t.Open();
    d.Check(D::kDuplex, true);
    d.Command(D::kDuplex);
    d.Check(D::kDontPrintReverse, true);
    d.Check(D::kWordIndexPrint, true);
    d.Check(D::kWordIndexPdf, false);
    d.Check(D::kQuoteFormat, true);
    d.Check(D::kLegal, true);
    d.Check(D::kUpperCase, true);
    d.Check(D::kPrintRedacted, false);
    d.Check(D::kConfidential, true);
    d.SetText(D::kCopies, "3");
    d.SetText(D::kPdfName, "out.name.pdf");
    ASSERT_TRUE(d.Command(D::kOk));
    ASSERT_EQ(d.result, 1);
    // A fresh object is filled from the stored file, so the checks below see what was really
    // written and not what t.settings holds in memory. Read returns the number of bytes, and 736
    // is the full image.
    qv::PrintSettings back;
    ASSERT_EQ(back.Read(), 736);
    EXPECT_EQ(back.bytes[0], 0x5A);
    EXPECT_EQ(back.bytes[9], 0x33);
    EXPECT_EQ(back.bytes[20], 0x44);
    EXPECT_EQ(back.duplex(), 1);
    EXPECT_EQ(back.dontPrintReverse(), 1);
    EXPECT_EQ(back.copies(), 3);
    EXPECT_EQ(back.wordIndexPrint(), 'Y');
    EXPECT_EQ(back.wordIndexPdf(), 'N');
    EXPECT_EQ(back.quoteFormat(), 1);
    EXPECT_EQ(back.legalPaper(), 1);
    EXPECT_EQ(back.exportPdf(), 0);
    // The name is cut at its first dot, not at the last: "out.name.pdf" is stored as "out".
    EXPECT_EQ(back.pdfName(), "out");
    // Upper case belongs to the job's info and not to the print settings, so it is looked for
    // there.
    EXPECT_EQ(t.job.info.printUpperCase(), 'Y');
    EXPECT_EQ(t.run.copies, 3);
    EXPECT_FALSE(t.run.printRedacted);
    EXPECT_TRUE(t.run.confidentialMode);
    // The comparison is with exactly these two bits, so a request for anything else besides duplex
    // and legal paper fails the test too.
    EXPECT_EQ(t.run.requests, qv::kRequestDuplex | qv::kRequestLegal);
    EXPECT_TRUE(t.run.dontPrintReverse);
}

// A PDF that cannot be written where it is to go: told with the file and the system's
// reason, the dialog stays open with every choice as the user left it, nothing is
// stored; a name that can be written then prints.
TEST(PrintOptions, AnUnwritablePdfFolderKeepsTheDialogOpen) {
    Dialog t;
    D& d = t.Open(true);
    // The folder "missing" does not exist in the temporary directory, so opening the file fails
    // with the reason that ends the expected message. The dialog adds the extension .PDF itself.
    d.SetText(D::kPdfName, "missing/SMITH");
    d.SetText(D::kCopies, "3");
    d.Check(D::kRoughDraft, true);
    EXPECT_FALSE(d.Command(D::kOk));
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].caption, "Quorvanta - PDF Error");
    EXPECT_EQ(t.ui.shown[0].text,
              "The PDF file " + t.dir / "missing/SMITH.PDF" + " could not be written:\nNo such file or directory.");
    EXPECT_EQ(d.focus, D::kPdfName);
    EXPECT_EQ(d.Text(D::kPdfName), "missing/SMITH");
    EXPECT_TRUE(d.Checked(D::kRoughDraft));
    EXPECT_TRUE(d.Checked(D::kExportPdf));
    // Nothing in this test writes the settings before OK, so the file's absence shows that the
    // refused OK stopped before storing them.
    EXPECT_FALSE(qv::FileExists(t.dir / "print.atf")) << "nothing is stored for a refused OK";
    EXPECT_EQ(t.run.device, nullptr);

    d.SetText(D::kPdfName, "SMITH");
    EXPECT_TRUE(d.Command(D::kOk));
    EXPECT_EQ(d.result, 1);
    // The count is still one, the message from the first try, so the second OK went through
    // without another.
    EXPECT_EQ(t.ui.shown.size(), 1u);
}

// print.atf that cannot be stored: the print goes on, the message names the file in
// full and the system's reason.
TEST(PrintOptions, SettingsThatCannotBeStoredNameTheFileAndTheReason) {
    Dialog t;
    // A directory under that name makes the write fail even for a user whom file permissions would
    // not stop.
    std::filesystem::create_directory(t.dir / "print.atf");  // a folder in its place
    D& d = t.Open();
    EXPECT_TRUE(d.Command(D::kOk));
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].caption, "Quorvanta - Error");
    // A search with rfind from position 0 can match at the start only, so this compares the
    // beginning of the message and leaves the system's own wording after the line break open.
    EXPECT_EQ(t.ui.shown[0].text.rfind("The print settings could not be saved in " + t.dir / "print.atf" + ":\n", 0),
              0u)
        << t.ui.shown[0].text;
}

TEST(PrintOptions, SigningWithoutSignatureName) {
    Dialog t;
    D& d = t.Open(true);
    d.Check(D::kSign, true);
    EXPECT_FALSE(d.Command(D::kOk));
    EXPECT_EQ(t.ui.shown.back().caption, "Quorvanta - No Sign Name");
    qv::EsignSettings esign;
    // The name is saved through a separate object, so the dialog can learn of it only from the
    // file, not from anything it shares with the test.
    esign.setSignerName("Rita Jones");
    esign.Save();
    d.Command(D::kPdfOptions);  // reads esign.atf again
    EXPECT_TRUE(d.Command(D::kOk));
    EXPECT_TRUE(t.run.digitallySign);
}

TEST(PrintOptions, TimeStampChoiceShowsTheAdjustment) {
    Dialog t;
    // The file must exist before Open, since its presence is what enables the time stamp choices.
    // The single "x" as content is enough for that.
    qvtest::WriteFile(t.dir / "SMITH.tim", "x");
    t.job.timeAdjust = -15;
    D& d = t.Open();
    EXPECT_TRUE(d.Control(D::kStampsRight).enabled);
    EXPECT_FALSE(d.Control(D::kAdjustValue).visible);
    // Both radio buttons are set by hand to the state a click would leave, and the command for the
    // newly chosen one then shows the adjustment.
    d.Check(D::kStampsNone, false);
    d.Check(D::kStampsRight, true);
    d.Command(D::kStampsRight);
    EXPECT_TRUE(d.Control(D::kAdjustValue).visible);
    EXPECT_EQ(d.Text(D::kAdjustValue), "-15");
    ASSERT_TRUE(d.Command(D::kOk));
    EXPECT_EQ(t.run.timeStamps, qv::TimeStampSide::Right);
}

TEST(PrintOptions, FontChange) {
    Dialog t;
    D& d = t.Open();
    // This is what the host's font chooser will hand back. The dialog puts it into font 2 of the
    // job's info.
    t.host.chosenFont = qv::InfoFont{10, 0, "Bold", "Liberation Mono", false, 0};
    d.Command(D::kFonts);
    ASSERT_EQ(t.host.fontQuestions.size(), 1u);
    EXPECT_EQ(t.host.fontQuestions[0],
              "\n\nThis option will allow you to temporarily change the font for Print.\n\nDo you wish to change the "
              "font?");
    EXPECT_TRUE(t.host.chooserFixedOnly);
    EXPECT_EQ(t.job.info.font(2).face, "Liberation Mono");
    EXPECT_EQ(t.job.info.font(2).points, 10);
    EXPECT_EQ(t.job.info.font(2).style, "Bold");
    // Answered once: no question, and "Show All Fonts" offers every font.
    t.settings.setFontQuestionAnswered(1);
    // The settings were changed while the dialog is open, and the next Fonts command already
    // follows them. The question count must stay at one.
    d.Check(D::kShowAllFonts, true);
    d.Command(D::kFonts);
    EXPECT_EQ(t.host.fontQuestions.size(), 1u);
    EXPECT_FALSE(t.host.chooserFixedOnly);
    // A "no" to the question leaves the font alone.
    t.settings.setFontQuestionAnswered(0);
    t.host.confirmFont = false;
    // A different font is offered on purpose, so that a chooser result taken in spite of the "no"
    // would show as "Other".
    t.host.chosenFont = qv::InfoFont{8, 0, "Regular", "Other", false, 0};
    d.Command(D::kFonts);
    EXPECT_EQ(t.job.info.font(2).face, "Liberation Mono");
}

TEST(PrintOptions, PreferencesFromTheOptionsDialog) {
    Dialog t;
    D& d = t.Open();
    // The file is written by a separate object and t.settings is left alone, so the box checked
    // afterwards shows that the Preferences command makes the dialog take the stored values.
    qv::PrintSettings file;
    file.setDefaultExportPdf(1);
    file.Write();
    d.Command(D::kPreferences);
    d.RunPosted();
    EXPECT_TRUE(d.Checked(D::kExportPdf));
    EXPECT_FALSE(d.Control(D::kCopies).enabled);
}

TEST(Preferences, InitialValuesControlsAndOk) {
    qvtest::TempDir dir;
    fptest::ScopedCwd cwd(dir.path());
    qv::PrintSettings file;
    file.setDontAskViewPdf(1);
    file.setAddSuffix(0);
    file.setSuffix("-x");
    file.setAskAppendPdf(1);
    file.bytes[100] = 0x7E;  // someone else's byte
    file.Write();
    // These settings are still at their defaults, so the initial values checked below must come
    // from the file and not from the object passed in.
    qv::PrintSettings settings;
    std::vector<uint32_t> help;
    P p(settings, [&](uint32_t c) { help.push_back(c); });
    p.Initialise();
    EXPECT_TRUE(p.Checked(P::kDontAskViewPdf));
    EXPECT_FALSE(p.Checked(P::kDefaultToPdf));
    EXPECT_FALSE(p.Control(P::kSuffix).enabled);
    EXPECT_EQ(p.Text(P::kSuffix), "-x");
    // The file holds 1 for this option, yet its box is hidden. OK stores 0 for it, as checked
    // further down.
    EXPECT_FALSE(p.Control(P::kAskAppendPdf).visible);
    p.Check(P::kAddSuffix, true);
    p.Command(P::kAddSuffix);
    EXPECT_TRUE(p.Control(P::kSuffix).enabled);
    EXPECT_EQ(p.focus, P::kSuffix);
    // Fifteen characters are entered, more than the field stores; the rest is cut without OK being
    // refused.
    p.SetText(P::kSuffix, "-certified-copy");
    p.Check(P::kAskPrintAnother, true);
    p.Command(P::kHelp);
    EXPECT_EQ(help, std::vector<uint32_t>{0xFFFF0417});
    ASSERT_TRUE(p.Command(P::kOk));
    EXPECT_EQ(p.result, 1);
    qv::PrintSettings back;
    back.Read();
    EXPECT_EQ(back.addSuffix(), 1);
    EXPECT_EQ(back.suffix(), "-certified-c");  // 12 characters
    EXPECT_EQ(back.askPrintAnother(), 1);
    // The user did not touch this option, so its value from the file has to survive the OK.
    EXPECT_EQ(back.dontAskViewPdf(), 1);
    EXPECT_EQ(back.askAppendPdf(), 0);
    EXPECT_EQ(back.bytes[100], 0x7E);
    // Cancel stores nothing.
    P again(settings);
    again.Initialise();
    again.Check(P::kDefaultToPdf, true);
    ASSERT_TRUE(again.Command(P::kCancel));
    EXPECT_EQ(again.result, 0);
    // Reading the file again matters here: back would otherwise still hold the values from the
    // earlier read and the check would say nothing about Cancel.
    back.Read();
    EXPECT_EQ(back.defaultExportPdf(), 0);
}

// The settings are stored as a fixed image, so each field must stay at its byte position. Moving
// one would make files already written read back wrongly, while a test that only sets and gets
// would still pass.
TEST(PrintSettingsImage, FieldOffsets) {
    qv::PrintSettings s;
    s.setDuplex(1);
    s.setCopies(7);
    s.setWordIndexPdf('Y');
    s.setWordIndexPrint('N');
    s.setPdfName("SMITH");
    s.setSuffix("-abcdefghijklmnop");
    s.setShowAllFonts(1);
    EXPECT_EQ(s.bytes[4], 1);
    EXPECT_EQ(s.bytes[680], 7);
    EXPECT_EQ(s.bytes[660], 'Y');
    EXPECT_EQ(s.bytes[672], 'N');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[136]), 5), "SMITH");
    // Seventeen characters were set and twelve are kept: the hyphen and the letters a to k.
    EXPECT_EQ(s.suffix(), "-abcdefghijk");
    EXPECT_EQ(s.bytes[732], 1);
    EXPECT_EQ(qv::PrintSettings::kSize, 736u);
}

// The PDF Options' "PDF for filing (PDF/A)" in --batch, named in --help.
TEST(CommandLine, FilingCopyOption) {
    for (const auto& [word, value] : {std::pair{"--filing-copy", true}, std::pair{"--no-filing-copy", false}}) {
        qv::VelmarCommandLine cl;
        std::string error;
        ASSERT_TRUE(qv::ParseVelmarCommandLine({"job=SMITH.WRK", "/PDF", "--batch", word}, cl, error)) << error;
        // The option is an optional value: empty means not given, which differs from a given
        // false. It has to be known to be filled before it is dereferenced on the next line.
        ASSERT_TRUE(cl.options.filingCopy.has_value()) << word;
        EXPECT_EQ(*cl.options.filingCopy, value) << word;
    }
    const std::string help = qv::VelmarHelpText();
    EXPECT_NE(help.find("--filing-copy / --no-filing-copy"), std::string::npos) << help;
    EXPECT_NE(help.find("PDF for filing"), std::string::npos) << help;
}

TEST(CommandLine, EditingProgramWordsAndBatchOptions) {
    qv::VelmarCommandLine cl;
    std::string error;
    ASSERT_TRUE(qv::ParseVelmarCommandLine({"job=C:\\jobs\\SMITH.WRK", "nopost", "/PDF"}, cl, error));
    EXPECT_TRUE(cl.hasJob);
    EXPECT_EQ(cl.job, "C:\\jobs\\SMITH.WRK");
    EXPECT_TRUE(cl.noPost);
    EXPECT_TRUE(cl.pdfAtStart);
    EXPECT_FALSE(cl.batch);

    // A name with blanks, unquoted, runs up to the next switch; the switches count
    // anywhere.
    ASSERT_TRUE(qv::ParseVelmarCommandLine({"job=My", "Job.WRK", "/PDF", "--batch", "--copies", "2"}, cl, error))
        << error;
    EXPECT_EQ(cl.job, "My Job.WRK");
    EXPECT_TRUE(cl.pdfAtStart);
    EXPECT_TRUE(cl.batch);
    EXPECT_EQ(*cl.options.copies, 2);
    // Here the name arrives as one argument with its blank inside. It must give the same job as
    // the two separate arguments above.
    ASSERT_TRUE(qv::ParseVelmarCommandLine({"--batch", "nopost", "job=My Job.WRK"}, cl, error)) << error;
    EXPECT_EQ(cl.job, "My Job.WRK");
    EXPECT_TRUE(cl.noPost);

    // A value may follow as the next argument or after an equals sign; "--copies=2" stands among
    // the others to cover the second form.
    ASSERT_TRUE(qv::ParseVelmarCommandLine({"--batch", "--pages", "4,7,11-15", "--copies=2", "--time-stamps", "right",
                                            "--no-duplex", "--pdf-name", "out", "--record", "r.jsonl", "--sign",
                                            "--volume", "2", "--no-word-index-print"},
                                           cl, error))
        << error;
    EXPECT_TRUE(cl.batch);
    EXPECT_EQ(*cl.options.pages, "4,7,11-15");
    EXPECT_EQ(*cl.options.copies, 2);
    EXPECT_EQ(*cl.options.timeStamps, qv::TimeStampSide::Right);
    // A "--no-" spelling stores a false, so the option counts as given. An option that was not
    // named, like the quote format below, stays empty.
    EXPECT_FALSE(*cl.options.duplex);
    EXPECT_EQ(*cl.options.pdfName, "out");
    EXPECT_EQ(cl.recordFile, "r.jsonl");
    EXPECT_TRUE(*cl.options.digitallySign);
    EXPECT_EQ(*cl.options.volume, 2);
    EXPECT_FALSE(*cl.options.wordIndexPrint);
    EXPECT_FALSE(cl.options.quoteFormat.has_value());

    // One case for each kind of mistake: a number below the range, a missing value, a word outside
    // the choices, an unknown option, text where a number belongs, and a second transcript.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--copies", "0"},
                                                                              {"--copies"},
                                                                              {"--time-stamps", "middle"},
                                                                              {"--frobnicate"},
                                                                              {"--volume", "x"},
                                                                              {"SMITH.WRK", "OTHER.WRK"}}) {
        EXPECT_FALSE(qv::ParseVelmarCommandLine(bad, cl, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// The help text is made from the option table: each row is named at the start of a line
// with its help lines, every option a help line names is a row's, and every spelling the
// parser takes but "-h" is named in the help as a whole word.
TEST(CommandLine, HelpNamesEveryOption) {
    const qv::OptionTable<qv::VelmarCommandLine> table = qv::VelmarOptionTable();
    const std::string help = qv::VelmarHelpText();
    // Without a lower bound on the rows, an empty table would let the loops below pass without
    // checking anything.
    ASSERT_GT(table.Rows().size(), 30u);
    optiontest::ExpectHelpNamesEveryRow(table, help);
    // Looks at every occurrence until one stands as a whole word, between blanks, line ends or
    // square brackets; the ends of the text count as blanks. A search for "--pdf" thus passes over
    // "--pdf-name", where a hyphen follows, and goes on.
    auto named = [&](const std::string& name) {
        for (size_t at = help.find(name); at != std::string::npos; at = help.find(name, at + 1)) {
            const char before = at == 0 ? ' ' : help[at - 1];
            const char after = at + name.size() < help.size() ? help[at + name.size()] : ' ';
            if ((before == ' ' || before == '[') && (after == ' ' || after == '\n' || after == ']')) return true;
        }
        return false;
    };
    for (const qv::OptionRow<qv::VelmarCommandLine>* row : table.Rows()) {
        // The editing program's words are left out of the whole-word search, since one like "job="
        // has its value directly behind it. They are looked for as plain text below.
        if (row->editorWord) continue;
        EXPECT_TRUE(named(row->name)) << row->name << " is not in the help text";
        if (!row->off.empty()) {
            EXPECT_TRUE(named(row->off)) << row->off << " is not in the help text";
        }
    }
    // The editing program's words the help names are taken too.
    for (const char* word : {"job=", "/PDF", "nopost"}) EXPECT_NE(help.find(word), std::string::npos) << word;
    qv::VelmarCommandLine cl;
    std::string error;
    EXPECT_TRUE(qv::ParseVelmarCommandLine({"job=SMITH.WRK", "/PDF", "nopost"}, cl, error)) << error;
    // The transcript may also be given by itself, without "job=".
    EXPECT_TRUE(qv::ParseVelmarCommandLine({"SMITH.WRK"}, cl, error)) << error;
}

// Each row of the table is taken with its spellings and values and refuses bad values
// with the row's own sentence.
TEST(CommandLine, EveryOptionOfTheTableParses) {
    const qv::OptionTable<qv::VelmarCommandLine> table = qv::VelmarOptionTable();
    // A row that has arguments it must refuse also needs a sentence to refuse them with, or the
    // user would get an empty message.
    for (const qv::OptionRow<qv::VelmarCommandLine>* row : table.Rows())
        if (!optiontest::InvalidArguments(*row).empty()) {
            EXPECT_NE(row->refusal, "") << row->name << " tells nothing";
        }
    optiontest::ExpectEveryRowParses<qv::VelmarCommandLine>(table, qv::ParseVelmarCommandLine);
}

// The words velmar has always refused with, and what a few options make of their values.
TEST(CommandLine, RefusalsAndValuesAsBefore) {
    // The sentences are compared in full. A switch that takes no value is reported as unknown
    // together with its "=1", choices are matched with their case, so "Left" is refused, and 32768
    // copies is one more than the largest count taken.
    optiontest::ExpectRefusals<qv::VelmarCommandLine>(
        qv::ParseVelmarCommandLine,
        {
            {{"--frobnicate"}, "unknown option '--frobnicate'"},
            {{"--batch=1"}, "unknown option '--batch=1'"},
            {{"--pdf=1"}, "unknown option '--pdf=1'"},
            {{"-x=y"}, "unknown option '-x=y'"},
            {{"--copies", "0"}, "--copies takes a number from 1"},
            {{"--copies=32768"}, "--copies takes a number from 1"},
            {{"--volume", "x"}, "--volume takes a volume number (0 for all volumes)"},
            {{"--split-mb", "100001"}, "--split-mb takes a size in megabytes (0 for one file whatever its size)"},
            {{"--time-stamps", "Left"}, "--time-stamps takes none, left or right"},
            {{"--ascii-style", "page"}, "--ascii-style takes page-image or litigation-support"},
            {{"--record="}, "--record needs a file name"},
            {{"--pages"}, "option --pages needs a value"},
            {{"SMITH.WRK", "OTHER.WRK"}, "unexpected argument 'OTHER.WRK' (the transcript follows job=)"},
        });
    qv::VelmarCommandLine cl;
    std::string error;
    ASSERT_TRUE(qv::ParseVelmarCommandLine({"--ascii-style=litigation-support", "--time-stamps", "left",
                                            "--pages=", "--printer", "", "-h", "--print-reverse"},
                                           cl, error))
        << error;
    EXPECT_EQ(*cl.options.asciiStyle, qv::AsciiStyle::LitigationSupport);
    EXPECT_EQ(*cl.options.timeStamps, qv::TimeStampSide::Left);
    // An empty value counts as given for the pages and the printer, whereas an empty record file
    // name is refused above.
    EXPECT_EQ(*cl.options.pages, "");
    EXPECT_EQ(*cl.options.printer, "");
    // The field holds the negative, so the positive spelling "--print-reverse" stores false.
    EXPECT_FALSE(*cl.options.dontPrintReverse);
    EXPECT_TRUE(cl.help);
}

// "Split at N MB" takes what the PDF Options' box takes, up to kMaxPdfSplitMegabytes,
// not only counts that fit 15 bits.
TEST(CommandLine, SplitSizeUpToTheLargestTheOptionsTake) {
    // 0 means no splitting, and 32767 and 32768 lie on either side of the 15-bit limit that holds
    // for copies. The last value is the constant itself, so the test follows if the limit is
    // changed.
    for (int mb : {0, 32767, 32768, 50000, qv::kMaxPdfSplitMegabytes}) {
        qv::VelmarCommandLine cl;
        std::string error;
        ASSERT_TRUE(qv::ParseVelmarCommandLine({"--split-mb", std::to_string(mb)}, cl, error)) << mb << ": " << error;
        EXPECT_EQ(*cl.options.splitMegabytes, mb);
    }
}

}  // namespace
