// The print-progress dialog "PrintAbortDlg" and the abort procedure of a print job.
// While a document is made the main window is disabled; the modeless dialog shows
// the transcript, the copy and the page, and its Cancel sets the job's abort flag and
// gives the main window back. The device polls the abort procedure between pages and
// lines; it processes pending events so Cancel and repaints stay live.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace qv {

class PrintAbortDlg : public QDialog {
public:
    // `caption`: "VELMAR" in the full-page printer, "Tessaline" in the condensed one.
    PrintAbortDlg(QWidget* parent, const QString& caption);

    void SetTranscript(const QString& path);
    void SetCopy(const QString& text);  // "%3d of %3d"
    void SetPage(const QString& text);  // "%5ld"

    QPushButton* CancelButton() const { return cancel_; }
    QLabel* TranscriptLabel() const { return transcript_; }
    QLabel* CopyLabel() const { return copy_; }
    QLabel* PageLabel() const { return page_; }

    // Called once when the user cancels (the button, Escape).
    void SetOnCancel(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }

protected:
    void reject() override;                        // Escape counts as Cancel
    void closeEvent(QCloseEvent* event) override;  // the frame's close is greyed

private:
    void Cancelled();
    QLabel* transcript_;
    QLabel* copy_;
    QLabel* page_;
    QPushButton* cancel_;
    std::function<void()> onCancel_;
};

// One print job's progress dialog and abort flag.
class PrintAbortSession {
public:
    PrintAbortSession() = default;
    ~PrintAbortSession();
    PrintAbortSession(const PrintAbortSession&) = delete;
    PrintAbortSession& operator=(const PrintAbortSession&) = delete;

    // Disables the main window, clears the abort flag and shows the dialog.
    void Begin(QWidget* mainWindow, const QString& caption, const QString& transcript);
    void SetCopy(const QString& text);
    void SetPage(const QString& text);
    // The abort procedure: processes pending events, then true to go on, false when
    // the user has cancelled.
    bool Continue();
    bool Aborted() const { return aborted_; }
    // Ends the job: closes the dialog (when still open) and re-enables the main window.
    void End();
    // The dialog while the job runs (null before Begin, after Cancel and after End).
    PrintAbortDlg* Dialog() const { return dialog_.data(); }

private:
    QPointer<QWidget> mainWindow_;
    QPointer<PrintAbortDlg> dialog_;
    bool aborted_ = false;
};

}  // namespace qv
