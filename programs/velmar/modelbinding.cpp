/*
 * Keeps dialog widgets and a DialogModel in step through a map from control id to widget. A user
 * action enters Run, which pulls widget states into the model, runs the command and any posted
 * ones, then either closes the dialog or pushes the model back out. Widgets must be bound before
 * the first Push, since both copies walk only the map.
 */
#include "programs/velmar/modelbinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "desktop/qtui.h"

namespace qv {

ModelBinding::ModelBinding(QDialog& dialog, DialogModel& model) : dialog_(dialog), model_(model) {}

// The lambda keeps a pointer to this binding, so the binding must not move or die while the button
// can still be clicked. Bind an id once: a second call replaces the map entry but leaves the first
// connection working.
void ModelBinding::BindCheck(int id, QAbstractButton* button) {
    bound_[id] = {button, Bound::Check};
    QObject::connect(button, &QAbstractButton::clicked, &dialog_, [this, id] { Run(id); });
}

void ModelBinding::BindButton(int id, QAbstractButton* button) {
    bound_[id] = {button, Bound::Button};
    QObject::connect(button, &QAbstractButton::clicked, &dialog_, [this, id] { Run(id); });
}

void ModelBinding::BindEdit(int id, QLineEdit* edit, bool commandOnEdit) {
    bound_[id] = {edit, Bound::Edit};
    // textEdited reports typing but not setText, so a Push cannot start a command here. The text
    // is stored even when Run turns the command away.
    QObject::connect(edit, &QLineEdit::textEdited, &dialog_, [this, id, edit, commandOnEdit] {
        model_.SetText(id, ToCp1252(edit->text()));
        if (commandOnEdit) Run(id);
    });
}

void ModelBinding::BindCombo(int id, QComboBox* combo, int selectionChange) {
    bound_[id] = {combo, Bound::Combo};
    QObject::connect(combo, &QComboBox::activated, &dialog_, [this, id, selectionChange](int) {
        Run(id, selectionChange);
    });
}

// Makes no connection, as these widgets send nothing. BindButton leaves textFollows false, so a
// push button bound that way keeps its caption.
void ModelBinding::BindStatic(int id, QWidget* widget, bool textFollows) {
    bound_[id] = {widget, Bound::Static, textFollows};
}

QWidget* ModelBinding::Widget(int id) const {
    auto it = bound_.find(id);
    return it == bound_.end() ? nullptr : it->second.widget;
}

void ModelBinding::Pull() {
    for (auto& [id, b] : bound_) {
        DialogControl& c = model_.Control(id);
        switch (b.kind) {
            case Bound::Check: c.checked = static_cast<QAbstractButton*>(b.widget)->isChecked(); break;
            case Bound::Edit: c.text = ToCp1252(static_cast<QLineEdit*>(b.widget)->text()); break;
            // With no row chosen the index is -1, and the model receives that value.
            case Bound::Combo: c.selected = static_cast<QComboBox*>(b.widget)->currentIndex(); break;
            default: break;
        }
    }
}

void ModelBinding::Push() {
    for (auto& [id, b] : bound_) {
        const DialogControl& c = model_.Control(id);
        QWidget* w = b.widget;
        QSignalBlocker block(w);
        w->setEnabled(c.enabled);
        w->setVisible(c.visible);
        switch (b.kind) {
            case Bound::Check: {
                auto* button = static_cast<QAbstractButton*>(w);
                // Radio buttons of one group are exclusive: uncheck without the group's veto.
                bool exclusive = button->autoExclusive();
                if (!c.checked && exclusive) button->setAutoExclusive(false);
                button->setChecked(c.checked);
                if (!c.checked && exclusive) button->setAutoExclusive(true);
                // Empty model text means keep the caption set when the widget was built.
                if (!c.text.empty()) button->setText(FromCp1252(c.text));
                break;
            }
            case Bound::Edit: {
                auto* edit = static_cast<QLineEdit*>(w);
                QString text = FromCp1252(c.text);
                // setText moves the cursor to the end, so equal text is left alone; otherwise
                // typing in mid-text would lose its place after each command.
                if (edit->text() != text) edit->setText(text);
                break;
            }
            case Bound::Combo: {
                auto* combo = static_cast<QComboBox*>(w);
                QStringList rows;
                for (const std::string& r : c.items) rows << FromCp1252(r);
                QStringList shown;
                for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
                if (shown != rows) {
                    combo->clear();
                    combo->addItems(rows);
                }
                // Must follow the refill, because adding rows to an empty combo box selects row 0
                // by itself.
                combo->setCurrentIndex(c.selected);
                break;
            }
            case Bound::Button:
            case Bound::Static:
                if (b.textFollows && !c.text.empty()) {
                    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(FromCp1252(c.text));
                    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(FromCp1252(c.text));
                    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(FromCp1252(c.text));
                }
                break;
        }
    }
    // Done after the loop, when the target is already enabled and visible. The request is used
    // once: 0 means none, and an id with no widget is dropped.
    if (model_.focus != 0) {
        if (QWidget* w = Widget(model_.focus)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
        }
        model_.focus = 0;
    }
}

// False means the dialog stayed open or the call was refused because another was running.
bool ModelBinding::Run(int id, int notification) {
    // A command that opens a window (a message box) can deliver another user action;
    // it waits for the first to finish.
    if (running_) return false;
    running_ = true;
    Pull();
    bool closes = model_.Command(id, notification);
    if (!closes) closes = model_.RunPosted();
    // Cleared before done(), so that handlers of the dialog's closing do not find the binding
    // busy. A closing command skips Push.
    running_ = false;
    if (closes) {
        dialog_.done(model_.result);
        return true;
    }
    Push();
    return false;
}

}  // namespace qv
