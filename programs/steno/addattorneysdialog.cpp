/*
 * Shows a modal form with one edit per attorney slot plus one for the witness. Each edit is bound
 * straight to its string in the caller's model, so the names travel through the binder and the
 * return value only tells OK from anything else.
 */
#include "programs/steno/addattorneysdialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"

namespace steno {

bool RunAddAttorneysDialog(QWidget* parent, qv::AddAttorneysDialog& model) {
    QDialog d(parent);
    d.setObjectName("ADDATTORNEYS");
    d.setWindowTitle(QStringLiteral("Add Attorneys"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    // The same index picks the slot and its label, so kLabels needs an entry for each slot. Object
    // names count from 1: slot 0 becomes "Attorney1".
    for (size_t i = 0; i < model.attorneys.size(); ++i) {
        auto* edit = new QLineEdit(&d);
        edit->setMaxLength(static_cast<int>(qv::AddAttorneysDialog::kNameLimit));
        edit->setObjectName(QStringLiteral("Attorney%1").arg(i + 1));
        edit->setAccessibleName(QString::fromLatin1(qv::AddAttorneysDialog::kLabels[i]));
        binder.Edit(edit, model.attorneys[i]);
        form->addRow(QString::fromLatin1(qv::AddAttorneysDialog::kLabels[i]), edit);
    }
    auto* witness = new QLineEdit(&d);
    witness->setMaxLength(static_cast<int>(qv::AddAttorneysDialog::kNameLimit));
    witness->setObjectName("Witness");
    witness->setAccessibleName(QStringLiteral("Witness"));
    binder.Edit(witness, model.witness);
    form->addRow(QStringLiteral("Witness:"), witness);
    layout->addLayout(form);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"&OK", "OK", qv::RowButton::Right, true}, {"&Cancel", "Cancel"}});
    binder.BindOkCancel(d, buttons[0], buttons[1]);
    layout->addLayout(buttons.layout);
    // Called after the last binding, so that the edits open with the model's names.
    binder.Show();
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
