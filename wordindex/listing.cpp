/*
 * Turns a word index into a flat stream of items (headings, words, count marks, volume marks,
 * references, word ends) and lays that stream out as lines. Next hands out one item per call from
 * a queue; when the queue runs dry, it steps the index to another word and LoadWord queues all of
 * that word's items. ListingText joins the items into plain strings, while BreakListingLines gives
 * them x positions and wraps them with ListingLineBreaker. Both treat a Word item as the start of
 * an entry and WordEnd as its close.
 */
#include "wordindex/listing.h"

#include <cstdio>
#include <utility>

#include "common/format.h"
#include "wordindex/shortnumbertext.h"

namespace qv {

namespace {

constexpr size_t kShownWordLength = 16;

}  // namespace

// Buckets 1 to 10 give '0' to '9' and 11 to 36 give 'A' to 'Z': bucket 5 is '4', bucket 13 is 'C'.
char HeadingChar(int bucket) {
    if (bucket <= 0) return '$';
    if (bucket <= 10) return static_cast<char>('0' + bucket - 1);
    return static_cast<char>('A' + bucket - 11);  // bucket 37 gives '[', the character after 'Z'
}

WordIndexListing::WordIndexListing(WordIndex& index, ListingOptions options) : index_(index), options_(options) {}

std::string WordIndexListing::ReferenceText(const WordReference& r, bool last) const {
    ShortNumberText text;
    text.Put(' ');
    text.Put(int64_t{r.page});
    text.Put(options_.style == ListingStyle::Condensed ? '.' : ':');
    text.Put(int64_t{r.line});
    if (!last) text.Put(',');
    return text.str();
}

std::string WordIndexListing::LinkText(const WordReference& r) const {
    if (options_.links == ListingLinks::None) return {};
    // The volume goes into the target only with VolumePageLine, though the visible reference text
    // never carries it.
    return LineLinkTarget(options_.style, r.volume, r.page, r.line, options_.links == ListingLinks::VolumePageLine);
}

// Queues the items of one word: entry, count mark, volume marks and references, end.
void WordIndexListing::LoadWord(const WordEntry& entry) {
    // All references are read before anything is queued, because the full-page count mark needs
    // their number and the last one must be known to leave off its comma.
    std::vector<WordReference> refs;
    while (const WordReference* r = index_.NextReference()) refs.push_back(*r);

    ListingItem word;
    word.kind = ListingItemKind::Word;
    word.bucket = entry.bucket;
    word.word = std::string(entry.word.substr(0, kShownWordLength));
    word.text = word.word;
    word.text += ' ';
    pending_.push_back(std::move(word));

    // The condensed printer marks a word that occurred once; the full-page printer a
    // word with fewer than two references. The two differ only for the word that was
    // being counted when the index ran out of memory.
    bool single = options_.style == ListingStyle::Condensed ? entry.count <= 1 : refs.size() < 2;
    ListingItem count;
    count.kind = ListingItemKind::CountMark;
    count.bucket = entry.bucket;
    // The bracketed number is the entry's own count, not the number of references read.
    count.text = single ? std::string("-") : StringPrintf("[%ld]", static_cast<long>(entry.count));
    pending_.push_back(std::move(count));

    int previousVolume = 0;
    for (size_t i = 0; i < refs.size(); ++i) {
        const WordReference& r = refs[i];
        // A mark appears where the volume changes: volumes 1, 1, 2 get marks before the first and
        // third references. Volume 0 gets no mark but still becomes the previous volume, so 1, 0,
        // 1 marks volume 1 twice.
        if (options_.volumeCount >= 2 && r.volume != 0 && (i == 0 || r.volume != previousVolume)) {
            ListingItem mark;
            mark.kind = ListingItemKind::VolumeMark;
            mark.bucket = entry.bucket;
            mark.text = StringPrintf(" Vol. %d -", r.volume);
            mark.reference = r;
            pending_.push_back(std::move(mark));
        }
        previousVolume = r.volume;
        ListingItem ref;
        ref.kind = ListingItemKind::Reference;
        ref.bucket = entry.bucket;
        ref.lastReference = i + 1 == refs.size();
        ref.text = ReferenceText(r, ref.lastReference);
        ref.link = LinkText(r);
        ref.reference = r;
        pending_.push_back(std::move(ref));
    }

    ListingItem end;
    end.kind = ListingItemKind::WordEnd;
    end.bucket = entry.bucket;
    pending_.push_back(std::move(end));
}

// Each refill queues at least a word, its count mark and its end, so the following pass of the
// loop has an item to return.
bool WordIndexListing::Next(ListingItem& item) {
    for (;;) {
        if (pendingAt_ < pending_.size()) {
            item = std::move(pending_[pendingAt_++]);
            return true;
        }
        pending_.clear();
        pendingAt_ = 0;
        if (inBucket_) {
            if (const WordEntry* e = index_.NextWord(bucket_)) {
                LoadWord(*e);
                continue;
            }
            inBucket_ = false;
        }
        // Reached once the current bucket has no more words. Empty buckets are passed over without
        // a heading; the first word found is queued behind its heading, and inBucket_ makes later
        // refills ask for the next word instead.
        while (++bucket_ < WordIndex::kBucketCount) {
            const WordEntry* e = index_.FirstWord(bucket_);
            if (!e) continue;
            ListingItem heading;
            heading.kind = ListingItemKind::Heading;
            heading.bucket = bucket_;
            heading.text = std::string(1, HeadingChar(bucket_));
            pending_.push_back(std::move(heading));
            LoadWord(*e);
            inBucket_ = true;
            break;
        }
        if (bucket_ >= WordIndex::kBucketCount) {
            // Undoes the increment made by a call after the end, so further calls keep returning
            // false without the bucket number growing.
            bucket_ = WordIndex::kBucketCount;
            return false;
        }
    }
}

std::vector<ListingItem> ListingItems(WordIndex& index, const ListingOptions& options) {
    std::vector<ListingItem> items;
    WordIndexListing listing(index, options);
    // Can be reused after being moved from, since Next assigns the whole item before it returns
    // true.
    ListingItem item;
    while (listing.Next(item)) items.push_back(std::move(item));
    return items;
}

std::vector<std::string> ListingText(WordIndex& index, const ListingOptions& options) {
    std::vector<std::string> lines;
    WordIndexListing listing(index, options);
    ListingItem item;
    std::string current;
    while (listing.Next(item)) {
        switch (item.kind) {
            case ListingItemKind::Heading: lines.push_back(item.text); break;
            case ListingItemKind::Word: current = item.text; break;
            case ListingItemKind::CountMark:
            case ListingItemKind::VolumeMark:
            // The pieces carry their own spaces and commas, so plain appending gives, for example,
            // "apple [2] 3.4, 7.1".
            case ListingItemKind::Reference: current += item.text; break;
            case ListingItemKind::WordEnd:
                lines.push_back(std::move(current));
                current.clear();
                break;
        }
    }
    return lines;
}

// Keeps one average width free after the item. In a column of 100 with the offset at 60 and an
// average of 10, a width of 29 stays at x 60, but 30 reaches 100 and wraps to x 0. An item too
// wide for the column is still placed, at 0.
bool ListingLineBreaker::Place(int width, int averageWidth, int* x) {
    bool wrap = offset_ + width + averageWidth >= columnWidth_;
    if (wrap) offset_ = 0;
    if (x) *x = offset_;
    offset_ += width;
    return wrap;
}

std::vector<ListingLine> BreakListingLines(const std::vector<ListingItem>& items, const ListingMeasure& measure,
                                           int columnWidth) {
    std::vector<ListingLine> lines;
    ListingLineBreaker breaker(columnWidth);
    ListingLine current;
    for (const ListingItem& item : items) {
        switch (item.kind) {
            case ListingItemKind::Heading:
                // Centred: a heading 10 wide in a column of 100 starts at 45.
                lines.push_back({PlacedItem{item, (columnWidth - measure.width(item)) / 2}});
                break;
            case ListingItemKind::Word:
                current.clear();
                current.push_back(PlacedItem{item, 0});
                // The word sits at 0 without going through Place, so the breaker is given its
                // width here for the items that follow.
                breaker.StartEntry(measure.width(item));
                break;
            case ListingItemKind::CountMark:
            case ListingItemKind::VolumeMark:
            case ListingItemKind::Reference: {
                int x = 0;
                if (breaker.Place(measure.width(item), measure.averageWidth(item), &x)) {
                    // The full line is stored before the item is added, so the item that did not
                    // fit opens the next line.
                    lines.push_back(std::move(current));
                    current.clear();
                }
                current.push_back(PlacedItem{item, x});
                break;
            }
            case ListingItemKind::WordEnd:
                // Besides a wrap, only this stores an entry's line; items that stop before a
                // WordEnd lose their last line.
                lines.push_back(std::move(current));
                current.clear();
                break;
        }
    }
    return lines;
}

}  // namespace qv
