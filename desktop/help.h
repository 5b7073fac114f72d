// Help: the page of a help context shown in the desktop's browser, and the user told
// when it cannot be shown. All three programs' Help commands and buttons use it.
#pragma once

#include <cstdint>
#include <string>

#include "common/files.h"
#include "common/ui.h"

namespace qv {

inline constexpr const char* kHelpCaption = "Help";

// Opens the help page of `context` in `helpFile` ("velmar.chm"; see FindHelpPage)
// with `open` (the desktop's opener by default). When no page is installed, or the
// opener cannot be started, the user is told with the page's path; false then.
bool OpenHelp(UserInterface& ui, const std::string& helpFile, uint32_t context,
              bool (*open)(const std::string&) = &OpenWithDesktop);

}  // namespace qv
