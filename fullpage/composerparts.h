// What the full-page composer's own source files (composer.cpp, linerender.cpp,
// indexpages.cpp) share: the helpers each of them would otherwise copy. Nothing outside
// those files includes it.
#pragma once

#include <algorithm>

#include "common/infofile.h"
#include "printcore/emphasis.h"

namespace qv {

// At most this many blanks stand between a line number and its text.
inline constexpr int kMaxBlanksAfterNumber = 11;

// The blanks after a line number, as the information file asks, held to 0..11.
inline int BlanksAfterNumber(const InfoRecord& info) {
    return std::clamp<int>(info.numberColumnWidth(), 0, kMaxBlanksAfterNumber);
}

}  // namespace qv
