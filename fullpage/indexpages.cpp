// What VELMAR adds beyond the transcript's own pages: the PDF outline trees, the frame,
// measures and rules of the word index pages (printcore/indexpages.h draws the listing
// in them) and the signature placement.
#include <algorithm>
#include <cstdio>

#include "common/files.h"
#include "common/format.h"
#include "fullpage/composer.h"
#include "fullpage/composerparts.h"
#include "printcore/indexpages.h"
#include "render/fonts.h"
#include "wordindex/listing.h"
#include "wordindex/wordindex.h"

namespace qv {

// ---------------------------------------------------------------------------------
// Outline

bool PageComposer::severalVolumesTogether() const {
    // A run held to one chosen volume counts as single even when the table lists more: with count
    // 3 and chosenVolume 2 this is false, with chosenVolume 0 it is true.
    return volumes && volumes->count >= 2 && volumes->chosenVolume == 0;
}

std::string PageComposer::VolumePageTitle(int32_t page) const {
    return PageBookmarkTitle(titleVolume_, page, severalVolumesTogether());
}

// ComposeTextLine sets a bookmark with this title for each line when the PDF has a word index, and
// the index links lead to those bookmarks, so the title form and the link form chosen in
// PrintWordIndexPages must agree.
std::string PageComposer::LineTitle(int32_t page, int line) const {
    return LineBookmarkTitle(ListingStyle::FullPage, titleVolume_, page, line, severalVolumesTogether());
}

// The old object is dropped before the early return, because ComposeTextLine takes a non-null
// aitBookmarks_ as the sign that there are entries to place.
void PageComposer::DocumentStartBookmarks() {
    aitBookmarks_.reset();
    if (!opt_.pdf || !bookmarkSource || bookmarkSource->empty()) return;
    // The callback captures this composer and writes through dev_, so the bookmarks object must
    // not be used after the composer is gone.
    aitBookmarks_ = std::make_unique<AitBookmarks>(*bookmarkSource, [this](int parent, const std::string& text) {
        return dev_.SetBookmark(parent, text);
    });
    aitBookmarks_->StartDocument();
}

// Must run before VolumeBookmark, which hangs its entries under the id stored here.
void PageComposer::CreateVolumesRoot() {
    if (!opt_.pdf) return;
    rootVolumes_ = dev_.SetBookmark(0, "Volumes");
}

void PageComposer::VolumeBookmark(int volume) {
    if (!opt_.pdf) return;
    char title[32];
    std::snprintf(title, sizeof title, "Volume %d", volume);
    dev_.SetBookmark(rootVolumes_, title);
}

// ---------------------------------------------------------------------------------
// The signature line

void PageComposer::SignatureCommand(const TranscriptReader& reader) {
    const int unit = m_.columnUnit();
    const int blanksAfter = BlanksAfterNumber(info_);
    // Arguments count from 0, and one that was not given reads as 0.
    auto arg = [&](int n) { return n < reader.argCount ? reader.argValues[n] : 0; };
    int xDevice = PictureColumnX(reader.dotNumber, unit, blanksAfter);
    signature_.seen = true;
    // Twips from the page's top-left corner (the device's origin is the printable area);
    // the width is in columns, the height in half-lines.
    SignatureLineRequest request;
    request.x = xDevice;
    request.y = y_;
    request.marginX = m_.physicalOffsetX;
    request.marginY = m_.physicalOffsetY;
    request.dpiX = m_.dpiX;
    request.dpiY = m_.dpiY;
    // Widened before multiplying so that a large argument cannot overflow int. When the argument
    // is missing, the request keeps its default size.
    if (reader.argCount >= 2) request.width = static_cast<long long>(arg(1)) * unit;
    if (reader.argCount >= 3) request.height = static_cast<long long>(arg(2)) * m_.halfLine;
    request.rounding = TwipsRounding::Nearest;
    StoreSignatureBox(PlaceSignature(request), signature_);
    // Before any page has been output the count is still 0, so the signature is put on page 1.
    signature_.page = std::max(1, pagesOutput_);
    if (opt_.pdf && opt_.digitallySign && !opt_.signaturePicture.empty() && FileExists(opt_.signaturePicture)) {
        signature_.width = 800;
        signature_.height = 1200;
        // Ten columns go to the inch here, unlike the request above, which uses the column unit.
        // Multiplying first keeps the fraction: 3 columns at 96 dpi give 288 / 10 = 28 units, not
        // 27.
        int width = reader.argCount >= 2 ? HeldDeviceUnits(static_cast<long long>(arg(1)) * m_.dpiX / 10) : 0;
        int height = reader.argCount >= 3 ? HeldDeviceUnits(static_cast<long long>(arg(2)) * m_.halfLine) : 0;
        if (pageOpen_) DrawBitmapFile(opt_.signaturePicture, xDevice, -(y_ + 50), width, height);
    }
}

// ---------------------------------------------------------------------------------
// Word index pages

void PageComposer::IndexRules(bool top) {
    const int verdanaAve = FontMetrics(indexRegularFont_).aveCharWidth;
    // On a front page the rule stands one average index character left of the text start that
    // IndexStartPage returns.
    int left = backPage_ ? m_.physicalOffsetX : m_.numberingLeft - verdanaAve;
    int pen = dev_.SelectPen(framePen_);
    if (top) {
        dev_.MoveTo(left, columnTop_);
        dev_.LineTo(left + m_.textWidth, columnTop_);
    } else {
        dev_.MoveTo(left, columnBottom_);
        dev_.LineTo(left + m_.textWidth, columnBottom_);
        // One more upright than there are columns, since both outer edges are drawn: 3 columns
        // take 4 lines.
        for (int i = 0; i <= columnCount_; ++i) {
            dev_.MoveTo(left + i * columnWidth_, columnTop_);
            dev_.LineTo(left + i * columnWidth_, columnBottom_);
        }
    }
    dev_.SelectPen(pen);
}

// The order matters: the number is raised before OpenPage receives it, and columnTop_ is taken
// from y_ only after the page is open, because IndexRules draws at that height.
IndexColumnsStart PageComposer::IndexStartPage() {
    ++indexPageNumber_;
    OpenPage(0, 0, indexPageNumber_);
    columnTop_ = y_;
    IndexRules(true);
    // Index text is drawn without the transcript's character extra space, which every
    // page start sets again.
    dev_.SetTextCharacterExtra(0);
    // Keeps the composer's record of the extra space in step with the device.
    extraNow_ = 0;
    return {backPage_ ? m_.physicalOffsetX + m_.aveCharWidth : m_.numberingLeft, columnTop_};
}

void PageComposer::IndexFinishPage() {
    // The footer lines are placed after a prefix measured in the selected font: the
    // text font, as on transcript pages, whichever index item came last.
    dev_.SelectFont(textFont_);
    FinishPage();
}

void PageComposer::PrintWordIndexPages(WordIndex& index, int volumeCount, bool severalTogether) {
    // A transcript page still open is closed first, so that the index starts on a sheet of its
    // own.
    if (pageOpen_) FinishPage();
    index.FinishWordIndex();
    indexMode_ = true;
    backPage_ = false;
    // Without a footer position the bottom is worked out from the page length: 25 lines with a
    // half-line of 50 units end (25 + 8) * 2 * 50 = 3300 units below the offset.
    columnBottom_ = footerStart_ > 0 ? footerStart_ : m_.physicalOffsetY + (info_.linesPerPage() + 8) * 2 * m_.halfLine;
    // IndexStartPage numbers each page it starts: on from the last transcript page.
    indexPageNumber_ = lastPageNumber_;

    IndexPagePolicy policy;
    policy.listing.style = ListingStyle::FullPage;
    policy.listing.volumeCount = volumeCount;
    policy.listing.links = !opt_.pdf         ? ListingLinks::None
                           : severalTogether ? ListingLinks::VolumePageLine
                                             : ListingLinks::PageLine;
    policy.bookmarks = opt_.pdf;
    policy.columns = columnCount_;
    policy.columnWidth = columnWidth_;
    policy.columnBottom = columnBottom_;
    const TextMetrics regular = FontMetrics(indexRegularFont_);
    // At least 1, so that each listed line still moves down the page.
    policy.lineHeight = std::max(1, regular.height);
    policy.headingGap = m_.charHeight / 3;
    policy.headingFont = titleFont_;
    policy.wordFont = indexBoldFont_;
    policy.referenceFont = indexRegularFont_;
    policy.rulePen = framePen_;
    policy.referenceAverageWidth = regular.aveCharWidth;
    policy.volumeMarkInWordFont = false;
    policy.headingMayReachBottom = true;
    policy.wordBookmarkWithBlank = false;
    if (StyleApplies(info_.fullPageStyleLetter(0), opt_.pdf)) policy.wordColour = info_.fpIndexWordColour();

    IndexPageFrame frame;
    // WriteIndexPages decides when a page begins and ends; these callbacks do the composer's part,
    // and the guide words it passes are not used.
    frame.startPage = [this] { return IndexStartPage(); };
    frame.endPage = [this](const IndexGuideWords&) { IndexFinishPage(); };
    WriteIndexPages(dev_, index, policy, frame);
    indexMode_ = false;
}

// The device reports metrics for its selected font only, so the font is selected for the
// measurement and the previous one put back, leaving the caller's drawing state unchanged.
TextMetrics PageComposer::FontMetrics(int font) {
    int previous = dev_.SelectFont(font);
    TextMetrics metrics = dev_.GetTextMetrics();
    dev_.SelectFont(previous);
    return metrics;
}

}  // namespace qv
