/*
 * Looks up the page of a help context and hands its address to the opener; a missing page and a
 * failed opener both end in a warning and false, so the caller needs no message of its own.
 */
#include "desktop/help.h"

#include "common/settings.h"

namespace qv {

bool OpenHelp(UserInterface& ui, const std::string& helpFile, uint32_t context, bool (*open)(const std::string&)) {
    HelpPage page = FindHelpPage(helpFile, context);
    if (!page.found) {
        ui.Tell(kHelpCaption, "The help is not installed.\nIts pages belong in " + page.path + ".", Icon::Warning);
        return false;
    }
    if (open(page.url)) return true;
    ui.Tell(kHelpCaption,
            "The help page " + page.path +
                " could not be opened: no program to view web pages could be started.\nOpen the page in a web "
                "browser.",
            Icon::Warning);
    return false;
}

}  // namespace qv
