// What VELMAR adds beyond the transcript's own pages: the PDF outline trees, the word
// index pages and the signature placement.
#include <algorithm>
#include <cstdio>

#include "common/files.h"
#include "common/format.h"
#include "fullpage/composer.h"
#include "render/fonts.h"
#include "wordindex/listing.h"
#include "wordindex/wordindex.h"

namespace qv {

namespace {

bool StyleApplies(char letter, bool pdf) { return letter == 'N' || (letter == 'Y' && pdf); }

}  // namespace

// ---------------------------------------------------------------------------------
// Outline

bool PageComposer::severalVolumesTogether() const {
    return volumes && volumes->count >= 2 && volumes->chosenVolume == 0;
}

std::string PageComposer::VolumePageTitle(int32_t page) const {
    if (severalVolumesTogether()) return StringPrintf("%d:%d", titleVolume_, page);
    return std::to_string(page);
}

std::string PageComposer::LineTitle(int32_t page, int line) const {
    return LineBookmarkTitle(ListingStyle::FullPage, titleVolume_, page, line, severalVolumesTogether());
}

void PageComposer::DocumentStartBookmarks() {
    aitBookmarks_.reset();
    if (!opt_.pdf || !bookmarkSource || bookmarkSource->empty()) return;
    aitBookmarks_ = std::make_unique<AitBookmarks>(
        *bookmarkSource, [this](int parent, const std::string& text) { return dev_.SetBookmark(parent, text); });
    aitBookmarks_->StartDocument();
}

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
    const int blanksAfter = std::clamp<int>(info_.numberColumnWidth(), 0, 11);
    auto arg = [&](int n) { return n < reader.argCount ? reader.argValues[n] : 0; };
    int xDevice = (numberColumn_ + reader.dotNumber + blanksAfter + 2) * unit;
    signature_.seen = true;
    // Twips from the page's top-left corner (the device's origin is the printable area).
    signature_.x = MulDiv(xDevice + m_.physicalOffsetX, 1440, m_.dpiX);
    signature_.y = MulDiv(y_ + m_.physicalOffsetY, 1440, m_.dpiY);
    signature_.width = reader.argCount >= 2 ? MulDiv(arg(1) * unit, 1440, m_.dpiX) : 4320;
    signature_.height = reader.argCount >= 3 ? MulDiv(arg(2) * m_.halfLine, 1440, m_.dpiY) : 480;
    signature_.page = std::max(1, pagesOutput_);
    if (opt_.pdf && opt_.digitallySign && !opt_.signaturePicture.empty() && FileExists(opt_.signaturePicture)) {
        signature_.width = 800;
        signature_.height = 1200;
        int width = reader.argCount >= 2 ? arg(1) * m_.dpiX / 10 : 0;
        int height = reader.argCount >= 3 ? arg(2) * m_.halfLine : 0;
        if (pageOpen_) DrawBitmapFile(opt_.signaturePicture, xDevice, -(y_ + 50), width, height);
    }
}

// ---------------------------------------------------------------------------------
// Word index pages

void PageComposer::IndexRules(bool top) {
    int verdanaAve = 0;
    {
        int previous = dev_.SelectFont(indexRegularFont_);
        verdanaAve = dev_.GetTextMetrics().aveCharWidth;
        dev_.SelectFont(previous);
    }
    int left = backPage_ ? m_.physicalOffsetX : m_.numberingLeft - verdanaAve;
    int pen = dev_.SelectPen(framePen_);
    if (top) {
        dev_.MoveTo(left, columnTop_);
        dev_.LineTo(left + m_.textWidth, columnTop_);
    } else {
        dev_.MoveTo(left, columnBottom_);
        dev_.LineTo(left + m_.textWidth, columnBottom_);
        for (int i = 0; i <= columnCount_; ++i) {
            dev_.MoveTo(left + i * columnWidth_, columnTop_);
            dev_.LineTo(left + i * columnWidth_, columnBottom_);
        }
    }
    dev_.SelectPen(pen);
}

void PageComposer::IndexStartPage() {
    ++indexPageNumber_;
    TranscriptReader none;
    StartPage(none);
    columnTop_ = y_;
    IndexRules(true);
    column_ = 0;
    columnX_ = backPage_ ? m_.physicalOffsetX + m_.aveCharWidth : m_.numberingLeft;
}

void PageComposer::IndexFinishPage() {
    TranscriptReader none;
    FinishPage(none);
}

void PageComposer::IndexNextColumn() {
    ++column_;
    if (column_ >= columnCount_) {
        IndexFinishPage();
        IndexStartPage();
    } else {
        columnX_ += columnWidth_;
        y_ = columnTop_;
    }
}

void PageComposer::IndexNewLine() {
    y_ += entryHeight_;
    if (y_ + entryHeight_ >= columnBottom_) IndexNextColumn();
}

void PageComposer::PrintWordIndexPages(WordIndex& index, int volumeCount, bool severalTogether) {
    if (pageOpen_) {
        TranscriptReader none;
        FinishPage(none);
    }
    index.FinishWordIndex();
    indexMode_ = true;
    backPage_ = false;
    columnBottom_ = footerStart_ > 0 ? footerStart_ : m_.physicalOffsetY + (info_.linesPerPage() + 8) * 2 * m_.halfLine;
    // IndexStartPage numbers each page it starts: on from the last transcript page.
    indexPageNumber_ = lastPageNumber_;
    IndexStartPage();
    int wordIndexRoot = 0;
    if (opt_.pdf) wordIndexRoot = rootWordIndex_ = dev_.SetBookmark(0, "Word Index");

    dev_.SelectFont(indexRegularFont_);
    const TextMetrics regular = dev_.GetTextMetrics();
    entryHeight_ = std::max(1, regular.height);
    dev_.SelectFont(titleFont_);
    const TextMetrics title = dev_.GetTextMetrics();
    dev_.SelectFont(indexBoldFont_);
    const TextMetrics bold = dev_.GetTextMetrics();
    dev_.SetTextCharacterExtra(0);
    extraNow_ = 0;

    ListingOptions lo;
    lo.style = ListingStyle::FullPage;
    lo.volumeCount = volumeCount;
    lo.links = !opt_.pdf ? ListingLinks::None : severalTogether ? ListingLinks::VolumePageLine : ListingLinks::PageLine;
    WordIndexListing listing(index, lo);
    ListingItem item;
    int groupBookmark = 0;
    int lineX = 0;  // offset within the column
    auto place = [&](const std::string& text, const TextMetrics& font) {
        int w = dev_.TextExtent(text).width;
        if (lineX + w + font.aveCharWidth >= columnWidth_) {
            IndexNewLine();
            lineX = 0;
        }
        int x = columnX_ + lineX;
        dev_.DrawText(x, y_, text);
        lineX += w;
    };
    while (listing.Next(item)) {
        switch (item.kind) {
            case ListingItemKind::Heading: {
                if (y_ + title.height + 3 * entryHeight_ > columnBottom_) IndexNextColumn();
                IndexNewLine();
                if (y_ == columnTop_) y_ += entryHeight_;
                int pen = dev_.SelectPen(framePen_);
                auto rule = [&] {
                    dev_.MoveTo(columnX_ + title.aveCharWidth, y_);
                    dev_.LineTo(columnX_ + columnWidth_ - 2 * title.aveCharWidth, y_);
                };
                rule();
                dev_.SelectFont(titleFont_);
                int w = dev_.TextExtent(item.text).width;
                dev_.DrawText(columnX_ + (columnWidth_ - w) / 2, y_, item.text);
                y_ += title.height;
                dev_.SelectFont(indexRegularFont_);
                rule();
                dev_.SelectPen(pen);
                y_ += m_.charHeight / 3;
                if (opt_.pdf) groupBookmark = dev_.SetBookmark(wordIndexRoot, item.text);
                break;
            }
            case ListingItemKind::Word: {
                dev_.SelectFont(indexBoldFont_);
                bool coloured = StyleApplies(info_.fullPageStyleLetter(0), opt_.pdf);
                Colour previous = coloured ? dev_.SetTextColour(info_.fpIndexWordColour()) : 0;
                dev_.DrawText(columnX_, y_, item.text);
                if (coloured) dev_.SetTextColour(previous);
                lineX = dev_.TextExtent(item.text).width;
                if (opt_.pdf) dev_.SetBookmark(groupBookmark, item.word);
                break;
            }
            case ListingItemKind::CountMark:
                place(item.text, bold);
                dev_.SelectFont(indexRegularFont_);
                break;
            case ListingItemKind::VolumeMark:
                dev_.SelectFont(indexRegularFont_);
                place(item.text, regular);
                break;
            case ListingItemKind::Reference:
                dev_.SelectFont(indexRegularFont_);
                if (opt_.pdf && !item.link.empty()) {
                    Colour previous = dev_.SetTextColour(RGB(0, 0, 255));
                    place(item.text, regular);
                    dev_.SetHyperlink(item.link);
                    dev_.SetTextColour(previous);
                } else {
                    place(item.text, regular);
                }
                break;
            case ListingItemKind::WordEnd:
                IndexNewLine();
                lineX = 0;
                break;
        }
    }
    dev_.SelectFont(textFont_);
    IndexFinishPage();
    indexMode_ = false;
}

}  // namespace qv
