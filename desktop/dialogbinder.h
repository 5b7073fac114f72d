// The one tie between a dialog model and its widgets. A window makes its widgets (captions,
// access keys, layout, tab order are the window's), then binds each to the model value it
// shows; the binder shows the model in the widgets, hands the user's changes to the model
// and, on OK, reads every widget back into the model.
//
// Two kinds of model are bound the same way:
// - a model whose controls are `DialogControl` records addressed by id (the print
//   programs' dialogs): the control's checked state, text, rows, enabled and visible state
//   and the model's focus are shown; the user's click, typing or choice goes to the
//   model's handler (`UseControls`), after which the whole model is shown again;
// - a model of plain fields (the notes viewer's dialogs, tessalin's smaller ones): a check
//   box, radio group, edit, spin box or combo box shows a `bool`, enum, `std::string`
//   (code page 1252) or `int`;
//   the user's change is written to the field at once (so that rules of the model that
//   depend on it, `EnabledWhen`, follow), Cancel puts the fields back as they were bound.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "printcore/dialogcontrol.h"

class QAbstractButton;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QObject;
class QSpinBox;
class QWidget;

namespace qv {

class DialogBinder {
public:
    // One bound widget (or radio group). The setters return it for chaining.
    class Binding {
    public:
        // The widget is enabled (shown) while the rule holds; checked on every show.
        Binding& EnabledWhen(std::function<bool()> rule) {
            enabled_ = std::move(rule);
            return *this;
        }
        Binding& VisibleWhen(std::function<bool()> rule) {
            visible_ = std::move(rule);
            return *this;
        }
        // Runs after the user's change reached the model (a field binding's value is
        // written first), before the model is shown again.
        Binding& OnUser(std::function<void()> then) {
            onUser_ = std::move(then);
            return *this;
        }
        // The id the widget is found by (`Widget`) and the model's focus names it by.
        Binding& Id(int id);

    private:
        friend class DialogBinder;
        explicit Binding(DialogBinder& binder) : binder_(binder) {}
        DialogBinder& binder_;
        std::vector<QWidget*> widgets_;
        int id_ = 0;
        std::function<void()> show_;    // the model's value into the widget
        std::function<void()> read_;    // the widget's value into the model
        std::function<void()> revert_;  // a field back to its value when bound
        std::function<bool()> enabled_, visible_;
        std::function<void()> onUser_;
    };

    explicit DialogBinder(QWidget& window);
    ~DialogBinder();
    DialogBinder(const DialogBinder&) = delete;
    DialogBinder& operator=(const DialogBinder&) = delete;

    // ---- A model of DialogControl records addressed by id.
    // What the model does with the user's actions; each may be left empty.
    struct ControlEvents {
        std::function<void(int id)> clicked;                         // check, radio, push button
        std::function<void(int id, const std::string& text)> typed;  // edit (code page 1252), spin box
        std::function<void(int id, int row)> chosen;                 // combo box row
    };
    // `control` gives the record of an id; `focus` (may be null) is the model's focus
    // request: the control it names gets the keyboard focus on the next show (an edit
    // with its text selected), and it is cleared.
    void UseControls(std::function<DialogControl&(int id)> control, int* focus, ControlEvents events);
    // Check box or radio button: checked, enabled, visible; a click goes to `clicked`.
    // With `captionFollows` a non-empty control text is the caption.
    Binding& Check(int id, QAbstractButton* button, bool captionFollows = false);
    // Push button: enabled, visible; a click goes to `clicked`.
    Binding& Button(int id, QAbstractButton* button);
    // Edit: text and the longest text the user may type (when the control has one);
    // typing goes to `typed`.
    Binding& Edit(int id, QLineEdit* edit);
    // Spin box: the control's text as a number; a change goes to `typed`.
    Binding& Spin(int id, QSpinBox* spin);
    // Combo box: the rows and the selected row; a choice goes to `chosen`.
    Binding& Combo(int id, QComboBox* combo);
    // A label, button or group box whose caption follows the control's text when it
    // has one (an empty text keeps the caption), with its enabled and visible state.
    Binding& Caption(int id, QWidget* widget);
    // A label showing the control's text as it is (empty too).
    Binding& Value(int id, QLabel* label);
    // Only the enabled and visible state follow the control.
    Binding& State(int id, QWidget* widget);
    // A widget found by id whose state the model does not keep (a window's own button).
    Binding& Known(int id, QWidget* widget);

    // ---- A model of plain fields. Strings are code page 1252.
    // `focus` (may be null): the model's focus request by binding id, as above; an edit
    // that gets the focus has its text selected when `selectEdit` is set.
    void UseFocus(int* focus, bool selectEdit = true) {
        focus_ = focus;
        selectEdit_ = selectEdit;
    }
    Binding& Check(QAbstractButton* button, bool& value);
    Binding& Edit(QLineEdit* edit, std::string& value);
    Binding& Spin(QSpinBox* spin, int& value);
    // The row whose text is `text` (an editable combo box shows any text).
    Binding& Combo(QComboBox* combo, std::string& text);
    // The row whose item data is `value`.
    Binding& ComboData(QComboBox* combo, int& value);
    // A radio group: the button of the value is checked.
    template <typename E>
    Binding& Radios(const std::vector<std::pair<QAbstractButton*, E>>& buttons, E& value) {
        std::vector<std::pair<QAbstractButton*, int>> rows;
        for (const auto& [button, v] : buttons) rows.emplace_back(button, static_cast<int>(v));
        return RadioRows(
            rows, [&value] { return static_cast<int>(value); }, [&value](int v) { value = static_cast<E>(v); });
    }
    // A text the model gives, shown only (a label, or a button's or edit's text).
    Binding& Shows(QWidget* widget, std::function<std::string()> text);
    // Any other widget: `show` puts the model's value in, `read` takes it out on OK.
    Binding& Custom(QWidget* widget, std::function<void()> show, std::function<void()> read);

    // ---- Both.
    QWidget* Widget(int id) const;
    // The bound widgets that have an id, by id.
    std::vector<std::pair<int, QWidget*>> WidgetsById() const;
    // The model into the widgets (their signals blocked), then the focus request.
    void Show();
    // Every widget's value into the model.
    void Read();
    // Every field back to its value when it was bound.
    void Revert();
    // OK and Cancel of a dialog read back on OK: the OK button (and `accept()`) reads
    // every widget into the model and asks `check` (empty: always fine); a refusal (the
    // check told the user why) keeps the dialog open. Cancel, Escape and the frame's close
    // put the fields back.
    void BindOkCancel(QDialog& dialog, QAbstractButton* ok, QAbstractButton* cancel,
                      std::function<bool()> check = nullptr);

private:
    Binding& Add(std::vector<QWidget*> widgets, int id);
    Binding& RadioRows(const std::vector<std::pair<QAbstractButton*, int>>& buttons, const std::function<int()>& get,
                       const std::function<void(int)>& set);
    // A user's change reached the model: the binding's own step, then the model is shown.
    void UserChanged(Binding& b);
    // A user's action on a control by id: the model is told, then as UserChanged.
    void UserAction(Binding& b, const std::function<void()>& tellModel);
    // A control by id: its enabled and visible state, then its value.
    Binding& Bound(int id, QWidget* widget, std::function<void(const DialogControl&)> showValue);
    // A field's widget changed by the user.
    void FieldChanged(Binding& b);
    template <typename W, typename Signal, typename T>
    Binding& Field(W* widget, Signal changed, T& value, std::function<void()> show, std::function<void()> read);
    DialogControl& ControlOf(int id);

    QWidget& window_;
    // The receiver of the widgets' signals: gone with the binder, so a signal a widget
    // sends after the binder (a window's member or local) has gone reaches nothing.
    std::unique_ptr<QObject> context_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::map<int, Binding*> byId_;
    std::function<DialogControl&(int)> control_;
    int* focus_ = nullptr;
    bool selectEdit_ = true;
    ControlEvents events_;
    int handling_ = 0;  // user changes being handled (one may open a window that delivers another)
    bool readOnAccept_ = true;
};

}  // namespace qv
