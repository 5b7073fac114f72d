/*
 * Runs the main window: menu entries, keys and the start timer all end in Run, which opens a
 * dialog or starts the print flow. The flow calls back into Host for its options dialog, its
 * status dialog and the certificate password. Window and flow share one program record, whose
 * settings are replaced when Print Setup or Preferences is accepted. The help line is a string
 * that the window changes and the client area paints.
 */
#include "programs/tessalin/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "common/files.h"
#include "common/infofile.h"
#include "common/settings.h"
#include "common/ui.h"
#include "condensed/commonwords.h"
#include "condensed/preferences.h"
#include "desktop/help.h"
#include "desktop/identity.h"
#include "desktop/qtui.h"
#include "programs/tessalin/commonwordswindow.h"
#include "programs/tessalin/printoptionswindow.h"
#include "programs/tessalin/smalldialogs.h"

namespace tessalin {

namespace {

constexpr const char* kTitle = "Quorvanta Tessalin Program";
constexpr uint32_t kMainHelpContext = 1;
constexpr int kHelpLineWidth = 120;  // characters the help line holds
const QColor kHelpLineColour(0, 0, 128);

// The client area: white, with the menu-help line near its bottom-left corner.
class ClientArea : public QWidget {
public:
    explicit ClientArea(const QString& line) : line_(line) {
        // Without this Qt would not fill the widget with the palette's window colour before
        // paintEvent, and the white set below would not show.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (line_.isEmpty()) return;
        QPainter painter(this);
        painter.setPen(kHelpLineColour);
        QFontMetrics fm(font());
        // x = the font's widest character; the line's bottom one descent above the
        // client area's bottom.
        int x = fm.maxWidth();
        // With a height of 300 and a descent of 4 the baseline is 292, so the letters reach down
        // to 296 and 4 pixels stay free.
        int baseline = height() - fm.descent() - fm.descent();
        painter.drawText(x, baseline, line_);
    }

private:
    // Refers to the window's own string, so a new text needs only a repaint; the string must
    // outlive the painting.
    const QString& line_;
};

}  // namespace

std::string CommandHelpString(int command) {
    switch (command) {
        case 100: return kTitle;
        case kCmdExit: return "Exit Tessalin";
        case kCmdHelp: return "Help for Tessalin";
        case kCmdAbout: return "About Tessalin";
        case kCmdPrint: return "Print a File";
        case kCmdEditCommonWords: return "Edit Common Word List";
        // Print Setup and Preferences end here too, so pointing at them blanks the help line, as
        // command 0 does.
        default: return {};
    }
}

// The print flow's windows: the print options dialog, the device, the status dialog.
class TessalinWindow::Host : public qv::TessalinHost {
public:
    explicit Host(TessalinWindow& window) : w_(window) {}

    // The dialog works directly on the program's settings and memory through pointers, which stay
    // valid because exec() returns before this method does. The caller's options are assigned only
    // after an accepted dialog, so a cancel leaves them untouched.
    bool RunPrintOptions(qv::TessalinPrintOptionsDialog& dialog, qv::CondensedOptions& options,
                         qv::PdfConverter& converter) override {
        qv::TessalinProgram& p = w_.program_;
        PrintOptionsWindow::Binding b;
        b.model = &dialog;
        b.settings = &p.settings;
        b.memory = &p.memory;
        b.converter = &converter;
        b.ui = &w_.ui_;
        b.services = w_.services_;
        b.settingsFile = qv::JoinPath(p.currentDirectory, qv::TessalinSettings::kFileName);
        b.currentDirectory = p.currentDirectory;
        PrintOptionsWindow window(b, &w_);
        if (window.exec() != QDialog::Accepted) return false;
        options = window.options();
        return true;
    }

    qv::CondensedProgress* Progress() override {
        // The old status dialog is destroyed before the factory makes a new one, so two never
        // exist at once. The host keeps ownership: the returned pointer is good until the next
        // call or RunEnded, and it is null when the window was given no factory.
        progress_.reset();
        if (w_.progress_) progress_ = w_.progress_(&w_);
        return progress_.get();
    }

    void RunEnded(qv::PrintDevice&, bool) override { progress_.reset(); }

    std::optional<std::string> AskCertificatePassword() override {
        // The prompt belongs to the modal dialog on top, if there is one; owned by the main window
        // it could end up behind that dialog.
        QWidget* owner = QApplication::activeModalWidget();
        return qv::AskCertificatePassword(owner ? owner : &w_);
    }

private:
    TessalinWindow& w_;
    std::unique_ptr<qv::CondensedProgress> progress_;
};

TessalinWindow::TessalinWindow(qv::TessalinProgram& program, qv::UserInterface& ui, DesktopServices* services,
                               ProgressFactory progress)
    : program_(program), ui_(ui), services_(services), progress_(std::move(progress)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowIcon(qv::ProgramIcon(qv::Program::Tessalin));
    setObjectName(QStringLiteral("TESSALIN"));
    setCentralWidget(new ClientArea(helpLine_));
    BuildMenus();
    resize(480, 300);
    // The program is started here, before a command can reach the print flow; the batch path in
    // main keeps the same order.
    qv::StartTessalin(program_);
}

TessalinWindow::~TessalinWindow() = default;

void TessalinWindow::BuildMenus() {
    // Makes one menu entry and files it under its command number for Action(). The number is
    // captured by value because the connections outlive this call.
    auto add = [&](QMenu* menu, int command, const char* text, const QList<QKeySequence>& keys = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setShortcuts(keys);
        // The keys work only while this window is the active one, so a dialog on top keeps its
        // own.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, command] { Run(command); });
        connect(a, &QAction::hovered, this, [this, command] { ShowHelpLine(command); });
        actions_[command] = a;
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, kCmdPrint, "&Print", {QKeySequence(Qt::CTRL | Qt::Key_P)});
    add(file, kCmdPrintSetup, "Print &Setup");
    file->addSeparator();
    add(file, kCmdExit, "E&xit", {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::Key_F10)});
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, kCmdPreferences, "&Preferences");
    add(edit, kCmdEditCommonWords, "&Edit Common Words");
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    // The line is blanked when a menu closes.
    for (QMenu* m : {file, edit, help}) connect(m, &QMenu::aboutToHide, this, [this] { ShowHelpLine(0); });
    add(help, kCmdHelp, "&Help", {QKeySequence(Qt::Key_F1)});
    add(help, kCmdAbout, "&About Tessalin");

    // Ctrl+C has no menu item: it closes the transcript reader.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, [this] { Run(kCmdCloseReader); });
    // An action that sits in no menu must be added to a widget, or its shortcut never fires.
    addAction(close);
    actions_[kCmdCloseReader] = close;
}

QAction* TessalinWindow::Action(int command) const {
    // Uses find() because indexing would add a null entry for an unknown number, which a const
    // method cannot do.
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void TessalinWindow::ShowHelpLine(int command) {
    QString text = qv::FromCp1252(CommandHelpString(command)).left(kHelpLineWidth);
    // Pointing at the same entry again costs no repaint.
    if (text == helpLine_) return;
    helpLine_ = text;
    centralWidget()->update();
}

void TessalinWindow::PostStartCommand() {
    if (program_.commandLine.noPost) return;
    // A zero timer fires only once the event loop runs, so main can show the window first. Passing
    // this as context drops the call if the window is gone by then.
    QTimer::singleShot(0, this, [this] { Run(kCmdPrint); });
}

void TessalinWindow::PrintFlow() {
    // The flow's dialogs run event loops of their own, so a second Print command can arrive while
    // the first is still at work; it is ignored.
    if (inFlow_) return;
    inFlow_ = true;
    Host host(*this);
    qv::FlowOutcome outcome = qv::RunTessalinPrintFlow(program_, host, ui_, &printed_);
    // Cleared before the window closes, so the flag is set only while the flow itself runs.
    inFlow_ = false;
    if (outcome == qv::FlowOutcome::EndProgram) close();
}

void TessalinWindow::Run(int command) {
    switch (command) {
        case kCmdPrint: PrintFlow(); break;
        case kCmdPrintSetup: {
            // Before a job is chosen the information record holds its defaults.
            qv::InfoRecord info = program_.job.info;
            // Works on a copy, so the defaults reach the dialog without being written into the
            // job.
            if (program_.job.transcriptPath.empty()) qv::InitInfoRecord(info);
            qv::PrintSetupDialog model;
            model.Open(info, ui_, qv::JoinPath(program_.currentDirectory, qv::TessalinSettings::kFileName));
            PrintSetupWindow window(model, services_, this);
            if (window.exec() == QDialog::Accepted) program_.settings = model.settings();
            break;
        }
        case kCmdExit: close(); break;
        case kCmdPreferences: {
            qv::TessalinPreferencesDialog model;
            // The model is opened with the path of the settings file, not with the settings in
            // memory; accepted values are copied back so that the running program has them as
            // well.
            model.Open(qv::JoinPath(program_.currentDirectory, qv::TessalinSettings::kFileName));
            PreferencesWindow window(model, this);
            if (window.exec() == QDialog::Accepted) program_.settings = model.settings();
            break;
        }
        case kCmdEditCommonWords: {
            EditCommonWordsWindow window(ui_, program_.currentDirectory, this);
            // The result is not needed: the window holds its own word list and nothing goes back
            // into the program record.
            window.exec();
            break;
        }
        case kCmdHelp: qv::OpenHelp(ui_, "tessalin.chm", kMainHelpContext); break;
        case kCmdAbout: {
            AboutWindow about(this);
            about.exec();
            break;
        }
        case kCmdCloseReader:
            // The flow closes its transcript reader before the print options dialog
            // opens, so no reader is left open between commands: nothing to do.
        default: break;
    }
}

}  // namespace tessalin
