/*
 * Builds a dialog's button row in two stages: it creates the buttons in the order given, then
 * places the left group, a stretch and the right group. AddHelpOkCancelRow uses this for a fixed
 * set of three.
 */
#include "desktop/buttonrow.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace qv {

ButtonRow MakeButtonRow(QWidget* dialog, std::initializer_list<RowButton> buttons) {
    ButtonRow row;
    row.layout = new QHBoxLayout;
    for (const RowButton& b : buttons) {
        auto* button = new QPushButton(b.text, dialog);
        button->setObjectName(b.name);
        if (!b.autoDefault) button->setAutoDefault(false);
        if (b.isDefault) button->setDefault(true);
        row.buttons.push_back(button);
    }
    // i steps for skipped buttons too, because it must stay in line with the position in the list.
    size_t i = 0;
    for (const RowButton& b : buttons) {
        if (b.side == RowButton::Left) row.layout->addWidget(row.buttons[i]);
        ++i;
    }
    row.layout->addStretch();
    i = 0;
    for (const RowButton& b : buttons) {
        if (b.side == RowButton::Right) row.layout->addWidget(row.buttons[i]);
        ++i;
    }
    return row;
}

HelpOkCancel AddHelpOkCancelRow(QWidget* dialog, QBoxLayout* layout, const QString& okText, const QString& cancelText) {
    ButtonRow row = MakeButtonRow(dialog, {{QStringLiteral("&Help"), QStringLiteral("help"), RowButton::Left},
                                           {okText, QStringLiteral("ok"), RowButton::Right, true},
                                           {cancelText, QStringLiteral("cancel")}});
    layout->addLayout(row.layout);
    // These positions follow the list passed above; reordering one means reordering the other.
    return {row[0], row[1], row[2]};
}

}  // namespace qv
