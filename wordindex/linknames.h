// The naming contract between a word index reference and the transcript line it
// points to in a PDF: the transcript pass titles every printed line's bookmark with
// LineBookmarkTitle, and the index links its references to "#" + the same title.
// The lines' bookmarks hang under their page's bookmark, titled here too. Both print
// programs and the listing take the names from here only.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// Condensed: references " page.line", lines "page.line".
// Full page: references " page:line", lines "page:line".
enum class ListingStyle { Condensed, FullPage };

// The line bookmark's title: "page.line" (condensed) or "page:line" (full page), or
// "volume:page.line" in both when several volumes are printed together.
std::string LineBookmarkTitle(ListingStyle style, int volume, int32_t page, int line, bool severalVolumes);

// The title of a page's bookmark under "Page Index" (the parent of its lines'
// bookmarks): "page", or "volume:page" when several volumes are printed together.
std::string PageBookmarkTitle(int volume, int32_t page, bool severalVolumes);

// The link target of a reference to that line: "#" and the title.
std::string LineLinkTarget(ListingStyle style, int volume, int32_t page, int line, bool severalVolumes);

}  // namespace qv
