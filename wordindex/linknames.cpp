#include "wordindex/linknames.h"

#include <cstdio>

namespace qv {

std::string LineBookmarkTitle(ListingStyle style, int volume, int32_t page, int line, bool severalVolumes) {
    char buf[64];
    if (severalVolumes)
        std::snprintf(buf, sizeof buf, "%d:%ld.%d", volume, static_cast<long>(page), line);
    else
        std::snprintf(buf, sizeof buf, style == ListingStyle::Condensed ? "%ld.%d" : "%ld:%d", static_cast<long>(page),
                      line);
    return buf;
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
    return "#" + LineBookmarkTitle(style, volume, page, line, severalVolumes);
}

}  // namespace qv
