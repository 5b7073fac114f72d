// The button row at the foot of the print programs' dialogs: Help on the left, OK (the
// default button) and Cancel on the right.
#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace qv {

struct HelpOkCancel {
    QPushButton* help = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Adds the row to `layout`; the buttons belong to `dialog` and are named "help", "ok"
// and "cancel". The captions are the dialog's own ("OK" or "&OK").
HelpOkCancel AddHelpOkCancelRow(QWidget* dialog, QBoxLayout* layout, const QString& okText,
                                const QString& cancelText);

}  // namespace qv
