/*
 * Chooses a printer settings command through a passed-in program finder and only then starts it,
 * so the choice can be made without running anything, and reports a missing command and a failed
 * start with one message.
 */
#include "desktop/launch.h"

#include <QStandardPaths>
#include <QString>

#include "common/files.h"

namespace qv {

namespace {
// Printer configuration tools, most specific first.
constexpr const char* kPrinterTools[] = {"system-config-printer", "gnome-control-center", "kcmshell6", "kcmshell5"};
constexpr const char* kServerPrinterPages = "http://localhost:631/printers/";
}  // namespace

std::string FindProgram(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

PrintersCommand PrintersFolderCommand(std::string (*findProgram)(const std::string&)) {
    for (const char* tool : kPrinterTools) {
        std::string path = findProgram(tool);
        if (path.empty()) continue;
        std::string name = tool;
        // This tool covers many settings, so the argument names the panel to open.
        if (name == "gnome-control-center") return {path, {"printers"}};
        // The prefix test covers both kcmshell6 and kcmshell5, which need to be told the module to
        // show.
        if (name.rfind("kcmshell", 0) == 0) return {path, {"kcm_printer_manager"}};
        return {path, {}};
    }
    std::string opener = findProgram("xdg-open");
    if (!opener.empty()) return {opener, {kServerPrinterPages}};
    return {};
}

void OpenPrintersFolder(UserInterface& ui) {
    PrintersCommand command = PrintersFolderCommand(&FindProgram);
    // The empty program is tested first, so StartProcess is never called without one.
    if (command.program.empty() || !StartProcess(command.program, command.args))
        ui.Tell("Printers",
                "No printer settings program could be started.\nInstall a printer configuration tool, or open "
                "http://localhost:631/printers/ in a web browser.",
                Icon::Information);
}

}  // namespace qv
