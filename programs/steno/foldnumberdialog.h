// "Enter Fold Number" (GETFOLDNBR).
#pragma once

#include <optional>

class QWidget;

namespace qv {
class UserInterface;
}

namespace steno {

// The valid fold, or nothing on Cancel (a number out of range is told and the dialog
// stays).
std::optional<int> RunFoldNumberDialog(QWidget* parent, int foldCount, qv::UserInterface& ui);

}  // namespace steno
