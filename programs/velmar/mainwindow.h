// The main window of velmar (" Quorvanta VELMAR Program"): menu VELMARMENU, the
// accelerators, the menu-help line at the bottom, and the print command.
#pragma once

#include <QMainWindow>
#include <memory>

#include "desktop/qtui.h"
#include "fullpage/commandline.h"
#include "fullpage/printflow.h"
#include "fullpage/printjob.h"
#include "programs/velmar/qthost.h"

class QAction;
class QLabel;

namespace qv {

class VelmarWindow : public QMainWindow {
public:
    // Menu commands (their numbers also name the menu-help texts).
    enum Command : int {
        kPrint = 101,
        kExit = 102,
        kHelp = 200,
        kAbout = 201,
        kFonts = 40001,
        kPrintSetup = 40002,
        kPreferences = 40003,
    };
    static constexpr const char* kTitle = " Quorvanta VELMAR Program";
    static constexpr const char* kMovedText =
        "The Print Setup and Fonts options\nhave been moved to your information\nfile under the Hdrs/Ftrs tab.";

    explicit VelmarWindow(const VelmarCommandLine& commandLine);
    ~VelmarWindow() override;

    // Program start: reads print.atf and edit.atf and, unless "nopost", posts the
    // print command.
    void Start();
    // Runs a menu command.
    void Run(int command);
    // The menu-help text of a command ("" when it has none).
    static QString MenuHelpText(int command);

    QAction* Action(int command) const;
    QLabel* HelpLine() const { return helpLine_; }
    QtVelmarHost& Host() { return *host_; }
    QtUserInterface& Ui() { return ui_; }
    VelmarProgram& Program() { return *program_; }
    // True while the print command runs.
    bool Printing() const { return printing_; }

private:
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const QString& text, int command, const QList<QKeySequence>& keys = {});
    void PrintCommandLoop();
    void ShowMenuHelp(int command);
    void About();

    QtUserInterface ui_;
    std::unique_ptr<QtVelmarHost> host_;
    std::unique_ptr<VelmarProgram> program_;
    QLabel* helpLine_ = nullptr;
    std::map<int, QAction*> actions_;
    bool printing_ = false;
};

}  // namespace qv
