/*
 * Builds a modal message box with the program's icon, name and purpose, runs it and returns
 * nothing, so callers have no result to check.
 */
#include "programs/steno/aboutdialog.h"

#include <QMessageBox>

#include "desktop/identity.h"

namespace steno {

void RunAboutDialog(QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName("About");
    box.setWindowTitle(QStringLiteral("About"));
    box.setIconPixmap(qv::ProgramIcon(qv::Program::Steno).pixmap(48, 48));
    box.setText(QStringLiteral("<b>Quorvanta View Notes Program</b>"));
    box.setInformativeText(
        QStringLiteral("Shows steno notes beside their translation, searches them and plays the job's recording.\n\n"
                       "Quorvanta court reporting suite"));
    // No button was added, so QMessageBox supplies its own OK.
    box.exec();
}

}  // namespace steno
