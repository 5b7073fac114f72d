// The steno window on a fresh copy of the sample job, for widget tests: the real
// window, offscreen, its dialogs answered from inside their event loops.
#pragma once

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>

#include "audio/soundoutput.h"
#include "programs/steno/stenowindow.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"
#include "tests/viewer/viewertestaccess.h"

namespace stenotest {

// What the main window shows around the pane.
struct Chrome {
    QString title;
    QStringList menus;
    bool statusBar = false;
    bool toolBar = false;
    QString position;  // status part 2

    static Chrome Of(steno::StenoWindow& w) {
        Chrome c;
        c.title = w.windowTitle();
        for (QAction* a : w.menuBar()->actions()) c.menus << a->text();
        c.statusBar = w.statusBar()->isVisible();
        c.toolBar = w.toolBar()->isVisible();
        c.position = w.statusPart(2)->text();
        return c;
    }
    // The window of no note file: the program title, STENOMENU, no bars.
    bool Closed() const {
        return title == "Quorvanta View Notes Program" && menus == QStringList{"&File", "&Edit", "&Help"} &&
               !statusBar && !toolBar;
    }
};

struct SampleJob {
    qvtest::TempDir dir;
    qv::SilentSoundOutput silent;
    std::unique_ptr<steno::StenoWindow> window;

    // `sound`: the sound device the window plays on (null: a silent one).
    explicit SampleJob(qv::SoundOutput* sound = nullptr) {
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
        window = std::make_unique<steno::StenoWindow>(dir.path(), sound ? sound : &silent);
        window->resize(1000, 700);
        window->show();
    }
    qv::viewer::NotesViewer& v() { return window->viewer(); }
    QWidget* pane() { return window->pane(); }
    // What the test arranges behind the viewer's back.
    using Access = qv::viewer::NotesViewer::TestAccess;
    qv::StenoSettings& settings() { return Access::settings(v()); }
    qv::NoteFile& notes() { return Access::notes(v()); }
    qv::JobDictionaryState& jobState() { return Access::jobState(v()); }
    qv::JobDatabase& jobDatabase() { return Access::jobDatabase(v()); }

    // Answers the Open Note File dialog with SMITH.NOT, then Choose Job Dictionary with
    // OK; `atFile` and `atChoose` see the window as each dialog shows.
    void AnswerOpen(const std::function<void()>& atFile = nullptr, const std::function<void()>& atChoose = nullptr) {
        qvtest::WhenModal([this, atFile, atChoose](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr) << w->windowTitle().toStdString();
            if (atFile) atFile();
            qvtest::WhenModal([atChoose](QWidget* choose) {
                EXPECT_EQ(choose->objectName(), "CHOOSEJOBDICT");
                if (atChoose) atChoose();
                auto* ok = choose->findChild<QPushButton*>("OK");
                ASSERT_NE(ok, nullptr);
                ok->click();
            });
            fd->selectFile(QString::fromStdString(dir / "SMITH.NOT"));
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
    }
    void OpenSample() {
        AnswerOpen();
        window->Run(qv::viewer::kCmdOpen);
        ASSERT_TRUE(v().noteFileOpen());
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(pane(), Qt::Key(key), mods); }
    void CaretTo(int record) {
        window->Run(qv::viewer::kCmdBeginningOfFile);
        for (int i = 0; i < record; ++i) Key(Qt::Key_Down);
        ASSERT_EQ(v().caret(), record);
    }
};

}  // namespace stenotest
