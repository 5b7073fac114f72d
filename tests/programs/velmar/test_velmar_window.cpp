// velmar's main window: title and place, menu VELMARMENU, the accelerators, the
// menu-help line, the commands that only tell, the preferences dialog, About, and the
// print command's file dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "desktop/identity.h"
#include "programs/velmar/mainwindow.h"
#include "programs/velmar/preferencesdlg.h"
#include "tests/programs/velmar/velmartest.h"
#include "tests/support/qttest.h"

namespace {

using W = qv::VelmarWindow;

// The window is made in the constructor body, after the working directory has moved to the
// temporary one, so the files the tests write or read are found there. Being the last member, it
// is destroyed before cl and the directory.
struct Fixture {
    qvtest::TempDir dir;
    fptest::ScopedCwd cwd{dir.path()};
    qv::VelmarCommandLine cl;
    std::unique_ptr<W> window;
    Fixture() {
        // Has to be set before the window is built from cl.
        cl.noPost = true;
        window = std::make_unique<W>(cl);
        window->show();
        window->activateWindow();
        // Qt delivers shortcuts to the active window, so the key presses in the tests would have
        // no effect before this. It is an EXPECT because a constructor cannot use ASSERT, which
        // returns from the function.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Start();
    }
};

// Separators become "-", so one comparison checks the wording, order and grouping of a menu. The &
// marks stay in, which checks the access keys as well.
QStringList MenuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(VelmarWindow, TitlePlaceAndMenus) {
    Fixture t;
    W& w = *t.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Quorvanta VELMAR Program"));
    EXPECT_EQ(w.size(), QSize(340, 220));
    // Qt counts the window frame in pos() but not in size(), so the place is that of the frame's
    // corner and 340 by 220 is the inner area.
    EXPECT_EQ(w.pos(), QPoint(100, 100));
    QList<QAction*> top = w.menuBar()->actions();
    // An ASSERT, because the lines after it index the list up to 2.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("&Help"));
    EXPECT_EQ(MenuTexts(top[0]->menu()), (QStringList{"&Print", "-", "Print &Setup", "-", "E&xit"}));
    EXPECT_EQ(MenuTexts(top[1]->menu()), (QStringList{"&Preferences", "&Fonts"}));
    EXPECT_EQ(MenuTexts(top[2]->menu()), (QStringList{"&Help", "&About"}));
}

TEST(VelmarWindow, CarriesVelmarsIcon) {
    Fixture t;
    QImage icon = t.window->windowIcon().pixmap(32, 32).toImage();
    // Two null images compare equal, so without this check a window with no icon could pass
    // against an icon that failed to load. The comparison is made on pixels because QIcon has no
    // equality operator.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon, qv::ProgramIcon(qv::Program::Velmar).pixmap(32, 32).toImage());
}

TEST(VelmarWindow, Accelerators) {
    Fixture t;
    W& w = *t.window;
    EXPECT_EQ(w.Action(W::kPrint)->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_P)});
    EXPECT_EQ(w.Action(W::kHelp)->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F1)});
    // The order counts: Qt takes the first shortcut as the primary one and shows it in the menu,
    // so Alt+X must stand before F10.
    EXPECT_EQ(w.Action(W::kExit)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::Key_F10)}));
}

TEST(VelmarWindow, CtrlPOpensTheJobDialogAndCancelLeavesItIdle) {
    Fixture t;
    W& w = *t.window;
    QString title;
    bool several = false;
    // Set before the key press, which does not return until the file dialog is closed. The handler
    // must therefore end the dialog itself, here with reject().
    qvtest::WhenModal([&](QWidget* m) {
        auto* fd = qobject_cast<QFileDialog*>(m);
        ASSERT_NE(fd, nullptr);
        title = fd->windowTitle();
        several = fd->fileMode() == QFileDialog::ExistingFiles;
        EXPECT_TRUE(fd->nameFilters().contains(QStringLiteral("Work Files (*.wrk)")));
        fd->reject();
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    // Also proves that the handler ran: had no dialog opened, title would still be empty and
    // several still false.
    EXPECT_EQ(title, QStringLiteral(" Job to Print "));
    EXPECT_TRUE(several);
    EXPECT_TRUE(w.isVisible()) << "Cancel leaves the program idle";
    EXPECT_FALSE(w.Printing());
}

TEST(VelmarWindow, EnterAloneOpensTheCurrentJob) {
    // The editing program stored the job without its extension; the transcript on disk
    // is in other letters' case.
    Fixture t;
    // The current job is stored as "smith", while the file on disk is "Smith.Wrk". To offer it,
    // the program has to add the extension and match the name without regard to case.
    t.dir.Write("QUORVANT.DAT", "smith rjones\r\n");
    t.dir.Write("Smith.Wrk", "    Q.   Where were you?\r\n                                 RC=RJONES\r\n\x1a");
    W& w = *t.window;
    qvtest::EnterInFileDialog enter;
    // The key press is passed in as a function so that the helper can get ready for the dialog
    // before it opens.
    qvtest::PressEnterInNextFileDialog(enter, [&] { QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier); });
    // The name must appear with the spelling found on disk, not as stored in QUORVANT.DAT, because
    // on a file system that tells case apart another spelling would not open.
    EXPECT_EQ(enter.nameShown.toStdString(), "Smith.Wrk");
    EXPECT_TRUE(enter.accepted) << "Enter did not open the job; seen: " << enter.othersSeen.join(" | ").toStdString();
    ASSERT_EQ(enter.chosen.size(), 1);
    EXPECT_EQ(QFileInfo(enter.chosen[0]).fileName().toStdString(), "Smith.Wrk");
    // A message box on the way could hide behind an accepted dialog, so the other windows that
    // came up are searched too.
    for (const QString& d : enter.othersSeen)
        EXPECT_FALSE(d.contains(QStringLiteral("File not found"))) << d.toStdString();
}

TEST(VelmarWindow, AltXAndF10Quit) {
    // Each key needs a window of its own, since the first one closes the window it is sent to.
    for (auto key : {std::pair{Qt::Key_X, Qt::AltModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
        Fixture t;
        QTest::keyClick(t.window.get(), key.first, key.second);
        EXPECT_FALSE(t.window->isVisible());
    }
}

TEST(VelmarWindow, MenuHelpLineInDarkBlue) {
    Fixture t;
    W& w = *t.window;
    // Print Setup has no help text and is placed last, after an entry that has one, so the loop
    // also checks that an old text is cleared and does not stay on the line.
    struct {
        int command;
        const char* text;
    } cases[] = {{W::kPrint, "Open a file for printing"},
                 {W::kExit, "Exit Velmar"},
                 {W::kHelp, "Help for the Velmar Program"},
                 {W::kFonts, "Choose Printer Font"},
                 {W::kPrintSetup, ""}};
    for (const auto& c : cases) {
        // hover() sends the same signal as the mouse passing over the entry, so no menu has to be
        // opened.
        w.Action(c.command)->hover();
        EXPECT_EQ(w.HelpLine()->text(), QString::fromLatin1(c.text)) << c.command;
    }
    EXPECT_EQ(w.HelpLine()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // With the window 220 high, the line has to start below 110.
    EXPECT_GT(w.HelpLine()->y(), w.height() / 2) << "the line is at the bottom of the window";
}

TEST(VelmarWindow, FontsAndPrintSetupTellWhereTheOptionsMoved) {
    for (int command : {W::kFonts, W::kPrintSetup}) {
        Fixture t;
        qvtest::SeenBox seen;
        // The answer is arranged before the command is triggered, because the box is modal and
        // trigger() would otherwise wait for a user.
        qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
        t.window->Action(command)->trigger();
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.title, QStringLiteral("Quorvanta - Information"));
        EXPECT_EQ(seen.text, QString::fromLatin1(W::kMovedText));
        EXPECT_EQ(seen.icon, QMessageBox::Information);
    }
}

// F1 on a desktop without an opener for web pages: the user is told, with the page.
TEST(VelmarWindow, HelpThatCannotOpenIsTold) {
    Fixture t;
    // PATH is narrowed to the temporary directory, which holds no programs, so no opener can be
    // found whatever the machine has installed. It is set after the window has started and covers
    // just the key press and what follows.
    qvtest::ScopedEnv path("PATH", t.dir.path().c_str());
    qvtest::SeenBox seen;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    QTest::keyClick(t.window.get(), Qt::Key_F1);
    // Lets pending events run, as the message may come up after the key press has returned.
    qvtest::Settle();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Help"));
    // Only the end of the page's path is compared, since the part before it depends on where the
    // help is installed.
    EXPECT_TRUE(seen.text.contains(QStringLiteral("/help/velmar/index.html could not be opened")))
        << seen.text.toStdString();
}

TEST(VelmarWindow, PreferencesAreStoredInPrintAtf) {
    Fixture t;
    bool shown = false;
    qvtest::WhenModal([&](QWidget* m) {
        auto* p = dynamic_cast<qv::PreferencesDlg*>(m);
        ASSERT_NE(p, nullptr);
        shown = true;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Print Preferences"));
        auto* suffix = qobject_cast<QLineEdit*>(p->Widget(qv::VelmarPreferencesDialog::kSuffix));
        // The suffix field is unusable until its box is ticked. Ticking must both enable it and
        // move the focus there, so the user can type at once.
        EXPECT_FALSE(suffix->isEnabled());
        EXPECT_FALSE(p->Widget(qv::VelmarPreferencesDialog::kAskAppendPdf)->isVisible());
        QTest::mouseClick(p->Widget(qv::VelmarPreferencesDialog::kAddSuffix), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, 4));
        EXPECT_TRUE(suffix->isEnabled());
        EXPECT_EQ(p->focusWidget(), suffix);
        QTest::keyClicks(suffix, "-final-version-x");  // at most 12 characters
        QTest::mouseClick(p->Widget(qv::VelmarPreferencesDialog::kDefaultToPdf), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, 4));
        // OK closes the dialog and lets the trigger() below return. The values are checked after
        // that, from disk.
        QTest::mouseClick(p->Widget(qv::VelmarPreferencesDialog::kOk), Qt::LeftButton);
    });
    t.window->Action(W::kPreferences)->trigger();
    ASSERT_TRUE(shown);
    // A fresh object is read from the file, so the values below cannot come from settings the
    // window still has in memory.
    qv::PrintSettings s;
    ASSERT_EQ(s.Read(), 736);
    EXPECT_EQ(s.addSuffix(), 1);
    // Sixteen characters were typed and the field kept the first twelve: "-final-version-x" became
    // "-final-versi".
    EXPECT_EQ(s.suffix(), "-final-versi");
    EXPECT_EQ(s.defaultExportPdf(), 1);
}

TEST(VelmarWindow, AboutBox) {
    Fixture t;
    qvtest::SeenBox seen;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    // Returns once the box has been answered, so seen is filled in when the checks begin.
    t.window->Action(W::kAbout)->trigger();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("About VELMAR"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("VELMAR")));
}

}  // namespace
