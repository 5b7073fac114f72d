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
    if (!on && groupExclusive) group->setExclusive(false);
    if (!on && autoExclusive) button->setAutoExclusive(false);
    button->setChecked(on);
    if (!on && autoExclusive) button->setAutoExclusive(true);
    if (!on && groupExclusive) group->setExclusive(true);
}

void SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

void SetRows(QComboBox* combo, const std::vector<std::string>& items) {
    QStringList rows;
    for (const std::string& r : items) rows << FromCp1252(r);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    if (shown != rows) {
        combo->clear();
        combo->addItems(rows);
    }
}

// A caption: a label's text, a button's caption or a group box's title.
void SetCaption(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget)) SetText(edit, text);
}

}  // namespace

DialogBinder::Binding& DialogBinder::Binding::Id(int id) {
    id_ = id;
    if (id != 0) binder_.byId_[id] = this;
    return *this;
}

DialogBinder::DialogBinder(QWidget& window) : window_(window) {}

DialogBinder::~DialogBinder() = default;

DialogBinder::Binding& DialogBinder::Add(std::vector<QWidget*> widgets, int id) {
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
    ++handling_;
    if (b.onUser_) b.onUser_();
    --handling_;
    // A change made while another is handled (from a window the first opened) waits
    // for the first to show the model.
    if (handling_ == 0) Show();
}

// ---- Controls addressed by id.

DialogBinder::Binding& DialogBinder::State(int id, QWidget* widget) {
    Binding& b = Add({widget}, id);
    b.show_ = [this, id, widget] {
        const DialogControl& c = ControlOf(id);
        widget->setEnabled(c.enabled);
        widget->setVisible(c.visible);
    };
    return b;
}

DialogBinder::Binding& DialogBinder::Check(int id, QAbstractButton* button, bool captionFollows) {
    Binding& b = State(id, button);
    auto state = std::move(b.show_);
    b.show_ = [this, id, button, captionFollows, state] {
        state();
        const DialogControl& c = ControlOf(id);
        SetChecked(button, c.checked);
        if (captionFollows && !c.text.empty()) button->setText(FromCp1252(c.text));
    };
    b.read_ = [this, id, button] { ControlOf(id).checked = button->isChecked(); };
    QObject::connect(button, &QAbstractButton::clicked, &window_, [this, id, &b] {
        ++handling_;
        if (events_.clicked) events_.clicked(id);
        --handling_;
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Button(int id, QAbstractButton* button) {
    Binding& b = State(id, button);
    QObject::connect(button, &QAbstractButton::clicked, &window_, [this, id, &b] {
        ++handling_;
        if (events_.clicked) events_.clicked(id);
        --handling_;
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Edit(int id, QLineEdit* edit) {
    Binding& b = State(id, edit);
    auto state = std::move(b.show_);
    b.show_ = [this, id, edit, state] {
        state();
        const DialogControl& c = ControlOf(id);
        if (c.maxTyped != 0) edit->setMaxLength(static_cast<int>(c.maxTyped));
        SetText(edit, FromCp1252(c.text));
    };
    b.read_ = [this, id, edit] { ControlOf(id).text = ToCp1252(edit->text()); };
    QObject::connect(edit, &QLineEdit::textEdited, &window_, [this, id, &b](const QString& text) {
        ++handling_;
        if (events_.typed) events_.typed(id, ToCp1252(text));
        --handling_;
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Spin(int id, QSpinBox* spin) {
    Binding& b = State(id, spin);
    auto state = std::move(b.show_);
    b.show_ = [this, id, spin, state] {
        state();
        spin->setValue(LeadingInteger<int>(ControlOf(id).text));
    };
    b.read_ = [this, id, spin] { ControlOf(id).text = std::to_string(spin->value()); };
    QObject::connect(spin, &QSpinBox::valueChanged, &window_, [this, id, &b](int value) {
        ++handling_;
        if (events_.typed) events_.typed(id, std::to_string(value));
        --handling_;
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Combo(int id, QComboBox* combo) {
    Binding& b = State(id, combo);
    auto state = std::move(b.show_);
    b.show_ = [this, id, combo, state] {
        state();
        const DialogControl& c = ControlOf(id);
        SetRows(combo, c.items);
        combo->setCurrentIndex(c.selected);
    };
    b.read_ = [this, id, combo] { ControlOf(id).selected = combo->currentIndex(); };
    QObject::connect(combo, &QComboBox::activated, &window_, [this, id, &b](int row) {
        ++handling_;
        if (events_.chosen) events_.chosen(id, row);
        --handling_;
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Caption(int id, QWidget* widget) {
    Binding& b = State(id, widget);
    auto state = std::move(b.show_);
    b.show_ = [this, id, widget, state] {
        state();
        const DialogControl& c = ControlOf(id);
        if (!c.text.empty()) SetCaption(widget, FromCp1252(c.text));
    };
    return b;
}

DialogBinder::Binding& DialogBinder::Value(int id, QLabel* label) {
    Binding& b = State(id, label);
    auto state = std::move(b.show_);
    b.show_ = [this, id, label, state] {
        state();
        label->setText(FromCp1252(ControlOf(id).text));
    };
    return b;
}

DialogBinder::Binding& DialogBinder::Known(int id, QWidget* widget) { return Add({widget}, id); }

// ---- Plain fields.

DialogBinder::Binding& DialogBinder::Check(QAbstractButton* button, bool& value) {
    Binding& b = Add({button}, 0);
    b.show_ = [button, &value] { SetChecked(button, value); };
    b.read_ = [button, &value] { value = button->isChecked(); };
    b.revert_ = [&value, saved = value] { value = saved; };
    QObject::connect(button, &QAbstractButton::toggled, &window_, [this, &b] {
        Read();
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Edit(QLineEdit* edit, std::string& value) {
    Binding& b = Add({edit}, 0);
    b.show_ = [edit, &value] { SetText(edit, FromCp1252(value)); };
    b.read_ = [edit, &value] { value = ToCp1252(edit->text()); };
    b.revert_ = [&value, saved = value] { value = saved; };
    QObject::connect(edit, &QLineEdit::textEdited, &window_, [this, &b] {
        Read();
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Spin(QSpinBox* spin, int& value) {
    Binding& b = Add({spin}, 0);
    b.show_ = [spin, &value] { spin->setValue(value); };
    b.read_ = [spin, &value] { value = spin->value(); };
    b.revert_ = [&value, saved = value] { value = saved; };
    QObject::connect(spin, &QSpinBox::valueChanged, &window_, [this, &b] {
        Read();
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::Combo(QComboBox* combo, std::string& text) {
    Binding& b = Add({combo}, 0);
    b.show_ = [combo, &text] { combo->setCurrentText(FromCp1252(text)); };
    b.read_ = [combo, &text] { text = ToCp1252(combo->currentText()); };
    b.revert_ = [&text, saved = text] { text = saved; };
    QObject::connect(combo, &QComboBox::activated, &window_, [this, &b] {
        Read();
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::ComboData(QComboBox* combo, int& value) {
    Binding& b = Add({combo}, 0);
    b.show_ = [combo, &value] { combo->setCurrentIndex(combo->findData(value)); };
    b.read_ = [combo, &value] {
        if (combo->currentIndex() >= 0) value = combo->currentData().toInt();
    };
    b.revert_ = [&value, saved = value] { value = saved; };
    QObject::connect(combo, &QComboBox::activated, &window_, [this, &b] {
        Read();
        UserChanged(b);
    });
    return b;
}

DialogBinder::Binding& DialogBinder::RadioRows(const std::vector<std::pair<QAbstractButton*, int>>& buttons,
                                               const std::function<int()>& get, const std::function<void(int)>& set) {
    std::vector<QWidget*> widgets;
    for (const auto& row : buttons) widgets.push_back(row.first);
    Binding& b = Add(widgets, 0);
    b.show_ = [buttons, get] {
        const int value = get();
        // The chosen button first, so that an exclusive group never has two.
        for (const auto& [button, v] : buttons)
            if (v == value) SetChecked(button, true);
        for (const auto& [button, v] : buttons)
            if (v != value) SetChecked(button, false);
    };
    b.read_ = [buttons, set] {
        for (const auto& [button, v] : buttons)
            if (button->isChecked()) set(v);
    };
    b.revert_ = [set, saved = get()] { set(saved); };
    for (const auto& row : buttons) {
        QAbstractButton* button = row.first;
        QObject::connect(button, &QAbstractButton::toggled, &window_, [this, &b](bool on) {
            if (!on) return;  // the button that lost the choice; the chosen one tells
            Read();
            UserChanged(b);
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
    Binding& b = Add({widget}, 0);
    b.show_ = std::move(show);
    b.read_ = std::move(read);
    return b;
}

// ---- Both.

QWidget* DialogBinder::Widget(int id) const {
    auto it = byId_.find(id);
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
    if (focus_ && *focus_ != 0) {
        if (QWidget* w = Widget(*focus_)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && selectEdit_) edit->selectAll();
        }
        *focus_ = 0;
    }
}

void DialogBinder::Read() {
    for (const auto& b : bindings_)
        if (b->read_) b->read_();
}

void DialogBinder::Revert() {
    for (const auto& b : bindings_)
        if (b->revert_) b->revert_();
}

void DialogBinder::BindOkCancel(QDialog& dialog, QAbstractButton* ok, QAbstractButton* cancel,
                                std::function<bool()> check) {
    QObject::connect(ok, &QAbstractButton::clicked, &dialog, [this, &dialog, check = std::move(check)] {
        Read();
        if (check && !check()) return;  // the widgets stay as the user left them
        // What the check made of the values stays; accept() reads nothing again.
        readOnAccept_ = false;
        dialog.accept();
        readOnAccept_ = true;
    });
    if (cancel) QObject::connect(cancel, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [this] {
        if (readOnAccept_) Read();
    });
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [this] { Revert(); });
}

}  // namespace qv
