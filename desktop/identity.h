// A program's identity on the desktop: the icon its windows carry and the names a dock
// or task bar matches a window to the program's desktop entry by. The X window class
// is the application name ("velmar"), which the desktop entry's StartupWMClass names;
// on Wayland the window's app id is the desktop entry's name ("quorvanta-velmar").
#pragma once

#include <QIcon>
#include <QString>

namespace qv {

// The suite's programs that have windows and desktop entries.
enum class Program { Velmar, Tessalin, Steno };

// "velmar", "tessalin", "steno": the application name and window class.
QString ProgramName(Program program);

// The program's icon, the same picture the desktop entry shows (quorvanta-velmar and so
// on): built into the program, so a window has it without an installed icon theme.
QIcon ProgramIcon(Program program);

// Sets the application name, the desktop entry's name and the application-wide window
// icon. Call once, after the QApplication exists and before the first window.
void SetDesktopIdentity(Program program);

}  // namespace qv
