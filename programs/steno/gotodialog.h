// "Go to . . ." (GOTODLG): the beginning or end of the file, the next job break, a fold
// number or the breaks.
#pragma once

#include <optional>

#include "viewer/dialogs.h"

class QWidget;

namespace steno {

// The command chosen (the model validated it; `fold` gets the fold number), or nothing
// on Cancel.
std::optional<int> RunGoToDialog(QWidget* parent, qv::viewer::GoToModel& model, int foldCount, int& fold,
                                 qv::UserInterface& ui);

}  // namespace steno
