// Reviewing the recording from the keyboard in the real steno window: on the sample
// job with an MP3 copy of its recording, slow to 0.7x, jump back five seconds, stop
// and resume with rewind, through the window's keys and its Playback Options page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "common/suitesettings.h"
#include "programs/steno/stenowindow.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"
#include "tests/viewer/viewertestaccess.h"

using namespace qv::viewer;

namespace {

struct PlaybackWindow : ::testing::Test {
    qvtest::TempDir dir;
    audiotest::ScriptedOutput sound;
    std::unique_ptr<steno::StenoWindow> window;

    void Make(bool mp3) {
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
        if (mp3) {
            ASSERT_EQ(qvtest::RunProgram("lame", {"--quiet", dir / "SMITH.WAV", dir / "SMITH.MP3"}, out, err), 0)
                << err;
            ASSERT_EQ(std::remove((dir / "SMITH.WAV").c_str()), 0);
        }
        window = std::make_unique<steno::StenoWindow>(dir.path(), &sound);
        window->resize(1000, 700);
        qvtest::WhenModal([this](QWidget* w) {
            qvtest::WhenModal([](QWidget* choose) { choose->findChild<QPushButton*>("OK")->click(); });
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            fd->selectFile(QString::fromStdString(dir / "SMITH.NOT"));
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        window->Run(kCmdOpen);
        ASSERT_TRUE(window->viewer().noteFileOpen());
    }
    NotesViewer& v() { return window->viewer(); }
    const qv::SoundPlayer& player() { return v().audio().player(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window->pane(), Qt::Key(key), mods);
    }
    // The device plays `n` buffers; the window refills them from its event loop.
    void PlayBuffers(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(sound.PlayOne());
            for (int t = 0; t < 100 && NotesViewer::TestAccess::audio(v()).player().doneQueue().Size() > 0; ++t)
                QTest::qWait(10);
            QApplication::processEvents();
        }
    }
    int64_t Seconds(int64_t frames) { return frames / player().rate(); }
};

TEST_F(PlaybackWindow, SlowerBackStopAndResumeWithRewindOnAnMp3Copy) {
    Make(true);
    ASSERT_TRUE(v().audio().hasSound());
    EXPECT_TRUE(player().compressed());
    EXPECT_EQ(v().audio().recordingName(), "SMITH.MP3");

    // Rewind on resume, three seconds, on the Playback Options page.
    qvtest::WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), "PLAYBACKOPTIONS");
        auto* rewind = w->findChild<QLineEdit*>("RewindSeconds");
        ASSERT_NE(rewind, nullptr);
        rewind->setText("3");
        w->findChild<QPushButton*>("OK")->click();
    });
    window->Run(kCmdPlaybackOptions);
    EXPECT_EQ(v().playback().rewindSeconds, 3);
    qv::SuiteSettings stored;
    ASSERT_TRUE(stored.Load(qv::SuiteSettings::DefaultPath()));
    EXPECT_EQ(stored.Get("audio.rewind_seconds"), "3");

    // Three times slower: 0.7x, shown beside the status bar.
    EXPECT_FALSE(window->speedStatus()->isVisible());
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v().audio().speedTenths(), 7);
    EXPECT_TRUE(window->speedStatus()->isVisible());
    EXPECT_EQ(window->speedStatus()->text(), "  Speed: 0.7x");
    ASSERT_TRUE(stored.Load(qv::SuiteSettings::DefaultPath()));
    EXPECT_EQ(stored.Get("audio.speed_tenths"), "7");

    // Play from stroke 20 (ten seconds in); the first play says AVSync times do not
    // place strokes in an MP3.
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Down);
    ASSERT_EQ(v().caret(), 20);
    qvtest::SeenBox box;
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &box);
    Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(box.seen);
    EXPECT_TRUE(box.text.contains("SMITH.MP3"));
    ASSERT_TRUE(player().playing());
    const int64_t from = player().StrokeFrame(20);
    EXPECT_EQ(player().streamStart(), static_cast<uint32_t>(from * 2));

    // Four buffers of two seconds at 0.7x: 5.6 seconds of the recording.
    PlayBuffers(4);
    const int64_t heard = player().PositionFrame();
    EXPECT_NEAR(static_cast<double>(heard - from), 5.6 * player().rate(), 1);
    EXPECT_EQ(v().audio().PlayingStroke(), player().StrokeAtFrame(heard));
    EXPECT_GT(v().audio().PlayingStroke(), 20);

    // Back five seconds.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(static_cast<double>(player().PositionFrame()), static_cast<double>(heard - 5 * player().rate()), 1);
    EXPECT_TRUE(player().playing());

    // Stop, then resume: three seconds before where it stopped.
    PlayBuffers(1);
    const int64_t stoppedAt = player().PositionFrame();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(player().playing());
    EXPECT_EQ(player().stopFrame(), stoppedAt);
    Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(player().playing());
    EXPECT_NEAR(static_cast<double>(player().PositionFrame()), static_cast<double>(stoppedAt - 3 * player().rate()), 1);
    EXPECT_EQ(v().audio().speedTenths(), 7);

    // Faster again, back to the recorded speed: the status part goes.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v().audio().speedTenths(), 10);
    EXPECT_FALSE(window->speedStatus()->isVisible());
    Key(Qt::Key_Escape);
    window->Run(kCmdClose);
}

TEST_F(PlaybackWindow, AFootPedalKeyChosenOnTheOptionsPagePlays) {
    Make(false);
    ASSERT_TRUE(v().audio().hasSound());
    qvtest::WhenModal([](QWidget* w) {
        auto* play = w->findChild<QKeySequenceEdit*>("Key0");
        ASSERT_NE(play, nullptr);
        play->setKeySequence(QKeySequence(Qt::Key_F13));
        w->findChild<QPushButton*>("OK")->click();
    });
    window->Run(kCmdPlaybackOptions);
    EXPECT_EQ(v().playback().keys[0], "F13");
    // The new commands' menu items show their keys.
    EXPECT_EQ(window->menuAction(kCmdSkipBack)->text(), "Skip &Back\tCtrl+Left");
    // Ctrl+Shift+P no longer plays; F13 does; Ctrl+K L still does.
    Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(player().playing());
    Key(Qt::Key_F13);
    EXPECT_TRUE(player().playing());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(player().playing());
    Key(Qt::Key_K, Qt::ControlModifier);
    Key(Qt::Key_L);
    EXPECT_TRUE(player().playing());
    Key(Qt::Key_Escape);

    // A key the window already uses is refused with a message and the page stays.
    qvtest::WhenModal([](QWidget* w) {
        w->findChild<QKeySequenceEdit*>("Key2")->setKeySequence(QKeySequence(Qt::Key_F5));
        qvtest::WhenModal([](QWidget* box) {
            EXPECT_TRUE(qobject_cast<QMessageBox*>(box)->text().contains("already used"));
            qobject_cast<QMessageBox*>(box)->accept();
        });
        w->findChild<QPushButton*>("OK")->click();
        EXPECT_TRUE(w->isVisible());
        w->findChild<QPushButton*>("Cancel")->click();
    });
    window->Run(kCmdPlaybackOptions);
    EXPECT_EQ(v().playback().keys[2], "Ctrl+Left");
    window->Run(kCmdClose);
}

TEST_F(PlaybackWindow, TheSoundMenuCarriesTheNewCommands) {
    Make(false);
    for (int cmd : {kCmdSkipBack, kCmdSkipForward, kCmdSlower, kCmdFaster, kCmdPlaybackSpeed, kCmdSyncOffset}) {
        QAction* a = window->menuAction(cmd);
        ASSERT_NE(a, nullptr) << cmd;
        EXPECT_TRUE(window->soundMenu()->actions().contains(a)) << cmd;
        EXPECT_TRUE(a->isEnabled()) << cmd;
    }
    EXPECT_EQ(window->menuAction(kCmdSkipBack)->text(), "Skip &Back\tCtrl+Left");
    EXPECT_EQ(window->menuAction(kCmdFaster)->text(), "F&aster\tCtrl+Shift+Up");
    // The speed dialog sets the speed.
    qvtest::WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), "PLAYBACKSPEED");
        auto* speed = w->findChild<QComboBox*>("Speed");
        speed->setCurrentIndex(speed->findText("1.5x"));
        w->findChild<QPushButton*>("OK")->click();
    });
    window->Run(kCmdPlaybackSpeed);
    EXPECT_EQ(v().audio().speedTenths(), 15);
    // The sync offset dialog stores the job's offset beside it.
    qvtest::WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), "SYNCOFFSET");
        w->findChild<QLineEdit*>("Milliseconds")->setText("-400");
        w->findChild<QPushButton*>("OK")->click();
    });
    window->Run(kCmdSyncOffset);
    EXPECT_EQ(v().audio().syncOffsetMs(), -400);
    EXPECT_NE(qvtest::ReadFile(dir / "SMITH.qvsync").find("sync_offset_ms = -400"), std::string::npos);
    window->Run(kCmdClose);
}

}  // namespace
