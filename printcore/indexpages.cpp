#include "printcore/indexpages.h"

#include <string>

#include "wordindex/wordindex.h"

namespace qv {

namespace {

// The listing drawn column by column: the position within the page, the line and the
// column, and the words the page's guide shows.
class IndexPageWriter {
public:
    IndexPageWriter(PrintDevice& device, const IndexPagePolicy& policy, const IndexPageFrame& frame)
        : dev_(device), p_(policy), frame_(frame) {
        heading_ = Metrics(p_.headingFont);
        word_ = Metrics(p_.wordFont);
        reference_ = Metrics(p_.referenceFont);
    }

    void Write(WordIndex& index) {
        StartPage();
        if (p_.bookmarks) root_ = dev_.SetBookmark(0, "Word Index");
        WordIndexListing listing(index, p_.listing);
        ListingItem item;
        while (listing.Next(item)) {
            switch (item.kind) {
                case ListingItemKind::Heading: Heading(item); break;
                case ListingItemKind::Word: Word(item); break;
                case ListingItemKind::CountMark: Place(item, p_.wordFont, word_.aveCharWidth); break;
                case ListingItemKind::VolumeMark:
                    if (p_.volumeMarkInWordFont)
                        Place(item, p_.wordFont, word_.aveCharWidth);
                    else
                        Place(item, p_.referenceFont, reference_.aveCharWidth);
                    break;
                case ListingItemKind::Reference:
                    Place(item, p_.referenceFont, p_.referenceAverageWidth);
                    if (item.lastReference) wordHasMore_ = false;
                    break;
                case ListingItemKind::WordEnd:
                    wordHasMore_ = false;
                    NewLine();
                    offset_ = 0;
                    break;
            }
        }
        frame_.endPage(guide_);
    }

private:
    TextMetrics Metrics(int font) {
        int previous = dev_.SelectFont(font);
        TextMetrics m = dev_.GetTextMetrics();
        dev_.SelectFont(previous);
        return m;
    }

    void StartPage() {
        const IndexColumnsStart start = frame_.startPage();
        x_ = start.left;
        top_ = y_ = start.top;
        column_ = 0;
    }

    // The next column, or after the last one a new page; a page that begins inside a
    // word's references names that word first in its guide.
    void NextColumn() {
        if (++column_ >= p_.columns) {
            frame_.endPage(guide_);
            StartPage();
            guide_.first = wordHasMore_ ? currentWord_ : std::string();
        } else {
            x_ += p_.columnWidth;
            y_ = top_;
        }
    }

    void NewLine() {
        y_ += p_.lineHeight;
        if (y_ + p_.lineHeight >= p_.columnBottom) NextColumn();
    }

    // A rule across the column, inset by the heading font's average width.
    void Rule() {
        dev_.SelectPen(p_.rulePen);
        dev_.MoveTo(x_ + heading_.aveCharWidth, y_);
        dev_.LineTo(x_ + p_.columnWidth - 2 * heading_.aveCharWidth, y_);
    }

    // A group heading never stands alone at the bottom of a column: it needs its own
    // height and three index lines below it.
    void Heading(const ListingItem& item) {
        const int end = y_ + heading_.height + 3 * p_.lineHeight;
        if (end > p_.columnBottom || (end == p_.columnBottom && !p_.headingMayReachBottom)) NextColumn();
        NewLine();
        if (y_ == top_) y_ += p_.lineHeight;
        Rule();
        dev_.SelectFont(p_.headingFont);
        const int width = dev_.TextExtent(item.text).width;
        dev_.DrawText(x_ + (p_.columnWidth - width) / 2, y_, item.text);
        if (p_.bookmarks) group_ = dev_.SetBookmark(root_, item.text);
        y_ += heading_.height;
        dev_.SelectFont(p_.referenceFont);
        Rule();
        y_ += p_.headingGap;
    }

    void Word(const ListingItem& item) {
        currentWord_ = item.word;
        wordHasMore_ = true;
        if (guide_.first.empty()) guide_.first = item.word;
        guide_.last = item.word;
        dev_.SelectFont(p_.wordFont);
        Colour previous = p_.wordColour ? dev_.SetTextColour(*p_.wordColour) : 0;
        dev_.DrawText(x_, y_, item.text);
        if (p_.wordColour) dev_.SetTextColour(previous);
        if (p_.bookmarks) dev_.SetBookmark(group_, p_.wordBookmarkWithBlank ? item.text : item.word);
        offset_ = dev_.TextExtent(item.text).width;
    }

    // A mark or reference after the word: on a new line when the rest of the line is
    // too narrow for it and one average character more.
    void Place(const ListingItem& item, int font, int averageWidth) {
        dev_.SelectFont(font);
        const int width = dev_.TextExtent(item.text).width;
        if (offset_ + width + averageWidth >= p_.columnWidth) {
            NewLine();
            offset_ = 0;
            dev_.SelectFont(font);  // a new page selects fonts of its own
        }
        const bool link = !item.link.empty();
        Colour previous = link ? dev_.SetTextColour(kIndexLinkColour) : 0;
        dev_.DrawText(x_ + offset_, y_, item.text);
        if (link) {
            // A device without links draws the text alone.
            (void)dev_.SetHyperlink(item.link);
            dev_.SetTextColour(previous);
        }
        offset_ += width;
    }

    PrintDevice& dev_;
    const IndexPagePolicy& p_;
    const IndexPageFrame& frame_;
    TextMetrics heading_, word_, reference_;

    int x_ = 0, y_ = 0, top_ = 0;
    int column_ = 0;
    int offset_ = 0;  // within the current line
    int root_ = 0, group_ = 0;
    IndexGuideWords guide_;
    std::string currentWord_;
    bool wordHasMore_ = false;  // the current word still has references to draw
};

}  // namespace

void WriteIndexPages(PrintDevice& device, WordIndex& index, const IndexPagePolicy& policy,
                     const IndexPageFrame& frame) {
    IndexPageWriter(device, policy, frame).Write(index);
}

}  // namespace qv
