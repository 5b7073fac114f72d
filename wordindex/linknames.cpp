/*
 * Builds the bookmark titles of pages and lines, and the link targets made from the line titles,
 * so a reference and its bookmark get the same spelling.
 */
#include "wordindex/linknames.h"

#include <charconv>
#include <cstdio>

namespace qv {

std::string LineBookmarkTitle(ListingStyle style, int volume, int32_t page, int line, bool severalVolumes) {
    // Written for every index reference: without printf's format parsing.
    char buf[48];
    // Three ints of up to 11 characters and two separators need at most 35 of the 48 bytes.
    char* at = buf;
    char* const end = buf + sizeof buf;
    if (severalVolumes) {
        at = std::to_chars(at, end, volume).ptr;
        *at++ = ':';
    }
    at = std::to_chars(at, end, page).ptr;
    *at++ = severalVolumes || style == ListingStyle::Condensed ? '.' : ':';
    at = std::to_chars(at, end, line).ptr;
    return std::string(buf, at);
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
