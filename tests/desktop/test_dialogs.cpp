// The desktop layer's own dialogs: printer properties from a printer's options, the
// PDF options of esign.atf, the confirm-once question, the font chooser, and the
// command "Printers" starts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <sys/stat.h>

#include <filesystem>

#include "common/files.h"
#include "desktop/fontchooser.h"
#include "desktop/launch.h"
#include "desktop/printerprops.h"
#include "desktop/utility.h"
#include "pdf/finishing.h"
#include "printcore/jobphases.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"

namespace {

class ScopedCwd {
public:
    // old_ is filled in the initializer list, before the body moves the process. If dir can't be
    // entered, current_path throws from the constructor, the destructor never runs and there is
    // nothing to put back.
    explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Finds the button box by type anywhere below the dialog, so it works for each dialog class here.
// ASSERT_NE expands to a plain return, which needs a void function and leaves only PressOk, not
// its caller. d must not be null.
void PressOk(QDialog* d) {
    auto* box = d->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// ---------------------------------------------------------------------------------
// Printer properties.

std::vector<qv::PrinterOption> OfficeLaserOptions() {
    // Each entry is an option name, the choices in the printer's order, and the default. The order
    // matters to the tests that move by arrow key: "color" is second in its list, so one step up
    // reaches "monochrome".
    return {
        {"media", {"na_letter_8.5x11in", "na_legal_8.5x14in", "iso_a4_210x297mm"}, "na_letter_8.5x11in"},
        {"sides", {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}, "one-sided"},
        {"orientation-requested", {"3", "4"}, "3"},
        {"print-color-mode", {"monochrome", "color"}, "color"},
        {"print-quality", {"3", "4", "5"}, "4"},
    };
}

TEST(PrinterProperties, OffersThePrintersOwnChoicesWithItsDefaults) {
    qv::PrinterPropertiesDialog d(nullptr, "Office Laser", OfficeLaserOptions());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Office Laser Properties"));
    QComboBox* media = d.Box("media");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->count(), 3);
    EXPECT_EQ(media->currentText(), QStringLiteral("Letter (8.5x11 in)"));
    // Item 2 is the third keyword of the list, so the box keeps the printer's order while showing
    // readable names.
    EXPECT_EQ(media->itemText(2), QStringLiteral("A4 (210x297 mm)"));
    EXPECT_EQ(d.Box("print-color-mode")->currentText(), QStringLiteral("Colour"));
    EXPECT_EQ(d.Box("print-quality")->currentText(), QStringLiteral("Normal"));
    // Box answers null for an option the printer didn't list, so callers must check before using
    // the result.
    EXPECT_EQ(d.Box("printer-resolution"), nullptr) << "not offered by this printer";
}

// Follows a choice through its whole path: arrow keys change the boxes, Choices() collects
// keywords, SettingsWithChoices turns them into page settings, and JobOptions() turns those back
// into the keywords sent with the job. A mapping that loses something in either direction fails
// here.
TEST(PrinterProperties, ChoicesBecomeTheJobsDeviceSettings) {
    qv::PrinterPropertiesDialog d(nullptr, "Office Laser", OfficeLaserOptions());
    d.show();
    QComboBox* media = d.Box("media");
    media->setFocus();
    QTest::keyClick(media, Qt::Key_Down);  // legal
    QComboBox* sides = d.Box("sides");
    QTest::keyClick(sides, Qt::Key_Down);  // long edge
    QComboBox* colour = d.Box("print-color-mode");
    // Up, not Down: this box opens on its second entry, the default "color".
    QTest::keyClick(colour, Qt::Key_Up);  // black and white
    QComboBox* orientation = d.Box("orientation-requested");
    QTest::keyClick(orientation, Qt::Key_Down);  // landscape
    qv::OptionChoices choices = d.Choices();
    qv::PageSettings base;
    base.printer = "Office Laser";
    qv::PageSettings s = qv::SettingsWithChoices(base, choices);
    // The settings hold numbers of their own, not the printer's keywords. Landscape is "4" as
    // orientation-requested but 2 in PageSettings, and JobOptions must give "4" again below;
    // likewise legal paper is 5 and long edge is 2.
    EXPECT_EQ(s.paperSize, 5);
    EXPECT_EQ(s.duplex, 2);
    EXPECT_EQ(s.orientation, 2);
    auto options = s.JobOptions();
    // Looks for the exact name and value pair at any position, so the order of the job options is
    // not fixed by this test.
    auto has = [&](const std::string& k, const std::string& v) {
        return std::find(options.begin(), options.end(), std::make_pair(k, v)) != options.end();
    };
    EXPECT_TRUE(has("media", "na_legal_8.5x14in"));
    EXPECT_TRUE(has("sides", "two-sided-long-edge"));
    EXPECT_TRUE(has("orientation-requested", "4"));
    EXPECT_TRUE(has("print-color-mode", "monochrome"));
    // No key was sent to the quality box, so its default "4" has to reach the job as well.
    EXPECT_TRUE(has("print-quality", "4"));
}

// Earlier choices override the defaults one option at a time: media and quality come from the list
// passed in, while sides, missing from it, falls back to the printer's "one-sided". currentData()
// holds the raw keyword and currentText() the readable label.
TEST(PrinterProperties, EarlierChoicesAreShownAgain) {
    qv::PrinterPropertiesDialog d(nullptr, "Office Laser", OfficeLaserOptions(),
                                  {{"media", "iso_a4_210x297mm"}, {"print-quality", "5"}});
    EXPECT_EQ(d.Box("media")->currentData().toString(), QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(d.Box("print-quality")->currentText(), QStringLiteral("High"));
    EXPECT_EQ(d.Box("sides")->currentData().toString(), QStringLiteral("one-sided"));
}

TEST(PrinterProperties, ThePdfPrinterOffersPaperAndOrientation) {
    qv::ScriptedUserInterface ui;
    auto options = qv::GetPrinterOptions(qv::kPdfPrinterName, ui);
    ASSERT_TRUE(options.has_value());
    // Fatal on purpose: the two lines below index the vector.
    ASSERT_EQ(options->size(), 2u);
    EXPECT_EQ((*options)[0].name, "media");
    EXPECT_EQ((*options)[1].name, "orientation-requested");
}

// ---------------------------------------------------------------------------------
// "PDF Options" (esign.atf).

TEST(PdfOptions, EditsEsignAndKeepsItPrivate) {
    qvtest::TempDir dir;
    ScopedCwd cwd(dir.path());
    QWidget owner;
    qv::QtUtilityLibrary library(&owner);
    qv::ScriptedUserInterface ui;
    // Set inside the callback once the dialog has proved to be a PdfOptionsDialog. A failed ASSERT
    // there returns only from the lambda, and a callback that never ran would report nothing, so
    // the flag is checked after the call.
    bool checked = false;
    qvtest::WhenModal([&](QWidget* w) {
        auto* d = dynamic_cast<qv::PdfOptionsDialog*>(w);
        ASSERT_NE(d, nullptr);
        checked = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("PDF Options"));
        // No esign.atf yet: encrypt only with a password.
        EXPECT_TRUE(d->encryptOnlyWithPassword->isChecked());
        EXPECT_EQ(d->openPassword->echoMode(), QLineEdit::Password);
        // A name outside ASCII: typed as the keyboard sends it, stored in code page 1252.
        QTest::keyClicks(d->signerName, "Jos");
        QTest::sendKeyEvent(QTest::Click, d->signerName, Qt::Key_Eacute, QString::fromUtf8("\u00e9"), Qt::NoModifier);
        QTest::keyClicks(d->signerName, " Court Reporter");
        QTest::keyClicks(d->signText2, "CSR 1234");
        // One click flips each box: printing goes from off to on (1 below) and encrypting only
        // with a password from on to off (0). Copying is not clicked and stays 0. The click lands
        // 4 pixels from the left edge, on the indicator, because the middle of a wide check box
        // can lie outside its clickable part.
        for (QCheckBox* box : {d->allowPrinting, d->encryptOnlyWithPassword})
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
        QTest::keyClicks(d->openPassword, "s3cret");
        QTest::keyClicks(d->certificate, "/certs/me.p12");
        PressOk(d);
    });
    library.EditSignatureSettings(ui);
    ASSERT_TRUE(checked);
    // A fresh object, so the values below come from the file and not from anything the dialog
    // still held.
    qv::EsignSettings s;
    ASSERT_TRUE(s.Load());
    // One byte, E9, stands for the accented letter, where UTF-8 would take two. The space after it
    // also ends the hex escape in the literal; a hex digit there would be read as part of it.
    EXPECT_EQ(s.signerName(), "Jos\xE9 Court Reporter");
    EXPECT_EQ(s.signText2(), "CSR 1234");
    EXPECT_EQ(s.allowPrinting(), 1);
    EXPECT_EQ(s.allowCopying(), 0);
    EXPECT_EQ(s.encryptOnlyWithPassword(), 0);
    EXPECT_EQ(s.openPassword(), "s3cret");
    struct stat st {};
    ASSERT_EQ(stat("esign.atf", &st), 0);
    // The mask drops the file type bits from st_mode. What remains must be read and write for the
    // owner alone, since the file holds the open password.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The certificate path is checked through its own reader, not through EsignSettings.
    EXPECT_EQ(qv::ReadCertificateSetting(""), "/certs/me.p12");
    EXPECT_TRUE(ui.shown.empty());
}

// "Split at" in the PDF options: both print programs' choice, kept in the suite's
// settings file (other keys kept), never in esign.atf; Cancel keeps it.
TEST(PdfOptions, SplitSizeGoesToTheSuiteSettingsFile) {
    qvtest::TempDir dir;
    ScopedCwd cwd(dir.path());
    // The settings directory and the working directory are the same here, so quorvanta.cfg and
    // esign.atf lie side by side and the test can tell which of them received the key.
    qvtest::ScopedEnvironment home("QVHOME", dir.path().c_str());
    // A comment line and an unrelated key are there beforehand, so that a save which rewrote the
    // file from scratch would be noticed.
    qvtest::WriteFile(dir / "quorvanta.cfg", "# the reporter's note\naudio.rate = 2\n");
    QWidget owner;
    qv::QtUtilityLibrary library(&owner);
    qv::ScriptedUserInterface ui;
    // The first round opens on 0, types 25 and presses OK. The second opens on the stored 25,
    // types 7 and leaves with Escape, so the stored value must be 25 after both rounds.
    for (bool ok : {true, false}) {
        qvtest::WhenModal([ok](QWidget* w) {
            auto* d = dynamic_cast<qv::PdfOptionsDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->splitMegabytes->value(), ok ? 0 : 25);
            d->splitMegabytes->setFocus();
            // Selecting everything makes the typed digits replace the old number instead of being
            // inserted into it.
            d->splitMegabytes->selectAll();
            QTest::keyClicks(d->splitMegabytes, ok ? "25" : "7");
            if (ok)
                PressOk(d);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        library.EditSignatureSettings(ui);
        EXPECT_EQ(qv::PdfSplitMegabytes(), 25);
    }
    const std::string text = qvtest::ReadFile(dir / "quorvanta.cfg");
    EXPECT_NE(text.find("# the reporter's note"), std::string::npos) << text;
    EXPECT_NE(text.find("audio.rate = 2"), std::string::npos) << text;
    EXPECT_NE(text.find("pdf.splitMegabytes = 25"), std::string::npos) << text;
    qv::EsignSettings s;
    // OK in the first round saved esign.atf too, so there is a file whose text can be searched for
    // the key.
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(qvtest::ReadFile(dir / "esign.atf").find("pdf.split"), std::string::npos);
    EXPECT_TRUE(ui.shown.empty());
}

// A label shows its access key underlined only with a buddy; without one the
// ampersand itself is drawn ("&Certificate file:").
TEST(PdfOptions, EveryLabelTakesItsAccessKeyToItsField) {
    qvtest::TempDir dir;
    ScopedCwd cwd(dir.path());
    qv::EsignSettings s;
    // With no file yet Load returns false, and the dialog is built from the settings as they
    // stand. It is shown directly, without a modal loop, so the test can send keys itself.
    EXPECT_FALSE(s.Load());
    qv::ScriptedUserInterface ui;
    qv::PdfOptionsDialog d(nullptr, s, "/certs/me.p12", ui);
    d.show();
    // Focus and Alt shortcuts need a window that is really on screen, so wait for that before
    // sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    int labelled = 0;
    for (QLabel* label : d.findChildren<QLabel*>()) {
        if (!label->text().contains('&')) continue;
        ++labelled;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    // Without a lower bound the loop would pass even if no label had an access key.
    EXPECT_GE(labelled, 5);
    // Focus starts in another field, so finding it in the certificate field afterwards proves that
    // Alt+C moved it through the label's buddy.
    d.signerName->setFocus();
    QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.certificate);
}

// A known name is saved first, then changed in the dialog's field only. Escape must drop that
// change, and a new EsignSettings object reads the file to show that the old name is still there.
TEST(PdfOptions, CancelLeavesTheFileAlone) {
    qvtest::TempDir dir;
    ScopedCwd cwd(dir.path());
    qv::EsignSettings before;
    EXPECT_FALSE(before.Load());
    before.setSignerName("Old Name");
    before.Save();
    QWidget owner;
    qv::QtUtilityLibrary library(&owner);
    qv::ScriptedUserInterface ui;
    qvtest::WhenModal([](QWidget* w) {
        auto* d = dynamic_cast<qv::PdfOptionsDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->signerName->text(), QStringLiteral("Old Name"));
        d->signerName->setText(QStringLiteral("New"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    library.EditSignatureSettings(ui);
    qv::EsignSettings after;
    EXPECT_TRUE(after.Load());
    EXPECT_EQ(after.signerName(), "Old Name");
}

// "PDF for filing (PDF/A)": kept in the suite's own settings file; while it is
// checked the security settings are out of use and the dialog says why, and esign.atf
// keeps them as they were.
TEST(PdfOptions, FilingCopyIsStoredInTheSuiteSettingsAndLeavesTheSecurityAlone) {
    qvtest::TempDir dir;
    ScopedCwd cwd(dir.path());
    // The settings directory is a subdirectory here, apart from the working directory, so the
    // filing choice and esign.atf can't end up in the same place.
    qvtest::ScopedEnv home("QVHOME", (dir / "data").c_str());
    qv::EsignSettings before;
    EXPECT_FALSE(before.Load());
    // Neither value is what a new dialog would start with, so a save that reset the disabled
    // fields to their defaults would change the file.
    before.setEncryptOnlyWithPassword(0);
    before.setOpenPassword("s3cret");
    before.Save();
    // Kept for a byte for byte comparison after OK, which also covers settings this test doesn't
    // name.
    const std::string esignBytes = qvtest::ReadFile(dir / "esign.atf");
    QWidget owner;
    qv::QtUtilityLibrary library(&owner);
    qv::ScriptedUserInterface ui;
    bool checked = false;
    qvtest::WhenModal([&](QWidget* w) {
        auto* d = dynamic_cast<qv::PdfOptionsDialog*>(w);
        ASSERT_NE(d, nullptr);
        checked = true;
        EXPECT_EQ(d->filingCopy->text(), QStringLiteral("PDF for &filing (PDF/A)"));
        EXPECT_FALSE(d->filingCopy->isChecked());
        // isVisible() is true only when the parents are shown as well, so these checks belong
        // inside the callback, while the dialog is open.
        EXPECT_FALSE(d->filingNote->isVisible());
        EXPECT_TRUE(d->openPassword->isEnabled());
        QTest::mouseClick(d->filingCopy, Qt::LeftButton, Qt::NoModifier, QPoint(4, d->filingCopy->height() / 2));
        EXPECT_TRUE(d->filingCopy->isChecked());
        EXPECT_TRUE(d->filingNote->isVisible());
        EXPECT_NE(d->filingNote->text().indexOf(QStringLiteral("never encrypted")), -1);
        // The casts give the braced list one element type; a line edit and check boxes together
        // would not let the compiler deduce one.
        for (QWidget* field :
             {static_cast<QWidget*>(d->openPassword), static_cast<QWidget*>(d->allowPrinting),
              static_cast<QWidget*>(d->allowCopying), static_cast<QWidget*>(d->encryptOnlyWithPassword)})
            EXPECT_FALSE(field->isEnabled());
        // Disabling must not clear the field: its text is still what belongs in esign.atf when OK
        // is pressed.
        EXPECT_EQ(d->openPassword->text(), QStringLiteral("s3cret"));
        PressOk(d);
    });
    library.EditSignatureSettings(ui);
    ASSERT_TRUE(checked);
    EXPECT_TRUE(qv::FilingCopyChosen(dir / "data/quorvanta.cfg"));
    // Checks the written key itself besides the reader above, so that a writer and reader agreeing
    // on another name would not pass.
    EXPECT_NE(qvtest::ReadFile(dir / "data/quorvanta.cfg").find("pdf.filing = 1"), std::string::npos);
    EXPECT_EQ(qvtest::ReadFile(dir / "esign.atf"), esignBytes);
    EXPECT_TRUE(ui.shown.empty());

    // Shown again, the choice is checked; unchecked and confirmed, it is off.
    qvtest::WhenModal([&](QWidget* w) {
        auto* d = dynamic_cast<qv::PdfOptionsDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->filingCopy->isChecked());
        QTest::mouseClick(d->filingCopy, Qt::LeftButton, Qt::NoModifier, QPoint(4, d->filingCopy->height() / 2));
        // The fields come back as soon as the box is unchecked, before OK.
        EXPECT_TRUE(d->openPassword->isEnabled());
        PressOk(d);
    });
    library.EditSignatureSettings(ui);
    EXPECT_FALSE(qv::FilingCopyChosen(dir / "data/quorvanta.cfg"));
}

// ---------------------------------------------------------------------------------
// The confirm-once question.

struct QuestionCase {
    // Serves both as the suffix of the test's name and as the printed parameter, so it must be
    // unique and use only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    QMessageBox::StandardButton press;
    // Whether the test ticks the check box before it presses the button.
    bool dontAsk;
    bool expectedResult;
    // Whether print.atf is expected to be written, which is separate from the answer AskQuestion
    // returns.
    bool expectedRecorded;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class ConfirmOnce : public testing::TestWithParam<QuestionCase> {};

// Each case starts in an empty directory, so print.atf can exist only if AskQuestion saved the
// record. The answer goes back to the caller in every case, but only Yes with the box ticked is
// remembered.
TEST_P(ConfirmOnce, RecordsOnlyAYesWithTheBoxChecked) {
    const QuestionCase& c = GetParam();
    qvtest::TempDir dir;
    ScopedCwd cwd(dir.path());
    qv::SettingsImage<736> settings;
    settings.bytes[10] = 0x5A;  // other bytes are saved as they are
    // Ties the question to byte 696 of the 736-byte image and to the file that image is saved in.
    // A remembered answer sets that byte to 1 and writes the whole image, including byte 10 as set
    // above.
    qv::QuestionRecord record =
        qv::QuestionRecord::For(settings, 696, "print.atf", "\n\nDo you wish to change the font?");
    QWidget owner;
    qv::QtUtilityLibrary library(&owner);
    qv::ScriptedUserInterface ui;
    // Copied out in the callback because the message box is there only while AskQuestion runs;
    // they are compared after it returns.
    QString title, text;
    qvtest::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        ASSERT_NE(box->checkBox(), nullptr);
        EXPECT_EQ(box->checkBox()->text(), QString::fromLatin1(qv::QtUtilityLibrary::kDontAskAgain));
        if (c.dontAsk)
            QTest::mouseClick(box->checkBox(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, box->checkBox()->height() / 2));
        box->button(c.press)->click();
    });
    EXPECT_EQ(library.AskQuestion(record, ui), c.expectedResult);
    EXPECT_EQ(title, QStringLiteral("Quorvanta - Change Font"));
    EXPECT_EQ(text, QStringLiteral("\n\nDo you wish to change the font?"));
    EXPECT_EQ(record.Answered(), c.expectedRecorded);
    // A missing file is read as an empty string, which the cases without a record expect.
    std::string saved = qv::FileExists("print.atf") ? qvtest::ReadFile("print.atf") : std::string();
    if (c.expectedRecorded) {
        // Fatal, because the next lines index up to byte 696.
        ASSERT_EQ(saved.size(), 736u);
        EXPECT_EQ(static_cast<uint8_t>(saved[696]), 1);
        EXPECT_EQ(static_cast<uint8_t>(saved[10]), 0x5A);
    } else {
        EXPECT_TRUE(saved.empty());
    }
}

// All four combinations of button and check box. In "no_dont_ask" the box is ticked but the answer
// is No: AskQuestion returns false and nothing is saved, so the question will come up again.
INSTANTIATE_TEST_SUITE_P(Cases, ConfirmOnce,
                         testing::Values(QuestionCase{"yes", QMessageBox::Yes, false, true, false},
                                         QuestionCase{"yes_dont_ask", QMessageBox::Yes, true, true, true},
                                         QuestionCase{"no", QMessageBox::No, false, false, false},
                                         QuestionCase{"no_dont_ask", QMessageBox::No, true, false, false}),
                         [](const testing::TestParamInfo<QuestionCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------
// The font chooser.

TEST(FontChooser, FixedPitchFacesOnlyUnlessAllAreShown) {
    qv::InfoFont font;
    font.face = "Courier New";
    font.points = 40;
    qv::FontChooser fixed(nullptr, font, true);
    // An empty list would let the loop below pass without checking a single face.
    ASSERT_GT(fixed.face->count(), 0);
    for (int i = 0; i < fixed.face->count(); ++i)
        EXPECT_TRUE(QFontDatabase::isFixedPitch(fixed.face->itemText(i))) << fixed.face->itemText(i).toStdString();
    EXPECT_EQ(fixed.size->minimum(), 6);
    EXPECT_EQ(fixed.size->maximum(), 24);
    EXPECT_EQ(fixed.size->value(), 24) << "a stored size above the range shows as the largest";
    qv::FontChooser all(nullptr, font, false);
    // Needs at least one proportional family on the test system; otherwise both lists would be
    // equally long.
    EXPECT_GT(all.face->count(), fixed.face->count());
}

// ChooseInfoFont edits the record in place and returns true for OK. Only the size is typed here,
// so the colour must pass through untouched along with the face and style.
TEST(FontChooser, OkStoresFaceStyleAndSize) {
    qv::InfoFont font;
    font.face = "Courier New";
    font.style = "Regular";
    font.points = 12;
    font.colour = 0x123456;
    bool shown = false;
    qvtest::WhenModal([&](QWidget* w) {
        auto* c = dynamic_cast<qv::FontChooser*>(w);
        ASSERT_NE(c, nullptr);
        shown = true;
        c->size->setFocus();
        c->size->selectAll();
        // The first key makes the text "1", below the minimum of 6; the spin box accepts it as an
        // unfinished entry and the second key completes 10.
        QTest::keyClicks(c->size, "10");
        PressOk(c);
    });
    ASSERT_TRUE(qv::ChooseInfoFont(nullptr, font, true));
    EXPECT_TRUE(shown);
    EXPECT_EQ(font.points, 10);
    // A change of size only: the record keeps its face (drawn with its fixed-pitch
    // substitute) and style.
    EXPECT_EQ(font.face, "Courier New");
    EXPECT_EQ(font.style, "Regular");
    EXPECT_EQ(font.colour, 0x123456u);
}

// A reporter's faces the system lacks: the chooser opens on the substitute the page is
// drawn with, in the record's style; OK without a change keeps the record's face and
// style; a change of size keeps both; a change of style keeps the face.
TEST(FontChooser, OpensOnTheDrawnFaceAndKeepsTheRecordUnlessChanged) {
    // The first three fields describe the stored record, the last two what the chooser must show
    // for it. The expected families have to be installed where the test runs.
    struct Case {
        const char* face;
        const char* style;
        bool fixedOnly;
        const char* shownFamily;
        const char* shownStyle;
    } cases[] = {
        {"Courier New", "Regular", true, "Liberation Mono", "Regular"},
        {"Courier New", "Bold", true, "Liberation Mono", "Bold"},
        {"Arial", "Bold", false, "Liberation Sans", "Bold"},
        {"Arial", "Regular", false, "Liberation Sans", "Regular"},
    };
    for (const Case& c : cases) {
        qv::InfoFont font;
        font.face = c.face;
        font.style = c.style;
        font.points = 12;
        font.colour = 0x00FF00;
        // PrintedFace and the chooser are held to the same family, so the dialog opens on the face
        // the page is drawn with.
        const qv::DrawnFace drawn = qv::PrintedFace(font, c.fixedOnly);
        EXPECT_EQ(drawn.family, c.shownFamily) << c.face;
        {
            qv::FontChooser chooser(nullptr, font, c.fixedOnly);
            EXPECT_EQ(chooser.face->currentFont().family().toStdString(), c.shownFamily) << c.face;
            EXPECT_EQ(chooser.style->currentText().toStdString(), c.shownStyle) << c.face << " " << c.style;
        }
        // OK at once.
        qv::InfoFont ok = font;
        // Presses OK with nothing touched. The substitute on show must not be written into the
        // record: "Courier New" stays, though the box says "Liberation Mono".
        qvtest::WhenModal([](QWidget* w) { PressOk(dynamic_cast<QDialog*>(w)); });
        ASSERT_TRUE(qv::ChooseInfoFont(nullptr, ok, c.fixedOnly));
        EXPECT_EQ(ok.face, c.face);
        EXPECT_EQ(ok.style, c.style);
        EXPECT_EQ(ok.points, 12);
        EXPECT_EQ(ok.colour, 0x00FF00u);
        // The size only.
        qv::InfoFont sized = font;
        // Works on a new copy of the record, so this step doesn't depend on the one before. The
        // size goes from 12 to 9, and the substitute must again stay out of the record.
        qvtest::WhenModal([](QWidget* w) {
            auto* chooser = dynamic_cast<qv::FontChooser*>(w);
            ASSERT_NE(chooser, nullptr);
            chooser->size->setValue(9);
            PressOk(chooser);
        });
        ASSERT_TRUE(qv::ChooseInfoFont(nullptr, sized, c.fixedOnly));
        EXPECT_EQ(sized.face, c.face);
        EXPECT_EQ(sized.style, c.style);
        EXPECT_EQ(sized.points, 9);
    }
    // Another style of the same face: the record's face stays, the style is the chosen one.
    qv::InfoFont font;
    font.face = "Courier New";
    font.style = "Regular";
    font.points = 12;
    qvtest::WhenModal([](QWidget* w) {
        auto* chooser = dynamic_cast<qv::FontChooser*>(w);
        ASSERT_NE(chooser, nullptr);
        int bold = chooser->style->findText(QStringLiteral("Bold"));
        // findText gives -1 when the style is missing, and setting that index would clear the
        // selection instead of choosing Bold.
        ASSERT_GE(bold, 0);
        chooser->style->setCurrentIndex(bold);
        PressOk(chooser);
    });
    ASSERT_TRUE(qv::ChooseInfoFont(nullptr, font, true));
    // Choosing a style counts as a change of style alone: it is stored, while the face still isn't
    // replaced by the substitute.
    EXPECT_EQ(font.face, "Courier New");
    EXPECT_EQ(font.style, "Bold");
}

// ---------------------------------------------------------------------------------
// "Printers".

std::string OnlyXdgOpen(const std::string& name) { return name == "xdg-open" ? "/usr/bin/xdg-open" : ""; }
// Stands for a system with both programs, because other names fall through to OnlyXdgOpen. That
// way the test shows the printer tool is preferred, not merely found.
std::string WithTool(const std::string& name) {
    return name == "system-config-printer" ? "/usr/bin/system-config-printer" : OnlyXdgOpen(name);
}
std::string Nothing(const std::string&) { return ""; }

// The lookup is passed in as a function from a name to a full path, empty when not found, so the
// result doesn't depend on what is installed. The program and its arguments come back separately,
// leaving no command line for a shell to parse.
TEST(PrintersFolder, ToolFirstThenTheServersPagesNeverAShell) {
    qv::PrintersCommand tool = qv::PrintersFolderCommand(&WithTool);
    EXPECT_EQ(tool.program, "/usr/bin/system-config-printer");
    EXPECT_TRUE(tool.args.empty());
    qv::PrintersCommand web = qv::PrintersFolderCommand(&OnlyXdgOpen);
    EXPECT_EQ(web.program, "/usr/bin/xdg-open");
    EXPECT_EQ(web.args, std::vector<std::string>{"http://localhost:631/printers/"});
    // With neither program found, an empty program is the sign that there is nothing to start.
    EXPECT_TRUE(qv::PrintersFolderCommand(&Nothing).program.empty());
}

}  // namespace
