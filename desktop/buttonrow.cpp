/*
 * Builds a three-button row on an existing dialog and hands the buttons back; no signal is
 * connected here, so the caller wires up the clicks.
 */
#include "desktop/buttonrow.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace qv {

HelpOkCancel AddHelpOkCancelRow(QWidget* dialog, QBoxLayout* layout, const QString& okText,
                                const QString& cancelText) {
    auto named = [dialog](const QString& text, const char* name) {
        auto* button = new QPushButton(text, dialog);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    HelpOkCancel row;
    row.help = named(QStringLiteral("&Help"), "help");
    row.ok = named(okText, "ok");
    row.cancel = named(cancelText, "cancel");
    row.ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(row.help);
    // The stretch takes up the spare width, which pushes OK and Cancel to the right edge.
    buttons->addStretch();
    buttons->addWidget(row.ok);
    buttons->addWidget(row.cancel);
    layout->addLayout(buttons);
    return row;
}

}  // namespace qv
