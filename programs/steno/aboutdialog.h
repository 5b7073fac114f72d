// "About": the program, what it does and the suite it belongs to.
#pragma once

class QWidget;

namespace steno {

void RunAboutDialog(QWidget* parent);

}  // namespace steno
