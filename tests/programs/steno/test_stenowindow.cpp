// The steno window headless: the real window on the sample job, driven with key
// events. The model tests carry the edge cases; these prove the wiring.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "audio/soundoutput.h"
#include "common/settings.h"
#include "desktop/fontchooser.h"
#include "desktop/identity.h"
#include "programs/steno/stenowindow.h"
#include "tests/support/provided.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"

using namespace qv::viewer;

namespace {

// Gives a test a temporary directory filled by the sample generator and a real window over it. A
// test arms the answer to a dialog, opens the note file, then sends keys to the pane and reads the
// result from the viewer. The window is declared last so that it is destroyed first, while the
// sound output it was given by address and the job's directory still exist.
struct SampleJob {
    qvtest::TempDir dir;
    qv::SilentSoundOutput sound;
    std::unique_ptr<steno::StenoWindow> window;

    // The recording is removed before the window exists, so the job looks as if it never had one.
    // The check is an EXPECT because the fatal ASSERT macros return from the function and do not
    // compile in a constructor.
    explicit SampleJob(bool withRecording = true) {
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
        if (!withRecording) std::remove((dir / "SMITH.WAV").c_str());
        window = std::make_unique<steno::StenoWindow>(dir.path(), &sound);
        window->resize(1000, 700);
    }
    NotesViewer& v() { return window->viewer(); }
    QWidget* pane() { return window->pane(); }

    // Answers the Open Note File dialog with `note` (empty: Cancel), then the Choose
    // Job Dictionary dialog with OK. `seenTitle` gets the file dialog's title.
    void AnswerOpen(const std::string& note, QString* seenTitle = nullptr) {
        // Armed before the dialog opens, because the call that opens it blocks until it is closed.
        // The handler runs after this function has returned, so `note` is captured as a copy; what
        // `seenTitle` points to must live until then.
        qvtest::WhenModal([=](QWidget* w) {
            if (seenTitle) *seenTitle = w->windowTitle();
            auto* fd = qobject_cast<QFileDialog*>(w);
            // A dialog of another kind is closed as well as a cancelled one, so a surprise dialog
            // ends in a failed check and does not leave the test waiting in a modal loop.
            if (!fd || note.empty()) {
                w->close();
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
                return;
            }
            // The second answer is armed before the file dialog is accepted, so it is in place
            // when the dictionary dialog follows.
            qvtest::WhenModal([](QWidget* choose) {
                EXPECT_EQ(choose->objectName(), "CHOOSEJOBDICT");
                auto* ok = choose->findChild<QPushButton*>("OK");
                ASSERT_NE(ok, nullptr);
                ok->click();
            });
            fd->selectFile(QString::fromStdString(note));
            // QFileDialog::accept is protected but is a slot, so it can be called by name. The
            // direct connection runs it within this call.
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
    }
    // The answer has to be armed before Run. A failed ASSERT here leaves this helper but not the
    // calling test, which goes on with its next line.
    void OpenSample() {
        AnswerOpen(dir / "SMITH.NOT");
        window->Run(kCmdOpen);
        ASSERT_TRUE(v().noteFileOpen());
    }
    // Keys go to the pane, not the window, so they pass through the same key handling as typing on
    // the notes.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(pane(), Qt::Key(key), mods); }
    QStringList MenuTitles() {
        QStringList t;
        for (QAction* a : window->menuBar()->actions()) t << a->text();
        return t;
    }
};

TEST(StenoWindow, StartsWithOpenNoteFileAndCancelKeepsTheFirstMenu) {
    SampleJob job;
    QString title;
    job.AnswerOpen("", &title);
    job.window->StartProgram();
    // Gives the dialog up to 200 waits of 20 ms, about 4 seconds, to appear. The waits run the
    // event loop, and the title is filled in by the armed handler once the dialog is up.
    for (int i = 0; i < 200 && title.isEmpty(); ++i) QTest::qWait(20);
    qvtest::Settle();
    EXPECT_EQ(title, "Open Note File");
    EXPECT_FALSE(job.v().noteFileOpen());
    EXPECT_EQ(job.MenuTitles(), (QStringList{"&File", "&Edit", "&Help"}));
    EXPECT_EQ(job.window->windowTitle(), "Quorvanta View Notes Program");
    EXPECT_FALSE(job.window->toolBar()->isVisible());
}

TEST(StenoWindow, CarriesStenosIcon) {
    SampleJob job;
    QImage icon = job.window->windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon, qv::ProgramIcon(qv::Program::Steno).pixmap(32, 32).toImage());
}

TEST(StenoWindow, AboutShowsStenosIcon) {
    SampleJob job;
    QImage shown;
    qvtest::WhenModal([&](QWidget* m) {
        if (auto* box = qobject_cast<QMessageBox*>(m)) shown = box->iconPixmap().toImage();
        m->close();
    });
    job.v().Run(qv::viewer::kCmdAbout);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, qv::ProgramIcon(qv::Program::Steno).pixmap(48, 48).toImage());
}

TEST(StenoWindow, OpenFillsThePaneStatusBarMenusAndToolBar) {
    SampleJob job(false);  // no recording
    job.window->show();
    job.OpenSample();
    EXPECT_EQ(job.window->windowTitle(), "  View Notes - SMITH");
    EXPECT_EQ(job.MenuTitles().size(), 7);
    EXPECT_EQ(job.window->statusPart(1)->text(), "  RC=RJONES");
    // The status bar counts from 1 and the caret from 0: caret 0 shows as stroke 1, and two steps
    // down show stroke 3. The last of the 67 strokes is therefore caret 66.
    EXPECT_EQ(job.window->statusPart(2)->text(), "  Fold: 1 of 3       Stroke: 1 of 67");
    const auto& rows = job.v().PaintedRows();
    // Fatal on purpose: the checks below index up to row 11, which would be out of bounds in a
    // shorter list.
    ASSERT_GT(rows.size(), 12u);
    EXPECT_EQ(rows[0].translation, "Q.");
    EXPECT_EQ(rows[11].translation, "Maria");
    EXPECT_EQ(rows[11].translationColour, kBlue);
    EXPECT_EQ(rows[0].number, "    1");
    EXPECT_TRUE(rows[0].caret);
    // Tool bar: 15 buttons with tool tips; Play and Stop disabled without a WAV.
    ASSERT_NE(job.window->toolAction(kCmdPlay), nullptr);
    EXPECT_EQ(job.window->toolBar()->actions().size(), 15);
    EXPECT_FALSE(job.window->toolAction(kCmdPlay)->isEnabled());
    EXPECT_FALSE(job.window->toolAction(kCmdStopPlay)->isEnabled());
    EXPECT_FALSE(job.window->soundMenu()->menuAction()->isEnabled());
    EXPECT_EQ(job.window->toolAction(kCmdFindSteno)->toolTip(), "Find a steno outline");
    EXPECT_TRUE(job.window->menuAction(kCmdFindEnglish)->isEnabled());
    // Translation off: Find English grayed in the menu and on the tool bar.
    job.Key(Qt::Key_F9);
    EXPECT_FALSE(job.window->menuAction(kCmdFindEnglish)->isEnabled());
    EXPECT_FALSE(job.window->toolAction(kCmdFindEnglish)->isEnabled());
    EXPECT_FALSE(job.window->menuAction(kCmdViewTranslation)->isChecked());
    // The row is still painted with translation off; its translation text is what goes empty.
    EXPECT_TRUE(job.v().PaintedRows()[0].translation.empty());
    // Moving down updates the status bar.
    job.Key(Qt::Key_Down);
    job.Key(Qt::Key_Down);
    EXPECT_EQ(job.window->statusPart(2)->text(), "  Fold: 1 of 3       Stroke: 3 of 67");
    // Menu help in status part 0.
    emit job.window->menuAction(kCmdOpen)->hovered();
    EXPECT_TRUE(job.window->statusPart(0)->text().startsWith("Open a note file"));
    // Close returns to the first menu.
    job.window->Run(kCmdClose);
    EXPECT_EQ(job.MenuTitles().size(), 3);
    EXPECT_FALSE(job.window->statusBar()->isVisible());
}

TEST(StenoWindow, WithTheRecordingPlayIsEnabled) {
    SampleJob job;
    job.window->show();
    job.OpenSample();
    // The counterpart of the test without a recording: the same menu and Play button are now
    // enabled, while Stop still waits for something to be playing.
    EXPECT_TRUE(job.window->soundMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(job.window->toolAction(kCmdPlay)->isEnabled());
    EXPECT_FALSE(job.window->toolAction(kCmdStopPlay)->isEnabled());
}

TEST(StenoWindow, PrefixKeysAndTheRepeatedStenoFind) {
    SampleJob job;
    job.window->show();
    job.OpenSample();
    // Ctrl+K then an unknown key does nothing and ends the prefix: B alone is no mark.
    job.Key(Qt::Key_K, Qt::ControlModifier);
    job.Key(Qt::Key_Y);
    job.Key(Qt::Key_B);
    // -1 stands for no mark, since 0 is a valid position, the first stroke.
    EXPECT_EQ(job.v().notes().markBegin, -1);
    job.Key(Qt::Key_K, Qt::ControlModifier);
    job.Key(Qt::Key_B);
    EXPECT_EQ(job.v().notes().markBegin, 0);
    // Mark 0 is shown as fold 1, stroke 01, both counted from 1. With just the beginning marked,
    // the end shows the same place.
    EXPECT_EQ(job.window->statusPart(3)->text().trimmed(), "Beg Fold: 1-01       End Fold: 1-01");
    // F7 opens the Find Steno window; the outline is typed in the entry control.
    job.Key(Qt::Key_F7);
    // No modal answer is armed for this window: the key click returns with it open, and the test
    // types into it directly.
    steno::FindStenoWindow* find = job.window->dialogs().findSteno();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), "Find Steno Outline");
    QTest::keyClicks(find->entry(), "TKEL");
    QTest::keyClick(find->entry(), Qt::Key_Return);
    QTest::keyClick(find->entry(), Qt::Key_Return);
    qvtest::Settle();
    EXPECT_EQ(job.v().caret(), 17);
    // Shift+F7 repeats it from the caret; after the last one, the message.
    job.Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(job.v().caret(), 29);
    // Going back to the start shows that the repeat searches from the caret and not from the last
    // hit: from 17 it found 29, from 0 it finds 17 again.
    job.Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(job.v().caret(), 0);
    job.Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(job.v().caret(), 17);
    // Ctrl+Q then C: end of file.
    job.Key(Qt::Key_Q, Qt::ControlModifier);
    job.Key(Qt::Key_C);
    EXPECT_EQ(job.v().caret(), 66);
}

TEST(StenoWindow, FindEnglishThroughItsDialog) {
    SampleJob job;
    job.window->show();
    job.OpenSample();
    // The dialog is modal, so its answer is armed before Ctrl+F, and accepting it lets the key
    // click return. The lower-case pattern must find "Carson", so the search ignores case.
    qvtest::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Find English");
        auto* edit = w->findChild<QLineEdit*>("Pattern");
        ASSERT_NE(edit, nullptr);
        edit->setText("carson");
        static_cast<QDialog*>(w)->accept();
    });
    job.Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(job.v().caret(), 42);
    // The caret counts strokes from the start of the notes and the painted rows start at top(), so
    // the difference is the row. With top() at 30, caret 42 would be row 12.
    EXPECT_EQ(job.v().PaintedRows()[static_cast<size_t>(job.v().caret() - job.v().top())].translation, "Carson");
}

// F1 on a desktop without an opener for web pages: the user is told, with the page.
// Edit > Fonts opens the shared chooser on the face the pane is drawn with (the
// stored "Courier New" is drawn as Liberation Mono); OK without a change keeps the
// stored face in STENO.ATF.
TEST(StenoWindow, FontsOkWithoutAChangeKeepsTheStoredFace) {
    SampleJob job;
    job.window->show();
    job.OpenSample();
    const std::string before = job.v().DisplayFontFace();
    ASSERT_EQ(before, "Courier New");
    std::string shown;
    qvtest::WhenModal([&](QWidget* w) {
        auto* chooser = dynamic_cast<qv::FontChooser*>(w);
        ASSERT_NE(chooser, nullptr);
        shown = chooser->face->currentFont().family().toStdString();
        QTest::keyClick(chooser, Qt::Key_Return);
    });
    job.window->Run(kCmdFonts);
    EXPECT_EQ(shown, "Liberation Mono");
    EXPECT_EQ(job.v().DisplayFontFace(), "Courier New");
    const std::string atf = qvtest::ReadFile(job.dir / qv::StenoSettings::kFileName);
    EXPECT_NE(atf.find(std::string("Courier New\0", 12)), std::string::npos);
    EXPECT_EQ(atf.find("DejaVu"), std::string::npos);
}

TEST(StenoWindow, HelpThatCannotOpenIsTold) {
    SampleJob job;
    job.OpenSample();
    qvtest::ScopedEnv path("PATH", job.dir.path().c_str());
    qvtest::SeenBox seen;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    job.Key(Qt::Key_F1);
    qvtest::Settle();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Help"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("/help/steno/notes-window.html could not be opened")))
        << seen.text.toStdString();
}

TEST(StenoWindow, ExitAsksAndNoKeepsTheNoteFileOpen) {
    SampleJob job;
    job.window->show();
    job.OpenSample();
    qvtest::SeenBox seen;
    // One armed answer serves one message box, so the second exit below needs its own. Alt+X and
    // F10 lead to the same question.
    qvtest::AnswerNextMessageBox(QMessageBox::No, &seen);
    job.Key(Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, "Quorvanta - Confirm Exit");
    EXPECT_EQ(seen.text, "Are you sure you want to exit?");
    EXPECT_TRUE(job.v().noteFileOpen());
    EXPECT_TRUE(job.window->isVisible());
    qvtest::AnswerNextMessageBox(QMessageBox::Yes, &seen);
    job.Key(Qt::Key_F10);
    qvtest::Settle(5);
    EXPECT_FALSE(job.v().noteFileOpen());
    EXPECT_FALSE(job.window->isVisible());
}

TEST(StenoWindow, RowsAreReadableByScreenReaders) {
    steno::InstallNotesPaneAccessibility();
    SampleJob job;
    job.window->show();
    job.OpenSample();
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(job.pane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->role(), QAccessible::List);
    ASSERT_GT(pane->childCount(), 2);
    QAccessibleInterface* row = pane->child(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_TRUE(row->text(QAccessible::Name).contains("please")) << row->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(pane->child(0)->text(QAccessible::Name).startsWith("Fold 1, "))
        << pane->child(0)->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(pane->child(0)->state().selected);
    // Every tool bar button has a tool tip; every status part reads its text and says
    // what it is.
    for (QAction* a : job.window->toolBar()->actions()) EXPECT_FALSE(a->toolTip().isEmpty());
    for (int i = 0; i < 4; ++i) {
        QLabel* part = job.window->statusPart(i);
        EXPECT_EQ(part->accessibleName(), part->text().simplified());
        EXPECT_FALSE(part->accessibleDescription().isEmpty());
    }
    EXPECT_EQ(job.window->statusPart(2)->accessibleName(), "Fold: 1 of 3 Stroke: 1 of 67");
}

}  // namespace

namespace {

// With SDL's silent "dummy" device the recording really streams: the device thread
// posts buffer-done events that the window handles on its own thread, and Play, Stop
// and Escape follow the playing state.
TEST(StenoWindow, PlayAndStopFollowThePlayingState) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    steno::StenoWindow window(dir.path());  // the SDL output
    window.show();
    qvtest::WhenModal([&](QWidget* w) {
        qvtest::WhenModal([](QWidget* choose) { choose->findChild<QPushButton*>("OK")->click(); });
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(dir / "SMITH.NOT"));
        QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
    });
    window.Run(kCmdOpen);
    ASSERT_TRUE(window.viewer().noteFileOpen());
    QV_REQUIRE_PROVIDED(window.viewer().audio().hasSound(), "the sound library's dummy driver");
    EXPECT_TRUE(window.toolAction(kCmdPlay)->isEnabled());
    EXPECT_FALSE(window.toolAction(kCmdStopPlay)->isEnabled());
    QTest::keyClick(window.pane(), Qt::Key_Down);
    QTest::keyClick(window.pane(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window.viewer().audio().player().playing());
    EXPECT_TRUE(window.toolAction(kCmdStopPlay)->isEnabled());
    EXPECT_FALSE(window.toolAction(kCmdPlay)->isEnabled());
    EXPECT_EQ(window.viewer().audio().player().strokeIndex(), 1);
    // Buffers finish on the device thread and are refilled here.
    uint64_t queued = window.viewer().audio().player().queuedBytes();
    for (int i = 0; i < 500 && window.viewer().audio().player().queuedBytes() == queued; ++i) QTest::qWait(20);
    EXPECT_GT(window.viewer().audio().player().queuedBytes(), queued);
    QTest::keyClick(window.pane(), Qt::Key_Escape);
    EXPECT_FALSE(window.viewer().audio().player().playing());
    EXPECT_FALSE(window.toolAction(kCmdStopPlay)->isEnabled());
    EXPECT_TRUE(window.toolAction(kCmdPlay)->isEnabled());
    window.Run(kCmdClose);
}

}  // namespace
