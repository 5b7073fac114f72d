/*
 * Judges from environment variables alone, without connecting to a display, whether windows can be
 * shown, and prints the reason when they cannot; ending the program is left to the caller.
 */
#include "desktop/startup.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {
bool Set(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}
}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool RequireDisplay(const char* program, WithoutDisplay without) {
    if (DisplayAvailable()) return true;
    if (without == WithoutDisplay::Batch)
        std::fprintf(stderr, "%s: no display to show windows on; use --batch to print without windows\n", program);
    else
        std::fprintf(stderr,
                     "%s: no display to show windows on; %s needs a graphical desktop (an X or Wayland display, "
                     "DISPLAY or WAYLAND_DISPLAY set)\n",
                     program, program);
    return false;
}

}  // namespace qv
