// The steno window through a working day headless: Open while a note file is open,
// the Find Steno entry's accept, the Add to Job Dictionary window's stroke list, Fast
// Edit between Preferences and Ctrl+O F, and a machine without a sound device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "audio/player.h"
#include "common/settings.h"
#include "tests/programs/steno/stenotest.h"

using namespace qv::viewer;
using stenotest::Chrome;
using stenotest::SampleJob;

namespace {

// A machine without a sound device: the sound system reports none and opening the
// default device fails with the system's reason.
class NoSoundDevice : public qv::SoundOutput {
public:
    static constexpr const char* kReason = "Audio target 'pulseaudio' not available";
    int opens = 0;
    int DeviceCount() override { return 0; }
    bool Open(const qv::WaveFormat&, qv::BufferDoneQueue&, std::string& error) override {
        ++opens;
        error = kReason;
        return false;
    }
    bool IsOpen() const override { return false; }
    void Pause() override {}
    void Restart() override {}
    bool Write(int, uint64_t, const uint8_t*, size_t) override { return false; }
    void Reset() override {}
    void Close() override {}
    uint64_t PlayedBytes() const override { return 0; }
};

// Answers every message box that shows while it lives with OK, keeping the texts.
class MessageBoxes {
public:
    MessageBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start(20);
    }
    QStringList texts;

private:
    QTimer timer_;
};


// File > Open with a note file open closes it first: the window shows the closed
// state (title, menus, no tool bar or status bar) behind the closing message and the
// Open dialogs, and the new job's state once it is open.
TEST(StenoFlow, OpenWhileOpenShowsTheClosedWindowBehindItsDialogs) {
    SampleJob job;
    job.OpenSample();
    // An entry queued for the personal dictionary, so that the close updates it.
    job.settings().setUpdatePersonalDictionary(1);  // Update Personal Dictionary
    job.CaretTo(65);
    qvtest::WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), "JOBDICTDLG");
        QTest::keyClicks(w->findChild<QLineEdit*>("Translation"), "twenty-fifteen");
        w->findChild<QCheckBox*>("AddToPersonal")->setChecked(true);
        w->findChild<QPushButton*>("OK")->click();
    });
    job.Key(Qt::Key_2);
    qvtest::Settle();
    ASSERT_TRUE(job.v().jobState().personalBatchAdded);
    Chrome before = Chrome::Of(*job.window);
    ASSERT_EQ(before.title, "  View Notes - SMITH");
    ASSERT_TRUE(before.statusBar);
    // The File menu of the open note file names no key for Open: Ctrl+O is a prefix.
    ASSERT_NE(job.window->menuAction(kCmdOpen), nullptr);
    EXPECT_EQ(job.window->menuAction(kCmdOpen)->text(), "&Open");

    Chrome atUpdate, atFile, atChoose;
    QString updateText;
    qvtest::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        updateText = box->text();
        atUpdate = Chrome::Of(*job.window);
        job.AnswerOpen([&] { atFile = Chrome::Of(*job.window); }, [&] { atChoose = Chrome::Of(*job.window); });
        box->button(QMessageBox::Ok)->click();
    });
    // Through the menu, as the reporter does it.
    job.window->menuAction(kCmdOpen)->trigger();
    qvtest::Settle();
    EXPECT_EQ(updateText, "Personal Dictionary Updated.");
    for (const auto& [name, seen] : {std::pair<const char*, const Chrome*>{"update message", &atUpdate},
                                     {"Open Note File", &atFile},
                                     {"Choose Job Dictionary", &atChoose}}) {
        EXPECT_TRUE(seen->Closed()) << name << ": " << seen->title.toStdString() << " / "
                                    << seen->menus.join(",").toStdString() << " status " << seen->statusBar
                                    << " tool bar " << seen->toolBar;
    }
    ASSERT_TRUE(job.v().noteFileOpen());
    Chrome after = Chrome::Of(*job.window);
    EXPECT_EQ(after.title, "  View Notes - SMITH");
    EXPECT_EQ(after.menus.size(), 7);
    EXPECT_TRUE(after.statusBar);
    EXPECT_EQ(after.position, "  Fold: 1 of 3       Stroke: 1 of 67");
}

// Enter on an empty outline is the entry control's accept: the window says a stroke
// must be entered (in a box above the Find Steno window, not behind it over the main
// window), the focus goes back to the entry, and a second Enter says it again.
TEST(StenoFlow, EnterOnAnEmptyFindStenoEntryAsksForSteno) {
    SampleJob job;
    job.window->show();
    job.OpenSample();
    job.Key(Qt::Key_F7);
    steno::FindStenoWindow* find = job.window->dialogs().findSteno();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(find));
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        QString title, text;
        QWidget* owner = nullptr;
        qvtest::WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            owner = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::keyClick(find->entry(), Qt::Key_Return);
        for (int i = 0; i < 100 && title.isEmpty(); ++i) QTest::qWait(20);
        EXPECT_EQ(title, "Quorvanta - No Steno");
        EXPECT_EQ(text, "You must enter steno or\nclick the Cancel Button.");
        EXPECT_EQ(owner, find);
        ASSERT_EQ(job.window->dialogs().findSteno(), find);
        EXPECT_TRUE(find->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(find));
        EXPECT_TRUE(find->entry()->hasFocus());
    }
    EXPECT_EQ(job.v().caret(), 0);
    QTest::keyClick(find->entry(), Qt::Key_Escape);
}

// With stroke numbers shown, a number and the counting digit beside it stay apart:
// the blank between the number's last digit and the count's digit is wider than one
// character, on every row of the count, in a small and a large window.
TEST(StenoFlow, StrokeNumbersKeepAGapBeforeTheCountingColumn) {
    SampleJob job;
    job.OpenSample();
    job.window->Run(kCmdViewStrokeNumbers);
    ASSERT_TRUE(job.v().Checked(kCmdViewStrokeNumbers));
    for (QSize size : {QSize(900, 650), QSize(1600, 900)}) {
        job.window->showNormal();
        job.window->resize(size);
        qvtest::Settle();
        job.CaretTo(7);
        qvtest::Settle();
        const Layout& l = job.v().layout();
        QImage image = job.pane()->grab().toImage();
        const double dpr = image.devicePixelRatio();
        auto green = [](QRgb p) { return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60; };
        auto dark = [](QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; };
        // Rows 0 to 7 carry the counts 8 down to 1 beside stroke numbers 1 to 8.
        for (int row = 0; row <= 7; ++row) {
            SCOPED_TRACE(row);
            int numberRight = -1, countLeft = -1;
            for (int y = l.RowY(row); y < l.RowY(row) + l.H; ++y) {
                for (int x = l.xTime; x < l.ruleLeft - 1; ++x) {
                    QRgb p = image.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
                    if (green(p)) numberRight = std::max(numberRight, x);
                }
            }
            ASSERT_GE(numberRight, 0);
            for (int y = l.RowY(row); y < l.RowY(row) + l.H; ++y) {
                for (int x = numberRight + 1; x < l.ruleLeft - 1; ++x) {
                    QRgb p = image.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
                    if (dark(p) && (countLeft < 0 || x < countLeft)) countLeft = x;
                }
            }
            ASSERT_GE(countLeft, 0);
            EXPECT_GE(countLeft - numberRight, l.W * 7 / 4) << "W " << l.W;
        }
    }
}

// The Add to Job Dictionary window's stroke list only shows the strokes: drawn in the
// normal text colour (not greyed), never focused by Tab or a click, never selected.
TEST(StenoFlow, JobDictionaryStrokesAreShownInTheTextColourAndTakeNoFocus) {
    SampleJob job;
    job.OpenSample();
    job.CaretTo(13);
    bool shown = false;
    qvtest::WhenModal([&](QWidget* w) {
        shown = true;
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "JOBDICTDLG");
        auto* strokes = d->findChild<QListWidget*>("Strokes");
        auto* edit = d->findChild<QLineEdit*>("Translation");
        ASSERT_TRUE(strokes && edit);
        ASSERT_EQ(strokes->count(), 3);
        EXPECT_TRUE(strokes->isEnabled());
        // Text in the palette's active text colour: dark ink, as in the translation.
        QImage image = strokes->viewport()->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
        EXPECT_LT(darkest, 60);
        EXPECT_EQ(strokes->palette().color(QPalette::Active, QPalette::Text),
                  edit->palette().color(QPalette::Active, QPalette::Text));
        // Tab walks the window's controls without ever stopping on the list.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        edit->setFocus();
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), strokes) << "after " << i + 1 << " tabs";
        }
        // A click on a stroke neither selects it nor takes the focus.
        edit->setFocus();
        QRect second = strokes->visualItemRect(strokes->item(1));
        QTest::mouseClick(strokes->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_TRUE(strokes->selectedItems().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        for (int i = 0; i < strokes->count(); ++i) EXPECT_FALSE(strokes->item(i)->flags() & Qt::ItemIsSelectable) << i;
        d->reject();
    });
    job.Key(Qt::Key_3);
    qvtest::Settle();
    EXPECT_TRUE(shown);
}

// Fast Edit has one value: Preferences shows the one in use, its OK puts the ticked
// value in use at once (the next entry added ends with the Home search) and stores
// it; Ctrl+O F toggles the one in use for this run without storing it.
TEST(StenoFlow, FastEditIsTheOneValueInUse) {
    SampleJob job;
    job.OpenSample();
    auto preferences = [&](std::function<void(QCheckBox * fast, QDialog * d)> act) {
        bool shown = false;
        qvtest::WhenModal([&](QWidget* w) {
            shown = true;
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->objectName(), "STENOOPTIONS");
            auto* fast = d->findChild<QCheckBox*>("FastEdit");
            ASSERT_NE(fast, nullptr);
            act(fast, d);
        });
        job.window->Run(kCmdPreferences);
        EXPECT_TRUE(shown);
    };
    auto stored = [&] {
        qv::StenoSettings s;
        s.Load(job.dir / "STENO.ATF");
        return s.fastEdit();
    };
    // Adds the caret's stroke with its own text; true when the Home search followed
    // (the caret left the record, or the search said it found no stop).
    auto addMovesOn = [&](int record) {
        job.CaretTo(record);
        QString said;
        qvtest::WhenModal([&](QWidget* w) {
            ASSERT_EQ(w->objectName(), "JOBDICTDLG");
            // The search's message, if it has one, comes after the window closed.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    said = box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            });
            w->findChild<QPushButton*>("OK")->click();
        });
        job.Key(Qt::Key_1);
        qvtest::Settle();
        return job.v().caret() != record || !said.isEmpty();
    };
    ASSERT_FALSE(job.v().fastEdit());
    EXPECT_FALSE(addMovesOn(1));

    // Ticked in Preferences: in use at once, and stored.
    preferences([](QCheckBox* fast, QDialog* d) {
        EXPECT_FALSE(fast->isChecked());
        fast->setChecked(true);
        d->findChild<QPushButton*>("OK")->click();
    });
    EXPECT_TRUE(job.v().fastEdit());
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(addMovesOn(1));

    // Ctrl+O F: off for this run; Preferences shows it off; the file keeps 1.
    job.Key(Qt::Key_O, Qt::ControlModifier);
    job.Key(Qt::Key_F);
    EXPECT_FALSE(job.v().fastEdit());
    EXPECT_FALSE(addMovesOn(1));
    preferences([](QCheckBox* fast, QDialog* d) {
        EXPECT_FALSE(fast->isChecked());
        d->findChild<QPushButton*>("Cancel")->click();
    });
    EXPECT_FALSE(job.v().fastEdit());
    EXPECT_EQ(stored(), 1);
    // And on again: Preferences shows it ticked.
    job.Key(Qt::Key_O, Qt::ControlModifier);
    job.Key(Qt::Key_F);
    preferences([](QCheckBox* fast, QDialog* d) {
        EXPECT_TRUE(fast->isChecked());
        d->findChild<QPushButton*>("Cancel")->click();
    });
    EXPECT_TRUE(job.v().fastEdit());
}

// Without a sound device the job still has its recording and stroke times: Open
// shows the device's reason once, and Play (keys, menu or tool bar) says that the sound
// device could not be opened, not that the job has no sound file.
TEST(StenoFlow, WithoutASoundDeviceOpenTellsWhyAndPlaySaysSo) {
    NoSoundDevice device;
    SampleJob job(&device);
    MessageBoxes boxes;
    job.OpenSample();
    qvtest::Settle();
    EXPECT_EQ(boxes.texts.join(" | ").toStdString(), NoSoundDevice::kReason);
    EXPECT_EQ(device.opens, 1);
    // The Sound menu and the Play button stay, so that the reporter can ask.
    EXPECT_TRUE(job.window->soundMenu()->menuAction()->isEnabled());
    ASSERT_NE(job.window->toolAction(kCmdPlay), nullptr);
    EXPECT_TRUE(job.window->toolAction(kCmdPlay)->isEnabled());
    const QString said = QString(qv::kNoDeviceText) + "\n\n" + NoSoundDevice::kReason;
    boxes.texts.clear();
    job.Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    for (int i = 0; i < 100 && boxes.texts.size() < 1; ++i) QTest::qWait(20);
    job.window->toolAction(kCmdPlay)->trigger();
    for (int i = 0; i < 100 && boxes.texts.size() < 2; ++i) QTest::qWait(20);
    job.Key(Qt::Key_K, Qt::ControlModifier);
    job.Key(Qt::Key_M);
    for (int i = 0; i < 100 && boxes.texts.size() < 3; ++i) QTest::qWait(20);
    EXPECT_EQ(boxes.texts.join(" | ").toStdString(), QStringList({said, said, said}).join(" | ").toStdString());
    EXPECT_FALSE(boxes.texts.contains(QString(qv::kCantPlayText)));
    EXPECT_EQ(device.opens, 1);  // told at Open only, not tried again on every Play
    job.window->Run(kCmdClose);
}

}  // namespace
