// The tessalin windows driven headless with key and mouse events: the print options
// dialog against tessalin.atf, the common word list editor against common.wds, and the
// main window's print flow on the generated sample job.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "condensed/printflow.h"
#include "condensed/printoptions.h"
#include "desktop/fontchooser.h"
#include "desktop/identity.h"
#include "desktop/qtui.h"
#include "printcore/legacyprinter.h"
#include "printcore/printers.h"
#include "programs/tessalin/commonwordswindow.h"
#include "programs/tessalin/desktopservices.h"
#include "programs/tessalin/mainwindow.h"
#include "programs/tessalin/printoptionswindow.h"
#include "programs/tessalin/services.h"
#include "programs/tessalin/smalldialogs.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"

namespace {

using D = qv::TessalinPrintOptionsDialog;

// The desktop layer as a script: records what was asked of it.
struct ScriptedServices : tessalin::DesktopServices {
    // The answer ConfirmOnce gives. It starts as yes, so a test that does not set it goes straight
    // on to the font chooser.
    bool agree = true;
    // What ChooseFont returns while realChooser is null. It is empty until a test sets it.
    std::optional<qv::FontChoice> font;
    // Raised by one on each call of the matching method, so a test can check that something was
    // asked exactly once or not at all.
    int questions = 0, fontDialogs = 0, pdfOptions = 0, printers = 0;
    bool lastFixedOnly = false;
    // Gives back no settings whatever it is passed, and unlike the other methods it leaves no
    // record of the call.
    std::optional<qv::PageSettings> PrinterProperties(QWidget*, const std::string&,
                                                      const std::optional<qv::PageSettings>&) override {
        return std::nullopt;
    }
    void OpenPrinters(QWidget*) override { ++printers; }
    void PdfOptions(QWidget*, const std::string&) override { ++pdfOptions; }
    bool ConfirmOnce(QWidget*, qv::TessalinSettings&, const std::string&, const qv::FontQuestion&) override {
        // Counted before the answer is given, so a refused question shows up as questions 1 with
        // fontDialogs still 0.
        ++questions;
        return agree;
    }
    // The real chooser of the desktop layer, when set.
    tessalin::DesktopServices* realChooser = nullptr;
    // The call is counted and its fixedOnly flag kept before the choice between the real chooser
    // and the scripted font, so the records hold in both modes. realChooser is a plain pointer
    // that is not owned here; the test's object behind it has to outlive the calls.
    std::optional<qv::FontChoice> ChooseFont(QWidget* parent, const qv::FontChoice& initial, bool fixedOnly, int low,
                                             int high) override {
        ++fontDialogs;
        lastFixedOnly = fixedOnly;
        if (realChooser) return realChooser->ChooseFont(parent, initial, fixedOnly, low, high);
        return font;
    }
};

// Runs `step` on the modal dialog that opens next, once it has the focus.
void OnNextModal(const std::function<void(QWidget*)>& step) {
    // The step is copied into the handler because the handler runs after this function has
    // returned. Whatever the step itself captures by reference must still be alive then. Call this
    // before the key or click that opens the dialog: that action does not return until the dialog
    // is closed, so arming afterwards would be too late.
    qvtest::WhenModal([step](QWidget* modal) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        step(modal);
    });
}

// Looks a control up by id and casts it to T. A wrong type or a missing control gives null, which
// is reported with the id as a non-fatal failure and then returned, so T has to match the
// control's real class or a base of it.
template <typename T>
T* Get(tessalin::PrintOptionsWindow& w, int id) {
    T* t = qobject_cast<T*>(w.Widget(id));
    EXPECT_NE(t, nullptr) << "control " << id;
    return t;
}

// Clicks 4 pixels in from the left edge at half height. On a check box or radio button that is
// where the indicator sits; the middle of a wide one can lie outside the area that reacts to the
// mouse.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }

// The print options dialog over a job "SMITH" in a fresh directory.
struct OptionsFixture {
    qvtest::TempDir dir;
    qv::InfoRecord info;
    qv::VolumeTable volumes;
    qv::TessalinSettings settings;
    qv::PrintOptionsMemory memory;
    qv::ScriptedUserInterface ui;
    qv::PdfConverter converter;
    ScriptedServices services;
    D model;
    D::Setup setup;
    // Declared last so that it is destroyed first, while the model, settings, converter and
    // services it holds pointers to still exist. Keep new members that the window uses above it.
    std::unique_ptr<tessalin::PrintOptionsWindow> window;

    // Prepares everything but opens nothing, so a test can still change setup, settings or
    // services. The job has one volume running from 1 to 40, and of the two printers index 1, the
    // PDF printer, is selected.
    OptionsFixture() {
        qv::InitInfoRecord(info);
        volumes.count = 1;
        volumes.first[0] = 1;
        volumes.last[0] = 40;
        setup.settingsFile = dir / "tessalin.atf";
        setup.jobName = "SMITH";
        setup.info = &info;
        setup.volumes = &volumes;
        setup.currentDirectory = dir.path();
        qv::PrinterChoice pc;
        pc.names = {"Office Laser", qv::kPdfPrinterName};
        pc.selected = 1;
        setup.printers = pc;
    }
    // Opens the model first and then builds the window on it, since the window shows what the
    // model has worked out from setup. Changes to setup have to be made before this call. The
    // binding holds addresses of the fixture's own members, so the fixture must stay in place as
    // long as the window lives. Waiting for exposure matters to the tests that go on to check
    // focus and visibility.
    tessalin::PrintOptionsWindow& Open() {
        model.Open(setup, settings, memory, ui);
        tessalin::PrintOptionsWindow::Binding b;
        b.model = &model;
        b.settings = &settings;
        b.memory = &memory;
        b.converter = &converter;
        b.ui = &ui;
        b.services = &services;
        b.settingsFile = setup.settingsFile;
        b.currentDirectory = dir.path();
        window = std::make_unique<tessalin::PrintOptionsWindow>(b);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // QAbstractButton is the common base of check boxes and radio buttons, so one helper serves
    // both kinds.
    bool Checked(int id) { return Get<QAbstractButton>(*window, id)->isChecked(); }
    bool Enabled(int id) { return window->Widget(id)->isEnabled(); }
    QString Text(int id) { return Get<QLineEdit>(*window, id)->text(); }
};

// What tessalin.atf holds and what the dialog shows on opening.
struct InitialCase {
    const char* name;
    std::function<void(qv::TessalinSettings&)> stored;  // null: no file
    // Copied into setup.pdfAtStart before the dialog opens; it stands for the switch on the
    // command line.
    bool pdfAtStart;
    std::function<void(OptionsFixture&)> check;
};

// Each row of the table gets its own fixture and so its own empty directory; nothing stored by one
// case can reach the next. A row's stored function shapes the settings file, then the dialog is
// opened and the row's check looks at its controls.
TEST(PrintOptionsWindow, InitialStateFollowsTheSettingsFile) {
    const InitialCase cases[] = {
        {"no file", nullptr, false,
         [](OptionsFixture& f) {
             EXPECT_TRUE(f.Checked(D::kWithIndex));
             EXPECT_FALSE(f.Checked(D::kDoubleSided));
             // Follows from the line above: this box is open only while double sided is on.
             EXPECT_FALSE(f.Enabled(D::kDontPrintReverse));
             EXPECT_EQ(Get<QComboBox>(*f.window, D::kPagesPerSide)->currentText(), "4");
             EXPECT_FALSE(f.Checked(D::kWithNotes));
             EXPECT_TRUE(f.Checked(D::kBindNone));
             EXPECT_TRUE(f.Checked(D::kLeftToRight));
             EXPECT_TRUE(f.Checked(D::kAll));
             EXPECT_FALSE(f.Checked(D::kExportPdf));
             // The PDF name, signing and PDF options controls follow the export box, which is off
             // here even though the PDF printer is the one selected.
             EXPECT_FALSE(f.Enabled(D::kPdfName));
             EXPECT_FALSE(f.Enabled(D::kDigitallySign));
             EXPECT_FALSE(f.Enabled(D::kPdfOptions));
             EXPECT_EQ(f.Text(D::kCopies), "1");
             EXPECT_TRUE(f.window->Widget(D::kCopies)->hasFocus());
             // The number is selected as well as focused, so the first digit typed replaces the 1
             // instead of joining it.
             EXPECT_EQ(Get<QLineEdit>(*f.window, D::kCopies)->selectedText(), "1");
             EXPECT_FALSE(f.Enabled(D::kBeginPage));
             // The box shows its 0 although it is disabled.
             EXPECT_EQ(f.Text(D::kBeginPage), "0");
             EXPECT_FALSE(f.Enabled(D::kTimeStamps));  // no SMITH.tim
             EXPECT_FALSE(f.window->Widget(D::kAdjustment)->isVisible());
             EXPECT_FALSE(f.Enabled(D::kRedacted));
             EXPECT_FALSE(f.Enabled(D::kPrintToFile));
             EXPECT_FALSE(f.Enabled(D::kVolumes));
             EXPECT_EQ(f.Text(D::kJobName), "SMITH");
             EXPECT_EQ(f.Text(D::kPdfName), "SMITH");
             EXPECT_EQ(Get<QComboBox>(*f.window, D::kPrinterName)->currentText(), qv::kPdfPrinterName);
         }},
        {"stored layout",
         [](qv::TessalinSettings& s) {
             s.setPagesPerSide(6);
             s.setLandscape(1);
             s.setBindAt('T');
             // The letter T is used by two separate fields: for the binding it gives the top edge,
             // for the page order it gives top to bottom. The checks below look at both buttons.
             s.setPageOrder('T');
             // O stands for the index alone, which in turn opens the begin page box. The next case
             // stores N, for no index.
             s.setWordIndex('O');
             s.setDoubleSided(true);
             s.setDontPrintReverse(1);
             s.setHeaderText("CONDENSED COPY");
             s.setPrintUpperCase(true);
             s.setLegalPaper(1);
             s.setFormatQuotes(1);
             s.setFontAutoSize(1);
             s.setRoughDraft(1);  // never carried into a new run of the dialog
         },
         false,
         [](OptionsFixture& f) {
             EXPECT_EQ(Get<QComboBox>(*f.window, D::kPagesPerSide)->currentText(), "6");
             EXPECT_TRUE(f.Checked(D::kLandscape));
             EXPECT_TRUE(f.Checked(D::kBindTop));
             EXPECT_FALSE(f.Checked(D::kBindNone));
             EXPECT_TRUE(f.Checked(D::kTopToBottom));
             EXPECT_TRUE(f.Checked(D::kIndexOnly));
             EXPECT_TRUE(f.Enabled(D::kBeginPage));
             EXPECT_TRUE(f.Checked(D::kDoubleSided));
             EXPECT_TRUE(f.Enabled(D::kDontPrintReverse));
             EXPECT_TRUE(f.Checked(D::kDontPrintReverse));
             EXPECT_EQ(f.Text(D::kHeader), "CONDENSED COPY");
             EXPECT_TRUE(f.Checked(D::kUpperCase));
             EXPECT_TRUE(f.Checked(D::kLegalPaper));
             EXPECT_TRUE(f.Checked(D::kFormatQuotes));
             EXPECT_TRUE(f.Checked(D::kFontAutoSize));
             EXPECT_FALSE(f.Checked(D::kRoughDraft));
         }},
        {"former four with notes",
         [](qv::TessalinSettings& s) {
             // With 0 pages per side the older field decides, and its N means four pages with
             // notes. That is why the check finds 4 in the list and the notes box ticked.
             s.setPagesPerSide(0);
             s.setFormerPagesPerSide('N');
             s.setWordIndex('N');
         },
         false,
         [](OptionsFixture& f) {
             EXPECT_EQ(Get<QComboBox>(*f.window, D::kPagesPerSide)->currentText(), "4");
             EXPECT_TRUE(f.Checked(D::kWithNotes));
             EXPECT_TRUE(f.Checked(D::kWithoutIndex));
         }},
        {"/PDF on the command line", nullptr, true,
         [](OptionsFixture& f) {
             EXPECT_TRUE(f.Checked(D::kExportPdf));
             EXPECT_TRUE(f.Enabled(D::kPdfName));
             // Exporting to a PDF closes the copies box, so the focus goes to the PDF name
             // instead.
             EXPECT_FALSE(f.Enabled(D::kCopies));
             EXPECT_TRUE(f.window->Widget(D::kPdfName)->hasFocus());
         }},
        {"suffix added to the PDF name",
         [](qv::TessalinSettings& s) {
             s.setExportToPdf(1);
             s.setAddSuffix(1);
             s.setJobSuffix("-cond");
             // This stored name loses to the job name with its suffix: SMITH and -cond give
             // SMITH-cond.
             s.setPdfName("OLDNAME");
         },
         false,
         [](OptionsFixture& f) {
             EXPECT_TRUE(f.Checked(D::kExportPdf));
             EXPECT_EQ(f.Text(D::kPdfName), "SMITH-cond");
         }},
        {"info footer",
         [](qv::TessalinSettings& s) {
             s.setUseInfoFooter(1);
             s.setFooterText("my footer");
         },
         false,
         [](OptionsFixture& f) {
             EXPECT_TRUE(f.Checked(D::kUseInfoFooter));
             // The box holds at most 64 characters, so the record's footer is compared after the
             // same cut.
             EXPECT_EQ(f.Text(D::kFooter).toStdString(), f.info.infoFooter().substr(0, 64));
             Click(f.window->Widget(D::kUseInfoFooter));  // back to the stored footer
             EXPECT_EQ(f.Text(D::kFooter), "my footer");
         }},
    };
    for (const InitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFixture f;
        if (c.stored) {
            qv::TessalinSettings s;
            // Load fails because the directory is still empty. The settings left after it are the
            // starting point that the case then changes.
            EXPECT_FALSE(s.Load(f.setup.settingsFile));
            c.stored(s);
            // Save reports success with a number above 0. This ends the whole test on failure,
            // because without the file the case would be checking the defaults.
            ASSERT_GT(s.Save(f.setup.settingsFile), 0);
        }
        f.setup.pdfAtStart = c.pdfAtStart;
        f.Open();
        c.check(f);
    }
}

TEST(PrintOptionsWindow, ExportToPdfTogglesItsControlsAndTheCopies) {
    OptionsFixture f;
    // Switches from the fixture's PDF printer to "Office Laser", index 0. It has to happen before
    // Open, which reads the setup.
    f.setup.printers->selected = 0;
    auto& w = f.Open();
    QLineEdit* copies = Get<QLineEdit>(w, D::kCopies);
    copies->selectAll();
    QTest::keyClicks(copies, "3");
    EXPECT_EQ(copies->text(), "3");

    // Turning the export on closes the copies box and also sets it back from the typed 3 to 1.
    Click(w.Widget(D::kExportPdf));
    EXPECT_TRUE(f.Checked(D::kExportPdf));
    for (int id : {D::kPdfName, D::kDigitallySign, D::kPdfOptions}) EXPECT_TRUE(f.Enabled(id)) << id;
    EXPECT_FALSE(f.Enabled(D::kCopies));
    EXPECT_EQ(copies->text(), "1");
    EXPECT_TRUE(w.Widget(D::kPdfName)->hasFocus());

    // The space bar on the focused box toggles it back.
    w.Widget(D::kExportPdf)->setFocus();
    // The key goes to the box itself, which toggles on the space bar, so the same chain of
    // enabling is driven without the mouse.
    QTest::keyClick(w.Widget(D::kExportPdf), Qt::Key_Space);
    EXPECT_FALSE(f.Checked(D::kExportPdf));
    for (int id : {D::kPdfName, D::kDigitallySign, D::kPdfOptions}) EXPECT_FALSE(f.Enabled(id)) << id;
    EXPECT_TRUE(f.Enabled(D::kCopies));

    // The space bar has just turned the export off. It must be on again here, since the PDF
    // options button is disabled without it and a click on a disabled button does nothing.
    Click(w.Widget(D::kExportPdf));
    Click(w.Widget(D::kPdfOptions));
    EXPECT_EQ(f.services.pdfOptions, 1);
}

TEST(PrintOptionsWindow, IndexOnlyEnablesTheBeginPage) {
    OptionsFixture f;
    auto& w = f.Open();
    EXPECT_FALSE(f.Enabled(D::kBeginPage));
    Click(w.Widget(D::kIndexOnly));
    EXPECT_TRUE(f.Checked(D::kIndexOnly));
    EXPECT_FALSE(f.Checked(D::kWithIndex));
    EXPECT_TRUE(f.Enabled(D::kBeginPage));
    EXPECT_TRUE(w.Widget(D::kBeginPage)->hasFocus());
    // The focus has already moved into this box with the choice of the index alone, which the line
    // above checks.
    QTest::keyClicks(w.Widget(D::kBeginPage), "17");
    Click(w.Widget(D::kWithoutIndex));
    EXPECT_FALSE(f.Enabled(D::kBeginPage));
    Click(w.Widget(D::kIndexOnly));
    Click(w.Widget(D::kOk));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.options().wordIndex, 'O');
    // The typed 17 survives the detour through "without index": that choice disables the begin
    // page box but does not empty it.
    EXPECT_EQ(w.options().beginPageNumber, 17);
}

// The reverse option depends on double sided. Turning double sided off must both disable and clear
// it; if it were merely disabled, a tick the user can no longer change would stay behind.
TEST(PrintOptionsWindow, DoubleSidedGovernsDontPrintReverse) {
    OptionsFixture f;
    auto& w = f.Open();
    Click(w.Widget(D::kDoubleSided));
    EXPECT_TRUE(f.Enabled(D::kDontPrintReverse));
    Click(w.Widget(D::kDontPrintReverse));
    EXPECT_TRUE(f.Checked(D::kDontPrintReverse));
    Click(w.Widget(D::kDoubleSided));
    EXPECT_FALSE(f.Enabled(D::kDontPrintReverse));
    EXPECT_FALSE(f.Checked(D::kDontPrintReverse));
}

TEST(PrintOptionsWindow, OkRefusalsKeepTheDialogOpen) {
    OptionsFixture f;
    auto& w = f.Open();
    // Typing a page range chooses "Pages"; a range beyond the transcript is refused.
    QLineEdit* pages = Get<QLineEdit>(w, D::kPageText);
    // This range runs backwards, with its end 5 below its start 12, although both numbers lie
    // within the 1 to 40 of the fixture's volume. The typing alone moves the choice from "All" to
    // "Pages".
    QTest::keyClicks(pages, "12-5");
    EXPECT_TRUE(f.Checked(D::kPages));
    EXPECT_FALSE(f.Checked(D::kAll));
    // Sent to the window and not to a button; Enter acts as the OK.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.result(), QDialog::Accepted);
    ASSERT_FALSE(f.ui.shown.empty());
    EXPECT_TRUE(pages->hasFocus());
    // The settings are saved only by an OK that goes through. A refused one must not leave a file
    // behind, not even with the valid choices.
    EXPECT_FALSE(qv::FileExists(f.setup.settingsFile));

    // Signing without a signature name in esign.atf.
    pages->clear();
    // Takes the refused range out of play, so that the next OK gets as far as the signature check.
    Click(w.Widget(D::kAll));
    Click(w.Widget(D::kExportPdf));
    Click(w.Widget(D::kDigitallySign));
    // Empties the record of messages, so the text looked for below can only come from this second
    // refusal.
    f.ui.shown.clear();
    Click(w.Widget(D::kOk));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(f.ui.Saw("You must click on the Digital Options button\nand enter your digital signature name."));

    // Without the signature the OK goes through and tessalin.atf holds the choices.
    Click(w.Widget(D::kDigitallySign));
    QLineEdit* name = Get<QLineEdit>(w, D::kPdfName);
    name->selectAll();
    QTest::keyClicks(name, "OUT.pdf");
    Get<QComboBox>(w, D::kPagesPerSide)->setFocus();
    QTest::keyClick(w.Widget(D::kPagesPerSide), Qt::Key_Down);  // 4 -> 6
    Click(w.Widget(D::kOk));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    qv::TessalinSettings s;
    // Read back into a new settings object, so the checks see what reached the disk and not what
    // the dialog holds in memory.
    ASSERT_TRUE(s.Load(f.setup.settingsFile));
    EXPECT_EQ(s.exportToPdf(), 1);
    EXPECT_EQ(s.pdfName(), "OUT");  // cut at its first "."
    EXPECT_EQ(s.pagesPerSide(), 6);
    // The older field is written along with the new one. Its N is the letter that the "former four
    // with notes" case reads back when pages per side is 0.
    EXPECT_EQ(s.formerPagesPerSide(), 'N');
    // The window is closed by now but the object still exists in the fixture, so its options can
    // be read.
    EXPECT_TRUE(w.options().pdf);
    EXPECT_EQ(w.options().pagesPerSide, 6);
}

TEST(PrintOptionsWindow, HeaderAndFooterBoxesTakeTheirLimits) {
    OptionsFixture f;
    auto& w = f.Open();
    QLineEdit* header = Get<QLineEdit>(w, D::kHeader);
    header->clear();
    // More keys than the box takes. Of 90 characters the box accepts 81, and saving cuts the text
    // to 80, as the check on headerText shows. The footer has one limit for both: 70 keys give 64
    // in the box and 64 in the file.
    QTest::keyClicks(header, QString(90, 'h'));
    EXPECT_EQ(header->text().size(), 81);  // 81 typed, 80 kept
    QLineEdit* footer = Get<QLineEdit>(w, D::kFooter);
    footer->clear();
    QTest::keyClicks(footer, QString(70, 'f'));
    EXPECT_EQ(footer->text().size(), 64);
    QLineEdit* job = Get<QLineEdit>(w, D::kJobName);
    // The box is not cleared first and already holds SMITH. Thirty more keys must still leave it
    // at 25 characters.
    QTest::keyClicks(job, QString(30, 'j'));
    EXPECT_EQ(job->text().size(), 25);
    Click(w.Widget(D::kExportPdf));
    Click(w.Widget(D::kOk));
    qv::TessalinSettings s;
    ASSERT_TRUE(s.Load(f.setup.settingsFile));
    EXPECT_EQ(s.headerText(), std::string(80, 'h'));
    EXPECT_EQ(s.footerText(), std::string(64, 'f'));
}

TEST(PrintOptionsWindow, PreferencesOkSetsExportToPdf) {
    OptionsFixture f;
    auto& w = f.Open();
    EXPECT_FALSE(f.Checked(D::kExportPdf));
    bool sawDialog = false;
    // The handler runs while the click on the preferences button is still being processed. When
    // that click returns, the preferences are closed and sawDialog has its final value.
    OnNextModal([&](QWidget* modal) {
        auto* prefs = dynamic_cast<tessalin::PreferencesWindow*>(modal);
        sawDialog = prefs != nullptr;
        if (!prefs) return;
        EXPECT_EQ(prefs->windowTitle(), "Tessalin Preferences");
        Click(prefs->Widget(qv::TessalinPreferencesDialog::kDefaultToPdf));
        // The suffix box follows its check box.
        EXPECT_FALSE(prefs->Widget(qv::TessalinPreferencesDialog::kSuffix)->isEnabled());
        Click(prefs->Widget(qv::TessalinPreferencesDialog::kAddSuffix));
        EXPECT_TRUE(prefs->Widget(qv::TessalinPreferencesDialog::kSuffix)->isEnabled());
        // Asks the preferences window for its own focus widget: ticking the suffix box also moves
        // the typing into the suffix field.
        EXPECT_EQ(prefs->focusWidget(), prefs->Widget(qv::TessalinPreferencesDialog::kSuffix));
        QTest::keyClicks(prefs->Widget(qv::TessalinPreferencesDialog::kSuffix), "-condensed-copy");
        EXPECT_FALSE(prefs->Widget(qv::TessalinPreferencesDialog::kAskAppend)->isVisible());
        QTest::keyClick(prefs, Qt::Key_Return);
    });
    Click(w.Widget(D::kPreferences));
    EXPECT_TRUE(sawDialog);
    // The options dialog takes over the new default as soon as the preferences are accepted. The
    // file holds it too, although the options' own OK has not been pressed.
    EXPECT_TRUE(f.Checked(D::kExportPdf));
    EXPECT_TRUE(f.Enabled(D::kPdfName));
    qv::TessalinSettings s;
    ASSERT_TRUE(s.Load(f.setup.settingsFile));
    EXPECT_EQ(s.defaultToPdf(), 1);
    EXPECT_EQ(s.addSuffix(), 1);
    // Fifteen characters were typed; the first 12 are kept, which cuts the last word after its c.
    EXPECT_EQ(s.jobSuffix(), "-condensed-c");  // 12 characters typed
}

TEST(PrintOptionsWindow, FontsAsksFirstThenChangesTheTextFontInMemory) {
    OptionsFixture f;
    auto& w = f.Open();
    // A refusal has to stop the flow before the chooser opens, hence one question and no font
    // dialog.
    f.services.agree = false;
    Click(w.Widget(D::kFonts));
    EXPECT_EQ(f.services.questions, 1);
    EXPECT_EQ(f.services.fontDialogs, 0);

    f.services.agree = true;
    f.services.font = qv::FontChoice{"Liberation Mono", "Bold", 11, 0};
    Click(w.Widget(D::kFonts));
    EXPECT_EQ(f.services.fontDialogs, 1);
    EXPECT_TRUE(f.services.lastFixedOnly);  // the record does not allow proportional fonts
    // The chosen face lands in entry 8 of the job's font table. This is the record in memory that
    // the window was given through setup.
    EXPECT_EQ(f.info.font(8).face, "Liberation Mono");
    EXPECT_EQ(f.info.font(8).points, 11);

    // A remembered answer skips the question.
    f.settings.setFontQuestionAnswer(1);
    Click(w.Widget(D::kFonts));
    // The count stays at 2 because the window does not call ConfirmOnce at all once an answer is
    // remembered; the scripted service would have counted the call. The chooser itself still
    // opens, so fontDialogs goes up to 2.
    EXPECT_EQ(f.services.questions, 2);
    EXPECT_EQ(f.services.fontDialogs, 2);
}

// The common word list editor.

struct WordsFixture {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    // Declared last so that it is destroyed before the user interface and the directory it was
    // opened with.
    std::unique_ptr<tessalin::EditCommonWordsWindow> window;

    // The file has to exist before the window is made, because the list is filled at that moment.
    tessalin::EditCommonWordsWindow& Open(const std::string& contents) {
        dir.Write("common.wds", contents);
        return Open();
    }
    // Leaves the directory as it is. That serves a second look at a list already there, where the
    // old window is destroyed once the new one is made, and the case of a directory without any
    // list.
    tessalin::EditCommonWordsWindow& Open() {
        window = std::make_unique<tessalin::EditCommonWordsWindow>(ui, dir.path());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // Reads the rows of the list widget in the order displayed, not the file, so it also shows
    // changes that have not been saved.
    QStringList Shown() const {
        QStringList out;
        for (int i = 0; i < window->listWidget()->count(); ++i) out << window->listWidget()->item(i)->text();
        return out;
    }
    // Presses Insert (or the button) and types `word` into the word dialog, then Enter
    // (or Escape).
    // Returns whether the word dialog was still open after Enter.
    bool InsertByKeys(const QString& word, bool enter = true, bool byButton = false) {
        // Filled by the handler through a reference. That works because the click or key press
        // further down returns only after the word dialog has closed. The word and the enter flag
        // are captured by value.
        bool stillOpen = false;
        OnNextModal([&, word, enter](QWidget* modal) {
            auto* dialog = dynamic_cast<tessalin::InsertWordWindow*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Word to Insert");
            QTest::keyClicks(dialog->edit(), word);
            QTest::keyClick(dialog->edit(), enter ? Qt::Key_Return : Qt::Key_Escape);
            // Looked at directly after the key: an accepted or cancelled word has closed the
            // dialog, a refused one leaves it visible.
            stillOpen = dialog->isVisible();
            // A dialog left open would keep its modal loop running, and the key press that opened
            // it would not return.
            if (stillOpen) dialog->reject();
        });
        if (byButton)
            Click(window->insertButton());
        else
            QTest::keyClick(window->listWidget(), Qt::Key_Insert);
        return stillOpen;
    }
};

TEST(CommonWordEditor, OpensSortedWithTheFirstWordCurrent) {
    WordsFixture f;
    // Unsorted on purpose of the check: the file order is the, And, of, zoo, and the list must
    // come out sorted, without a row for the empty line and with the last word intact.
    auto& w = f.Open("the\r\nAnd\r\n\r\nof\r\nzoo");  // an empty line, a last line without its end
    EXPECT_EQ(w.windowTitle(), "Edit Common Word List");
    EXPECT_EQ(f.Shown(), (QStringList{"And", "of", "the", "zoo"}));
    EXPECT_EQ(w.listWidget()->currentRow(), 0);
    EXPECT_TRUE(w.listWidget()->hasFocus());
}

TEST(CommonWordEditor, InsertKeepsTheSortAndOkWritesCrLfLines) {
    WordsFixture f;
    f.Open("apple\r\nmango\r\n");
    // The sort ignores case: by character codes the capital Z would come before every lower-case
    // word, yet Zebra must end up after mango. The dollar sign sorts ahead of the letters.
    EXPECT_FALSE(f.InsertByKeys("Zebra"));
    EXPECT_FALSE(f.InsertByKeys("$100"));
    EXPECT_FALSE(f.InsertByKeys("banana"));
    EXPECT_EQ(f.Shown(), (QStringList{"$100", "apple", "banana", "mango", "Zebra"}));
    // The current row follows the word inserted last, not its old position.
    EXPECT_EQ(f.window->listWidget()->currentItem()->text(), "banana");
    // Nothing is written until OK.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "common.wds"), "apple\r\nmango\r\n");
    // Enter in the list acts as the OK of the editor.
    QTest::keyClick(f.window->listWidget(), Qt::Key_Return);
    EXPECT_EQ(f.window->result(), QDialog::Accepted);
    EXPECT_EQ(qvtest::ReadFile(f.dir / "common.wds"), "$100\r\napple\r\nbanana\r\nmango\r\nZebra\r\n");
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(CommonWordEditor, RefusedWordsKeepTheWordDialogOpen) {
    WordsFixture f;
    f.Open("apple\r\n");
    // True means the word dialog was still open after Enter, which is how a refusal shows. The
    // helper then closes it, so the next attempt starts with a fresh dialog.
    EXPECT_TRUE(f.InsertByKeys("-dash"));
    EXPECT_TRUE(f.ui.Saw("Word must start with $, 0-9 or a-z"));
    EXPECT_EQ(f.ui.shown.back().caption, " Invalid Word ");
    EXPECT_TRUE(f.InsertByKeys(".dot"));
    EXPECT_EQ(f.Shown(), QStringList{"apple"});

    // The box refuses a 31st character: the word goes in with its first 30.
    QString longWord = "a" + QString(30, 'b');
    // The word has 31 characters, an a and 30 times b. With the last one not accepted, a and 29
    // times b remain, and the dialog closes normally.
    EXPECT_FALSE(f.InsertByKeys(longWord));
    EXPECT_EQ(f.Shown(), (QStringList{"abbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "apple"}));

    // Enter on an empty box is a cancel.
    f.ui.shown.clear();
    // False alone does not tell a cancel from an accepted word, since the dialog closes in both
    // cases. The empty message record and the unchanged count of two words settle it.
    EXPECT_FALSE(f.InsertByKeys(""));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(f.Shown().size(), 2);
}

TEST(CommonWordEditor, DeleteAsksAndYesRemoves) {
    WordsFixture f;
    auto& w = f.Open("apple\r\nmango\r\npear\r\n");
    w.listWidget()->setCurrentRow(1);
    // The scripted answer has to be in place before the key is pressed, because the question is
    // asked and answered while the key is being handled.
    f.ui.answers = {qv::Answer::No};
    QTest::keyClick(w.listWidget(), Qt::Key_Delete);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].caption, " Confirm Delete ");
    EXPECT_EQ(f.ui.shown[0].text, "Do you really wish \n to delete 'mango'?");
    EXPECT_EQ(f.ui.shown[0].icon, qv::Icon::Error);
    EXPECT_EQ(f.Shown(), (QStringList{"apple", "mango", "pear"}));

    f.ui.answers = {qv::Answer::Yes};
    // Row 1 is still current after the No, so the button asks about mango again, and this time the
    // Yes removes it.
    Click(w.deleteButton());
    EXPECT_EQ(f.Shown(), (QStringList{"apple", "pear"}));
    EXPECT_FALSE(f.InsertByKeys("kiwi", true, true));  // the button opens the word dialog too
    EXPECT_EQ(f.Shown(), (QStringList{"apple", "kiwi", "pear"}));
}

TEST(CommonWordEditor, CancelWritesNothing) {
    WordsFixture f;
    f.Open("apple\r\nmango\r\n");
    f.InsertByKeys("Zebra");
    f.ui.answers = {qv::Answer::Yes};
    // The word just inserted is the current one, so this Delete falls on Zebra.
    QTest::keyClick(f.window->listWidget(), Qt::Key_Delete);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    EXPECT_EQ(f.window->result(), QDialog::Rejected);
    EXPECT_EQ(qvtest::ReadFile(f.dir / "common.wds"), "apple\r\nmango\r\n");
}

// The editor's Cancel button after an insert and a delete: the dialog ends rejected,
// the file keeps its bytes and its inode (nothing was written or replaced), and a
// second editor opened on it shows the old list.
TEST(CommonWords, CancelLeavesTheFileUnchanged) {
    WordsFixture f;
    const std::string before = "of\r\nThe\r\na\r\n";  // unsorted, as a hand-edited file may be
    f.Open(before);
    struct stat opened {};
    // The inode number is noted while the editor is open. Together with the bytes compared later
    // it covers both ways of saving: writing in place changes the content, while renaming a new
    // file over the old one changes the inode.
    ASSERT_EQ(::stat((f.dir / "common.wds").c_str(), &opened), 0);
    EXPECT_FALSE(f.InsertByKeys("zebra"));
    // With zebra added the rows are a, of, The, zebra, so row 0 is the word a. The list then
    // differs from the file by one word added and one removed.
    f.window->listWidget()->setCurrentRow(0);
    f.ui.answers = {qv::Answer::Yes};
    QTest::keyClick(f.window->listWidget(), Qt::Key_Delete);
    // Makes sure there are changes to throw away; otherwise the unchanged file would prove nothing
    // about Cancel.
    ASSERT_TRUE(f.window->list().changed());
    QPushButton* cancel = nullptr;
    // Found by its label. The ampersand is part of the text Qt returns and marks the shortcut
    // letter.
    for (QPushButton* b : f.window->findChildren<QPushButton*>())
        if (b->text() == "&Cancel") cancel = b;
    ASSERT_NE(cancel, nullptr);
    Click(cancel);
    EXPECT_EQ(f.window->result(), QDialog::Rejected);
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(qvtest::ReadFile(f.dir / "common.wds"), before);
    struct stat after {};
    ASSERT_EQ(::stat((f.dir / "common.wds").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, opened.st_ino);
    // Reads the file again. It still has its unsorted order, and the list shows the same three
    // words sorted.
    f.Open();
    EXPECT_EQ(f.Shown(), (QStringList{"a", "of", "The"}));
}

TEST(CommonWordEditor, ReadOnlyListIsReplacedWhole) {
    WordsFixture f;
    f.Open("apple\n");
    // Write permission is taken away only after the editor has read the list, so the difficulty
    // arises at saving.
    ASSERT_EQ(::chmod((f.dir / "common.wds").c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat((f.dir / "common.wds").c_str(), &before), 0);
    f.InsertByKeys("mango");
    // Ends the dialog as the OK does, without going through a key or button.
    f.window->accept();
    // The file was written with a bare line feed; the saved one has carriage return and line feed
    // on both lines.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "common.wds"), "apple\r\nmango\r\n");
    struct stat after {};
    ASSERT_EQ(::stat((f.dir / "common.wds").c_str(), &after), 0);
    // Old and new file exist side by side up to the rename, so they cannot share an inode number.
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
}

TEST(CommonWordEditor, InstalledListIsWrittenToTheDataDirectory) {
    WordsFixture f;  // no common.wds in the job's directory
    // This may be empty when no list is installed. The text before is then empty too, and the
    // comparison further down is skipped.
    std::string installed = qv::FindInstalledFile("common.wds");
    std::string before = installed.empty() ? std::string() : qvtest::ReadFile(installed);
    f.Open();
    f.InsertByKeys("zzzword");
    f.window->accept();
    std::string copy = qv::JoinPath(qv::DataDirectory(), "common.wds");
    std::string written = qvtest::ReadFile(copy);
    EXPECT_NE(written.find("zzzword\r\n"), std::string::npos);
    // If the list found was already the one in the data directory, saving has rightly changed it,
    // so only a different installed file has to be unchanged.
    if (!installed.empty() && installed != copy) {
        EXPECT_EQ(qvtest::ReadFile(installed), before);
    }
    // The job's directory had no list of its own and must not gain one.
    EXPECT_FALSE(qv::FileExists(f.dir / "common.wds"));
}

// The main window.

struct MainFixture;

// The real status dialog, watched: what it showed while the run drew its pages.
struct WatchedProgress : tessalin::QtCondensedProgress {
    WatchedProgress(QWidget* main, MainFixture& f) : QtCondensedProgress(main), f_(f) {}
    // Only declared here: the body uses members of MainFixture, which is not yet a complete type
    // at this point, so it follows after that struct.
    void SetPage(const std::string& text) override;
    MainFixture& f_;
};

struct MainFixture {
    // Seen while a page was reported: the dialog's caption, the main window disabled.
    QString progressCaption;
    // Set once and not cleared, so a single page reported with the main window disabled is enough.
    bool mainDisabledDuringRun = false;
    int pagesReported = 0;
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    ScriptedServices services;
    qv::TessalinProgram program;
    // Declared last and destroyed first, because the window works with the program, user interface
    // and services above.
    std::unique_ptr<tessalin::TessalinWindow> window;

    // Sets the directory and printers, then builds the window, so a test puts its command line
    // into program before calling this. The window gets a factory for its progress display, which
    // hands out a WatchedProgress tied to this fixture; the fixture must therefore not move or end
    // before the window. It can be called again after a reset, as the sample job test does.
    tessalin::TessalinWindow& Open() {
        program.currentDirectory = dir.path();
        qv::PrinterChoice pc;
        pc.names = {qv::kPdfPrinterName};
        pc.selected = 0;
        program.printers = pc;
        window = std::make_unique<tessalin::TessalinWindow>(program, ui, &services, [this](QWidget* main) {
            return std::make_unique<WatchedProgress>(main, *this);
        });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
};

void WatchedProgress::SetPage(const std::string& text) {
    // The base class goes first, so that the real dialog has been given the page before it is
    // examined.
    QtCondensedProgress::SetPage(text);
    // The dialog may not exist or may be hidden. Only pages reported while it could be seen are
    // counted, and the caption is taken at the same moment.
    if (qv::PrintAbortDlg* d = Dialog(); d && d->isVisible()) {
        f_.progressCaption = d->windowTitle();
        ++f_.pagesReported;
    }
    if (f_.window && !f_.window->isEnabled()) f_.mainDisabledDuringRun = true;
}

TEST(TessalinWindow, TitleMenusAndKeys) {
    MainFixture f;
    auto& w = f.Open();
    EXPECT_EQ(w.windowTitle(), "Quorvanta Tessalin Program");
    using namespace tessalin;
    EXPECT_EQ(w.Action(kCmdPrint)->shortcut(), QKeySequence("Ctrl+P"));
    // The two lists are compared in order, so Alt+X has to be the first shortcut and F10 the
    // second.
    EXPECT_EQ(w.Action(kCmdExit)->shortcuts(), (QList<QKeySequence>{QKeySequence("Alt+X"), QKeySequence("F10")}));
    EXPECT_EQ(w.Action(kCmdHelp)->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(w.Action(kCmdCloseReader)->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(w.Action(kCmdEditCommonWords)->text(), "&Edit Common Words");
    EXPECT_EQ(w.Action(kCmdPrintSetup)->text(), "Print &Setup");

    // The menu-help line follows the highlighted item.
    w.Action(kCmdPrint)->hover();
    EXPECT_EQ(w.helpLine(), "Print a File");
    w.Action(kCmdEditCommonWords)->hover();
    EXPECT_EQ(w.helpLine(), "Edit Common Word List");
    w.Action(kCmdPrintSetup)->hover();
    // A command without a help text must clear the line; otherwise the text of the item
    // highlighted before would remain.
    EXPECT_EQ(w.helpLine(), "");

    // Ctrl+P opens " Job to Print "; a cancel leaves the window up.
    f.ui.fileChoices = {""};
    // The empty file choice set above plays the user's cancel. The request is still recorded, so
    // its title can be checked.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(f.ui.fileRequests.size(), 1u);
    EXPECT_EQ(f.ui.fileRequests[0], " Job to Print ");
    EXPECT_TRUE(w.isVisible());

    // Alt+X ends the program.
    QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST(TessalinWindow, CarriesTessalinsIcon) {
    MainFixture f;
    auto& w = f.Open();
    // Both icons are rendered at the same size and compared pixel by pixel, as QIcon offers no
    // comparison of its own.
    QImage icon = w.windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon, qv::ProgramIcon(qv::Program::Tessalin).pixmap(32, 32).toImage());
}

TEST(TessalinWindow, EnterAloneInJobToPrintOpensTheCurrentJob) {
    // The real file dialog: QUORVANT.DAT names the job without its extension, the
    // transcript on disk is in other letters' case.
    qvtest::TempDir dir;
    // The job is written in lower case here and as Smith.Wrk on disk. The dialog has to offer the
    // spelling on disk, because file names are case-sensitive on this platform.
    dir.Write("QUORVANT.DAT", "smith rjones\r\n");
    dir.Write("Smith.Wrk", "    Q.   Where were you?\r\n                                 RC=RJONES\r\n\x1a");
    qv::TessalinProgram program;
    program.currentDirectory = dir.path();
    program.commandLine.noPost = true;
    qv::PrinterChoice pc;
    pc.names = {qv::kPdfPrinterName};
    pc.selected = 0;
    program.printers = pc;
    // The real user interface instead of the scripted one, since the file dialog itself is under
    // test here.
    qv::QtUserInterface ui;
    ScriptedServices services;
    tessalin::TessalinWindow w(program, ui, &services,
                               [](QWidget* main) { return std::make_unique<tessalin::QtCondensedProgress>(main); });
    // Done in a second step because each needs the other: the window takes the user interface when
    // it is built, and the user interface takes the window as the parent of its dialogs.
    ui.SetParent(&w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    qvtest::EnterInFileDialog enter;
    // The key press that opens the file dialog is passed in as an action, so that the helper can
    // prepare its Enter beforehand. What it saw is in enter when the call returns.
    qvtest::PressEnterInNextFileDialog(enter, [&] { QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier); });
    EXPECT_EQ(enter.nameShown.toStdString(), "Smith.Wrk");
    EXPECT_TRUE(enter.accepted) << "Enter did not open the job; seen: " << enter.othersSeen.join(" | ").toStdString();
    ASSERT_EQ(enter.chosen.size(), 1);
    EXPECT_EQ(QFileInfo(enter.chosen[0]).fileName().toStdString(), "Smith.Wrk");
    // Other dialogs may have appeared after the file was opened; none of them may complain that it
    // was not found.
    for (const QString& d : enter.othersSeen)
        EXPECT_FALSE(d.contains(QStringLiteral("File not found"))) << d.toStdString();
}

TEST(TessalinWindow, PrintSetupTellsTheOptionsMovedAndStoresItsValues) {
    MainFixture f;
    {
        qv::TessalinSettings stored;  // the editing program wrote the legacy printer byte
        // There is no file yet, so this fails. The block then saves a legacy printer byte of 1,
        // and the file is in place before the main window is created.
        EXPECT_FALSE(stored.Load(f.dir / "tessalin.atf"));
        stored.setLegacyPrinter(1);
        ASSERT_TRUE(stored.Save(f.dir / "tessalin.atf"));
    }
    auto& w = f.Open();
    bool saw = false;
    OnNextModal([&](QWidget* modal) {
        auto* setup = dynamic_cast<tessalin::PrintSetupWindow*>(modal);
        saw = setup != nullptr;
        if (!setup) return;
        EXPECT_EQ(setup->windowTitle(), "Print Setup");
        EXPECT_FALSE(setup->Widget(qv::PrintSetupDialog::kTextDarkness)->isEnabled());
        EXPECT_TRUE(setup->Widget(qv::PrintSetupDialog::kChange)->isEnabled());
        // No legacy print program exists here: the box is off, disabled, and says why.
        auto* legacy = static_cast<QCheckBox*>(setup->Widget(qv::PrintSetupDialog::kLegacyPrinter));
        EXPECT_FALSE(legacy->isEnabled());
        EXPECT_FALSE(legacy->isChecked()) << "a stored 1 counts as 0";
        EXPECT_EQ(legacy->toolTip().toStdString(), qv::kLegacyPrinterUnavailable);
        // A click on a disabled box has no effect, which the next line confirms.
        Click(legacy);
        EXPECT_FALSE(legacy->isChecked());
        auto* vertical = static_cast<QLineEdit*>(setup->Widget(qv::PrintSetupDialog::kVerticalAdjust));
        vertical->selectAll();
        QTest::keyClicks(vertical, "-57");
        // The box takes two characters, sign included, so the 7 is dropped and -5 is what gets
        // stored.
        EXPECT_EQ(vertical->text(), "-5");
        QTest::keyClick(setup, Qt::Key_Return);
    });
    w.Run(tessalin::kCmdPrintSetup);
    EXPECT_TRUE(saw);
    EXPECT_TRUE(f.ui.Saw(qv::PrintSetupDialog::kMovedText));
    qv::TessalinSettings s;
    ASSERT_TRUE(s.Load(f.dir / "tessalin.atf"));
    // The box showed the option as off, but OK must not write that back over the 1 in the file.
    EXPECT_EQ(s.legacyPrinter(), 1) << "the stored byte is kept as it is";
    EXPECT_EQ(s.verticalAdjust(), -5);
    EXPECT_EQ(s.textDarkness(), 4);  // 0 or less is stored as 4
}

// OK in the font chooser that opens next, without a change; what it showed is kept.
void OkInTheNextChooser(std::string& shownFamily, std::string& shownStyle) {
    // Only arms the handler and returns at once. Call it right before the action that opens the
    // chooser, and keep both strings alive until that action is done.
    OnNextModal([&](QWidget* chooserWindow) {
        auto* chooser = dynamic_cast<qv::FontChooser*>(chooserWindow);
        ASSERT_NE(chooser, nullptr);
        // Read before Enter is pressed, so this is what the chooser proposed on opening.
        shownFamily = chooser->face->currentFont().family().toStdString();
        shownStyle = chooser->style->currentText().toStdString();
        QTest::keyClick(chooser, Qt::Key_Return);
    });
}

// Print Setup's "Change" opens the real chooser on the face the header is drawn with
// (Arial Bold: Liberation Sans, Bold); OK without a change stores the record's face and
// style in tessalin.atf.
TEST(TessalinWindow, PrintSetupChangeOkWithoutAChangeStoresTheRecordsFace) {
    MainFixture f;
    tessalin::QtDesktopServices real(f.ui);
    f.services.realChooser = &real;
    auto& w = f.Open();
    std::string shownFamily, shownStyle;
    OnNextModal([&](QWidget* modal) {
        auto* setup = dynamic_cast<tessalin::PrintSetupWindow*>(modal);
        ASSERT_NE(setup, nullptr);
        // Armed from inside the setup dialog's own handler: the chooser is a second modal window
        // on top of it. The click below returns after the chooser has closed, and then Enter
        // accepts the setup.
        OkInTheNextChooser(shownFamily, shownStyle);
        Click(setup->Widget(qv::PrintSetupDialog::kChange));
        QTest::keyClick(setup, Qt::Key_Return);
    });
    w.Run(tessalin::kCmdPrintSetup);
    // The chooser shows the face used for drawing on this system, while the file below must keep
    // the record's own name, Arial. The substitute must not be stored.
    EXPECT_EQ(shownFamily, "Liberation Sans");
    EXPECT_EQ(shownStyle, "Bold");
    const std::string atf = qvtest::ReadFile(f.dir / "tessalin.atf");
    // Makes sure the file reaches past both fields read below. It must be larger than 351 + 31 =
    // 382 bytes.
    ASSERT_GT(atf.size(), 351u + 31u);
    // The length is given explicitly so that the closing zero byte takes part in the comparison; a
    // longer name that merely begins with Arial would not match.
    EXPECT_EQ(atf.substr(235, 6), std::string("Arial\0", 6));
    EXPECT_EQ(atf.substr(351, 5), std::string("Bold\0", 5));
    qv::TessalinSettings s;
    ASSERT_TRUE(s.Load(f.dir / "tessalin.atf"));
    EXPECT_EQ(s.setupHeaderSize(), 12);
}

// The Fonts button of the print options, then OK in the real chooser without a change:
// the PDF is drawn in the record's text face (Courier New: Liberation Mono), upright.
TEST(TessalinWindow, FontsOkWithoutAChangePrintsTheRecordsFace) {
    MainFixture f;
    tessalin::QtDesktopServices real(f.ui);
    f.services.realChooser = &real;
    std::string out, err;
    // Writes the sample job SMITH.WRK into the fixture's directory; without it there is nothing to
    // print, so the test ends here on failure.
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {f.dir.path()}, out, err), 0) << err;
    f.Open();
    f.ui.fileChoices = {f.dir / "SMITH.WRK"};
    std::string shownFamily, shownStyle;
    OnNextModal([&](QWidget* modal) {
        auto* options = dynamic_cast<tessalin::PrintOptionsWindow*>(modal);
        ASSERT_NE(options, nullptr);
        OkInTheNextChooser(shownFamily, shownStyle);
        // The scripted service agrees by default, so the question before the chooser is passed and
        // the real chooser opens. Its handler was armed on the line before.
        Click(options->Widget(D::kFonts));
        auto* pdf = qobject_cast<QAbstractButton*>(options->Widget(D::kExportPdf));
        if (!pdf->isChecked()) Click(pdf);
        auto* name = qobject_cast<QLineEdit*>(options->Widget(D::kPdfName));
        name->selectAll();
        QTest::keyClicks(name, "FONTS");
        QTest::keyClick(options, Qt::Key_Return);
    });
    f.window->Run(tessalin::kCmdPrint);
    EXPECT_EQ(shownFamily, "Liberation Mono");
    EXPECT_EQ(shownStyle, "Regular");
    ASSERT_TRUE(qv::FileExists(f.dir / "FONTS.PDF")) << (f.ui.shown.empty() ? "" : f.ui.shown.back().text);
    std::string fonts;
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/pdffonts", {f.dir / "FONTS.PDF"}, fonts, err), 0) << err;
    // The space after the name is part of the search. It ends the name column at the regular face,
    // so a name such as LiberationMono-Bold does not count.
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    for (const char* other : {"Oblique", "Italic", "DejaVuSansMono"})
        EXPECT_EQ(fonts.find(other), std::string::npos) << fonts;
}

// F1 on a desktop without an opener for web pages: the user is told, with the page.
TEST(TessalinWindow, HelpThatCannotOpenIsTold) {
    MainFixture f;
    auto& w = f.Open();
    // The fresh directory contains no programs, so looking for an opener along this PATH finds
    // nothing.
    qvtest::ScopedEnv path("PATH", f.dir.path().c_str());
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].caption, "Help");
    // Only the end of the path is checked, as the part before it depends on where the help is
    // installed.
    EXPECT_NE(f.ui.shown[0].text.find("/help/tessalin/index.html could not be opened"), std::string::npos)
        << f.ui.shown[0].text;
}

TEST(TessalinWindow, FailuresBeforeTheDialogLeaveTheWindowUp) {
    MainFixture f;
    auto& w = f.Open();
    // The text has no RC= line, unlike the job in the file dialog test, so the run stops before
    // the print options are opened.
    f.dir.Write("PLAIN.WRK", "no reporter code here\r\n");
    f.ui.fileChoices = {f.dir / "PLAIN.WRK"};
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(f.ui.Saw(" File did not contain a reporter code "));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.printed());
}

TEST(TessalinWindow, StartedWithAJobEndsAfterCancel) {
    MainFixture f;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {f.dir.path()}, out, err), 0) << err;
    // The job has to be on the command line before the window is created, because the start
    // command works from it.
    f.program.commandLine.hasJob = true;
    f.program.commandLine.job = f.dir / "SMITH.WRK";
    auto& w = f.Open();
    bool sawOptions = false;
    OnNextModal([&](QWidget* modal) {
        sawOptions = dynamic_cast<tessalin::PrintOptionsWindow*>(modal) != nullptr;
        // Escape goes to whatever dialog came up, so even a wrong one is closed and the flow can
        // end; the flag reports the mistake.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    w.PostStartCommand();                                             // the print command posted to itself
    // Waits at most 500 times 20 ms, about 10 seconds, and stops as soon as the window is gone.
    for (int i = 0; i < 500 && w.isVisible(); ++i) QTest::qWait(20);  // until the flow has run
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(sawOptions);
    EXPECT_TRUE(f.ui.fileRequests.empty());  // no file dialog with "job="
    EXPECT_FALSE(qv::FileExists(f.dir / "SMITH.PDF"));
}

// The sample job printed through the dialogs; the common word list edited in between
// decides what the next index leaves out.
TEST(TessalinWindow, SampleJobPrintsToPdfAndTheEditedListShapesTheIndex) {
    MainFixture f;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {f.dir.path()}, out, err), 0) << err;
    // The word index reads common.wds from the working directory.
    struct WorkIn {
        std::string old;
        explicit WorkIn(const std::string& dir) {
            char buffer[4096];
            // If the current directory cannot be read, old stays empty and the destructor leaves
            // the directory alone.
            if (::getcwd(buffer, sizeof buffer)) old = buffer;
            EXPECT_EQ(::chdir(dir.c_str()), 0);
        }
        // The working directory belongs to the whole process, so it has to be put back for the
        // tests that follow. This object is declared after the fixture and so is destroyed before
        // it, which means the process has left the temporary directory by the time that is cleaned
        // up.
        ~WorkIn() {
            if (!old.empty()) {
                EXPECT_EQ(::chdir(old.c_str()), 0);
            }
        }
    } workIn(f.dir.path());
    f.Open();

    // Runs one complete print through the dialogs under the given PDF name. It uses whatever
    // window the fixture holds at the time, so it serves both the first window and the one opened
    // later.
    auto printOnce = [&](const std::string& pdfName) {
        f.ui.fileChoices = {f.dir / "SMITH.WRK"};
        bool sawOptions = false;
        OnNextModal([&, pdfName](QWidget* modal) {
            auto* options = dynamic_cast<tessalin::PrintOptionsWindow*>(modal);
            sawOptions = options != nullptr;
            if (!options) return;
            EXPECT_EQ(options->windowTitle(), "Tessalin Print Options");
            auto* pdf = qobject_cast<QAbstractButton*>(options->Widget(D::kExportPdf));
            // The second run can open with the box already ticked from the settings the first one
            // saved; an unconditional click would turn it off.
            if (!pdf->isChecked()) Click(pdf);
            auto* name = qobject_cast<QLineEdit*>(options->Widget(D::kPdfName));
            name->selectAll();
            QTest::keyClicks(name, QString::fromStdString(pdfName));
            QTest::keyClick(options, Qt::Key_Return);
        });
        f.window->Run(tessalin::kCmdPrint);
        EXPECT_TRUE(sawOptions);
    };
    printOnce("FIRST");
    ASSERT_TRUE(qv::FileExists(f.dir / "FIRST.PDF")) << (f.ui.shown.empty() ? "" : f.ui.shown.back().text);
    EXPECT_TRUE(f.window->printed());
    EXPECT_EQ(f.progressCaption, "Tessaline");
    // Both this count and the caption come from WatchedProgress, which the window created for the
    // run.
    EXPECT_GT(f.pagesReported, 0);
    EXPECT_TRUE(f.mainDisabledDuringRun);
    std::string first;
    // The final "-" sends the text to standard output, where it is captured. The -layout option
    // keeps the words of a line together in their columns, which the index pattern below relies
    // on.
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-layout", f.dir / "FIRST.PDF", "-"}, first, err), 0);
    EXPECT_NE(first.find("FREIGHT"), std::string::npos);

    // The window closed after the run (the program ends); a new run of the program
    // edits the list: "freight" becomes a common word.
    f.window.reset();
    auto& again = f.Open();
    OnNextModal([&](QWidget* modal) {
        auto* editor = dynamic_cast<tessalin::EditCommonWordsWindow*>(modal);
        ASSERT_NE(editor, nullptr);
        // Armed inside the editor's handler, before the Insert key opens the word dialog on top of
        // the editor.
        OnNextModal([](QWidget* word) {
            auto* dialog = dynamic_cast<tessalin::InsertWordWindow*>(word);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->edit(), "freight");
            QTest::keyClick(dialog->edit(), Qt::Key_Return);
        });
        QTest::keyClick(editor->listWidget(), Qt::Key_Insert);
        // Reached only after the word dialog has closed; this Enter is the editor's OK and writes
        // the list.
        QTest::keyClick(editor->listWidget(), Qt::Key_Return);
    });
    again.Run(tessalin::kCmdEditCommonWords);
    // Checked before printing again, so that a list that was not saved is not mistaken for a fault
    // of the index.
    EXPECT_NE(qvtest::ReadFile(f.dir / "common.wds").find("freight\r\n"), std::string::npos);

    printOnce("SECOND");
    ASSERT_TRUE(qv::FileExists(f.dir / "SECOND.PDF"));
    std::string second;
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-layout", f.dir / "SECOND.PDF", "-"}, second, err), 0);
    // An index entry: the word, then its count in brackets or a dash, then a page.line.
    auto indexHasFreight = [](const std::string& text) {
        // Matches for example "Freight [3] 12.5" and "Freight - 12.5". The page and line number
        // keep the word in the transcript itself from matching.
        return std::regex_search(text, std::regex(R"(Freight (\[[0-9]+\] |- )[0-9]+\.[0-9]+)"));
    };
    // The first PDF must have the entry, or its absence from the second would say nothing about
    // the edited list.
    EXPECT_TRUE(indexHasFreight(first));
    EXPECT_FALSE(indexHasFreight(second));
}

}  // namespace

namespace {

// Every help context the windows use opens its own page of the tessalin help.
TEST(TessalinHelp, EveryContextHasItsPage) {
    qvtest::TempDir dir;  // a private data directory: the installed pages are found
    // Context 1 leads to the start page, which has no anchor; the others point to the top of their
    // own page.
    const std::pair<uint32_t, const char*> contexts[] = {
        {1, "index.html"},
        {qv::TessalinPrintOptionsDialog::kHelpContext, "print-options.html#top"},
        {tessalin::EditCommonWordsWindow::kHelpContext, "common-words.html#top"},
        {qv::PrintSetupDialog::kHelpContext, "print-setup.html#top"},
        {qv::TessalinPreferencesDialog::kHelpContext, "preferences.html#top"},
    };
    for (const auto& [context, page] : contexts) {
        std::string url = qv::HelpPageFor("tessalin.chm", context);
        std::string tail = std::string("/help/tessalin/") + page;
        // Comes before the subtraction below, which is unsigned: a url shorter than the expected
        // tail would wrap round to a huge position and make substr throw.
        ASSERT_GE(url.size(), tail.size()) << context;
        EXPECT_EQ(url.substr(url.size() - tail.size()), tail) << context;
        std::string file = url.substr(std::string("file://").size());
        // Drops the anchor, so "print-options.html#top" is looked up as "print-options.html".
        // Without a "#" find gives npos and the whole path is kept, as for index.html.
        file = file.substr(0, file.find('#'));
        EXPECT_TRUE(qv::FileExists(file)) << file;
    }
}

}  // namespace
