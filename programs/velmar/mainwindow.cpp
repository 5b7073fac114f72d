/*
 * Runs the main window: it builds the menus, sends each menu choice by number to Run, and repeats
 * the print command as long as its result asks for it. The window owns the interface object, the
 * host and the program that the commands work with. Start reads the settings before the first
 * print command, which it leaves to the event loop. Hovering over an item shows its help text at
 * the bottom until a menu closes.
 */
#include "programs/velmar/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "common/settings.h"
#include "desktop/identity.h"
#include "fullpage/preferences.h"

namespace qv {

namespace {
// The menu-help line's colour: dark blue.
const QColor kHelpLineColour(0, 0, 128);
constexpr uint32_t kMainHelpContext = 1;
}  // namespace

VelmarWindow::VelmarWindow(const VelmarCommandLine& commandLine) : ui_(this) {
    setObjectName(QStringLiteral("VELMAR"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(ProgramIcon(Program::Velmar));
    // The program is built on the host, so the host comes first; the order of the members in the
    // class destroys them in reverse.
    host_ = std::make_unique<QtVelmarHost>(ui_, commandLine, this);
    program_ = std::make_unique<VelmarProgram>(ui_, *host_, commandLine);

    auto* central = new QWidget(this);
    // A child widget paints its palette's background only when this is set; without it the white
    // would not appear.
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->addStretch();
    helpLine_ = new QLabel(central);
    helpLine_->setObjectName(QStringLiteral("menuHelp"));
    QPalette linePal = helpLine_->palette();
    linePal.setColor(QPalette::WindowText, kHelpLineColour);
    helpLine_->setPalette(linePal);
    // Keeps one line of height while the label is empty, so the layout does not jump when a text
    // appears.
    helpLine_->setMinimumHeight(helpLine_->fontMetrics().height());
    layout->addWidget(helpLine_);
    setCentralWidget(central);

    BuildMenus();
    move(100, 100);
    resize(340, 220);
}

VelmarWindow::~VelmarWindow() = default;

QAction* VelmarWindow::AddAction(QMenu* menu, const QString& text, int command, const QList<QKeySequence>& keys) {
    QAction* a = menu->addAction(text);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, command] { Run(command); });
    connect(a, &QAction::hovered, this, [this, command] { ShowMenuHelp(command); });
    // Action finds items through this map; a second item with the same command would replace the
    // first here.
    actions_[command] = a;
    return a;
}

void VelmarWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddAction(file, QStringLiteral("&Print"), kPrint, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    file->addSeparator();
    AddAction(file, QStringLiteral("Print &Setup"), kPrintSetup);
    file->addSeparator();
    AddAction(file, QStringLiteral("E&xit"), kExit, {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::Key_F10)});
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    AddAction(edit, QStringLiteral("&Preferences"), kPreferences);
    AddAction(edit, QStringLiteral("&Fonts"), kFonts);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddAction(help, QStringLiteral("&Help"), kHelp, {QKeySequence(Qt::Key_F1)});
    AddAction(help, QStringLiteral("&About"), kAbout);
    // The help line shows the item under the mouse only while a menu is open.
    for (QMenu* m : {file, edit, help}) connect(m, &QMenu::aboutToHide, this, [this] { helpLine_->clear(); });
}

QAction* VelmarWindow::Action(int command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

QString VelmarWindow::MenuHelpText(int command) {
    switch (command) {
        case kPrint: return QStringLiteral("Open a file for printing");
        case kExit: return QStringLiteral("Exit Velmar");
        case kHelp: return QStringLiteral("Help for the Velmar Program");
        case kFonts: return QStringLiteral("Choose Printer Font");
        // The empty text also clears what the last hovered item left on the line, for example on
        // Preferences.
        default: return QString();
    }
}

void VelmarWindow::ShowMenuHelp(int command) { helpLine_->setText(MenuHelpText(command)); }

void VelmarWindow::Start() {
    program_->settings.Read();
    program_->edit.Read(EditSettings::kFileName);
    // A zero timer fires from the event loop, which main starts after Start returns, so printing
    // begins with the window already shown.
    if (!program_->commandLine.noPost) QTimer::singleShot(0, this, [this] { Run(kPrint); });
}

void VelmarWindow::Run(int command) {
    switch (command) {
        case kPrint: PrintCommandLoop(); return;
        case kExit: close(); return;
        case kHelp: host_->Help(kMainHelpContext); return;
        case kAbout: About(); return;
        // Both items share this message; neither changes a setting here.
        case kFonts:
        case kPrintSetup: ui_.Tell("Quorvanta - Information", kMovedText, Icon::Information); return;
        case kPreferences: {
            VelmarPreferencesDialog prefs(program_->settings, [this](uint32_t c) { host_->Help(c); });
            prefs.Initialise();
            host_->RunPreferences(prefs);
            return;
        }
        default: return;
    }
}

void VelmarWindow::PrintCommandLoop() {
    // A print command that arrives while one is running is dropped, not queued.
    if (printing_) return;
    printing_ = true;
    AfterPrint next = AfterPrint::Idle;
    do {
        // With the results PrintAgain, PrintAgain, Idle the command runs three times and the
        // window stays open; Quit also ends the loop, and the window is closed below.
        next = PrintCommand(*program_);
        update();
    } while (next == AfterPrint::PrintAgain);
    printing_ = false;
    // The close is posted, so this function and its caller return before the window goes.
    if (next == AfterPrint::Quit) QTimer::singleShot(0, this, [this] { close(); });
}

void VelmarWindow::About() {
    QMessageBox::about(this, QStringLiteral("About VELMAR"),
                       QStringLiteral("Quorvanta VELMAR\nFull-page transcript printer, version %1\n\n"
                                      "Prints court transcripts one page per sheet side, to a printer "
                                      "or to a PDF file.\n\nQuorvanta support: see the help pages (F1).")
                           .arg(QStringLiteral(QV_VERSION)));
}

}  // namespace qv
