// Ties a dialog model's controls to real widgets by control id: user actions go to
// the model's command handler (with the widgets' states copied in first), and after
// every command the widgets show the model again (checked, enabled, visible, texts,
// list rows, focus). Posted commands run before the widgets are refreshed.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "fullpage/dialogmodel.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace qv {

class ModelBinding {
public:
    ModelBinding(QDialog& dialog, DialogModel& model);

    // Check boxes and radio buttons: a click copies the states and runs the command.
    void BindCheck(int id, QAbstractButton* button);
    // Push buttons: a click runs the command.
    void BindButton(int id, QAbstractButton* button);
    // Edits: the text is kept in the model; `commandOnEdit` also runs the command on
    // every change the user makes.
    void BindEdit(int id, QLineEdit* edit, bool commandOnEdit = false);
    // Combo boxes: a choice runs the command with the selection-change notification.
    void BindCombo(int id, QComboBox* combo, int selectionChange);
    // Static texts and frames: shown, enabled and (for labels) their text follow the
    // model; a button's caption follows the model when `textFollows` is set.
    void BindStatic(int id, QWidget* widget, bool textFollows = true);

    QWidget* Widget(int id) const;
    // Runs a command as if its control had been used; closes the dialog when the
    // model says so. True when the dialog closed.
    bool Run(int id, int notification = 0);
    // Copies the widgets into the model, and the model into the widgets.
    void Pull();
    void Push();

private:
    struct Bound {
        QWidget* widget = nullptr;
        enum Kind { Check, Button, Edit, Combo, Static } kind = Static;
        bool textFollows = false;
    };
    QDialog& dialog_;
    DialogModel& model_;
    std::map<int, Bound> bound_;
    bool running_ = false;
};

}  // namespace qv
