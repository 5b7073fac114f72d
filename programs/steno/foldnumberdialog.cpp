/*
 * Asks for a fold number as text and returns it only once CheckFoldNumber has accepted it against
 * the fold count. The check runs inside the OK handler, so a refused number can be corrected in
 * the same dialog.
 */
#include "programs/steno/foldnumberdialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "viewer/dialogs.h"

namespace steno {

std::optional<int> RunFoldNumberDialog(QWidget* parent, int foldCount, qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("GETFOLDNBR");
    d.setWindowTitle(QStringLiteral("Enter Fold Number"));
    qv::DialogBinder binder(d);
    std::string typed;
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    auto* edit = new QLineEdit(&d);
    edit->setObjectName("Fold");
    edit->setAccessibleName(QStringLiteral("Fold number"));
    binder.Edit(edit, typed);
    form->addRow(QStringLiteral("Fold Number:"), edit);
    layout->addLayout(form);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}});
    std::optional<int> result;
    // Returning false keeps the dialog open. The result is set only after the check has passed, so
    // it never holds a refused number.
    binder.BindOkCancel(d, buttons[0], buttons[1], [&] {
        int fold = 0;
        if (!qv::viewer::CheckFoldNumber(typed, foldCount, fold, ui)) return false;
        result = fold;
        return true;
    });
    layout->addLayout(buttons.layout);
    // Escape and the close box end here as well.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return result;
}

}  // namespace steno
