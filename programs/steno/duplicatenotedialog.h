// "Duplicate Note File" (DUPNOTEFILE): Write Marked names a note file that exists.
#pragma once

#include <string>

#include "viewer/dialogs.h"

class QWidget;

namespace steno {

// New Name, Append or Replace as chosen; Cancel when cancelled.
qv::DuplicateNoteChoice RunDuplicateNoteDialog(QWidget* parent, const std::string& path);

}  // namespace steno
