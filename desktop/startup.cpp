/*
 * Judges from environment variables alone whether windows can be shown, so it can run before any
 * Qt object exists.
 */
#include "desktop/startup.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {
// A variable set to an empty string counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool RequireDisplay(const char* program) {
    if (DisplayAvailable()) return true;
    std::fprintf(stderr, "%s: no display to show windows on; use --batch to print without windows\n", program);
    return false;
}

}  // namespace qv
