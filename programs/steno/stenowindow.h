// The main window of `steno`: the menu bar (STENOMENU or STENOMENU2), the tool bar,
// the notes pane, the status bar's four parts, and the keyboard (the accelerator
// tables and the prefix keys, handled by the viewer's key map rather than by Qt's
// shortcuts).
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "desktop/qtui.h"
#include "programs/steno/notespane.h"
#include "programs/steno/stenodialogs.h"
#include "viewer/keys.h"
#include "viewer/viewer.h"

class QLabel;
class QToolBar;
class QAction;
class QMenu;
class QKeyEvent;

namespace qv {
class SoundOutput;
}

namespace steno {

// A Qt key event as the viewer's key map reads it.
qv::viewer::KeyPress KeyPressOf(const QKeyEvent& event);

class StenoWindow : public QMainWindow {
public:
    // `output`: the sound device (null: SDL). The window does not own it.
    StenoWindow(const std::string& currentDirectory, qv::SoundOutput* output = nullptr);
    ~StenoWindow() override;

    qv::viewer::NotesViewer& viewer() { return *viewer_; }
    NotesPane* pane() const { return pane_; }
    QtViewerDialogs& dialogs() { return *dialogs_; }
    qv::QtUserInterface& ui() { return ui_; }
    QToolBar* toolBar() const { return toolBar_; }
    QLabel* statusPart(int part) const { return status_[part]; }
    // The playback speed beside the four parts (shown only at a speed other than the
    // recorded one).
    QLabel* speedStatus() const { return speedStatus_; }
    // The menu item of a command in the current menu bar (null when it has none).
    QAction* menuAction(int command) const;
    // The tool bar button of a command.
    QAction* toolAction(int command) const;
    QMenu* soundMenu() const { return soundMenu_; }

    // Shows the window and posts the Open command: the program starts by asking for a
    // note file, or opens `noteFile` when it was started with one.
    void StartProgram(const std::string& noteFile = {});
    // Runs a command and shows the outcome.
    void Run(int command);
    // Brings menus, tool bar, status bar, title and pane up to date with the model.
    void Sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void MenuHovered(int command);
    // After a command of the user: activates the window when a closed dialog left no
    // window active.
    void TakeBackFocus();
    // Sets a status bar part's text and its accessible name.
    void SetStatus(int part, const QString& text);

    qv::QtUserInterface ui_;
    std::unique_ptr<qv::SoundOutput> ownOutput_;
    std::unique_ptr<QtViewerDialogs> dialogs_;
    std::unique_ptr<qv::viewer::NotesViewer> viewer_;
    NotesPane* pane_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* status_[4] = {};
    QLabel* speedStatus_ = nullptr;
    QMenu* soundMenu_ = nullptr;
    std::map<int, QAction*> menuActions_;
    std::map<int, QAction*> toolActions_;
    qv::viewer::MenuSet builtMenus_ = qv::viewer::MenuSet::NoNoteFile;
    bool menusBuilt_ = false;
    bool wasOpen_ = false;
    bool closing_ = false;
};

}  // namespace steno
