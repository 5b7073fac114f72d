// "Find English" (FINDENGLISHDLG): the text to find in the translation.
#pragma once

#include "viewer/dialogs.h"

class QWidget;

namespace steno {

// True on OK (the model then holds the pattern and the two choices).
bool RunFindEnglishDialog(QWidget* parent, qv::viewer::FindEnglishModel& model);

}  // namespace steno
