// The condensed frame of the word index pages that printcore/indexpages.h draws: full
// sides with the side header, the "Page:" number, rules around the columns, the footer,
// the page range, the job name and the guide words; and the condensed measures and
// rules of the listing.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/format.h"
#include "condensed/composer.h"
#include "printcore/indexpages.h"
#include "wordindex/wordindex.h"

namespace qv {

// Only back sides bound at the left differ: they drop the binding margin and start at the same x
// as narrowLeftX. StartIndexPage and EndIndexPage both call this, so frontSide_ must stay
// unchanged between them for the rules to meet.
int32_t CondensedComposer::IndexLeftEdge() const {
    if (!frontSide_ && opt_.bind == BindAt::Left) return offX_ + cw_;
    return g_.leftX;
}

IndexColumnsStart CondensedComposer::StartIndexPage() {
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.StartPage();
    sideOpen_ = true;
    ++sides_;
    int left = IndexLeftEdge();
    DrawSideText(sideHeader_, header_, headerColour_, g_.topMargin);
    if (opt_.pdf && indexPageNumber_ > 0) dev_.SetPageLabel(std::to_string(indexPageNumber_));
    if (indexPageNumber_ > 0) {
        std::string p = StringPrintf("Page: %d", indexPageNumber_);
        int x = frontSide_ ? W_ - (static_cast<int>(p.size()) + 3) * cw_ : left - cw_;
        dev_.DrawText(x, g_.topMargin, p);
        // Page numbers step on without overflowing after the largest one there is.
        if (indexPageNumber_ < std::numeric_limits<int32_t>::max()) ++indexPageNumber_;
    }
    int shift = left - g_.leftX;  // back sides bound at the left move everything
    dev_.SelectPen(boxPen_);
    dev_.MoveTo(left - cw_, g_.firstRowY);
    dev_.LineTo(W_ + shift, g_.firstRowY);
    for (int k = 0; k <= indexColumns_; ++k) {
        int x = left - cw_ + k * indexColW_;
        dev_.MoveTo(x, g_.firstRowY);
        dev_.LineTo(x, g_.bottomY);
    }
    dev_.SelectFont(indexRegular_.id);
    return {left, g_.firstRowY};
}

void CondensedComposer::EndIndexPage(const IndexGuideWords& guide) {
    int left = IndexLeftEdge();
    int shift = left - g_.leftX;
    dev_.SelectPen(boxPen_);
    dev_.MoveTo(left - cw_, g_.bottomY);
    dev_.LineTo(W_ + shift, g_.bottomY);
    DrawSideText(sideFooter_, footer_, footerColour_, g_.bottomY);
    int y = g_.bottomY + lh0_ / 3;
    std::string caption = StringPrintf("Pages %d to %d", lowest_, highest_);
    dev_.DrawText(W_ - (static_cast<int>(caption.size()) + 3) * cw_, y, caption);
    if (!opt_.jobName.empty()) dev_.DrawText(left - cw_, y, opt_.jobName);
    dev_.SelectFont(indexBold_.id);
    std::string words = guide.first + " - " + guide.last;
    int gy = g_.firstRowY - h_ - h_ / 4;
    int gx = frontSide_ ? W_ - (static_cast<int>(words.size()) + 2) * indexBold_.tm.aveCharWidth : left - cw_;
    dev_.DrawText(gx, gy, words);
    if (opt_.doubleSided) frontSide_ = !frontSide_;
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.EndPage();
    sideOpen_ = false;
}

void CondensedComposer::PrintIndexPages(WordIndex& index) {
    frontSide_ = true;
    indexPageNumber_ =
        opt_.IndexOnly()
            ? opt_.beginPageNumber
            : static_cast<int32_t>(std::min<int64_t>(int64_t{highest_} + 1, std::numeric_limits<int32_t>::max()));
    if (!indexFinished_) {
        index.FinishWordIndex();
        indexFinished_ = true;
    }

    IndexPagePolicy policy;
    policy.listing.style = ListingStyle::Condensed;
    policy.listing.volumeCount = volumes_.count;
    // References link to their lines only when the transcript is printed with them.
    const bool links = opt_.pdf && opt_.wordIndex == 'Y';
    policy.listing.links = !links                     ? ListingLinks::None
                           : SeveralVolumesTogether() ? ListingLinks::VolumePageLine
                                                      : ListingLinks::PageLine;
    policy.bookmarks = opt_.pdf;
    policy.columns = indexColumns_;
    policy.columnWidth = indexColW_;
    policy.columnBottom = g_.bottomY;
    policy.lineHeight = h_;
    policy.headingGap = lh0_ / 3;
    policy.headingFont = heading_.id;
    policy.wordFont = indexBold_.id;
    policy.referenceFont = indexRegular_.id;
    policy.rulePen = boxPen_;
    policy.referenceAverageWidth = cw_;
    policy.volumeMarkInWordFont = true;
    policy.headingMayReachBottom = false;
    policy.wordBookmarkWithBlank = true;
    if (StyleAllowed(0)) policy.wordColour = info_.indexWordColour();

    IndexPageFrame frame;
    frame.startPage = [this] { return StartIndexPage(); };
    frame.endPage = [this](const IndexGuideWords& guide) { EndIndexPage(guide); };
    WriteIndexPages(dev_, index, policy, frame);
    dev_.SelectFont(text_.id);
}

}  // namespace qv
