// The tessalin main window "Quorvanta Tessalin Program": the TessalinMenu with its
// keys (TESSALINACCEL), the menu-help line, and the print flow with its dialogs.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "condensed/printflow.h"

class QAction;

namespace qv {
class UserInterface;
}

namespace tessalin {

class DesktopServices;

// Menu commands by number, as the string table and the keys know them.
enum Command : int {
    kCmdExit = 101,
    kCmdHelp = 103,
    kCmdAbout = 104,
    kCmdPrint = 105,
    kCmdCloseReader = 106,
    kCmdEditCommonWords = 107,
    kCmdPrintSetup = 40002,
    kCmdPreferences = 40003,
};

// The string table: the title (100) and the menu-help line of each command; empty for
// a command without one.
std::string CommandHelpString(int command);

// The status dialog during a run, made by the desktop layer.
using ProgressFactory = std::function<std::unique_ptr<qv::CondensedProgress>(QWidget* mainWindow)>;

class TessalinWindow : public QMainWindow {
public:
    TessalinWindow(qv::TessalinProgram& program, qv::UserInterface& ui, DesktopServices* services,
                   ProgressFactory progress = {});
    ~TessalinWindow() override;

    // The menu command; the keys and the menu lead here.
    void Run(int command);
    QAction* Action(int command) const;
    // The text of the menu-help line as it stands.
    const QString& helpLine() const { return helpLine_; }
    // The print flow's last result: true when the last run printed.
    bool printed() const { return printed_; }

    // Starts the print flow once the event loop runs, unless "nopost" was given.
    void PostStartCommand();

private:
    class Host;
    void BuildMenus();
    void PrintFlow();
    void ShowHelpLine(int command);

    qv::TessalinProgram& program_;
    qv::UserInterface& ui_;
    DesktopServices* services_;
    ProgressFactory progress_;
    std::map<int, QAction*> actions_;
    QString helpLine_;
    bool inFlow_ = false;
    bool printed_ = false;
};

}  // namespace tessalin
