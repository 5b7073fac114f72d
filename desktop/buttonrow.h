// The button row at the foot of the suite's dialogs: the buttons on the left, a stretch,
// the buttons on the right, in the order given (which is also their tab order). The
// default button is the one Enter presses.
#pragma once

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qv {

struct RowButton {
    enum Side { Left, Right };
    RowButton(QString caption, QString objectName, Side where = Right, bool isDefaultButton = false,
              bool autoDefaultButton = true)
        : text(std::move(caption)), name(std::move(objectName)), side(where), isDefault(isDefaultButton),
          autoDefault(autoDefaultButton) {}
    // Captions and names written in the code (Latin-1 literals).
    RowButton(const char* caption, const char* objectName, Side where = Right, bool isDefaultButton = false,
              bool autoDefaultButton = true)
        : RowButton(QString::fromLatin1(caption), QString::fromLatin1(objectName), where, isDefaultButton,
                    autoDefaultButton) {}

    QString text;  // the caption with its access key ("&OK" or "OK")
    QString name;  // the object name tests and accessibility find it by
    Side side = Right;
    bool isDefault = false;
    bool autoDefault = true;  // false: the button never becomes the default when it has the focus
};

struct ButtonRow {
    QHBoxLayout* layout = nullptr;
    std::vector<QPushButton*> buttons;  // in the order given
    QPushButton* operator[](size_t i) const { return buttons[i]; }
};

// Makes the row; the buttons belong to `dialog`; the caller places the layout.
ButtonRow MakeButtonRow(QWidget* dialog, std::initializer_list<RowButton> buttons);

struct HelpOkCancel {
    QPushButton* help = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// The print programs' row: Help on the left, OK (the default button) and Cancel on the
// right, named "help", "ok" and "cancel", added to `layout`. The captions are the
// dialog's own ("OK" or "&OK").
HelpOkCancel AddHelpOkCancelRow(QWidget* dialog, QBoxLayout* layout, const QString& okText, const QString& cancelText);

}  // namespace qv
