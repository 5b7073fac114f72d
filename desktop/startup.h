// Program start of the windowed programs: without a display (and without --batch)
// a program says so in one line and exits 2 instead of letting Qt abort.
#pragma once

namespace qv {

// True when windows can be shown: an X display, a Wayland display, or a Qt platform
// named in QT_QPA_PLATFORM (offscreen for tests).
bool DisplayAvailable();

// False, after one line on standard error naming --batch, when no display is there.
bool RequireDisplay(const char* program);

inline constexpr int kNoDisplayExitCode = 2;

}  // namespace qv
