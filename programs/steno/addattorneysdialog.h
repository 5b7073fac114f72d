// "Add Attorneys" (ADDATTORNEYS): the four attorney slots and the witness.
#pragma once

#include "viewer/choosejobdict.h"

class QWidget;

namespace steno {

// True on OK (the model then holds the names).
bool RunAddAttorneysDialog(QWidget* parent, qv::AddAttorneysDialog& model);

}  // namespace steno
