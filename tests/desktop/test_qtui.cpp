// The Qt user interface: message boxes as the engines ask for them (caption, text,
// icon, buttons, default button, code page 1252 texts) and the file-dialog filters.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractButton>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "desktop/qtui.h"
#include "tests/support/qttest.h"

namespace {

using qv::Answer;
using qv::Buttons;
using qv::Icon;

TEST(QtUserInterface, TellShowsCaptionTextAndIcon) {
    qv::QtUserInterface ui;
    qvtest::SeenBox seen;
    // The answer is arranged before Tell, because Tell does not return until its box is closed.
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    ui.Tell("Quorvanta - Information", "The Print Setup and Fonts options\nhave been moved.", Icon::Information);
    // The other fields of seen mean nothing unless a box came up, so the test stops here if none
    // did.
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Quorvanta - Information"));
    EXPECT_EQ(seen.text, QStringLiteral("The Print Setup and Fonts options\nhave been moved."));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
}

TEST(QtUserInterface, Cp1252TextsAreConvertedForTheWindow) {
    qv::QtUserInterface ui;
    qvtest::SeenBox seen;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    // 0x93 and 0x94 are the curly quotes of 1252, 0xE9 is e acute.
    ui.Tell("Caf\xE9", "\x93quoted\x94", Icon::Warning);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(seen.text, QString::fromUtf8("\u201cquoted\u201d"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // The way back must give the same 1252 bytes, not the UTF-8 form of the quotes.
    EXPECT_EQ(qv::ToCp1252(seen.text), "\x93quoted\x94");
}

TEST(QtUserInterface, MessagesDuringAJobCanBeAnswered) {
    // While a job runs the main window is disabled; a question then must still work.
    QWidget main;
    main.show();
    // In Qt, disabling a widget disables its children as well, so a box owned by this window could
    // come up unable to take a click.
    main.setEnabled(false);
    qv::QtUserInterface ui(&main);
    bool enabled = false;
    qvtest::WhenModal([&](QWidget* w) {
        // Read before the handler enables the box itself; read afterwards, it would be true in
        // every case.
        enabled = w->isEnabled();
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->setEnabled(true);  // never leave a stuck box behind, whatever happened
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    // Ok is the default button, so the Cancel expected below has to come from the click.
    Answer a = ui.Ask("Quorvanta - Error",
                      "The file does not contain time stamp information.\nYou must set the time stamp options in "
                      "Edit Preferences.",
                      Buttons::OkCancel, Answer::Ok, Icon::Warning);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(a, Answer::Cancel);
}

// While a job runs the main window is disabled and may not be active: a message goes
// above the job's status dialog, or, without one, stands over the main window (not at
// the screen's corner where the window system puts a window without an owner).
TEST(QtUserInterface, MessagesDuringAJobStandOverTheirWindow) {
    QWidget main;
    // Placed well away from the screen's corner, so that a box left in the corner fails the
    // distance checks at the end.
    main.setGeometry(400, 300, 500, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.setEnabled(false);
    qv::QtUserInterface ui(&main);
    {
        // Lives only to the end of this block; the second half of the test then runs with no
        // dialog above the main window.
        QDialog status(&main);  // modeless, like the job's status dialog
        status.setWindowTitle(QStringLiteral("Tessalin"));
        status.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
        // Starts as a value other than the expected one, so the check also fails if the handler
        // never ran. The second half does the same by starting from &main and expecting nullptr.
        QWidget* owner = nullptr;
        qvtest::WhenModal([&](QWidget* w) {
            owner = w->parentWidget();
            w->setEnabled(true);
            QTest::keyClick(w, Qt::Key_Return);
        });
        ui.Tell("Quorvanta - PDF Error", "text", Icon::Error);
        EXPECT_EQ(owner, &status);
    }
    QPoint centre;
    QWidget* owner = &main;
    qvtest::WhenModal([&](QWidget* w) {
        owner = w->parentWidget();
        // The position is taken while the box is still open, before Return closes it.
        centre = w->frameGeometry().center();
        QTest::keyClick(w, Qt::Key_Return);
    });
    ui.Tell("Quorvanta - PDF Error", "text", Icon::Error);
    EXPECT_EQ(owner, nullptr);
    // Leaving window frames aside, the main window's centre is about (649, 499). The box's centre
    // may differ by 500 / 8 = 62 across and 400 / 8 = 50 down.
    QPoint mainCentre = main.frameGeometry().center();
    // Over the middle of the main window (the box settles its own size as it shows).
    EXPECT_LE(std::abs(centre.x() - mainCentre.x()), main.width() / 8) << centre.x() << "," << centre.y();
    EXPECT_LE(std::abs(centre.y() - mainCentre.y()), main.height() / 8) << centre.x() << "," << centre.y();
}

// One question: the buttons offered, the default among them, what is pressed and the answer that
// must come back.
struct AskCase {
    const char* name;
    Buttons buttons;
    Answer defaultAnswer;
    QMessageBox::StandardButton press;  // NoButton: press Return (the default button)
    Answer expected;
};

// Google Test finds this by its name and argument type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class AskTest : public testing::TestWithParam<AskCase> {};

// Runs one case. Return is sent to the box itself and not to a button, so the answer shows which
// button was made the default.
TEST_P(AskTest, AnswersWhatWasPressed) {
    const AskCase& c = GetParam();
    qv::QtUserInterface ui;
    bool seen = false;
    qvtest::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT leaves only this lambda, not the test; seen then stays false and is
        // reported after Ask returns.
        ASSERT_NE(box, nullptr);
        seen = true;
        if (c.press == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            ASSERT_NE(box->button(c.press), nullptr);
            box->button(c.press)->click();
        }
    });
    Answer a = ui.Ask("Success", "File successfully printed.\nAny more files to print?", c.buttons, c.defaultAnswer);
    EXPECT_TRUE(seen);
    EXPECT_EQ(a, c.expected) << c.name;
}

// Where a button is pressed, the default is a different one, so handing back the default would not
// pass. The cases that press Return cover both defaults of the two-button sets.
INSTANTIATE_TEST_SUITE_P(
    Cases, AskTest,
    testing::Values(
        AskCase{"yes-no default no", Buttons::YesNo, Answer::No, QMessageBox::NoButton, Answer::No},
        AskCase{"yes-no default yes", Buttons::YesNo, Answer::Yes, QMessageBox::NoButton, Answer::Yes},
        AskCase{"yes-no press yes", Buttons::YesNo, Answer::No, QMessageBox::Yes, Answer::Yes},
        AskCase{"ok-cancel default ok", Buttons::OkCancel, Answer::Ok, QMessageBox::NoButton, Answer::Ok},
        AskCase{"ok-cancel default cancel", Buttons::OkCancel, Answer::Cancel, QMessageBox::NoButton, Answer::Cancel},
        AskCase{"ok-cancel press cancel", Buttons::OkCancel, Answer::Ok, QMessageBox::Cancel, Answer::Cancel},
        AskCase{"yes-no-cancel press cancel", Buttons::YesNoCancel, Answer::Yes, QMessageBox::Cancel, Answer::Cancel}),
    [](const testing::TestParamInfo<AskCase>& i) {
        // Google Test allows only letters, digits and underscores here: "yes-no default no"
        // becomes "yes_no_default_no". Names must still differ after this change.
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The defaults are Ok and Yes, so neither expected answer can come from the default button. A box
// with Yes and No has no Cancel, and Escape has to count as No.
TEST(QtUserInterface, EscapeAnswersCancelOrNo) {
    qv::QtUserInterface ui;
    qvtest::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(ui.Ask("Quorvanta - Error ", " No memory (RAM) available for word index ", Buttons::OkCancel, Answer::Ok,
                     Icon::Warning),
              Answer::Cancel);
    qvtest::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(ui.Ask("Success", "Any more files to print?", Buttons::YesNo, Answer::Yes), Answer::No);
}

TEST(QtUserInterface, MessageBoxButtonsAndIcons) {
    struct Case {
        Buttons buttons;
        Icon icon;
        QMessageBox::StandardButtons expected;
        QMessageBox::Icon qtIcon;
    } cases[] = {
        {Buttons::Ok, Icon::Error, QMessageBox::Ok, QMessageBox::Critical},
        {Buttons::OkCancel, Icon::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning},
        {Buttons::YesNo, Icon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question},
        {Buttons::YesNoCancel, Icon::None, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        // The default is Ok even for the sets without an Ok button; only the buttons and the icon
        // are checked. The box is never shown, so no handler is needed.
        QMessageBox* box = qv::MakeMessageBox(nullptr, "c", "t", c.icon, c.buttons, Answer::Ok);
        EXPECT_EQ(box->standardButtons(), c.expected);
        EXPECT_EQ(box->icon(), c.qtIcon);
        // The box was made without a parent, so nothing else deletes it.
        delete box;
    }
}

// The password box both print programs ask the signing certificate's password with.
TEST(CertificatePassword, TypedPasswordOrNothingOnCancel) {
    QWidget owner;
    qvtest::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Quorvanta - Digital Signature"));
        EXPECT_EQ(d->textEchoMode(), QLineEdit::Password);
        // The input dialog holds its own line edit; the keys go there, and Return in it accepts
        // the dialog.
        auto* edit = d->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "cert-pw");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(qv::AskCertificatePassword(&owner), std::optional<std::string>("cert-pw"));
    qvtest::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Cancelling gives no value at all, which a caller can tell from an empty password.
    EXPECT_EQ(qv::AskCertificatePassword(&owner), std::nullopt);
}

// The text is a list of name|pattern pairs. "Work Files (*.wrk)" already shows its pattern and
// stays as it is, while the pair *|* becomes "* (*)".
TEST(QtNameFilters, PairsBecomeQtFilters) {
    EXPECT_EQ(qv::QtNameFilters("Work Files (*.wrk)|*.wrk|*|*"),
              (QStringList{QStringLiteral("Work Files (*.wrk)"), QStringLiteral("* (*)")}));
    // Patterns are parted by semicolons in the input and by spaces in a Qt filter.
    EXPECT_EQ(qv::QtNameFilters("Information Files|*.inf;*.INF"),
              (QStringList{QStringLiteral("Information Files (*.inf *.INF)")}));
    // An empty list still gives one filter, which lets every file through.
    EXPECT_EQ(qv::QtNameFilters(""), (QStringList{QStringLiteral("* (*)")}));
}

// The name holds two accented letters of two UTF-8 bytes each. Paths must come back byte for byte,
// unlike message texts, which are read as code page 1252.
TEST(QtPaths, FileNamesKeepTheirBytes) {
    std::string utf8Name = "/tmp/d\xC3\xA9p\xC3\xB4t.wrk";
    EXPECT_EQ(qv::ToPath(qv::FromPath(utf8Name)), utf8Name);
}

}  // namespace
