// "Add to Job Dictionary" (JOBDICTDLG): the strokes the digit keys took, their
// translation with the translation tools, and "Add to Personal Dictionary".
#pragma once

#include <functional>

#include "viewer/jobdictdialog.h"

class QDialog;
class QWidget;

namespace qv {
struct EditSettings;
}

namespace steno {

// True on OK (the model then holds the text and the check box). `place` moves the
// window where it belongs as it is shown (may be empty).
bool RunAddJobDictDialog(QWidget* parent, qv::JobDictDialog& model, const qv::EditSettings& templates,
                         qv::UserInterface& ui, const std::function<void(QDialog&)>& place);

}  // namespace steno
