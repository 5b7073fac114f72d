// Jobs through velmar's windows: Cancel in the progress dialog stops a long job, and
// several files chosen together print in order with the PDF choice carried over.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/files.h"
#include "desktop/fontchooser.h"
#include "programs/velmar/printoptionsdlg.h"
#include "tests/programs/velmar/velmartest.h"
#include "tests/support/qttest.h"

namespace {

using D = qv::VelmarPrintOptionsDialog;

// A transcript of `pages` pages of numbered lines.
std::string LongTranscript(int pages) {
    // The count stands for blocks of 25 lines, not for pages as the engine will lay them out, so
    // callers check the real page count with loose lower bounds: LongTranscript(80) gives 2000
    // lines and its test asks for at least 40 pages. The numbering runs on across the blocks, so
    // no two lines are alike.
    std::vector<std::string> lines;
    for (int i = 0; i < pages * 25; ++i) lines.push_back("Q. Line " + std::to_string(i + 1) + " of the testimony.");
    return fptest::TranscriptBytes(lines);
}

// Member order matters. The working directory is switched before the constructor writes files, ui
// is built on main, and host comes last so that it is destroyed first, while the ui, cl and main
// it was given still exist. It stays null here because each test fills cl or ui before making it.
struct Fixture {
    qvtest::TempDir dir;
    fptest::ScopedCwd cwd{dir.path()};
    QWidget main;
    velmartest::FilesUi ui{&main};
    qv::VelmarCommandLine cl;
    std::unique_ptr<velmartest::RecordingQtHost> host;

    Fixture() {
        fptest::WriteInfo(dir, fptest::TestInfo());
        qv::PrintSettings settings;
        settings.setDontAskViewPdf(1);  // no question after each PDF
        // Stored on disk, not handed over: the tests that print pick it up through
        // program.settings.Read(). Without it a question could come up after a PDF with nobody to
        // answer it.
        settings.Write();
        main.show();
    }
};

// The pages the engine makes of a transcript without any window in between.
int PagesWithoutWindows(const qvtest::TempDir& dir, const std::string& path) {
    // Gives the baseline for the windowed runs: the same transcript goes through a scripted
    // interface and a plain test host, and the pages are counted from the recording. A difference
    // then comes from the windows and not from the layout.
    qv::ScriptedUserInterface ui;
    fptest::TestHost host(ui);
    fptest::PrintWithHost(dir, path, host, ui);
    return fptest::Parse(host.recording).pages;
}

// Meant for onDialogShown. The cast is unchecked, so the dialog passed in must really be the print
// options dialog.
void ClickOk(QDialog& d) {
    auto& dlg = static_cast<qv::PrintOptionsDlg&>(d);
    QTest::mouseClick(dlg.Widget(D::kOk), Qt::LeftButton);
}

TEST(VelmarJobs, CancelInTheProgressDialogStopsALongJob) {
    Fixture t;
    std::string path = t.dir.Write("LONG.WRK", LongTranscript(80));
    t.cl.hasJob = true;
    t.cl.job = path;
    qvtest::SeenBox stopped;
    bool mainDisabledDuringJob = false;
    int cancelledAtPage = 0;
    QTimer watcher;
    // The job runs inside PrintCommand, so the test can act on it only from a timer that fires
    // while the job lets events through. A short interval catches one of the first pages.
    watcher.setInterval(1);
    // The user presses Cancel once the dialog shows a page.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The watcher is started before the host is made, and the host has no progress dialog
        // until the job begins, so both can be null here. A blank page label means that no page
        // has been reached yet, and the next tick looks again.
        qv::PrintAbortDlg* dlg = t.host ? t.host->ProgressDialog() : nullptr;
        if (!dlg || dlg->PageLabel()->text().trimmed().isEmpty()) return;
        // Both values are read before the click, because stopping the job enables the main window
        // again and takes the dialog away.
        mainDisabledDuringJob = !t.main.isEnabled();
        cancelledAtPage = dlg->PageLabel()->text().trimmed().toInt();
        // Stopped before the message box opens. Its event loop would otherwise let the timer fire
        // again and press Cancel a second time.
        watcher.stop();
        // The answer is arranged before the click, since the box that follows is modal and would
        // wait for a user.
        qvtest::AnswerNextMessageBox(QMessageBox::Ok, &stopped);
        QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    });
    watcher.start();
    t.host = std::make_unique<velmartest::RecordingQtHost>(t.ui, t.cl, &t.main);
    t.host->onDialogShown = ClickOk;
    qv::VelmarProgram program(t.ui, *t.host, t.cl);
    program.settings.Read();
    qv::PrintCommand(program);

    EXPECT_TRUE(mainDisabledDuringJob);
    EXPECT_GE(cancelledAtPage, 1);
    ASSERT_TRUE(stopped.seen);
    EXPECT_EQ(stopped.title, QStringLiteral("Quorvanta - VELMAR"));
    EXPECT_EQ(stopped.text, QStringLiteral(" Printing stopped by user."));
    EXPECT_TRUE(t.main.isEnabled());
    EXPECT_EQ(t.host->ProgressDialog(), nullptr);
    // The counterpart is in the next test, where a job that reaches its end does leave pages.prt
    // behind.
    EXPECT_FALSE(qv::FileExists(qv::JoinPath(qv::DataDirectory(), "pages.prt"))) << "no page-log line";
    // Cancel was pressed with the first pages on screen: the walk stopped there
    // instead of running to the end of the transcript.
    fptest::Recording r = fptest::Parse(t.host->recording);
    // One page of slack is allowed for the page in work when Cancel arrives: cancelled at page 1,
    // the recording may hold 2 pages at most.
    EXPECT_LE(r.pages, cancelledAtPage + 1);
    int full = PagesWithoutWindows(t.dir, path);
    EXPECT_GE(full, 40);
    // The bound above is relative to the page where Cancel was pressed, so a late press would
    // satisfy it too. This one ties the result to the whole job: if the full run has 40 pages, the
    // stopped one may have at most 3.
    EXPECT_LT(r.pages * 10, full);
}

TEST(VelmarJobs, AJobRunToItsEndClosesTheProgressDialog) {
    Fixture t;
    std::string path = t.dir.Write("SHORT.WRK", LongTranscript(3));
    t.cl.hasJob = true;
    t.cl.job = path;
    t.host = std::make_unique<velmartest::RecordingQtHost>(t.ui, t.cl, &t.main);
    t.host->onDialogShown = ClickOk;
    qv::VelmarProgram program(t.ui, *t.host, t.cl);
    program.settings.Read();
    EXPECT_EQ(qv::PrintCommand(program), qv::AfterPrint::Quit) << "a job= run quits afterwards";
    int pages = fptest::Parse(t.host->recording).pages;
    EXPECT_GE(pages, 2);
    // An exact match with the baseline shows that the progress dialog and its event handling
    // neither drop nor repeat a page.
    EXPECT_EQ(pages, PagesWithoutWindows(t.dir, path));
    EXPECT_EQ(t.host->ProgressDialog(), nullptr);
    EXPECT_TRUE(t.main.isEnabled());
    EXPECT_TRUE(qv::FileExists(qv::JoinPath(qv::DataDirectory(), "pages.prt")));
}

TEST(VelmarJobs, SeveralFilesPrintInOrderAndPdfCarriesOver) {
    Fixture t;
    std::vector<std::string> files;
    // The names are deliberately out of alphabetical order, so a list sorted on its way to the
    // printer would fail the comparison with files below.
    for (const char* name : {"CHARLIE.WRK", "ALPHA.WRK", "BRAVO.WRK"})
        files.push_back(t.dir.Write(name, LongTranscript(1)));
    // One entry holding three names: FilesUi hands out one entry per call, so all three come from
    // a single file dialog, which the single caption below confirms.
    t.ui.choices.push_back(files);
    std::vector<bool> pdfWhenShown;
    t.host = std::make_unique<velmartest::RecordingQtHost>(t.ui, t.cl, &t.main);
    // Called for each job's options dialog. The state is noted before anything is clicked, so
    // pdfWhenShown holds what the dialog opened with.
    t.host->onDialogShown = [&](QDialog& d) {
        auto& dlg = static_cast<qv::PrintOptionsDlg&>(d);
        auto* pdf = qobject_cast<QCheckBox*>(dlg.Widget(D::kExportPdf));
        pdfWhenShown.push_back(pdf->isChecked());
        // The size is 1 just after the first dialog's push, so PDF is ticked once and left alone
        // afterwards. Clicking it in every dialog would switch it off again in the second. The
        // point (4, 4) aims at the tick box itself, where a click without a point goes to the
        // middle of the widget.
        if (pdfWhenShown.size() == 1) QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickOk(d);
    };
    qv::VelmarProgram program(t.ui, *t.host, t.cl);
    program.settings.Read();
    EXPECT_EQ(qv::PrintCommand(program), qv::AfterPrint::Quit);
    EXPECT_EQ(t.ui.captions, std::vector<std::string>{" Job to Print "});
    // The host notes a transcript at the first ShowProgress of a job and is ready for the next one
    // after CloseProgress, so this list has one entry per job, however many pages it has.
    EXPECT_EQ(t.host->transcripts, files) << "printed in the order chosen";
    EXPECT_EQ(pdfWhenShown, (std::vector<bool>{false, true, true}));
    ASSERT_EQ(t.host->outputs.size(), 3u);
    for (const auto& o : t.host->outputs) EXPECT_TRUE(o.pdf);
    for (const char* pdf : {"CHARLIE.PDF", "ALPHA.PDF", "BRAVO.PDF"}) EXPECT_TRUE(qv::FileExists(t.dir / pdf)) << pdf;
}

// Fonts, then OK in the chooser without a change: the PDF is drawn in the record's face
// (Courier New, Regular: its substitute Liberation Mono), not in the first face of the
// chooser's list or in another style.
TEST(VelmarJobs, FontsOkWithoutAChangeKeepsTheRecordsFace) {
    Fixture t;
    std::string path = t.dir.Write("FONTS.WRK", LongTranscript(1));
    t.cl.hasJob = true;
    t.cl.job = path;
    bool chooserShown = false;
    QString shownFamily, shownStyle;
    t.host = std::make_unique<velmartest::RecordingQtHost>(t.ui, t.cl, &t.main);
    t.host->onDialogShown = [&](QDialog& d) {
        auto& dlg = static_cast<qv::PrintOptionsDlg&>(d);
        // The handlers are nested in the order the windows appear. The first must be in place
        // before Fonts is clicked, because that click does not return until the question and the
        // chooser are closed.
        qvtest::WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A failed ASSERT leaves just this lambda, not the test. That is why chooserShown is
            // checked again after the job.
            ASSERT_NE(box, nullptr) << "the font question first";
            qvtest::WhenModal([&](QWidget* w2) {
                auto* chooser = dynamic_cast<qv::FontChooser*>(w2);
                ASSERT_NE(chooser, nullptr);
                chooserShown = true;
                shownFamily = chooser->face->currentFont().family();
                shownStyle = chooser->style->currentText();
                QTest::keyClick(chooser, Qt::Key_Return);  // OK, nothing changed
            });
            // Yes is pressed after the chooser's handler is set, since the chooser may open from
            // within this click.
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(dlg.Widget(D::kFonts), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        auto* pdf = qobject_cast<QCheckBox*>(dlg.Widget(D::kExportPdf));
        // A click toggles, so the box is looked at first: if PDF were already on, clicking would
        // turn it off and no file would be made.
        if (!pdf->isChecked()) QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickOk(d);
    };
    qv::VelmarProgram program(t.ui, *t.host, t.cl);
    program.settings.Read();
    qv::PrintCommand(program);
    ASSERT_TRUE(chooserShown);
    EXPECT_EQ(shownFamily.toStdString(), "Liberation Mono");
    EXPECT_EQ(shownStyle.toStdString(), "Regular");
    const std::string pdf = qv::ResolveFileName(t.dir / "FONTS.PDF");
    ASSERT_TRUE(qv::FileExists(pdf));
    std::string fonts, err;
    // pdffonts lists the fonts used in the finished file, so the check covers what was really
    // drawn and not just what the chooser showed. It has to be installed at this path for the test
    // to pass.
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/pdffonts", {pdf}, fonts, err), 0) << err;
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    // Finding LiberationMono alone is not enough, as a slanted style carries the same family name.
    // These names must be absent from the whole list.
    for (const char* other : {"Oblique", "Italic", "DejaVu"}) EXPECT_EQ(fonts.find(other), std::string::npos) << fonts;
}

TEST(VelmarJobs, CancelInTheFileDialogLeavesTheProgramIdle) {
    Fixture t;
    // An empty list of files is how the scripted interface plays Cancel. PrintCommand must then
    // return Idle instead of Quit, and ask the host for no output.
    t.ui.choices.push_back({});
    t.host = std::make_unique<velmartest::RecordingQtHost>(t.ui, t.cl, &t.main);
    qv::VelmarProgram program(t.ui, *t.host, t.cl);
    EXPECT_EQ(qv::PrintCommand(program), qv::AfterPrint::Idle);
    EXPECT_TRUE(t.host->outputs.empty());
}

}  // namespace
