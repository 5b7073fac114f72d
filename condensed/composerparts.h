// What the condensed composer's own source files (composer.cpp, linerender.cpp,
// indexpages.cpp) share beyond composer.h. Nothing outside those files includes it.
#pragma once

#include <string>

namespace qv {

// Trailing blanks cut, at least one character kept (the side header and footer texts
// and link lines).
inline std::string TrimRight(std::string s) {
    while (s.size() > 1 && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace qv
