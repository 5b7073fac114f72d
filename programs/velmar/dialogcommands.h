// How a velmar dialog model hears the user: before a control's command every widget is
// read into the model (the model's commands look at all controls), then the command runs
// with those it posted; when the model says the dialog closes, it closes with the model's
// result, otherwise the binder shows the model again.
#pragma once

#include <QDialog>
#include <vector>

#include "desktop/dialogbinder.h"
#include "fullpage/dialogmodel.h"

namespace qv {

class DialogCommands {
public:
    // Binds `binder`'s controls to `model`. A combo box's choice runs its command with
    // `selectionChange` unless the id is one of `choiceOnly`; an edit of `commandOnEdit`
    // runs its command on every change the user makes (the others only keep the text).
    DialogCommands(QDialog& dialog, DialogModel& model, DialogBinder& binder, int selectionChange = 0,
                   const std::vector<int>& choiceOnly = {}, const std::vector<int>& commandOnEdit = {});

    // Runs a command as if its control had been used; true when the dialog closed (else
    // the model is shown again).
    bool Run(int id, int notification = 0);

private:
    QDialog& dialog_;
    DialogModel& model_;
    DialogBinder& binder_;
    bool running_ = false;
};

}  // namespace qv
