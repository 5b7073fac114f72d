// Starting the desktop's own tools, always as a direct process start (no shell).
#pragma once

#include <string>
#include <vector>

#include "common/ui.h"

namespace qv {

// The program "Printers" starts: a printer configuration tool when one is installed,
// else the print server's web pages in the desktop's browser. Empty program when
// neither can be found.
struct PrintersCommand {
    std::string program;
    std::vector<std::string> args;
};
// `findProgram` finds a program on the PATH ("" when absent).
PrintersCommand PrintersFolderCommand(std::string (*findProgram)(const std::string&));

// "Printers": starts the command; when nothing can be started the user is told
// (caption "Printers").
void OpenPrintersFolder(UserInterface& ui);

// A program on the PATH, "" when there is none.
std::string FindProgram(const std::string& name);

}  // namespace qv
