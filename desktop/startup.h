// Program start of the windowed programs: without a display (and without --batch
// where a program has one) a program says so in one line and exits 2 instead of
// letting Qt abort.
#pragma once

namespace qv {

// True when windows can be shown: an X display, a Wayland display, or a Qt platform
// named in QT_QPA_PLATFORM (offscreen for tests).
bool DisplayAvailable();

// What a program can do without a display: print with --batch (velmar, tessalin),
// or nothing (steno, which only shows windows).
enum class WithoutDisplay { Batch, Nothing };

// False, after one line on standard error, when no display is there: the line names
// --batch for a program that has it, else what the program needs (a graphical display).
bool RequireDisplay(const char* program, WithoutDisplay without = WithoutDisplay::Batch);

inline constexpr int kNoDisplayExitCode = 2;

}  // namespace qv
