/*
 * Turns volume, page and line numbers into bookmark titles and link targets. The link target is
 * built from the line title itself, so a change to that format reaches both ends of a link.
 */
#include "wordindex/linknames.h"

#include <cstdio>

#include "wordindex/shortnumbertext.h"

namespace qv {

std::string LineBookmarkTitle(ListingStyle style, int volume, int32_t page, int line, bool severalVolumes) {
    ShortNumberText text;
    if (severalVolumes) {
        text.Put(int64_t{volume});
        text.Put(':');
    }
    text.Put(int64_t{page});
    text.Put(severalVolumes || style == ListingStyle::Condensed ? '.' : ':');
    text.Put(int64_t{line});
    return text.str();
}

std::string PageBookmarkTitle(int volume, int32_t page, bool severalVolumes) {
    char buf[48];
    if (severalVolumes)
        std::snprintf(buf, sizeof buf, "%d:%ld", volume, static_cast<long>(page));
    else
        std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(page));
    return buf;
}

std::string LineLinkTarget(ListingStyle style, int volume, int32_t page, int line, bool severalVolumes) {
    std::string target = "#";
    target += LineBookmarkTitle(style, volume, page, line, severalVolumes);
    return target;
}

}  // namespace qv
