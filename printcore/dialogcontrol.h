// One control of a dialog model: a small state record addressed by its resource id.
// Both print engines' dialog models keep their controls as these, so a window layer
// binds the controls by id, forwards the user's changes to the model and shows what
// the model says.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv {

struct DialogControl {
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::string text;                // edit text, caption, or static value
    std::vector<std::string> items;  // combo-box and list rows
    int selected = -1;               // selected row, -1 none
    size_t maxTyped = 0;             // longest text the user may type, 0 = no limit

    std::string SelectedText() const {
        return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected)]
                                                                          : std::string();
    }
};

}  // namespace qv
