/*
 * Builds the application name, the desktop entry name and the icon's resource path from one short
 * name per program, so that the three stay in step.
 */
#include "desktop/identity.h"

#include <QApplication>

namespace qv {

QString ProgramName(Program program) {
    switch (program) {
        case Program::Velmar: return QStringLiteral("velmar");
        case Program::Tessalin: return QStringLiteral("tessalin");
        case Program::Steno: return QStringLiteral("steno");
    }
    return {};
}

// For Velmar the path becomes ":/quorvanta/icons/quorvanta-velmar.svg", so a new program needs a
// picture under its ProgramName.
QIcon ProgramIcon(Program program) {
    // The scalable picture of dist/icons, built in as a resource (desktop/CMakeLists.txt).
    return QIcon(QStringLiteral(":/quorvanta/icons/quorvanta-%1.svg").arg(ProgramName(program)));
}

void SetDesktopIdentity(Program program) {
    QApplication::setApplicationName(ProgramName(program));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvanta-") + ProgramName(program));
    QApplication::setWindowIcon(ProgramIcon(program));
}

}  // namespace qv
