// The word index pages both print programs draw after the transcript: the listing of
// wordindex/listing.h laid out in columns, a heading between two rules for each group,
// every word with its count mark, volume marks and references wrapped within the
// column, and in PDF output the group and word bookmarks under "Word Index" and a blue
// link from every reference to its line.
//
// What stays each program's own is its page frame (how an index page starts and ends,
// where its columns stand, page numbers, guide words, rules around the columns) and
// the handful of measures and rules in IndexPagePolicy. Device units throughout, the
// origin at the top-left of the printable area.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "render/printdevice.h"
#include "wordindex/listing.h"

namespace qv {

class WordIndex;

// Where the columns of a freshly started index page stand.
struct IndexColumnsStart {
    int left = 0;  // x of the first column's text
    int top = 0;   // y of a column's top
};

// The guide words of an index page: the first word printed on it (or the word whose
// references carry on from the page before) and the last word printed so far.
struct IndexGuideWords {
    std::string first, last;
};

// The pages the index is drawn on; each program starts and ends them its own way.
struct IndexPageFrame {
    std::function<IndexColumnsStart()> startPage;
    std::function<void(const IndexGuideWords&)> endPage;
};

// What differs between the two programs' index pages besides their frame.
struct IndexPagePolicy {
    ListingOptions listing;  // reference text, link names, volume marks, links on or off
    bool bookmarks = false;  // PDF output: "Word Index", its groups and their words

    int columns = 6;
    int columnWidth = 0;
    int columnBottom = 0;  // a column ends where the next line would reach this y
    int lineHeight = 1;    // one index line
    int headingGap = 0;    // below a heading's second rule

    int headingFont = 0, wordFont = 0, referenceFont = 0;
    int rulePen = 0;
    // The average character width a reference is checked with before it is drawn.
    int referenceAverageWidth = 0;
    // Volume marks drawn (and checked) in the word font, else in the reference font.
    bool volumeMarkInWordFont = false;
    // A heading with its three lines may end exactly at the column bottom, else it
    // must end above it.
    bool headingMayReachBottom = false;
    // A word's bookmark is titled with its entry text (the word and a blank), else
    // with the word alone.
    bool wordBookmarkWithBlank = false;
    // The colour of the words, when the information file asks for one.
    std::optional<Colour> wordColour;
};

// The colour of linked references.
inline constexpr Colour kIndexLinkColour = RGB(0, 0, 255);

// Draws the listing of `index` (FinishWordIndex already called): starts the first page
// through the frame, steps from line to column to page, and ends the last page.
void WriteIndexPages(PrintDevice& device, WordIndex& index, const IndexPagePolicy& policy, const IndexPageFrame& frame);

}  // namespace qv
