// One transcript line inside its cell: the line prefix, question and answer emphasis,
// the word index, the line bookmark, the fitting into the cell width, time stamps, and
// the dot commands with a print effect in the condensed printer.
#include <algorithm>
#include <cstring>

#include "common/files.h"
#include "common/format.h"
#include "condensed/composer.h"
#include "condensed/composerparts.h"
#include "printcore/emphasis.h"
#include "printcore/runrender.h"
#include "printcore/signature.h"
#include "printcore/units.h"
#include "transcript/attributes.h"
#include "transcript/codetags.h"
#include "transcript/timestamps.h"
#include "wordindex/linknames.h"
#include "wordindex/wordindex.h"

namespace qv {

namespace {

constexpr Colour kLinkBlue = RGB(0, 0, 255);

// Rounds up so that a shrink step taken per character covers the whole excess: 7 over 3 gives 3. A
// divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

bool CondensedComposer::StyleAllowed(int k) const { return StyleApplies(info_.condensedStyleLetter(k), opt_.pdf); }

std::string CondensedComposer::LineBookmarkName(int32_t page, int line, int volume) const {
    return LineBookmarkTitle(ListingStyle::Condensed, volume, page, line, SeveralVolumesTogether());
}

// Handles one line in a fixed order: page range, closing the old cell, opening the new one, then
// the dot command or the text. The range is updated before any test of what is drawn, so
// index-only runs have it as well.
void CondensedComposer::PrintLine(TranscriptReader& reader, int volume, WordIndex* index) {
    int32_t page = reader.pageNumber;
    lowest_ = std::min(lowest_, page);
    highest_ = std::max(highest_, page);
    currentVolume_ = volume;
    bool isDot = reader.dotCode[0] != 0;
    // Stored before CellEnd runs below, so the caption is already set when the page that this
    // command ends is closed.
    if (isDot && std::strcmp(reader.dotCode, "CP") == 0 && reader.argCount >= 2 && (reader.lineFlags & LF_END_PAGE)) {
        cpText_ = reader.args[reader.argCount - 1];
        cpAsked_ = true;
    }
    // One line can carry both flags; the old cell has to close before CellStart opens the next.
    if (reader.lineFlags & LF_END_PAGE) CellEnd(reader, false);
    if (reader.lineFlags & LF_NEW_PAGE) CellStart(reader);
    if (isDot) {
        DotEffect(reader);
        // Dot commands that stand for a numbered line still take up space: an empty numbered line
        // gets its prefix and two line units, while completing a numbered line adds the one unit
        // still owed.
        if (!opt_.IndexOnly() && cellOpen_) {
            if (reader.lineFlags & LF_EMPTY_NUMBERED_LINE) {
                DrawPrefix(reader.lineNumber, (reader.formatState & FMT_NO_LINE_NUMBERS) != 0);
                y_ += 2 * g_.lineH;
                lastLine_ = reader.lineNumber;
            }
            if (reader.lineFlags & LF_COMPLETE_NUMBERED_LINE) y_ += g_.lineH;
        }
        // Leaves before EndAttributeLine, so a dot command between two text lines does not disturb
        // the attributes carried from one to the other.
        return;
    }
    PrintTextLine(reader, volume, index);
    EndAttributeLine(attrs_, reader.softReturn != 0);
}

void CondensedComposer::PrintTextLine(TranscriptReader& reader, int volume, WordIndex* index) {
    int lineVolume = (volumes_.count >= 2 && !volumes_.hasLabel) ? volume : reader.volumeNumber;
    uint8_t fs = reader.formatState;
    bool second = (fs & FMT_SINGLE_SPACING) && !(fs & FMT_SINGLE_FIRST_GIVEN);

    // Question and answer emphasis.
    const std::string codes = QaEmphasisCodes(reader.currentLine, reader, CondensedQaEmphasis(info_), opt_.pdf);
    std::string text = ReplaceVolumeTags(codes + reader.currentLine, volumes_);

    std::vector<uint16_t> bits = ScanAttributes(text, attrs_, ScanOptions(), true, reader.previousSoftReturn != 0);
    // Emphasis codes put in front of the line hold for this line only.
    for (char c : codes) attrs_.carried ^= AttributeOfCode(static_cast<unsigned char>(c));

    // The word index collects the text as it is printed, redactions masked.
    if (copy_ == 0 && opt_.wordIndex != 'N' && index)
        index->IndexLine(IndexedText(text, bits), lineVolume, reader.pageNumber, reader.lineNumber);

    if (opt_.IndexOnly() || !cellOpen_) return;

    bool blank = (fs & FMT_NO_LINE_NUMBERS) || second;
    DrawPrefix(reader.lineNumber, blank);
    if (!second) lastLine_ = reader.lineNumber;

    if (opt_.pdf && !second) {
        if (opt_.wordIndex == 'Y')
            dev_.SetBookmark(pageBookmark_, LineBookmarkName(reader.pageNumber, reader.lineNumber, lineVolume));
        if (aitBookmarks_) aitBookmarks_->Line(reader.pageNumber, reader.lineNumber);
    }

    DrawFitted(x_ + 3 * cw_, y_, text, &bits, (fs & FMT_SINGLE_SPACING) != 0);
    y_ += g_.lineH;
    if (LinePrintsTimeStamp(reader, timeStamps_)) dev_.DrawText(x_ + g_.cellW - 9 * cw_, y_, TimeStampText(reader));
    if (!(fs & FMT_SINGLE_SPACING)) y_ += g_.lineH;
}

std::vector<int> CondensedComposer::Advances(std::string& text) const {
    std::vector<int> adv(text.size());
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        adv[i] = widths_.w[static_cast<unsigned char>(text[i])];
        width += adv[i];
    }
    if (!proportional_) {
        while (width > g_.cellW - 3 * maxCw_ && !text.empty() && text[0] == ' ') {
            width -= adv.front();
            adv.erase(adv.begin());
            text.erase(0, 1);
        }
        if (width > g_.cellW - 3 * maxCw_) {
            int cut = (width + 3 * maxCw_ - g_.cellW) / (static_cast<int>(text.size()) + 1);
            for (int& a : adv) a -= cut;
        }
    } else if (opt_.fontAutoSize) {
        int excess = width + dev_.TextExtent("25  ").width - g_.cellW;
        if (excess > 0 && maxChars_ > 0) {
            int step = CeilDiv(excess, maxChars_);
            for (size_t i = adv.size(); i-- > 0 && excess > 0;) {
                adv[i] -= step;
                excess -= step;
            }
        }
    } else if (maxWidth_ > g_.cellW && maxChars_ > 0) {
        int step = CeilDiv(maxWidth_ - g_.cellW, maxChars_);
        for (int& a : adv) a -= step;
    }
    // The squeezes above work in truncated steps (and the proportional ones from the
    // widest line, not this one): a line may still reach past the cell's right frame,
    // which stands cellW after the cell's left edge, the text 3 characters in. No glyph
    // ends past it: the line's own excess is taken from every advance, rounded up,
    // counting the last glyph at its full width.
    if (adv.size() > 1) {
        long inkEnd = widths_.w[static_cast<unsigned char>(text.back())];
        for (size_t i = 0; i + 1 < adv.size(); ++i) inkEnd += adv[i];
        const long over = inkEnd - (g_.cellW - 3 * cw_);
        if (over > 0) {
            const int step =
                static_cast<int>((over + static_cast<long>(adv.size()) - 2) / (static_cast<long>(adv.size()) - 1));
            for (int& a : adv) a -= step;
        }
    }
    return adv;
}

void CondensedComposer::DrawFitted(int x, int y, std::string text, const std::vector<uint16_t>* bitsIn, bool halfLine) {
    if (text.empty()) return;
    halfLine = halfLine && HalfLineFontWanted();
    if (halfLine) HalfLineFont();
    std::vector<uint16_t> bits;
    if (bitsIn) bits = *bitsIn;
    if (bits.size() != text.size()) bits.assign(text.size(), 0);
    MaskRedacted(text, bits);  // before the fitting measures the characters
    // Leading blanks dropped by the fitting take their attributes with them.
    size_t before = text.size();
    std::vector<int> adv = Advances(text);
    bits.erase(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(before - text.size()));
    if (halfLine) {
        // Scaled about the middle of the text width: positions and advances alike, each
        // character keeping its place in proportion.
        const int em = TextCharacterHeight();
        const int middle = x + info_.textWidth() * cw_ / 2;
        int start = x, scaledStart = middle - MulDiv(middle - x, g_.lineH, em);
        x = scaledStart;
        for (int& a : adv) {
            const int next = start + a;
            const int scaledNext = middle - MulDiv(middle - next, g_.lineH, em);
            a = scaledNext - scaledStart;
            start = next;
            scaledStart = scaledNext;
        }
    }
    if (!HasAttributes(bits)) {
        if (halfLine) dev_.SelectFont(halfLine_.id);
        dev_.DrawTextAdvances(x, y, text, adv);
        if (halfLine) dev_.SelectFont(text_.id);
        return;
    }
    RenderRuns(dev_, text, bits, adv, x, y, RunStyleOfLine(halfLine));
    if (halfLine) dev_.SelectFont(text_.id);
}

RunStyle CondensedComposer::RunStyleOfLine(bool halfLine) const {
    RunStyle style;
    style.textFont = halfLine ? halfLine_.id : text_.id;
    style.smallFont = small_.id;
    style.runFont = halfLine ? HalfLineFontRequest() : CellFontRequest();
    style.boldWeight = info_.textWeight() >= 5 ? kFontWeightHeavy : kFontWeightBold;
    // PDF output always uses bold and underlined fonts; printer output follows the
    // information file.
    style.boldByFont = opt_.pdf || info_.boldByFont() == 'Y';
    style.underlineByFont = opt_.pdf || info_.underlineByFont() == 'Y';
    style.overstrikeBold = !opt_.pdf;
    style.overstrikeSteps = dpiX_ / 150;
    style.dashPen = dashPen_;
    style.metrics = halfLine ? halfLine_.tm : text_.tm;
    style.questionColour = info_.questionColour();
    style.answerColour = info_.answerColour();
    return style;
}

void CondensedComposer::DotEffect(TranscriptReader& reader) {
    std::string code = reader.dotCode;
    auto value = [&](int k) { return reader.argCount > k ? reader.argValues[k] : 0; };
    bool canDraw = sideOpen_ && !opt_.IndexOnly();
    if (code == "MH") {
        sideHeader_ = TrimRight(reader.dotArgument);
    } else if (code == "MF") {
        sideFooter_ = TrimRight(reader.dotArgument);
    } else if (code == "H1" || code == "H2" || code == "H3" || code == "HE") {
        int n = code == "HE" ? 1 : code[1] - '0';
        if (n > 1 && std::strchr(reader.currentLine, '#')) {
            // A header that carries the page number is the cell's header line.
            info_.setHeaderText(1, info_.headerText(n));
            info_.setHeaderText(n, headerSnapshot_[n - 1]);
            info_.setPageNumberHeaderLine(1);
        }
        for (int i = 0; i < 3; ++i) headerSnapshot_[i] = info_.headerText(i + 1);
        LayoutHeaderLines(layout_, info_);
    } else if (code.size() == 2 && code[0] == 'F' && ((code[1] >= '1' && code[1] <= '5') || code[1] == 'O')) {
        LayoutFooterLines(layout_, info_);
    } else if (code == "L1") {
        LayoutFirstLine(layout_, info_);
    } else if (code == "PO") {
        info_.setFooterLeftColumn(static_cast<int16_t>(reader.dotNumber));
        leftX_ = HeldDeviceUnits(static_cast<long long>(reader.dotNumber) * dpiX_ / 10);
    } else if (code == "ES") {
        signature_.seen = true;
        signature_.cellCounter = cellCounter_;
        // Twips from the printable area's corner, truncated; the width is in tenths of
        // an inch, the height in lines.
        SignatureLineRequest request;
        request.x = x_ + 3 * cw_;
        request.y = y_;
        request.dpiX = dpiX_;
        request.dpiY = dpiY_;
        if (reader.argCount >= 2) request.widthTenthsOfInch = reader.argValues[1];
        if (reader.argCount >= 3) request.height = static_cast<long long>(reader.argValues[2]) * g_.lineH;
        request.rounding = TwipsRounding::TowardZero;
        StoreSignatureBox(PlaceSignature(request), signature_);
        bool picture = !signaturePicture_.empty() && FileExists(ResolveFileName(signaturePicture_));
        if (picture) {
            signature_.width = 500;
            signature_.height = 500;
        }
        if (opt_.pdf && opt_.digitallySign && picture && canDraw)
            DrawBitmapOrTell(HeldDeviceUnits(static_cast<long long>(value(1)) * cw_ + x_), -(y_ + 50),
                             HeldDeviceUnits(static_cast<long long>(value(1)) * cw_),
                             HeldDeviceUnits(static_cast<long long>(value(2)) * g_.lineH), signaturePicture_);
    } else if (code == "IM") {
        InlinePictureCommand(reader);
    } else if (code == "LH" || code == "LF") {
        if (opt_.roughDraft) return;
        Logo& l = code == "LH" ? logoHeader_ : logoFooter_;
        l = Logo{};
        if (reader.args[0][0] == 0) return;
        int fw = footer_.tm.aveCharWidth;
        l.set = true;
        l.picture = reader.args[0];
        l.x = HeldDeviceUnits(
            (static_cast<long long>(info_.footerLeftColumn()) + value(1) + info_.numberColumnWidth() + 2) * fw);
        const long long lift = static_cast<long long>(reader.argValues[4]) * g_.lineH / 3;
        l.y = HeldDeviceUnits(code == "LH" ? lift : -(static_cast<long long>(pm_.physicalHeight) - 2LL * offY_ + lift));
        l.width = HeldDeviceUnits(static_cast<long long>(value(2)) * fw);
        l.height = HeldDeviceUnits(static_cast<long long>(value(3)) * g_.lineH);
        logosDrawn_ = false;
    } else if (code == "LK") {
        if (!opt_.pdf || !canDraw || !cellOpen_) return;
        // The link prints as plain text: control codes go, and redacted characters are
        // masked in the drawn text, the link's target and its bookmark alike.
        std::string text = PlainPrintedText(DecodeCodeTags(TrimRight(reader.dotArgumentText)), opt_.printRedacted);
        if (!link_.id) {
            FontRequest r = CellFontRequest();
            r.underline = true;
            link_ = MakeFont(r);
        }
        dev_.SelectFont(link_.id);
        Colour old = dev_.SetTextColour(kLinkBlue);
        dev_.DrawText(x_ + 3 * maxCw_, y_, text);
        // A device without links draws the text alone.
        (void)dev_.SetHyperlink(text);
        dev_.SetTextColour(old);
        dev_.SelectFont(text_.id);
        dev_.SetBookmark(0, text);
        y_ += 2 * g_.lineH;
        lastLine_ = reader.lineNumber;
    } else if (code == "VL") {
        if (!opt_.pdf || !canDraw) return;
        NavigationAtDrawingPoint();
        std::string name = reader.argCount >= 2 ? std::string(reader.args[1]) : std::string();
        if (name.empty()) name = StringPrintf("Volume %d", reader.dotNumber);
        dev_.SetBookmark(volumesRoot_, name);
    }
}

}  // namespace qv
