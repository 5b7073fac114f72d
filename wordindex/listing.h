// The word index listing printed after the transcript: one heading per first character,
// then every word with its count mark, volume marks and references. Both print
// programs draw their index pages from this one stream of items; they differ only in
// the reference text and the link names (the listing style) and in their page geometry,
// which stays theirs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wordindex/linknames.h"
#include "wordindex/wordindex.h"

namespace qv {

// ListingStyle (wordindex/linknames.h): condensed references " page.line" link to
// "#page.line", full-page references " page:line" to "#page:line".

// Links of the references (PDF output with the index printed together with the
// transcript): none, to the line bookmarks of a one-volume transcript or of a single
// chosen volume, or to those of several volumes printed together ("#volume:page.line").
enum class ListingLinks { None, PageLine, VolumePageLine };

struct ListingOptions {
    ListingStyle style = ListingStyle::Condensed;
    int volumeCount = 1;  // volumes of the transcript; two or more bring volume marks
    ListingLinks links = ListingLinks::None;
};

enum class ListingItemKind {
    Heading,     // one character, its own line, in the heading font
    Word,        // the entry text (word cut to 16 characters and a blank) at the line start
    CountMark,   // "-" or "[count]"
    VolumeMark,  // " Vol. n -"
    Reference,   // " page.line," or " page:line," (no comma after the last)
    WordEnd,     // after the last reference of a word: the composer starts a new line
};

struct ListingItem {
    ListingItemKind kind = ListingItemKind::Heading;
    std::string text;  // exactly as drawn (empty for WordEnd)
    std::string link;  // Reference with links on: the target, e.g. "#4.5"
    int bucket = 0;
    std::string word;            // Word: the word cut to 16 characters (bookmark and guide word)
    WordReference reference;     // Reference and VolumeMark
    bool lastReference = false;  // Reference: the word's last one
};

// The heading character of a bucket: '$', '0'-'9', 'A'-'Z', and '[' for bucket 37.
char HeadingChar(int bucket);

// The items of the listing in order, produced on demand. Uses the index's iteration
// cursors; call FinishWordIndex before reading the listing.
class WordIndexListing {
public:
    WordIndexListing(WordIndex& index, ListingOptions options);
    // The next item; false after the last.
    [[nodiscard]] bool Next(ListingItem& item);

private:
    void LoadWord(const WordEntry& entry);
    std::string ReferenceText(const WordReference& r, bool last) const;
    std::string LinkText(const WordReference& r) const;

    WordIndex& index_;
    ListingOptions options_;
    int bucket_ = -1;
    bool inBucket_ = false;
    bool started_ = false;
    // The word in progress: its items still to hand out.
    std::vector<ListingItem> pending_;
    size_t pendingAt_ = 0;
};

// All items of the listing.
std::vector<ListingItem> ListingItems(WordIndex& index, const ListingOptions& options);

// The listing as plain text: a heading as a line of its one character, each word as
// one line holding its items as drawn, concatenated ("Smith [3] Vol. 2 - 4.5, 4.7, 7.1").
std::vector<std::string> ListingText(WordIndex& index, const ListingOptions& options);

// The line-breaking rule of a word's marks and references inside an index column. The
// word is drawn at the line start; before each mark or reference, when the running
// offset plus its width plus one average character width reaches the column width, the
// item goes to the start of a new line.
class ListingLineBreaker {
public:
    explicit ListingLineBreaker(int columnWidth) : columnWidth_(columnWidth) {}
    // A word entry drawn at the line start.
    void StartEntry(int wordWidth) { offset_ = wordWidth; }
    // Places an item of `width`, checked with `averageWidth`. Returns true when it must
    // start a new line first; the item is then drawn at offset(), i.e. x = 0.
    [[nodiscard]] bool Place(int width, int averageWidth, int* x = nullptr);
    int offset() const { return offset_; }
    int columnWidth() const { return columnWidth_; }

private:
    int columnWidth_;
    int offset_ = 0;
};

// Widths for the line breaking, in any unit: the width of an item's text as drawn and
// the average character width checked with it (each composer picks its fonts).
struct ListingMeasure {
    std::function<int(const ListingItem&)> width;
    std::function<int(const ListingItem&)> averageWidth;
};

struct PlacedItem {
    ListingItem item;
    int x = 0;
};
using ListingLine = std::vector<PlacedItem>;

// Breaks items into the lines of one column: a heading is a line of its own, centred;
// each word starts a line and its marks and references follow by the rule above.
std::vector<ListingLine> BreakListingLines(const std::vector<ListingItem>& items, const ListingMeasure& measure,
                                           int columnWidth);

}  // namespace qv
