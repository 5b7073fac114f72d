// "PrintOptionsDlg" as a user meets it: its initial state from the settings, the PDF
// toggle, the OK checks, duplex, and the PDF printer chosen by name; driven with
// mouse and key events on the real widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/suitesettings.h"
#include "desktop/fontchooser.h"
#include "desktop/printerprops.h"
#include "programs/velmar/preferencesdlg.h"
#include "programs/velmar/printoptionsdlg.h"
#include "tests/programs/velmar/velmartest.h"
#include "tests/support/qttest.h"
#include <QFontComboBox>
#include <QMessageBox>
#include <QSpinBox>

namespace {

using D = qv::VelmarPrintOptionsDialog;

// Member order matters: cwd needs dir, host needs ui, cl and main, and destruction runs in
// reverse, so the dialog goes before its model and both go before the settings, job and run they
// were opened with. Tests change settings and job first, then call Open.
struct Fixture {
    qvtest::TempDir dir;
    // The working directory moves into the temporary folder, so relative names such as "SMITH.tim"
    // or "out/NAME" land there and each test starts with an empty folder.
    fptest::ScopedCwd cwd{dir.path()};
    QWidget main;
    velmartest::FilesUi ui{&main};
    qv::VelmarCommandLine cl;
    velmartest::RecordingQtHost host{ui, cl, &main};
    qv::PrintSettings settings;
    qv::JobState job;
    qv::PrintRun run;
    std::unique_ptr<D> model;
    // Owned here although main is its Qt parent. Being declared after main, it is deleted first
    // and takes itself off main's child list, so it is not deleted twice.
    std::unique_ptr<qv::PrintOptionsDlg> dlg;

    // A job with one volume of pages 1 to 40, so a typed range such as 2-5 lies inside it. The job
    // name is what the PDF name starts from.
    Fixture() {
        job.jobName = "SMITH";
        job.info = fptest::TestInfo();
        job.volumes.count = 1;
        job.volumes.first[0] = 1;
        job.volumes.last[0] = 40;
    }
    // Builds the model from the current settings and job, then the widgets on top of it. The model
    // is replaced before the old dialog is, so a test that opens a second time resets dlg first;
    // otherwise the old dialog would outlive its model.
    qv::PrintOptionsDlg& Open(bool pdfAtStart = false) {
        model = std::make_unique<D>(settings, job, run, host, ui, pdfAtStart);
        model->Initialise();
        // Runs what Initialise posted before the widgets exist, so the dialog is built on a
        // settled model.
        model->RunPosted();
        dlg = std::make_unique<qv::PrintOptionsDlg>(&main, *model);
        dlg->show();
        return *dlg;
    }
    template <typename W>
    W* Get(int id) {
        // The cast gives null both for an unknown id and for a control of another class. EXPECT is
        // used because an ASSERT returns without a value and so cannot stand in a function that
        // returns one.
        W* w = qobject_cast<W*>(dlg->Widget(id));
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }
    bool IsChecked(int id) { return Get<QAbstractButton>(id)->isChecked(); }
    bool IsEnabled(int id) { return dlg->Widget(id)->isEnabled(); }
    // Sends a real mouse click. The ASSERT leaves just this helper, not the calling test.
    void Click(int id) {
        QWidget* w = dlg->Widget(id);
        ASSERT_NE(w, nullptr);
        // The point is 4 pixels from the left at half height, which falls on the indicator of a
        // check box or radio button. The default point is the widget's centre, and in a wide check
        // box that can lie right of the label, where a click does nothing.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, w->height() / 2));
    }
};

TEST(PrintOptionsDlg, HasTheCaptionAndEveryControl) {
    Fixture t;
    qv::PrintOptionsDlg& dlg = t.Open();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Print Options"));
    // Pairs a control with its raw caption, "&" included, so a changed access key fails here as
    // well as a changed word.
    struct Label {
        int id;
        const char* text;
    } labels[] = {
        {D::kProperties, "Properties"},
        {D::kPrintersFolder, "Printers"},
        {D::kPrintToFile, "Print to file"},
        {D::kExportPdf, "&Export to PDF"},
        {D::kSign, "Digitally Sign"},
        {D::kPdfOptions, "PDF Options"},
        {D::kPreferences, "Preferences"},
        {D::kExportRtf, "Export to R&TF"},
        {D::kExportAscii, "Export to A&SCII"},
        {D::kAll, "&All"},
        {D::kPages, "&Pages"},
        {D::kStampsNone, "None"},
        {D::kStampsLeft, "Left Side"},
        {D::kStampsRight, "Right Side"},
        {D::kRoughDraft, "&Rough Draft"},
        {D::kDuplex, "&Duplex Printing"},
        {D::kDontPrintReverse, "Don't Print Reverse"},
        {D::kPrintRedacted, "Print Redacted Text"},
        {D::kUpperCase, "Print Upper Case"},
        {D::kLegal, "Legal Paper"},
        {D::kWordIndexPdf, "Word Index  (PDF)"},
        {D::kWordIndexPrint, "Word Index (Print)"},
        {D::kFonts, "&Fonts"},
        {D::kShowAllFonts, "Show All Fonts"},
        {D::kHelp, "&Help"},
        {D::kOk, "&OK"},
        {D::kCancel, "&Cancel"},
    };
    // QAbstractButton is the common base of push buttons, check boxes and radio buttons, so one
    // cast serves the whole table.
    for (const Label& l : labels) EXPECT_EQ(t.Get<QAbstractButton>(l.id)->text(), QString::fromLatin1(l.text));
    EXPECT_FALSE(t.IsEnabled(D::kPrintToFile));
    // isVisible is also false while a parent is hidden. It says something about the control itself
    // here because Open has already shown the dialog.
    EXPECT_FALSE(t.dlg->Widget(D::kRtfName)->isVisible());
    EXPECT_FALSE(t.dlg->Widget(D::kFontAutoSize)->isVisible());
    EXPECT_EQ(t.Get<QComboBox>(D::kPrinter)->currentText(), QStringLiteral("Office Laser"));
    EXPECT_EQ(t.Get<QLabel>(D::kWhere)->text(), QStringLiteral("Office Laser port"));
}

// Each access letter reaches one control: a letter shared by two only moves the
// focus between them.
TEST(PrintOptionsDlg, EveryAccessLetterReachesOneControl) {
    Fixture t;
    qv::PrintOptionsDlg& dlg = t.Open();
    // Maps each letter to the captions that claim it, so a failure can print the rivals by name.
    std::map<QChar, QStringList> owners;
    // Finds the access letter the way Qt reads a caption: the character after a single "&", in
    // lower case so that "&P" and "&p" collide. "Export to R&TF" gives 't'; no marker gives a null
    // QChar.
    auto letterOf = [](const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') continue;
            // "&&" is a literal ampersand, so both characters are skipped. In "A&&B &C" the search
            // passes the pair and returns 'c'.
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return text[i + 1].toLower();
        }
        return QChar();
    };
    // findChildren searches the whole tree below the dialog, hidden controls included, so a letter
    // on a control that is shown later counts too.
    for (QAbstractButton* b : dlg.findChildren<QAbstractButton*>())
        if (QChar c = letterOf(b->text()); !c.isNull()) owners[c] << b->text();
    // A label has an access key just when it has a buddy to pass the focus to; without one its "&"
    // claims no letter.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (QChar c = letterOf(l->text()); !c.isNull() && l->buddy()) owners[c] << l->text();
    // Guards the loop below, which would pass without checking anything if no letters were found.
    EXPECT_GE(owners.size(), 10u);
    for (const auto& [letter, texts] : owners)
        EXPECT_EQ(texts.size(), 1) << QString(letter).toStdString() << ": " << texts.join(" | ").toStdString();
    // Alt+E is Export to PDF; Alt+F stays with Fonts.
    ASSERT_FALSE(t.IsChecked(D::kExportPdf));
    // Qt matches shortcuts against the active window, so the key must wait until the dialog really
    // is active.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The focus starts on another control, so the tick can come from the access key alone and not
    // from a key sent to the button itself.
    t.Get<QLineEdit>(D::kCopies)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_E, Qt::AltModifier);
    // An access key clicks its button after a short animation.
    for (int i = 0; i < 250 && !t.IsChecked(D::kExportPdf); ++i) QTest::qWait(20);
    EXPECT_TRUE(t.IsChecked(D::kExportPdf));
    EXPECT_TRUE(t.IsEnabled(D::kPdfName));
}

// The initial state follows the settings, the job and the command line.
struct InitialCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing. It runs before
    // Open, while the settings and job can still shape the initial state.
    void (*setup)(Fixture&);
    bool pdfAtStart;
    // The rows below fill these by position. A field added or moved here shifts the values of
    // every row without a compile error, as they are all bool.
    bool exportPdf, copiesEnabled, duplex, reverseEnabled, reverse, redacted, confidentialEnabled;
    const char* confidentialCaption;
    // Id of the control that should hold the focus once the dialog is up.
    int focus;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InitialCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.name; }

class InitialState : public testing::TestWithParam<InitialCase> {};

TEST_P(InitialState, WidgetsShowTheModel) {
    const InitialCase& c = GetParam();
    Fixture t;
    c.setup(t);
    t.Open(c.pdfAtStart);
    EXPECT_TRUE(t.IsChecked(D::kAll));
    EXPECT_FALSE(t.IsChecked(D::kPages));
    EXPECT_EQ(t.Get<QLineEdit>(D::kCopies)->text(), QStringLiteral("1"));
    EXPECT_EQ(t.IsChecked(D::kExportPdf), c.exportPdf);
    // The PDF name and PDF options are live exactly when the PDF box is ticked, so one expected
    // value serves all three checks.
    EXPECT_EQ(t.IsEnabled(D::kPdfName), c.exportPdf);
    EXPECT_EQ(t.IsEnabled(D::kPdfOptions), c.exportPdf);
    EXPECT_EQ(t.IsEnabled(D::kCopies), c.copiesEnabled);
    EXPECT_EQ(t.IsChecked(D::kDuplex), c.duplex);
    EXPECT_EQ(t.IsEnabled(D::kDontPrintReverse), c.reverseEnabled);
    EXPECT_EQ(t.IsChecked(D::kDontPrintReverse), c.reverse);
    // One flag covers both checks: with redacted text in the job the box is enabled and already
    // ticked, without it the box is disabled and clear.
    EXPECT_EQ(t.IsChecked(D::kPrintRedacted), c.redacted);
    EXPECT_EQ(t.IsEnabled(D::kPrintRedacted), c.redacted);
    EXPECT_EQ(t.IsEnabled(D::kConfidential), c.confidentialEnabled);
    EXPECT_EQ(t.Get<QCheckBox>(D::kConfidential)->text(), QString::fromLatin1(c.confidentialCaption));
    // The dialog's own focusWidget is asked, which gives the right answer even when the window is
    // not the active one.
    EXPECT_EQ(t.dlg->focusWidget(), t.dlg->Widget(c.focus));
    // No SMITH.tim: no time stamps; the adjustment stays hidden.
    EXPECT_FALSE(t.IsEnabled(D::kStampsLeft));
    EXPECT_FALSE(t.dlg->Widget(D::kAdjustValue)->isVisible());
}

// After name and setup, each row gives pdfAtStart and then the expected values. In "reverse
// without duplex" the setting is 1, yet the box must be clear and disabled, because it depends on
// duplex. "default to PDF" and "/PDF on the command line" reach the same state by different
// routes: copies disabled, the Exclude caption, focus in the PDF name.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialState,
    testing::Values(InitialCase{"defaults", [](Fixture&) {}, false, false, true, false, false, false, false, false,
                                D::kConfidentialSeparately, D::kCopies},
                    InitialCase{"duplex and reverse",
                                [](Fixture& f) {
                                    f.settings.setDuplex(1);
                                    f.settings.setDontPrintReverse(1);
                                },
                                false, false, true, true, true, true, false, false, D::kConfidentialSeparately,
                                D::kCopies},
                    InitialCase{"reverse without duplex", [](Fixture& f) { f.settings.setDontPrintReverse(1); }, false,
                                false, true, false, false, false, false, false, D::kConfidentialSeparately, D::kCopies},
                    InitialCase{"default to PDF", [](Fixture& f) { f.settings.setDefaultExportPdf(1); }, false, true,
                                false, false, false, false, false, false, D::kConfidentialExclude, D::kPdfName},
                    InitialCase{"/PDF on the command line", [](Fixture&) {}, true, true, false, false, false, false,
                                false, false, D::kConfidentialExclude, D::kPdfName},
                    InitialCase{"redacted and confidential text",
                                [](Fixture& f) {
                                    f.job.hasRedacted = true;
                                    f.job.hasConfidential = true;
                                },
                                false, false, true, false, false, false, true, true, D::kConfidentialSeparately,
                                D::kCopies}),
    [](const testing::TestParamInfo<InitialCase>& i) {
        // Test names may hold just letters, digits and underscores, so the rest are replaced:
        // "/PDF on the command line" becomes "_PDF_on_the_command_line". Two case names must not
        // become equal this way, since GoogleTest rejects duplicates.
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PrintOptionsDlg, OptionsFromTheSettingsAreChecked) {
    Fixture t;
    // The word index settings hold the letters 'Y' and 'N', while the others hold 1. The 'N'
    // matters: it is a non-zero character and must still leave its box clear.
    t.settings.setWordIndexPdf('Y');
    t.settings.setWordIndexPrint('N');
    t.settings.setQuoteFormat(1);
    t.settings.setLegalPaper(1);
    t.settings.setShowAllFonts(1);
    t.settings.setAddSuffix(1);
    t.settings.setSuffix("-cert");
    t.job.info.setPrintUpperCase('Y');
    t.Open();
    EXPECT_TRUE(t.IsChecked(D::kWordIndexPdf));
    EXPECT_FALSE(t.IsChecked(D::kWordIndexPrint));
    EXPECT_TRUE(t.IsChecked(D::kQuoteFormat));
    EXPECT_TRUE(t.IsChecked(D::kLegal));
    EXPECT_TRUE(t.IsChecked(D::kShowAllFonts));
    EXPECT_TRUE(t.IsChecked(D::kUpperCase));
    // The suffix is joined to the job name: "SMITH" and "-cert". The name is filled in although
    // PDF is off here.
    EXPECT_EQ(t.Get<QLineEdit>(D::kPdfName)->text(), QStringLiteral("SMITH-cert"));
}

TEST(PrintOptionsDlg, PdfToggleSetsCopiesAndTheConfidentialCaption) {
    Fixture t;
    t.job.hasConfidential = true;
    t.Open();
    QLineEdit* copies = t.Get<QLineEdit>(D::kCopies);
    copies->setFocus();
    // Selects the initial "1" so that the typed 3 replaces it and is not added beside it.
    copies->selectAll();
    QTest::keyClicks(copies, "3");
    EXPECT_EQ(copies->text(), QStringLiteral("3"));
    // Ticking PDF puts the copies back to 1 and locks the field; the 3 typed above makes that
    // reset visible.
    t.Click(D::kExportPdf);
    EXPECT_TRUE(t.IsChecked(D::kExportPdf));
    EXPECT_EQ(copies->text(), QStringLiteral("1"));
    EXPECT_FALSE(copies->isEnabled());
    EXPECT_TRUE(t.IsEnabled(D::kPdfName));
    EXPECT_TRUE(t.IsEnabled(D::kSign));
    EXPECT_EQ(t.Get<QCheckBox>(D::kConfidential)->text(), QString::fromLatin1(D::kConfidentialExclude));
    EXPECT_EQ(t.dlg->focusWidget(), t.dlg->Widget(D::kPdfName));
    // The second click undoes the enabling and the caption, but the 3 is not remembered.
    t.Click(D::kExportPdf);
    EXPECT_FALSE(t.IsChecked(D::kExportPdf));
    EXPECT_TRUE(copies->isEnabled());
    EXPECT_EQ(copies->text(), QStringLiteral("1")) << "switching PDF off leaves the copies at 1";
    EXPECT_FALSE(t.IsEnabled(D::kPdfName));
    EXPECT_EQ(t.Get<QCheckBox>(D::kConfidential)->text(), QString::fromLatin1(D::kConfidentialSeparately));
}

// "Export to ASCII" and its form follow the PDF choice like "Export to RTF"; Alt+S
// ticks it; OK asks the run for both exports and keeps the ASCII choices in the
// suite's own settings.
TEST(PrintOptionsDlg, TextExportsFollowThePdfChoiceAndOkAsksForThem) {
    Fixture t;
    qv::PrintOptionsDlg& dlg = t.Open();
    EXPECT_FALSE(t.IsEnabled(D::kExportAscii));
    EXPECT_FALSE(t.IsEnabled(D::kAsciiStyle));
    EXPECT_FALSE(t.IsEnabled(D::kExportRtf));
    QComboBox* style = t.Get<QComboBox>(D::kAsciiStyle);
    ASSERT_EQ(style->count(), 2);
    EXPECT_EQ(style->itemText(1), QString::fromLatin1(D::kAsciiLitigation));
    t.Click(D::kExportPdf);
    EXPECT_TRUE(t.IsEnabled(D::kExportAscii));
    EXPECT_TRUE(t.IsEnabled(D::kAsciiStyle));
    EXPECT_TRUE(t.IsEnabled(D::kExportRtf));

    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    t.Get<QLineEdit>(D::kCopies)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_S, Qt::AltModifier);
    // The click made by an access key arrives after a delay, so this polls every 20 ms for up to
    // 250 rounds, about 5 seconds, and stops as soon as the box is ticked.
    for (int i = 0; i < 250 && !t.IsChecked(D::kExportAscii); ++i) QTest::qWait(20);
    EXPECT_TRUE(t.IsChecked(D::kExportAscii));
    t.Click(D::kExportRtf);
    style->setFocus();
    // On a closed combo box the Down key moves the current item directly, with no popup to handle.
    QTest::keyClick(style, Qt::Key_Down);  // the next form: litigation support
    EXPECT_EQ(style->currentIndex(), 1);

    t.Click(D::kOk);
    EXPECT_EQ(t.dlg->result(), 1);
    EXPECT_TRUE(t.run.exportAscii);
    EXPECT_TRUE(t.run.exportRtf);
    EXPECT_EQ(t.run.ascii.style, qv::AsciiStyle::LitigationSupport);
    // A new object loaded from the default path proves that the choices reached the file and not
    // just the dialog's memory.
    qv::SuiteSettings suite;
    ASSERT_TRUE(suite.Load(qv::SuiteSettings::DefaultPath()));
    EXPECT_TRUE(suite.GetBool(D::kAsciiKey, false));
    EXPECT_EQ(suite.Get(D::kAsciiStyleKey), "litigation-support");

    // The next job opens with them; without PDF neither is asked for.
    t.dlg.reset();
    // Clears the flags of the first run, so the false values checked at the end come from the
    // second OK. The dialog was reset just before because Open replaces the model under it.
    t.run = qv::PrintRun{};
    t.Open();
    EXPECT_TRUE(t.IsChecked(D::kExportAscii));
    EXPECT_EQ(t.Get<QComboBox>(D::kAsciiStyle)->currentIndex(), 1);
    // The remembered tick shows although the box is disabled, since this dialog opens without PDF.
    // A tick alone therefore does not ask for an export.
    EXPECT_FALSE(t.IsEnabled(D::kExportAscii));
    t.Click(D::kOk);
    EXPECT_EQ(t.dlg->result(), 1);
    EXPECT_FALSE(t.run.exportAscii);
    EXPECT_FALSE(t.run.exportRtf);
}

TEST(PrintOptionsDlg, EmptyPageTextKeepsTheDialogOpenWithTheFocusThere) {
    Fixture t;
    t.Open();
    t.Click(D::kExportPdf);
    t.Click(D::kPages);
    EXPECT_TRUE(t.IsChecked(D::kPages));
    EXPECT_FALSE(t.IsChecked(D::kAll));
    EXPECT_EQ(t.dlg->focusWidget(), t.dlg->Widget(D::kPageText));
    qvtest::SeenBox seen;
    // Must be set up before the click: the message box is modal, so the click on OK does not
    // return until something has answered it.
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    t.Click(D::kOk);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Quorvanta - Velmar Error"));
    EXPECT_EQ(seen.text, QStringLiteral(" No page numbers entered. "));
    EXPECT_TRUE(t.dlg->isVisible());
    // The refusal puts the focus back on the field to be corrected, although the click went to OK.
    EXPECT_EQ(t.dlg->focusWidget(), t.dlg->Widget(D::kPageText));
    EXPECT_TRUE(t.host.outputs.empty()) << "no device is made while the options are refused";
}

// A PDF name in a folder that does not exist: the box names the file and the system's
// reason, and the dialog stays up with what the user chose; then a good name prints.
TEST(PrintOptionsDlg, AnUnwritablePdfFolderKeepsTheDialogWithTheChoices) {
    Fixture t;
    t.Open(true);
    t.Click(D::kRoughDraft);
    QLineEdit* name = t.Get<QLineEdit>(D::kPdfName);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "missing/SMITH");
    qvtest::SeenBox seen;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    t.Click(D::kOk);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Quorvanta - PDF Error"));
    // "/" binds tighter than "+", so t.dir / "missing/SMITH.PDF" is formed first. The box shows
    // the full path with the extension added, not the relative name that was typed.
    EXPECT_EQ(seen.text.toStdString(),
              "The PDF file " + t.dir / "missing/SMITH.PDF" + " could not be written:\nNo such file or directory.");
    EXPECT_TRUE(t.dlg->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("missing/SMITH"));
    EXPECT_TRUE(t.IsChecked(D::kRoughDraft));
    EXPECT_TRUE(t.IsChecked(D::kExportPdf));
    EXPECT_EQ(t.dlg->focusWidget(), name);
    EXPECT_TRUE(t.host.outputs.empty()) << "no device is made while the options are refused";

    // The same dialog is used again after the refusal, which shows that a failed OK leaves the
    // model able to accept a later one.
    name->selectAll();
    QTest::keyClicks(name, "SMITH");
    t.Click(D::kOk);
    EXPECT_EQ(t.dlg->result(), 1);
    EXPECT_EQ(t.run.pdfName, "SMITH");
}

TEST(PrintOptionsDlg, TypingPagesSelectsPagesAndOkPrintsThem) {
    Fixture t;
    t.Open();
    QLineEdit* pages = t.Get<QLineEdit>(D::kPageText);
    pages->setFocus();
    // Typing alone must move the choice from All to Pages; the radio button is never clicked.
    QTest::keyClicks(pages, "2-5");
    EXPECT_TRUE(t.IsChecked(D::kPages));
    EXPECT_FALSE(t.IsChecked(D::kAll));
    QTest::keyClick(pages, Qt::Key_Return);  // the default button is OK
    EXPECT_FALSE(t.dlg->isVisible());
    EXPECT_EQ(t.dlg->result(), 1);
    // "2-5" becomes a single range with both ends included, not four separate pages.
    ASSERT_EQ(t.run.selection.count, 1);
    EXPECT_EQ(t.run.selection.beginPage[0], 2);
    EXPECT_EQ(t.run.selection.endPage[0], 5);
}

TEST(PrintOptionsDlg, ThePdfNameLosesItsExtensionButKeepsItsFolder) {
    // Folders below the test's directory ("@" stands for it); they exist, so the
    // PDF can be written there.
    struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"SMITH.pdf", "SMITH"},
                 {"@/jobs/2024.05/SMITH-cert.final.pdf", "@/jobs/2024.05/SMITH-cert"},
                 {"out/NAME", "out/NAME"},
                 {"", "SMITH"}};
    for (const auto& c : cases) {
        // A fresh fixture for each row, because OK writes the name into the settings and the next
        // row would start from it.
        Fixture t;
        std::filesystem::create_directories(t.dir / "jobs/2024.05");
        std::filesystem::create_directories(t.dir / "out");
        // Replaces a leading "@" by the temporary folder, whose path is not known until the
        // fixture exists: "@/jobs" becomes that path followed by "/jobs".
        auto here = [&](std::string text) {
            if (!text.empty() && text[0] == '@') text = t.dir.path() + text.substr(1);
            return text;
        };
        t.Open(true);
        QLineEdit* name = t.Get<QLineEdit>(D::kPdfName);
        name->setFocus();
        name->selectAll();
        // Deletes the old name explicitly. For the empty row keyClicks types nothing, so a
        // selection alone would leave "SMITH" in the field.
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, QString::fromStdString(here(c.typed)));
        t.Click(D::kOk);
        EXPECT_EQ(t.dlg->result(), 1) << c.typed;
        EXPECT_EQ(t.run.pdfName, here(c.stored)) << c.typed;
        // OK stores the name in the settings object as well as in the run, both without the
        // extension.
        EXPECT_EQ(t.settings.pdfName(), here(c.stored)) << c.typed;
    }
}

TEST(PrintOptionsDlg, UncheckingDuplexUnchecksDontPrintReverse) {
    Fixture t;
    t.settings.setDuplex(1);
    t.settings.setDontPrintReverse(1);
    t.Open();
    ASSERT_TRUE(t.IsChecked(D::kDontPrintReverse));
    t.Click(D::kDuplex);
    EXPECT_FALSE(t.IsChecked(D::kDuplex));
    EXPECT_FALSE(t.IsChecked(D::kDontPrintReverse));
    EXPECT_FALSE(t.IsEnabled(D::kDontPrintReverse));
    // Ticking duplex again makes the reverse box available but does not bring its old tick back,
    // even though the setting was 1 at the start.
    t.Click(D::kDuplex);
    EXPECT_TRUE(t.IsEnabled(D::kDontPrintReverse));
    EXPECT_FALSE(t.IsChecked(D::kDontPrintReverse));
}

TEST(PrintOptionsDlg, ThePdfPrinterChosenByNameGivesPdfOutput) {
    Fixture t;
    t.Open();
    QComboBox* printer = t.Get<QComboBox>(D::kPrinter);
    printer->setFocus();
    // One step down from "Office Laser" is the PDF printer, so the order of the host's printer
    // list matters to this test.
    QTest::keyClick(printer, Qt::Key_Down);
    EXPECT_EQ(printer->currentText(), QString::fromLatin1(qv::kPdfPrinterName));
    EXPECT_EQ(t.Get<QLabel>(D::kWhere)->text(), QString::fromLatin1(qv::kPdfPrinterName) + " port");
    // PDF output has two independent triggers. Here the box stays clear and the printer name alone
    // makes run.pdf true.
    EXPECT_FALSE(t.IsChecked(D::kExportPdf));
    t.Click(D::kOk);
    EXPECT_EQ(t.dlg->result(), 1);
    EXPECT_TRUE(t.run.pdf);
    ASSERT_EQ(t.host.outputs.size(), 1u);
    EXPECT_TRUE(t.host.outputs[0].pdf);
    EXPECT_EQ(t.run.printerName, qv::kPdfPrinterName);
}

TEST(PrintOptionsDlg, CancelAndEscapeCloseWithZero) {
    // Both ways out must agree: the dialog closes with result 0, where OK gives 1, and no output
    // device is made.
    for (bool escape : {false, true}) {
        Fixture t;
        t.Open();
        if (escape)
            QTest::keyClick(t.dlg.get(), Qt::Key_Escape);
        else
            t.Click(D::kCancel);
        EXPECT_FALSE(t.dlg->isVisible());
        EXPECT_EQ(t.dlg->result(), 0);
        EXPECT_TRUE(t.host.outputs.empty());
    }
}

TEST(PrintOptionsDlg, StampsSideShowsTheAdjustment) {
    Fixture t;
    // The file must exist before Open for the stamp choices to be enabled; InitialState checks the
    // opposite case without it.
    t.dir.Write("SMITH.tim", "x");
    t.job.timeAdjust = -3;
    t.Open();
    ASSERT_TRUE(t.IsEnabled(D::kStampsRight));
    t.Click(D::kStampsRight);
    EXPECT_TRUE(t.dlg->Widget(D::kAdjustValue)->isVisible());
    EXPECT_EQ(t.Get<QLabel>(D::kAdjustValue)->text(), QStringLiteral("-3"));
    t.Click(D::kStampsNone);
    EXPECT_FALSE(t.dlg->Widget(D::kAdjustValue)->isVisible());
}

TEST(PrintOptionsDlg, SigningWithoutANameIsRefused) {
    Fixture t;
    // Asks for signing but sets no signer's name, which is the combination OK has to refuse.
    t.settings.setDigitallySign(1);
    t.Open(true);
    ASSERT_TRUE(t.IsChecked(D::kSign));
    qvtest::SeenBox seen;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    t.Click(D::kOk);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Quorvanta - No Sign Name"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_TRUE(t.dlg->isVisible());
}

TEST(PrintOptionsDlg, PropertiesOfThePdfPrinterChangeItsPage) {
    Fixture t;
    t.Open();
    QComboBox* printer = t.Get<QComboBox>(D::kPrinter);
    printer->setFocus();
    QTest::keyClick(printer, Qt::Key_Down);  // the PDF printer
    // Set inside the callback and asserted after the click. Without it the test could pass the
    // dialog step with no properties dialog having opened.
    bool shown = false;
    // Registered before the click on Properties, which blocks while the modal dialog is up. An
    // ASSERT inside returns from the callback alone, not from the test.
    qvtest::WhenModal([&](QWidget* w) {
        auto* props = dynamic_cast<qv::PrinterPropertiesDialog*>(w);
        ASSERT_NE(props, nullptr);
        shown = true;
        QComboBox* media = props->Box("media");
        ASSERT_NE(media, nullptr);
        media->setFocus();
        QTest::keyClick(media, Qt::Key_Down);  // legal
        QTest::keyClick(props, Qt::Key_Return);
    });
    t.Click(D::kProperties);
    ASSERT_TRUE(shown);
    t.Click(D::kOk);
    ASSERT_EQ(t.host.outputs.size(), 1u);
    EXPECT_TRUE(t.host.outputs[0].pdf);
    // requests is a set of bit flags, so each one is tested with "&": the legal paper chosen in
    // the properties must be there, landscape must not.
    EXPECT_TRUE(t.host.outputs[0].requests & qv::kRequestLegal);
    EXPECT_FALSE(t.host.outputs[0].requests & qv::kRequestLandscape);
}

TEST(PrintOptionsDlg, FontsAsksOnceThenChangesTheTextFontForThisJob) {
    Fixture t;
    t.Open();
    // Kept from before the change, so the check on colour can show that choosing a size leaves the
    // rest of the font alone.
    qv::InfoFont before = t.job.info.font(2);
    // The question, answered Yes with "don't ask again", then the chooser at 10 points.
    qvtest::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvanta - Change Font"));
        // The check box comes first, because clicking Yes closes the message box.
        QTest::mouseClick(box->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(4, box->checkBox()->height() / 2));
        // The handler for the chooser is registered from inside the first one, before Yes is
        // clicked, so it is in place when the chooser follows the question.
        qvtest::WhenModal([](QWidget* w2) {
            auto* chooser = dynamic_cast<qv::FontChooser*>(w2);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->face->fontFilters(), QFontComboBox::MonospacedFonts);
            chooser->size->setValue(10);
            chooser->accept();
        });
        box->button(QMessageBox::Yes)->click();
    });
    t.Click(D::kFonts);
    qv::InfoFont after = t.job.info.font(2);
    EXPECT_EQ(after.points, 10);
    EXPECT_EQ(after.colour, before.colour);
    // A separate settings object reads the file back, so the check does not depend on what
    // t.settings holds in memory.
    qv::PrintSettings saved;
    ASSERT_EQ(saved.Read(), 736) << "the answer is saved in print.atf";
    EXPECT_EQ(saved.fontQuestionAnswered(), 1);
    EXPECT_EQ(t.settings.fontQuestionAnswered(), 1);
    // Next time the chooser comes at once.
    qvtest::WhenModal([](QWidget* w) {
        auto* chooser = dynamic_cast<qv::FontChooser*>(w);
        ASSERT_NE(chooser, nullptr) << "no second question";
        chooser->reject();
    });
    // The handler above rejects the chooser, so the 10 points set the first time must still be
    // there.
    t.Click(D::kFonts);
    EXPECT_EQ(t.job.info.font(2).points, 10) << "Cancel keeps the font";
}

TEST(PrintOptionsDlg, PreferencesOkSetsExportToPdfFromTheDefault) {
    Fixture t;
    t.Open();
    ASSERT_FALSE(t.IsChecked(D::kExportPdf));
    qvtest::WhenModal([](QWidget* w) {
        auto* prefs = dynamic_cast<qv::PreferencesDlg*>(w);
        ASSERT_NE(prefs, nullptr);
        QWidget* def = prefs->Widget(qv::VelmarPreferencesDialog::kDefaultToPdf);
        // A check box is clicked near its left edge to hit the indicator; the OK button below
        // takes the default centre point, since its whole face reacts.
        QTest::mouseClick(def, Qt::LeftButton, Qt::NoModifier, QPoint(4, def->height() / 2));
        QTest::mouseClick(prefs->Widget(qv::VelmarPreferencesDialog::kOk), Qt::LeftButton);
    });
    t.Click(D::kPreferences);
    // Changing the default in Preferences ticks the box in the dialog that is already open, with
    // the same effects as a click on it: copies locked and focus in the PDF name.
    EXPECT_TRUE(t.IsChecked(D::kExportPdf));
    EXPECT_FALSE(t.IsEnabled(D::kCopies)) << "the posted PDF command ran";
    EXPECT_EQ(t.dlg->focusWidget(), t.dlg->Widget(D::kPdfName));
}

}  // namespace
