// "Choose Job Dictionary" (CHOOSEJOBDICT): the job dictionary the notes are translated
// with, and Append to add dictionaries to it.
#pragma once

#include "viewer/choosejobdict.h"

class QWidget;

namespace steno {

// True on OK (after the model's Ok), false on Cancel.
bool RunChooseJobDictDialog(QWidget* parent, qv::ChooseJobDictionaryDialog& model, qv::JobDictionaryState& state,
                            qv::JobDatabase& job, qv::UserInterface& ui);

}  // namespace steno
