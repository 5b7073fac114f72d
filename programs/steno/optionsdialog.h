// "Options" (STENOOPTIONS): the notes viewer's preferences.
#pragma once

#include "viewer/dialogs.h"

class QWidget;

namespace steno {

// True on OK (the model then holds the values).
bool RunOptionsDialog(QWidget* parent, qv::viewer::PreferencesModel& model, qv::UserInterface& ui);

}  // namespace steno
