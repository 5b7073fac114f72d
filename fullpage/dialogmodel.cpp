/*
 * Looks up controls without adding entries for unknown ids, and delivers the commands a dialog
 * posted to itself.
 */
#include "fullpage/dialogmodel.h"

namespace qv {

const DialogControl& DialogModel::Control(int id) const {
    static const DialogControl kNone{};
    auto it = controls_.find(id);
    return it == controls_.end() ? kNone : it->second;
}

bool DialogModel::RunPosted() {
    while (!posted.empty()) {
        int id = posted.front();
        // Removed before the call, since Command may post more.
        posted.erase(posted.begin());
        if (Command(id)) return true;
    }
    return false;
}

}  // namespace qv
