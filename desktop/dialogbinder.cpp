/*
 * Keeps a list of bindings, each a bundle of closures that show, read back or revert one widget or
 * radio group, and runs them in the order they were added. A user's signal on a control by id
 * enters through UserAction, one on a plain field through FieldChanged; both end in UserChanged,
 * which runs the binding's own step and then shows the whole model. Show blocks the widgets'
 * signals while it writes, so the model's values do not come back as user changes. UseControls has
 * to come before the first Show or Read of bindings that follow a control record, because their
 * closures fetch the record through control_.
 */
#include "desktop/dialogbinder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "common/integers.h"
#include "desktop/qtui.h"

namespace qv {

namespace {

// Radio buttons of one group are exclusive: a button is unchecked without the group's veto.
void SetChecked(QAbstractButton* button, bool on) {
    if (button->isChecked() == on) return;
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    // Both kinds of exclusivity, the QButtonGroup's and the one among sibling buttons, are lifted
    // for an uncheck only, and only the ones found on are put back. Checking needs none of this,
    // as exclusivity itself then unchecks the former choice.
    if (!on && groupExclusive) group->setExclusive(false);
    if (!on && autoExclusive) button->setAutoExclusive(false);
    button->setChecked(on);
    if (!on && autoExclusive) button->setAutoExclusive(true);
    if (!on && groupExclusive) group->setExclusive(true);
}

void SetText(QLineEdit* edit, const QString& text) {
    // setText moves the cursor to the end and drops the selection. As the model is shown again
    // after each typed character, an equal text must be left alone or the user could not type in
    // the middle.
    if (edit->text() != text) edit->setText(text);
}

void SetRows(QComboBox* combo, const std::vector<std::string>& items) {
    QStringList rows;
    for (const std::string& r : items) rows << FromCp1252(r);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    // Refilling loses the current row, so it happens only when the rows differ, and the caller
    // sets the row after this call.
    if (shown != rows) {
        combo->clear();
        combo->addItems(rows);
    }
}

// A caption: a label's text, a button's caption or a group box's title.
void SetCaption(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        SetText(edit, text);
}

}  // namespace

// Id 0 means "no id" and is not registered. A second binding with the same id takes over the
// look-up. The closures of a control binding keep the id they were made with, whatever is set here
// later.
DialogBinder::Binding& DialogBinder::Binding::Id(int id) {
    id_ = id;
    if (id != 0) binder_.byId_[id] = this;
    return *this;
}

DialogBinder::DialogBinder(QWidget& window) : window_(window), context_(std::make_unique<QObject>()) {}

// Defined here because the header only declares QObject, and the unique_ptr needs the full type to
// delete it.
DialogBinder::~DialogBinder() = default;

DialogBinder::Binding& DialogBinder::Add(std::vector<QWidget*> widgets, int id) {
    // Each binding lives on the heap so that its address stays valid when the vector grows: byId_
    // and the signal handlers refer to it. The constructor is private, which make_unique could not
    // call.
    bindings_.push_back(std::unique_ptr<Binding>(new Binding(*this)));
    Binding& b = *bindings_.back();
    b.widgets_ = std::move(widgets);
    b.Id(id);
    return b;
}

DialogControl& DialogBinder::ControlOf(int id) { return control_(id); }

void DialogBinder::UseControls(std::function<DialogControl&(int id)> control, int* focus, ControlEvents events) {
    control_ = std::move(control);
    focus_ = focus;
    events_ = std::move(events);
}

void DialogBinder::UserChanged(Binding& b) {
    // The count is the nesting depth. A change delivered inside another's onUser_ takes it from 1
    // to 2 and back to 1, so it shows nothing; the outer one brings it to 0 and shows the model
    // once.
    ++handling_;
    if (b.onUser_) b.onUser_();
    --handling_;
    // A change made while another is handled (from a window the first opened) waits
    // for the first to show the model.
    if (handling_ == 0) Show();
}

// ---- Controls addressed by id.

void DialogBinder::UserAction(Binding& b, const std::function<void()>& tellModel) {
    // Raised here too, so that a change arriving while the model's handler runs does not show a
    // half-changed model. It is lowered again before UserChanged, which otherwise would not reach
    // 0 and would skip the show.
    ++handling_;
    tellModel();
    --handling_;
    UserChanged(b);
}

DialogBinder::Binding& DialogBinder::Bound(int id, QWidget* widget,
                                           std::function<void(const DialogControl&)> showValue) {
    Binding& b = Add({widget}, id);
    b.show_ = [this, id, widget, showValue = std::move(showValue)] {
        const DialogControl& c = ControlOf(id);
        // An EnabledWhen or VisibleWhen rule on the same binding runs after this closure in Show
        // and so overrides the record's flag.
        widget->setEnabled(c.enabled);
        widget->setVisible(c.visible);
        if (showValue) showValue(c);
    };
    return b;
}

DialogBinder::Binding& DialogBinder::State(int id, QWidget* widget) { return Bound(id, widget, nullptr); }

DialogBinder::Binding& DialogBinder::Check(int id, QAbstractButton* button, bool captionFollows) {
    Binding& b = Bound(id, button, [button, captionFollows](const DialogControl& c) {
        SetChecked(button, c.checked);
        if (captionFollows && !c.text.empty()) button->setText(FromCp1252(c.text));
    });
    b.read_ = [this, id, button] { ControlOf(id).checked = button->isChecked(); };
    // setChecked does not emit clicked, so only a click gets here. The record is not written here:
    // the handler decides, and the show that follows sets the button to what the record then says,
    // which can undo the click.
    QObject::connect(button, &QAbstractButton::clicked, context_.get(), [this, id, &b] {
        UserAction(b, [this, id] {
            if (events_.clicked) events_.clicked(id);
        });
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Button(int id, QAbstractButton* button) {
    // A push button has no value, so there is no read_ and Read passes it by.
    Binding& b = State(id, button);
    QObject::connect(button, &QAbstractButton::clicked, context_.get(), [this, id, &b] {
        UserAction(b, [this, id] {
            if (events_.clicked) events_.clicked(id);
        });
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Edit(int id, QLineEdit* edit) {
    Binding& b = Bound(id, edit, [edit](const DialogControl& c) {
        // With a maxTyped of 0 the widget keeps the limit it has. The limit goes first because
        // QLineEdit cuts a text to the limit in force when it is set.
        if (c.maxTyped != 0) edit->setMaxLength(static_cast<int>(c.maxTyped));
        SetText(edit, FromCp1252(c.text));
    });
    b.read_ = [this, id, edit] { ControlOf(id).text = ToCp1252(edit->text()); };
    QObject::connect(edit, &QLineEdit::textEdited, context_.get(), [this, id, &b](const QString& text) {
        UserAction(b, [this, id, &text] {
            if (events_.typed) events_.typed(id, ToCp1252(text));
        });
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Spin(int id, QSpinBox* spin) {
    Binding& b = Bound(id, spin, [spin](const DialogControl& c) { spin->setValue(LeadingInteger<int>(c.text)); });
    b.read_ = [this, id, spin] { ControlOf(id).text = std::to_string(spin->value()); };
    // valueChanged is emitted for setValue as well, unlike textEdited above, so this depends on
    // Show blocking the box's signals.
    QObject::connect(spin, &QSpinBox::valueChanged, context_.get(), [this, id, &b](int value) {
        UserAction(b, [this, id, value] {
            if (events_.typed) events_.typed(id, std::to_string(value));
        });
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Combo(int id, QComboBox* combo) {
    Binding& b = Bound(id, combo, [combo](const DialogControl& c) {
        // The rows come first, since the selected index counts in the new list.
        SetRows(combo, c.items);
        combo->setCurrentIndex(c.selected);
    });
    b.read_ = [this, id, combo] { ControlOf(id).selected = combo->currentIndex(); };
    // activated reports the user's choice only, even when the same row is chosen again;
    // setCurrentIndex does not emit it.
    QObject::connect(combo, &QComboBox::activated, context_.get(), [this, id, &b](int row) {
        UserAction(b, [this, id, row] {
            if (events_.chosen) events_.chosen(id, row);
        });
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Caption(int id, QWidget* widget) {
    return Bound(id, widget, [widget](const DialogControl& c) {
        if (!c.text.empty()) SetCaption(widget, FromCp1252(c.text));
    });
}

DialogBinder::Binding& DialogBinder::Value(int id, QLabel* label) {
    return Bound(id, label, [label](const DialogControl& c) { label->setText(FromCp1252(c.text)); });
}

DialogBinder::Binding& DialogBinder::Known(int id, QWidget* widget) { return Add({widget}, id); }

// ---- Plain fields.

// The user changed a field's widget: every widget goes to the model (a value the
// program set in another widget too), then the binding's own step and the show.
void DialogBinder::FieldChanged(Binding& b) {
    Read();
    UserChanged(b);
}

template <typename W, typename Signal, typename T>
DialogBinder::Binding& DialogBinder::Field(W* widget, Signal changed, T& value, std::function<void()> show,
                                           std::function<void()> read) {
    Binding& b = Add({widget}, 0);
    b.show_ = std::move(show);
    b.read_ = std::move(read);
    // The copy is taken at binding, so the model must hold its opening values before its fields
    // are bound. The field is held by reference and must outlive the binding.
    b.revert_ = [&value, saved = value] { value = saved; };
    QObject::connect(widget, changed, context_.get(), [this, &b] { FieldChanged(b); });
    return b;
}

DialogBinder::Binding& DialogBinder::Check(QAbstractButton* button, bool& value) {
    // toggled is also emitted when the program calls setChecked outside Show, so such a change
    // reaches the field too.
    return Field(
        button, &QAbstractButton::toggled, value, [button, &value] { SetChecked(button, value); },
        [button, &value] { value = button->isChecked(); });
}

DialogBinder::Binding& DialogBinder::Edit(QLineEdit* edit, std::string& value) {
    return Field(
        edit, &QLineEdit::textEdited, value, [edit, &value] { SetText(edit, FromCp1252(value)); },
        [edit, &value] { value = ToCp1252(edit->text()); });
}

DialogBinder::Binding& DialogBinder::Spin(QSpinBox* spin, int& value) {
    // setValue clamps to the box's range and the next Read stores the clamped number: with a range
    // of 1 to 99, a field of 0 becomes 1. The range has to be set before the first show.
    return Field(
        spin, &QSpinBox::valueChanged, value, [spin, &value] { spin->setValue(value); },
        [spin, &value] { value = spin->value(); });
}

DialogBinder::Binding& DialogBinder::Combo(QComboBox* combo, std::string& text) {
    // In a box that is not editable, a text that matches no row leaves the current row as it is.
    return Field(
        combo, &QComboBox::activated, text, [combo, &text] { combo->setCurrentText(FromCp1252(text)); },
        [combo, &text] { text = ToCp1252(combo->currentText()); });
}

DialogBinder::Binding& DialogBinder::ComboData(QComboBox* combo, int& value) {
    return Field(
        combo, &QComboBox::activated, value, [combo, &value] { combo->setCurrentIndex(combo->findData(value)); },
        [combo, &value] {
            // findData gives -1 for a value no row carries, and the box then shows no choice.
            // Without this test the next Read would turn the missing data into 0 and overwrite
            // that value.
            if (combo->currentIndex() >= 0) value = combo->currentData().toInt();
        });
}

DialogBinder::Binding& DialogBinder::RadioRows(const std::vector<std::pair<QAbstractButton*, int>>& buttons,
                                               const std::function<int()>& get, const std::function<void(int)>& set) {
    std::vector<QWidget*> widgets;
    for (const auto& row : buttons) widgets.push_back(row.first);
    // One binding holds all the buttons, so its rules and the signal blocking cover the whole
    // group, while Widget and the focus request reach only the first button.
    Binding& b = Add(widgets, 0);
    b.show_ = [buttons, get] {
        const int value = get();
        // The chosen button first, so that an exclusive group never has two.
        for (const auto& [button, v] : buttons)
            if (v == value) SetChecked(button, true);
        for (const auto& [button, v] : buttons)
            if (v != value) SetChecked(button, false);
    };
    // With no button checked, set is not called. For buttons of 0, 1 and 2 and a model value of 7,
    // the show unchecks all three and a Read leaves the 7 in place.
    b.read_ = [buttons, set] {
        for (const auto& [button, v] : buttons)
            if (button->isChecked()) set(v);
    };
    b.revert_ = [set, saved = get()] { set(saved); };
    for (const auto& row : buttons) {
        QAbstractButton* button = row.first;
        QObject::connect(button, &QAbstractButton::toggled, context_.get(), [this, &b](bool on) {
            if (on) FieldChanged(b);  // not the button that lost the choice: the chosen one tells
        });
    }
    return b;
}

DialogBinder::Binding& DialogBinder::Shows(QWidget* widget, std::function<std::string()> text) {
    Binding& b = Add({widget}, 0);
    b.show_ = [widget, text = std::move(text)] { SetCaption(widget, FromCp1252(text())); };
    return b;
}

DialogBinder::Binding& DialogBinder::Custom(QWidget* widget, std::function<void()> show, std::function<void()> read) {
    // No signal is connected and no revert_ is set: a change in this widget waits for the next
    // Read, and Revert does not touch what was read.
    Binding& b = Add({widget}, 0);
    b.show_ = std::move(show);
    b.read_ = std::move(read);
    return b;
}

// ---- Both.

QWidget* DialogBinder::Widget(int id) const {
    auto it = byId_.find(id);
    // Null for an unknown id, which Show relies on when the focus request names a control without
    // a widget.
    return it == byId_.end() || it->second->widgets_.empty() ? nullptr : it->second->widgets_.front();
}

std::vector<std::pair<int, QWidget*>> DialogBinder::WidgetsById() const {
    std::vector<std::pair<int, QWidget*>> out;
    for (const auto& [id, b] : byId_)
        if (!b->widgets_.empty()) out.emplace_back(id, b->widgets_.front());
    return out;
}

void DialogBinder::Show() {
    for (const auto& b : bindings_) {
        std::vector<std::unique_ptr<QSignalBlocker>> blocks;
        // The blockers last to the end of this pass of the loop, so they cover the enabled and
        // visible steps too, but only for this binding's own widgets.
        for (QWidget* w : b->widgets_) blocks.push_back(std::make_unique<QSignalBlocker>(w));
        if (b->show_) b->show_();
        if (b->enabled_) {
            const bool on = b->enabled_();
            for (QWidget* w : b->widgets_) w->setEnabled(on);
        }
        if (b->visible_) {
            const bool on = b->visible_();
            for (QWidget* w : b->widgets_) w->setVisible(on);
        }
    }
    // This comes after the loop because a widget must be enabled and visible to take the focus,
    // and the loop may just have made it so. The request is cleared even when no widget has the
    // id, so that a later show does not repeat it.
    if (focus_ && *focus_ != 0) {
        if (QWidget* w = Widget(*focus_)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && selectEdit_) edit->selectAll();
        }
        *focus_ = 0;
    }
}

void DialogBinder::Read() {
    // Where two bindings write the same field, the one added last decides.
    for (const auto& b : bindings_)
        if (b->read_) b->read_();
}

void DialogBinder::Revert() {
    for (const auto& b : bindings_)
        if (b->revert_) b->revert_();
}

void DialogBinder::BindOkCancel(QDialog& dialog, QAbstractButton* ok, QAbstractButton* cancel,
                                std::function<bool()> check) {
    QObject::connect(ok, &QAbstractButton::clicked, context_.get(), [this, &dialog, check = std::move(check)] {
        Read();
        if (check && !check()) return;  // the widgets stay as the user left them
        // What the check made of the values stays; accept() reads nothing again.
        readOnAccept_ = false;
        // accept() emits accepted before it returns, so the handler below runs while the flag is
        // false. The flag is then restored for an accept() that does not come from this button.
        dialog.accept();
        readOnAccept_ = true;
    });
    if (cancel) QObject::connect(cancel, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(&dialog, &QDialog::accepted, context_.get(), [this] {
        if (readOnAccept_) Read();
    });
    // Tied to the dialog's signal and not to the button, so Escape gets here even when cancel is
    // null. Only the fields are put back; the widgets are not shown again.
    QObject::connect(&dialog, &QDialog::rejected, context_.get(), [this] { Revert(); });
}

}  // namespace qv
