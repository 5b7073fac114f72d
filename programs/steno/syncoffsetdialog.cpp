/*
 * Asks for the sync offset in a modal dialog built afresh for each call. The binder ties the edit
 * field to the model's text, and OK hands over to the model's check, which receives the caller's
 * offset to fill in.
 */
#include "programs/steno/syncoffsetdialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"

namespace steno {

bool RunSyncOffsetDialog(QWidget* parent, qv::viewer::SyncOffsetModel& model, int64_t& offsetMs,
                         qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("SYNCOFFSET");
    d.setWindowTitle(QStringLiteral("Sync Offset"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("Milliseconds the recording runs late against the stroke times\n"
                                                "(negative when it runs early). Kept for this job only."),
                                 &d));
    auto* edit = new QLineEdit(&d);
    edit->setObjectName("Milliseconds");
    edit->setAccessibleName(QStringLiteral("Sync offset in milliseconds"));
    // Nine characters allow 999999999 down to -99999999, which fits a 32-bit integer.
    edit->setMaxLength(9);
    binder.Edit(edit, model.milliseconds);
    layout->addWidget(edit);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}});
    // The lambda captures by reference, which holds because exec() below returns before the locals
    // and the caller's arguments go away.
    binder.BindOkCancel(d, buttons[0], buttons[1], [&] { return model.Ok(offsetMs, ui); });
    layout->addLayout(buttons.layout);
    binder.Show();
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
