// Helpers for Qt widget tests (link qv_qttest, whose main sets up the offscreen
// platform): acting on a modal window once it shows, finding widgets.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qvtest {

// Runs `act` on the next modal window that appears (a message box, a dialog run
// with exec) from inside its event loop. Gives up after `maxTries` polls of 20 ms.
void WhenModal(const std::function<void(QWidget*)>& act, int maxTries = 500);

// Answers the next message box by pressing `button`; remembers its title and text.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};
void AnswerNextMessageBox(QMessageBox::StandardButton button, SeenBox* seen = nullptr);

// While it lives, closes every modal window other than `keep` that comes up (say the
// dialogs and messages a command shows after the one a test drives), noting each
// one's title, and a message box's text after " / ".
class DismissOtherModals {
public:
    DismissOtherModals();
    QWidget* keep = nullptr;
    QStringList dismissed;

private:
    QTimer timer_;
};

// What pressing only Enter in the next file dialog did: the name its box showed
// first, whether the dialog was accepted, the files it chose, and the other windows
// that came up meanwhile (closed at once; a "File not found" box among them).
struct EnterInFileDialog {
    QString nameShown;
    bool accepted = false;
    QStringList chosen;
    QStringList othersSeen;
};
// Arms the next modal window (a QFileDialog, else the test fails): Enter is pressed in
// the widget that has the focus, then the dialog is closed if still open. `result` is
// filled once `trigger` (the key that opens the dialog) has returned.
void PressEnterInNextFileDialog(EnterInFileDialog& result, const std::function<void()>& trigger);

// The child of `parent` with this object name (any class), or null.
QWidget* Child(QWidget* parent, const QString& objectName);

// Processes pending events a few times (lets posted commands and timers run).
void Settle(int rounds = 3);

}  // namespace qvtest
