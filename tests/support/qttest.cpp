/*
 * Drives modal windows, whose exec calls block the test, from timers that fire inside their event
 * loops. WhenModal polls for a window and acts on it once, and the message box and file dialog
 * helpers build on it, so the poll is armed before the window opens. DismissOtherModals runs a
 * repeating timer of its own to clear windows the test is not driving.
 */
#include "tests/support/qttest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace qvtest {

// Returns at once. With 500 tries the polling lasts about 10 seconds (500 x 20 ms), then stops
// without a word and without calling `act`.
void WhenModal(const std::function<void(QWidget*)>& act, int maxTries) {
    auto tries = std::make_shared<int>(maxTries);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            act(modal);
            *poll = nullptr;  // break the self-reference
            return;
        }
        if (--*tries <= 0) {
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(20, [poll] {
            if (*poll) (*poll)();
        });
    };
    QTimer::singleShot(0, [poll] {
        if (*poll) (*poll)();
    });
}

void AnswerNextMessageBox(QMessageBox::StandardButton button, SeenBox* seen) {
    WhenModal([button, seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // Another kind of window uses up this one call and stays open, with `seen` untouched.
        if (!box) return;
        if (seen) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->seen = true;
        }
        // A box without that button is rejected instead, so its exec still returns.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

DismissOtherModals::DismissOtherModals() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == keep || !m->isVisible()) return;
        QString seen = m->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(m)) seen += QStringLiteral(" / ") + box->text();
        dismissed << seen;
        if (auto* d = qobject_cast<QDialog*>(m))
            d->reject();
        else
            m->close();
    });
    timer_.start();
}

void PressEnterInNextFileDialog(EnterInFileDialog& result, const std::function<void()>& trigger) {
    DismissOtherModals others;
    WhenModal([&](QWidget* m) {
        auto* fd = qobject_cast<QFileDialog*>(m);
        ASSERT_NE(fd, nullptr) << "the next window is no file dialog";
        others.keep = fd;
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        result.nameShown = name->text();
        QWidget* focus = QApplication::focusWidget();
        // A message box that Enter brings up can run its own loop inside this call; the timer in
        // `others` closes it so that the call returns.
        QTest::keyClick(focus ? focus : fd, Qt::Key_Return);
        result.accepted = fd->result() == QDialog::Accepted;
        result.chosen = fd->selectedFiles();
        // Left open, the dialog would keep `trigger` blocked in exec.
        if (fd->isVisible()) fd->reject();
    });
    trigger();
    result.othersSeen = others.dismissed;
}

QWidget* Child(QWidget* parent, const QString& objectName) {
    return parent ? parent->findChild<QWidget*>(objectName) : nullptr;
}

// Several rounds, because handling one event may post another. Timers not yet due are not waited
// for.
void Settle(int rounds) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents();
}

}  // namespace qvtest
