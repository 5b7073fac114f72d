/*
 * Shows the progress of a print job and lets the user stop it. The session's Begin disables the
 * main window and opens the dialog, the job updates copy and page and calls Continue as it goes,
 * and End cleans up. A click on Cancel is handled while Continue processes events: the dialog's
 * callback sets aborted_, enables the main window and lets go of the dialog, and Continue then
 * returns false.
 */
#include "desktop/printabort.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PrintAbortDlg::PrintAbortDlg(QWidget* parent, const QString& caption) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintAbortDlg"));
    setWindowTitle(caption);
    setModal(false);
    // A title without a close box: the job ends through Cancel only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    auto* sending = new QLabel(QStringLiteral("Sending"), this);
    sending->setAlignment(Qt::AlignHCenter);
    transcript_ = new QLabel(this);
    transcript_->setObjectName(QStringLiteral("transcript"));
    transcript_->setAlignment(Qt::AlignHCenter);
    auto* spooler = new QLabel(QStringLiteral("to print spooler . . ."), this);
    spooler->setAlignment(Qt::AlignHCenter);
    layout->addWidget(sending);
    layout->addWidget(transcript_);
    layout->addWidget(spooler);

    auto* counters = new QGridLayout;
    counters->addWidget(new QLabel(QStringLiteral("Copy :"), this), 0, 0);
    copy_ = new QLabel(this);
    copy_->setObjectName(QStringLiteral("copy"));
    counters->addWidget(copy_, 0, 1);
    counters->addWidget(new QLabel(QStringLiteral("Page: "), this), 1, 0);
    page_ = new QLabel(this);
    page_->setObjectName(QStringLiteral("page"));
    counters->addWidget(page_, 1, 1);
    counters->setColumnStretch(2, 1);
    counters->setHorizontalSpacing(12);
    layout->addLayout(counters);

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancelled(); });
    setMinimumWidth(320);
}

void PrintAbortDlg::SetTranscript(const QString& path) { transcript_->setText(path); }
void PrintAbortDlg::SetCopy(const QString& text) { copy_->setText(text); }
void PrintAbortDlg::SetPage(const QString& text) { page_->setText(text); }

// The base version would hide the dialog; this one sends Escape through the same path as the
// button.
void PrintAbortDlg::reject() { Cancelled(); }

void PrintAbortDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void PrintAbortDlg::Cancelled() {
    // The callback is moved out before it runs, so a second click or Escape does nothing, and the
    // callable stays alive while it runs. A moved-from std::function has no guaranteed state,
    // hence the explicit null.
    auto onCancel = std::move(onCancel_);
    onCancel_ = nullptr;
    if (onCancel) onCancel();
}

PrintAbortSession::~PrintAbortSession() { End(); }

void PrintAbortSession::Begin(QWidget* mainWindow, const QString& caption, const QString& transcript) {
    End();
    aborted_ = false;
    mainWindow_ = mainWindow;
    if (mainWindow_) mainWindow_->setEnabled(false);
    dialog_ = new PrintAbortDlg(mainWindow, caption);
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog_->SetTranscript(transcript);
    dialog_->SetOnCancel([this] {
        aborted_ = true;
        if (mainWindow_) mainWindow_->setEnabled(true);
        // This runs inside the dialog's own click handler, so the dialog cannot be deleted on the
        // spot.
        if (dialog_) dialog_->deleteLater();
        dialog_ = nullptr;
    });
    dialog_->show();
    dialog_->raise();
    // A disabled parent would disable the dialog too; it lives on its own.
    dialog_->setEnabled(true);
    QCoreApplication::processEvents();
}

void PrintAbortSession::SetCopy(const QString& text) {
    if (dialog_) dialog_->SetCopy(text);
}

void PrintAbortSession::SetPage(const QString& text) {
    if (dialog_) dialog_->SetPage(text);
}

bool PrintAbortSession::Continue() {
    // Cancel can arrive during this call, so the flag is read again below. Once aborted, no more
    // events are processed here.
    if (!aborted_) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !aborted_;
}

// May be called repeatedly, and after Cancel, when dialog_ is already null. It leaves aborted_ as
// it is, so Aborted() still tells the outcome until the next Begin.
void PrintAbortSession::End() {
    if (dialog_) {
        dialog_->hide();
        delete dialog_.data();
        dialog_ = nullptr;
    }
    if (mainWindow_) mainWindow_->setEnabled(true);
    mainWindow_ = nullptr;
}

}  // namespace qv
