// One transcript line as ink: prefix, question label, time stamp, question and answer
// styling, attribute runs, quote format, redaction and link lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fullpage/composer.h"
#include "fullpage/composerparts.h"
#include "printcore/emphasis.h"
#include "printcore/runrender.h"
#include "wordindex/wordindex.h"

namespace qv {

std::vector<uint16_t> PageComposer::TagScan(std::string& text, bool carry, bool continuation) {
    AttributeScanOptions options;
    options.printRedacted = opt_.printRedacted;
    options.formatQuotes = opt_.quoteFormat;
    return ScanAttributes(text, tags_, options, carry, continuation);
}

void PageComposer::ComposeTextLine(TranscriptReader& reader, std::string text, bool linkLine) {
    const uint8_t fs = reader.formatState;
    const bool secondLine = (fs & FMT_SINGLE_SPACING) && !(fs & FMT_SINGLE_FIRST_GIVEN);

    // The prefix: line number and the blanks after it.
    std::string prefix = NumberPrefix(reader.lineNumber, (fs & FMT_NO_LINE_NUMBERS) || secondLine);
    prefix.append(static_cast<size_t>(BlanksAfterNumber(info_)), ' ');

    const std::string lead = prefix.substr(0, prefix.size() - static_cast<size_t>(BlanksAfterNumber(info_)));
    const size_t labelStart = prefix.size();

    // The question label.
    if (reader.options & OPT_QUESTION_NUMBERING) {
        bool question = (reader.lineFlags & LF_QUESTION) != 0;
        std::string label = question ? std::to_string(reader.questionNumber) : std::string("     ");
        bool marker = !labelMarker_.empty();
        if (marker) label = labelMarker_;
        int gap = info_.questionNumberGap();
        if (gap <= 0) {
            if (question || marker) {
                if (text.size() < label.size()) text.resize(label.size(), ' ');
                text.replace(0, label.size(), label);
            }
        } else {
            if (label.size() < 5) prefix.append(5 - label.size(), ' ');
            prefix += label;
            prefix.append(static_cast<size_t>(gap), ' ');
        }
        labelMarker_.clear();
    }

    // Character extra space.
    dev_.SetTextCharacterExtra(m_.extra);
    extraNow_ = m_.extra;

    // The time stamp.
    std::string stamp;
    int stampX = -1;
    int stampColumn = -1;  // the character column of the text exports
    if (opt_.timeStamps != TimeStampSide::None && !(fs & FMT_SECTIONS) && !(reader.modeFlags & MODE_NO_TIME_STAMPS) &&
        !secondLine && !linkLine) {
        stamp = TimeStampOfLine(reader);
        if (opt_.timeStamps == TimeStampSide::Left) {
            stampX = LeftTimeStampX();
            stampColumn = stampX / std::max(1, m_.aveCharWidth);
        } else {
            int count = static_cast<int>(prefix.size()) + info_.textWidth() + info_.timeStampRightGap();
            stampX = count * m_.aveCharWidth + (m_.extra >= 1 ? count * m_.extra : 0);
            stampColumn = count;
        }
    }

    // Draw the prefix (a blank one too in a PDF, where a line bookmark points at it).
    DrawPrefix(prefix, y_, opt_.pdf);

    // Line bookmarks for the word index links and from the .ait entries.
    if (opt_.pdf && opt_.wordIndex) dev_.SetBookmark(pageBookmark_, LineTitle(reader.pageNumber, reader.lineNumber));
    if (aitBookmarks_ && !secondLine) aitBookmarks_->Line(reader.pageNumber, reader.lineNumber);

    // The text starts after the prefix.
    int x = PrefixWidth(prefix);

    // Question and answer styling.
    if (!linkLine) text.insert(0, QaEmphasisCodes(text, reader, FullPageQaEmphasis(info_), opt_.pdf));

    // Volume page tags.
    if (volumes && text.find("[>") != std::string::npos) text = ReplaceVolumeTags(text, *volumes);

    // Confidential text.
    if (replaceConfidential_ && (reader.options2 & OPT2_CO_MODE) && !linkLine) text = passConfidentialText_;

    // Attributes.
    std::vector<uint16_t> attrs = TagScan(text, true, reader.previousSoftReturn != 0);
    if (linkLine) {
        // A link line is drawn as one plain link run; its redacted characters are masked
        // first, so neither the drawn text nor the link's target shows them.
        MaskRedacted(text, attrs);
        std::fill(attrs.begin(), attrs.end(), 0);
        if (!attrs.empty()) attrs[0] = ATTR_LINK;
    }

    // Draw the text run by run, with the time stamp.
    RunRender(text, attrs, x, y_, stamp, stampX);

    // The text exports take the line as it was drawn.
    if (CollectingText()) {
        PrintedLine printed;
        printed.lineNumber = reader.lineNumber;
        printed.continuation = secondLine;
        printed.y = y_;
        printed.lead = lead;
        printed.gap = prefix.substr(lead.size(), labelStart - lead.size());
        printed.label = prefix.substr(labelStart);
        printed.text = text;
        printed.attrs = attrs;
        printed.attrs.resize(printed.text.size(), 0);
        MaskRedacted(printed.text, printed.attrs);
        // The stamp prints with the line's text (an empty line draws neither).
        if (!stamp.empty() && stampX >= 0 && !text.empty()) {
            printed.timeStamp = stamp;
            printed.timeStampColumn = std::max(0, stampColumn);
        }
        CollectLine(std::move(printed));
    }

    // The word index collects the text as it is printed.
    if (collectIndex_ && !linkLine) {
        std::string printed = IndexedText(text, attrs);
        int volume = volumes && volumes->hasLabel ? reader.volumeNumber : runningVolume_;
        collectIndex_->IndexLine(printed, volume, reader.pageNumber, reader.lineNumber);
    }

    // A hard line end clears the carried attributes.
    if (!linkLine) EndAttributeLine(tags_, reader.softReturn != 0);
}

void PageComposer::RunRender(const std::string& text, const std::vector<uint16_t>& attrs, int x, int y,
                             const std::string& timeStamp, int timeStampX) {
    if (text.empty()) return;
    dev_.SetTransparentBackground();
    const size_t n = text.size();
    std::vector<int> widths(n);
    for (size_t i = 0; i < n; ++i) widths[i] = CharWidth(static_cast<unsigned char>(text[i]));

    if (timeStampX >= 0) {
        dev_.SelectFont(timeFont_);
        bool coloured = StyleApplies(info_.timeStampColourLetter(), opt_.pdf);
        Colour previous = coloured ? dev_.SetTextColour(info_.timeStampColour()) : 0;
        dev_.DrawText(timeStampX, y, timeStamp);
        if (coloured) dev_.SetTextColour(previous);
        dev_.SelectFont(textFont_);
    }

    bool plain = true;
    for (uint16_t a : attrs)
        if (a & ~ATTR_LINK) {
            plain = false;
            break;
        }
    if (plain) {
        if (!attrs.empty() && (attrs[0] & ATTR_LINK)) {
            Colour previous = dev_.SetTextColour(RGB(255, 0, 0));
            if (opt_.pdf) dev_.SetBookmark(0, text);
            dev_.DrawText(x, y, text);
            // A device without links draws the text alone.
            if (opt_.pdf) (void)dev_.SetHyperlink(text);
            dev_.SetTextColour(previous);
        } else {
            dev_.DrawText(x, y, text);
        }
        return;
    }

    // Attributed text: the shared run renderer, at the advances measured above (with
    // the character extra space), drawn without further extra space.
    dev_.SetTextCharacterExtra(0);
    extraNow_ = 0;
    RunStyle style;
    style.textFont = textFont_;
    style.smallFont = smallFont_;
    InfoFont f = info_.font(2);
    style.runFont.height = -MulDiv(f.points > 0 ? f.points : 12, m_.dpiY, 72);
    style.runFont.face = f.face.empty() ? "Courier New" : f.face;
    style.runFont.weight = info_.fullPageTextWeight() * 100;
    style.boldWeight = kFontWeightHeavy;
    style.boldByFont = info_.boldByFont() == 'Y';
    style.underlineByFont = info_.underlineByFont() == 'Y';
    style.overstrikeBold = !opt_.pdf;
    style.overstrikeSteps = m_.dpiX / 150;
    style.dashPen = dashPen_;
    style.metrics = dev_.GetTextMetrics();
    style.questionColour = info_.fpQuestionColour();
    style.answerColour = info_.fpAnswerColour();
    RenderRuns(dev_, text, attrs, widths, x, y, style);
}

}  // namespace qv
