// Dialog logic without windows: each control is a small state record addressed by its
// resource id, so a window layer binds the controls by id, forwards commands to the
// model and shows what the model says.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "printcore/dialogcontrol.h"

namespace qv {

class DialogModel {
public:
    virtual ~DialogModel() = default;

    DialogControl& Control(int id) { return controls_[id]; }
    const DialogControl& Control(int id) const;
    [[nodiscard]] bool Checked(int id) const { return Control(id).checked; }
    void Check(int id, bool on) { controls_[id].checked = on; }
    void Enable(int id, bool on) { controls_[id].enabled = on; }
    void Show(int id, bool on) { controls_[id].visible = on; }
    void SetText(int id, const std::string& t) { controls_[id].text = t; }
    const std::string& Text(int id) const { return Control(id).text; }

    // The control that has (or should get) the keyboard focus, 0 when unchanged.
    int focus = 0;
    // Commands the dialog posted to itself; a window layer (or RunPosted) delivers them
    // after the current command.
    std::vector<int> posted;

    // A command from a control (button click, check box change). Returns true when the
    // dialog closes; `result` then holds its end value.
    virtual bool Command(int id, int notification = 0) = 0;
    // Delivers posted commands in order until none is left or the dialog closes.
    bool RunPosted();
    int result = 0;

private:
    std::map<int, DialogControl> controls_;
};

}  // namespace qv
