/*
 * Routes widget events through Run, which reads the widgets into the model, runs the command and
 * then closes the dialog or shows the model again. The constructor hangs its handlers on the
 * binder; they capture this object, so it must last as long as the binder can call them.
 */
#include "programs/velmar/dialogcommands.h"

#include <algorithm>

namespace qv {

DialogCommands::DialogCommands(QDialog& dialog, DialogModel& model, DialogBinder& binder, int selectionChange,
                               const std::vector<int>& choiceOnly, const std::vector<int>& commandOnEdit)
    : dialog_(dialog), model_(model), binder_(binder) {
    auto in = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    DialogBinder::ControlEvents events;
    events.clicked = [this](int id) { Run(id); };
    events.typed = [this, in, commandOnEdit](int id, const std::string& text) {
        model_.SetText(id, text);
        if (in(commandOnEdit, id)) Run(id);
    };
    events.chosen = [this, in, choiceOnly, selectionChange](int id, int) {
        Run(id, in(choiceOnly, id) ? 0 : selectionChange);
    };
    binder_.UseControls([this](int id) -> DialogControl& { return model_.Control(id); }, &model_.focus,
                        std::move(events));
}

bool DialogCommands::Run(int id, int notification) {
    // A command that opens a window (a message box) can deliver another user action;
    // it waits for the first to finish.
    if (running_) return false;
    running_ = true;
    binder_.Read();
    bool closes = model_.Command(id, notification);
    // Posted commands run only if the first command did not close the dialog, and they may close
    // it themselves.
    if (!closes) closes = model_.RunPosted();
    running_ = false;
    if (closes) {
        dialog_.done(model_.result);
        return true;
    }
    binder_.Show();
    return false;
}

}  // namespace qv
