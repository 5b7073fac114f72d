// The condensed side composer's fonts, the start of a run and of a copy, and the cells
// and sides the transcript pages are printed in. The lines inside a cell are
// linerender.cpp's, the word index pages indexpages.cpp's.
#include "condensed/composer.h"
#include "condensed/composerparts.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/files.h"
#include "common/format.h"
#include "printcore/jobphases.h"
#include "printcore/units.h"
#include "render/fonts.h"
#include "transcript/codetags.h"

namespace qv {

namespace {

constexpr Colour kBlack = 0;

// The search is case-sensitive and finds `what` anywhere, so a style of "Bold Italic" matches both
// "Bold" and "Italic", while "bold" matches neither.
bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

}  // namespace

// The record is kept twice: jobInfo_ stays as given, and info_ is the working record that
// StartCopy sets back from it. Trailing blanks are cut from the side texts because DrawSideText
// centres by character count, and blanks at the end would push the visible text to the left.
CondensedComposer::CondensedComposer(PrintDevice& device, const InfoRecord& info, const CondensedOptions& options,
                                     const VolumeTable& volumes, UserInterface& ui)
    : dev_(device), jobInfo_(info), info_(info), opt_(options), volumes_(volumes), ui_(ui) {
    sideHeader_ = TrimRight(opt_.headerText);
    sideFooter_ = TrimRight(opt_.footerText);
    timeStamps_ = opt_.printTimeStamps;
}

// Deletes the fonts through dev_, so the device has to outlive the composer. Fonts that were not
// made have id 0 and are passed over.
CondensedComposer::~CondensedComposer() {
    for (RunFont* f : {&text_, &small_, &header_, &footer_, &heading_, &indexBold_, &indexRegular_, &link_, &halfLine_})
        Release(*f);
}

// ---------------------------------------------------------------------------------
// Fonts.

int CondensedComposer::FontHeightFor(int points) const {
    // points × dpiY ÷ 72, rounded; held within the int range for a damaged
    // information file's sizes.
    long long v = static_cast<long long>(points) * dpiY_;
    // Adding 36, half of 72, rounds to the nearest unit: 10 points at 300 dpi give 3036 / 72 = 42.
    // The lower bound is one above the smallest int because callers negate the result, and the
    // smallest int has no positive counterpart.
    return static_cast<int>(
        std::clamp<long long>((v + 36) / 72, std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max()));
}

// With autoSize the height stays 0 and `autoWidth` alone sets the size; otherwise the size comes
// from the points of font entry 8 and the width is left alone. HalfLineFontRequest and
// MakeTextFont test which of the two is not 0 to know what to scale.
FontRequest CondensedComposer::TextFontRequest(bool autoSize, int autoWidth) const {
    InfoFont f = info_.font(8);
    FontRequest r;
    r.face = f.face;
    r.pitch = kFixedPitch;
    r.weight = info_.textWeight() * 100;
    if (autoSize) {
        r.height = 0;
        r.width = autoWidth;
        r.charset = 0;
    } else {
        // A reporter allowed proportional fonts gets the face chosen, not a fixed stand-in.
        if (info_.proportionalFonts() == 'Y') r.pitch = 0;
        r.height = -FontHeightFor(f.points);
        // A bold style overrides the weight taken from the information record, for instance 4 *
        // 100 = 400.
        if (Contains(f.style, "Bold")) r.weight = kFontWeightBold;
        r.italic = Contains(f.style, "Italic") || Contains(f.style, "Oblique");
    }
    return r;
}

FontRequest CondensedComposer::CellFontRequest() const {
    // The division happens only with a measured line length: a cell 1200 units wide and 60
    // characters give a width of 20. Otherwise the width is 0.
    return TextFontRequest(opt_.fontAutoSize, opt_.fontAutoSize && maxChars_ > 0 ? g_.cellW / maxChars_ : 0);
}

// The metrics can be read only while the font is selected, so the new font is selected for a
// moment and the previous one put back. The caller's selection is therefore unchanged, and the
// caller owns the font until it calls Release.
CondensedComposer::RunFont CondensedComposer::MakeFont(const FontRequest& request) {
    RunFont f;
    f.id = dev_.CreateFont(request);
    int previous = dev_.SelectFont(f.id);
    f.tm = dev_.GetTextMetrics();
    dev_.SelectFont(previous);
    return f;
}

// Setting the id to 0 makes a second call harmless and tells HalfLineFont to make its font again.
void CondensedComposer::Release(RunFont& font) {
    if (font.id) dev_.DeleteFont(font.id);
    font.id = 0;
}

int CondensedComposer::TextCharacterHeight() const { return text_.tm.height - text_.tm.internalLeading; }

// True when the characters are taller than lineH, half the step between two numbered lines. A true
// result also means that the character height is above 0, which the division in
// HalfLineFontRequest relies on.
bool CondensedComposer::HalfLineFontWanted() const { return g_.lineH > 0 && TextCharacterHeight() > g_.lineH; }

// Scales whichever dimension the cell font is asked for by. A width of 20 with lineH 30 and a
// character height of 40 becomes 15; it is held at 1 or more, because 0 would leave the width
// unset.
FontRequest CondensedComposer::HalfLineFontRequest() const {
    FontRequest r = CellFontRequest();
    if (r.height != 0) r.height = -g_.lineH;
    if (r.width != 0) r.width = std::max(1, MulDiv(r.width, g_.lineH, TextCharacterHeight()));
    return r;
}

// The font is made at first use and kept until MakeTextFont releases it, so a change of text font
// cannot leave an old half-line font behind.
const CondensedComposer::RunFont& CondensedComposer::HalfLineFont() {
    if (!halfLine_.id) halfLine_ = MakeFont(HalfLineFontRequest());
    return halfLine_;
}

// Makes the text font and the smaller font for sub- and superscripts, then refreshes what is
// derived from them. StartRun calls it before any line is measured, and FinishLayout calls it
// again under automatic sizing, when the cell width is known. halfLine_ goes too, since its size
// depends on the text font's metrics.
void CondensedComposer::MakeTextFont() {
    Release(text_);
    Release(halfLine_);
    int autoWidth = 0;
    if (opt_.fontAutoSize) {
        // Without a cell width or a measured line the width is an estimate: 4800 printable units
        // in 2 columns with 60 characters to a line give 40. Both divisors are held at 1 or more.
        if (g_.cellW > 0 && maxChars_ > 0)
            autoWidth = g_.cellW / maxChars_;
        else
            autoWidth =
                (W_ / std::max(1, ColumnsFor(opt_.pagesPerSide, opt_.order))) / std::max<int>(1, info_.textWidth());
    }
    FontRequest request = TextFontRequest(opt_.fontAutoSize, autoWidth);
    text_ = MakeFont(request);
    // Sub- and superscripts: the text font three points smaller (in proportion when
    // the font is made from the cell width).
    Release(small_);
    // A size of 0 or less counts as 12 points, so the division below has a usable divisor. 12
    // points become 9, and a requested width of 20 becomes 20 * 9 / 12 = 15.
    const int points = info_.font(8).points > 0 ? info_.font(8).points : 12;
    const int smaller = std::max(1, points - 3);
    if (request.height != 0) request.height = -FontHeightFor(smaller);
    // In 64 bits: a damaged information file's size is any number (the result is
    // never wider than the text font).
    if (request.width != 0)
        request.width =
            static_cast<int>(std::max<long long>(1, static_cast<long long>(request.width) * smaller / points));
    small_ = MakeFont(request);
    // The text font must be selected before MeasureCharWidths runs, because the device measures
    // with the selected font.
    dev_.SelectFont(text_.id);
    cw_ = text_.tm.aveCharWidth;
    lh0_ = text_.tm.height;
    maxCw_ = text_.tm.maxCharWidth;
    proportional_ = !text_.tm.fixedPitch;
    MeasureCharWidths();
}

// Fills a width for each byte value so that MeasureLine can add up a line without asking the
// device. Control codes get 0. The table holds for the current text font and has to be refilled
// when that changes.
void CondensedComposer::MeasureCharWidths() {
    for (int c = 0; c < 256; ++c) {
        if (c < 32) {
            widths_.w[c] = 0;
            continue;
        }
        std::string s(1, static_cast<char>(c));
        widths_.w[c] = dev_.TextExtent(s).width;
    }
}

// ---------------------------------------------------------------------------------
// Start of the run.

void CondensedComposer::StartRun() {
    // Opens the sequence the layout depends on: StartRun, then MeasureLine for the transcript's
    // lines, then FinishLayout, and StartCopy before a copy is drawn. The page size and resolution
    // come first because the font heights need dpiY_ and the estimated width needs W_.
    pm_ = dev_.PageSize();
    W_ = pm_.printableWidth;
    H_ = pm_.printableHeight;
    offX_ = pm_.marginLeft;
    offY_ = pm_.marginTop;
    dpiX_ = pm_.dpiX;
    dpiY_ = pm_.dpiY;
    dashPen_ = dev_.CreatePen(7, kBlack);
    boxPen_ = dev_.CreatePen(std::max<int>(1, info_.boxLineWidth()), kBlack);
    // With the count at 0, MakeTextFont uses its estimate and not a line length left from an
    // earlier run.
    maxChars_ = 0;
    maxWidth_ = 0;
    MakeTextFont();
}

// Records the longest and widest line seen and returns the number of characters kept, without
// control codes. The count stored in maxChars_ is the index of the last character kept: "ab" with
// two blanks after it is cut to "ab", gives n = 1 and returns 2. An empty line gives 0 for both.
int CondensedComposer::MeasureLine(const char* line) {
    int len = static_cast<int>(std::strlen(line));
    // The last character above the blank, scanning back to the second character.
    int n = len - 1;
    while (n > 1 && static_cast<unsigned char>(line[n]) <= 32) --n;
    if (n < 0) n = 0;
    // From here n is lowered once for each control code dropped before it, so it keeps pointing at
    // the last character of `work`: "a", a tab and "b" start with n = 2 and end with n = 1.
    int cut = std::min(len, n + 1);
    std::string work;
    for (int i = 0; i < cut; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 32)
            work.push_back(static_cast<char>(c));
        else if (i <= n)
            --n;
    }
    if (n < 0) n = 0;
    maxChars_ = std::max(maxChars_, n);
    int width = 0;
    for (unsigned char c : work) width += widths_.w[c];
    // A new widest line sets maxChars_ to its own count even when an earlier, narrower line had
    // more characters. With proportional fonts the two need not be the same line.
    if (width > maxWidth_) {
        maxWidth_ = width;
        maxChars_ = n;
    }
    return static_cast<int>(work.size());
}

// Needs the measurements of the whole transcript, since the extremes found by MeasureLine are
// final here. The header and footer fonts are made before the geometry, which takes their heights
// as input.
void CondensedComposer::FinishLayout() {
    // Makes room for the line number and its blanks: four characters in width as well as in count.
    // The extent is taken with the text font, which MakeTextFont left selected.
    maxWidth_ += dev_.TextExtent("25  ").width;
    maxChars_ += 4;

    InfoFont h = info_.font(6), f = info_.font(9), t = info_.font(8);
    // Header and footer fonts: the entry's face, size and style, fixed pitch.
    auto entryRequest = [&](const InfoFont& entry) {
        FontRequest r;
        r.face = entry.face;
        r.height = -FontHeightFor(entry.points);
        r.weight = Contains(entry.style, "Bold") ? kFontWeightBold : kFontWeightNormal;
        r.italic = Contains(entry.style, "Italic") || Contains(entry.style, "Oblique");
        r.pitch = kFixedPitch;
        return r;
    };
    header_ = MakeFont(entryRequest(h));
    headerColour_ = h.colour;
    footer_ = MakeFont(entryRequest(f));
    footerColour_ = f.colour;
    FontRequest tr;
    tr.face = t.face;
    tr.height = -FontHeightFor(14);
    tr.weight = kFontWeightBold;
    tr.pitch = kFixedPitch;
    heading_ = MakeFont(tr);

    GeometryInput in;
    in.W = W_;
    in.H = H_;
    in.offX = offX_;
    in.offY = offY_;
    in.dpiX = dpiX_;
    in.dpiY = dpiY_;
    in.cw = cw_;
    in.lh0 = lh0_;
    in.headerHeight = header_.tm.height;
    in.footerHeight = footer_.tm.height;
    in.footerDescent = footer_.tm.descent;
    in.pagesPerSide = opt_.pagesPerSide;
    in.order = opt_.order;
    in.bind = opt_.bind;
    in.withNotes = opt_.withNotes;
    in.linesPerPage = info_.linesPerPage();
    in.numberFromLine2 = info_.numberFromLine2();
    in.bodyFlag3 = info_.bodyFlag(2);
    g_ = ComputeGeometry(in);
    leftX_ = g_.leftX;

    if (opt_.fontAutoSize) MakeTextFont();  // width cellW ÷ maxChars, metrics read again

    // Word index columns and their Verdana fonts.
    indexColumns_ = info_.indexColumns() < 1 ? 6 : info_.indexColumns();
    indexColW_ = IndexColumnWidth(W_, g_.leftX, indexColumns_);
    if (opt_.IndexWanted()) {
        int size = FittedFontSize(dev_, "Verdana", indexColW_, 20, 0);
        FontRequest vr = PointFontRequest(dev_, "Verdana", size, 0);
        indexRegular_ = MakeFont(vr);
        // The bold index font is the regular request with a different weight, so the two share
        // face and size; the row height h_ is taken from the bold one.
        vr.weight = kFontWeightBold;
        indexBold_ = MakeFont(vr);
        h_ = indexBold_.tm.height;
    }
    // Drawing code counts on the text font being the selected one between operations; DrawSideText
    // returns to it as well.
    dev_.SelectFont(text_.id);
}

// ---------------------------------------------------------------------------------
// Copies.

void CondensedComposer::StartCopy(int copyIndex) {
    // Starts the copy from the job's own record, dropping whatever was changed in info_ while the
    // copy before it was printed.
    info_ = jobInfo_;
    copy_ = copyIndex;
    cellCounter_ = 0;
    // No side is opened here: the flag makes the first CellStart do it, so a copy that prints no
    // cell starts no side.
    newSideNeeded_ = true;
    frontSide_ = true;
    column_ = row_ = 0;
    x_ = LeftEdge();
    y_ = g_.firstRowY;
    cellOpen_ = false;
    sideOpen_ = false;
    attrs_ = AttributeState{};
    layout_ = HeaderFooterLayout{};
    pendingPictures_.clear();
    // Bookmark ids belong to one document. Zero means not made yet, and the root entries are made
    // again when they are first needed.
    pageIndexRoot_ = pageBookmark_ = volumesRoot_ = 0;
    documentStarted_ = false;
    pendingVolume_ = 0;
    if (aitBookmarks_) aitBookmarks_->Reset();
    for (int i = 0; i < 3; ++i) headerSnapshot_[i] = info_.headerText(i + 1);
    volumesWanted_ = opt_.pdf && (volumes_.count >= 2 || volumes_.hasLabel);
    // One volume chosen of several (no .VL commands): the "Volumes" root holds it.
    if (opt_.pdf && volumes_.count >= 2 && volumes_.chosenVolume > 0 && !volumes_.hasLabel)
        pendingVolume_ = volumes_.chosenVolume;
}

// A null or empty file leaves aitBookmarks_ unset, and the other methods test for that. The
// pointer is kept, so the file has to outlive its use here, and the callback captures this
// composer.
void CondensedComposer::SetBookmarkSource(const AitFile* ait) {
    ait_ = ait;
    aitBookmarks_.reset();
    if (ait_ && !ait_->empty())
        aitBookmarks_ = std::make_unique<AitBookmarks>(*ait_, [this](int parent, const std::string& text) {
            return dev_.SetBookmark(parent, text);
        });
}

void CondensedComposer::EntryStart(TranscriptReader& reader, int volume) {
    reader.lineFlags &= static_cast<uint8_t>(~LF_END_PAGE);
    LayoutFooterLines(layout_, info_);
    LayoutHeaderLines(layout_, info_);
    if (opt_.pdf && volumes_.count >= 2 && volumes_.chosenVolume == 0 && !volumes_.hasLabel) pendingVolume_ = volume;
}

// The volume is only noted, because its bookmark has to point to a place on an open side;
// NavigationAtDrawingPoint sets it when the next cell starts. A chosen volume or volume labels
// keep it from being noted here.
void CondensedComposer::VolumeChanged(int volume) {
    if (opt_.pdf && volumes_.count >= 2 && volumes_.chosenVolume == 0 && !volumes_.hasLabel) pendingVolume_ = volume;
}

// Sets the bookmarks that were waiting for a drawing point. The "Volumes" root is made on the
// first call of a document, ahead of the entry for a volume, which needs it as parent. Clearing
// pendingVolume_ keeps the entry from being repeated at the next cell.
void CondensedComposer::NavigationAtDrawingPoint() {
    if (!opt_.pdf || !sideOpen_) return;
    if (!documentStarted_) {
        documentStarted_ = true;
        if (volumesWanted_ && !volumesRoot_) volumesRoot_ = dev_.SetBookmark(0, "Volumes");
        if (aitBookmarks_) aitBookmarks_->StartDocument();
    }
    if (pendingVolume_ > 0) {
        dev_.SetBookmark(volumesRoot_, StringPrintf("Volume %d", pendingVolume_));
        pendingVolume_ = 0;
    }
}

void CondensedComposer::SkipLine(TranscriptReader& reader) {
    if (reader.dotCode[0] != 0) {
        // A picture read before the first selected page belongs to the page that
        // follows it: it waits; a skipped text line shows that page is not printed.
        if (std::strcmp(reader.dotCode, "IM") == 0) InlinePictureCommand(reader);
        return;
    }
    pendingPictures_.clear();
    // The text is scanned for its effect on attrs_ alone: an attribute switched on in a skipped
    // line and still open has to be in force when printing begins.
    std::string text = reader.currentLine;
    ScanAttributes(text, attrs_, ScanOptions(), true, reader.previousSoftReturn != 0);
    EndAttributeLine(attrs_, reader.softReturn != 0);
}

AttributeScanOptions CondensedComposer::ScanOptions() const {
    AttributeScanOptions o;
    o.printRedacted = opt_.printRedacted;
    o.formatQuotes = opt_.formatQuotes;
    return o;
}

// ---------------------------------------------------------------------------------
// Cells.

int32_t CondensedComposer::LeftEdge() const {
    // With left binding the back of a sheet uses the narrow margin, since the bound edge lies on
    // the other side once the sheet is turned. Front sides and other bindings use leftX_.
    if (!frontSide_ && opt_.bind == BindAt::Left) return g_.narrowLeftX;
    return leftX_;
}

// Opens a page and returns to its first cell. The caller has already worked out a position for the
// next cell; the values set here replace it.
void CondensedComposer::StartSide() {
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.StartPage();
    sideOpen_ = true;
    ++sides_;
    logosDrawn_ = false;
    if (!opt_.roughDraft) {
        dev_.SelectPen(boxPen_);
        DrawSideText(sideHeader_, header_, headerColour_, g_.topMargin);
    }
    // Must come before DrawFrames and the cells; the edge depends on frontSide_, which EndSide may
    // have turned over since the last side.
    x_ = LeftEdge();
    y_ = g_.firstRowY;
    if (!opt_.roughDraft) DrawFrames();
    column_ = row_ = 0;
    newSideNeeded_ = false;
    firstOnSide_ = lastOnSide_ = 0;
}

// A frame starts one character to the left of the cell's text and half a line above it. Its width
// and height are larger by the same amounts, so it still ends at the cell's right and lower edges.
// The steps of cellH + rowGap and cellW + colGap must match those in CellStart, or text and frames
// drift apart.
void CondensedComposer::DrawFrames() {
    int left = LeftEdge() - cw_;
    for (int c = 0; c < g_.columns; ++c) {
        int top = g_.firstRowY - lh0_ / 2;
        for (int r = 0; r < g_.rows; ++r) {
            dev_.Rectangle(left, top, left + g_.cellW + cw_, top + g_.cellH + lh0_ / 2);
            top += g_.cellH + g_.rowGap;
        }
        left += g_.cellW + g_.colGap;
    }
}

void CondensedComposer::EndSide() {
    newSideNeeded_ = true;
    if (!opt_.roughDraft) {
        DrawSideText(sideFooter_, footer_, footerColour_, g_.bottomY);
        std::string caption = StringPrintf("Pages %d to %d", firstOnSide_, lastOnSide_);
        const std::string& job = opt_.jobName;
        int y = g_.bottomY + lh0_ / 3;
        int left = LeftEdge() - cw_;
        // The text ends one average character short of the right edge: "Pages 1 to 4" has 12
        // characters and starts 13 character widths before it.
        auto rightOf = [&](const std::string& s) {
            return LeftEdge() + g_.totalW - (static_cast<int>(s.size()) + 1) * cw_;
        };
        // The job name and the page caption change places on the back, so they mirror each other
        // when the sheet is turned.
        if (frontSide_) {
            if (!job.empty()) dev_.DrawText(left, y, job);
            dev_.DrawText(rightOf(caption), y, caption);
        } else {
            dev_.DrawText(left, y, caption);
            if (!job.empty()) dev_.DrawText(rightOf(job), y, job);
        }
    }
    // The viewer's page box shows the pages the side holds, as its caption does
    // ("1-4"); with several volumes the volume too, as the word index names a page.
    if (opt_.pdf && firstOnSide_ != 0) {
        const bool volumes = SeveralVolumesTogether();
        std::string label = volumes ? PageBookmarkTitle(firstVolumeOnSide_, firstOnSide_, true)
                                    : std::to_string(firstOnSide_);
        // A side that holds one page gets a single number. Across volumes the end is written even
        // when the page numbers agree: page 5 of volume 1 up to page 5 of volume 2 ends in "-2:5".
        if (lastOnSide_ != firstOnSide_ || (volumes && currentVolume_ != firstVolumeOnSide_)) {
            label += '-';
            if (volumes && currentVolume_ != firstVolumeOnSide_) label += std::to_string(currentVolume_) + ":";
            label += std::to_string(lastOnSide_);
        }
        dev_.SetPageLabel(label);
    }
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.EndPage();
    sideOpen_ = false;
    // Turned over after the captions are drawn, as they depend on the side just finished.
    // Single-sided jobs stay on the front.
    if (opt_.doubleSided) frontSide_ = !frontSide_;
}

// Centres by character count times average width: 20 characters of 40 units on a width of 4800
// start at (4800 - 800) / 2 = 2000. The old colour and the text font are put back for the cells.
void CondensedComposer::DrawSideText(const std::string& text, const RunFont& font, Colour colour, int y) {
    dev_.SelectFont(font.id);
    Colour old = dev_.SetTextColour(colour);
    if (!text.empty()) dev_.DrawText((W_ - static_cast<int>(text.size()) * font.tm.aveCharWidth) / 2, y, text);
    dev_.SetTextColour(old);
    dev_.SelectFont(text_.id);
}

// A blank prefix has the same three characters as a numbered one, such as " 5 ", so text placed at
// x_ + 3 * cw_ stays in line.
void CondensedComposer::DrawPrefix(int number, bool blank) {
    std::string p = blank ? std::string("   ") : StringPrintf("%2d ", number);
    dev_.DrawText(x_, y_, p);
}

void CondensedComposer::DrawBitmapOrTell(int x, int y, int width, int height, const std::string& picture) {
    pictures_.Draw(dev_, ui_, picture, x, y, width, height);
}

void CondensedComposer::InlinePictureCommand(const TranscriptReader& reader) {
    if (opt_.roughDraft || opt_.IndexOnly()) return;
    // Arguments left out of the command count as 0. A seventh argument other than 0 limits the
    // picture to PDF output.
    auto value = [&](int k) { return reader.argCount > k ? reader.argValues[k] : 0; };
    if (value(6) != 0 && !opt_.pdf) return;
    InlinePicture pic;
    pic.picture = reader.args[0];
    pic.column = value(1);
    pic.width = value(2);
    pic.height = value(3);
    pic.halfLines = reader.argValues[7];
    if (reader.argCount > 5) pic.bookmark = reader.args[5];
    // At the top of a page (first line, or after a page end) its cell is not open yet:
    // the picture waits for that cell and is drawn below the cell's header line.
    if (!cellOpen_) {
        pendingPictures_.push_back(pic);
        return;
    }
    DrawInlinePicture(pic);
}

void CondensedComposer::DrawInlinePicture(const InlinePicture& pic) {
    // The 3 skips the line-number prefix. The products are formed in 64 bits because column and
    // size come from the transcript and could exceed an int before HeldDeviceUnits takes them.
    int x = HeldDeviceUnits((static_cast<long long>(pic.column) + 3) * cw_ + x_);
    int y = HeldDeviceUnits(y_ + static_cast<long long>(pic.halfLines) * g_.lineH / 2);
    DrawBitmapOrTell(x, y, HeldDeviceUnits(static_cast<long long>(pic.width) * cw_),
                     HeldDeviceUnits(static_cast<long long>(pic.height) * g_.lineH), pic.picture);
    if (opt_.pdf && !pic.bookmark.empty()) dev_.SetBookmark(0, pic.bookmark);
}

void CondensedComposer::DrawLogos() {
    if (opt_.roughDraft || logosDrawn_) return;
    for (Logo* l : {&logoHeader_, &logoFooter_}) {
        if (!l->set || l->failed) continue;
        // The logo is marked before the call below, so a missing file is still handed to the
        // drawing code once and later sides leave it out.
        if (!FileExists(ResolveFileName(l->picture))) l->failed = true;
        DrawBitmapOrTell(l->x, l->y, l->width, l->height, l->picture);
    }
    logosDrawn_ = true;
}

// Builds the header line from the header text and the page number, then moves down by a full line
// step even when nothing was printed, so the body starts at the same height in every cell.
void CondensedComposer::DrawHeaderLine(TranscriptReader& reader) {
    LayoutHeaderLines(layout_, info_);
    std::string line;
    const int width = info_.textWidth();
    const bool numbered = !(reader.formatState & FMT_NO_PAGE_NUMBER);
    // A centred or right-aligned header with the page number: the number takes the
    // place of its "#" and the header is aligned as a whole.
    const std::string pageText = std::to_string(reader.pageNumber);
    const bool merged = numbered && !opt_.removeHeaderText && info_.pageNumberHeaderColumn() <= width &&
                        AlignedHeaderCarriesPageNumber(layout_, info_, 0, pageText);
    if (merged) {
        std::string text = HeaderTextWithPageNumber(layout_, info_, 0, pageText);
        int column = (layout_.headerAlign[0] & ALIGN_CENTRE)
                         ? CentreColumn(text, width)
                         : RightColumn(text, info_.textWidth() + info_.numberColumnWidth() + 2);
        line = std::string(static_cast<size_t>(column), ' ') + text;
    } else if (!opt_.removeHeaderText) {
        std::string text = HeaderLineText(layout_, info_, 0);
        if (!text.empty()) line = std::string(static_cast<size_t>(std::max(0, layout_.header[0].column)), ' ') + text;
    }
    if (numbered && !merged) {
        // A header line setting of 0, or a column beyond the text width, puts the bare number at
        // the right end. A setting of 1 uses the given column with the texts before and after it;
        // with any other value this line gets no number.
        int column = info_.pageNumberHeaderColumn();
        if (info_.pageNumberHeaderLine() == 0 || column > width)
            InsertPageNumber(line, reader.pageNumber, width, "", "");
        else if (info_.pageNumberHeaderLine() == 1)
            InsertPageNumber(line, reader.pageNumber, column, info_.beforePageText(), info_.afterPageText());
    }
    line = PlainPrintedText(DecodeCodeTags(line), opt_.printRedacted);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) DrawFitted(x_ + 3 * cw_, y_, line, nullptr);
    y_ += 2 * g_.lineH;
}

// Moves to the next cell, opening a side if one is due, and draws what stands above the
// transcript's lines. The position is relative to the cell before it, so cells must be started in
// order.
void CondensedComposer::CellStart(TranscriptReader& reader) {
    if (opt_.IndexOnly()) return;
    // With 2 columns and 4 rows filled downwards, the fifth cell finds row_ at 4, moves x_ one
    // column to the right and returns to row 0. Across, the third cell finds column_ at 2, goes
    // back to the left edge and down one row.
    if (opt_.order == PageOrder::TopToBottom) {
        if (row_ >= g_.rows) {
            x_ += g_.cellW + g_.colGap;
            row_ = 0;
            ++column_;
        }
    } else {
        if (column_ >= g_.columns) {
            column_ = 0;
            ++row_;
        }
        x_ = column_ != 0 ? x_ + g_.cellW + g_.colGap : LeftEdge();
    }
    y_ = (g_.cellH + g_.rowGap) * row_ + g_.firstRowY;
    if (newSideNeeded_) StartSide();
    if (opt_.pdf && !captionTitled_) {
        // The header lines the transcript set before its first page name the case.
        captionTitled_ = true;
        const std::string caption = CaseCaption(info_, std::string());
        if (!caption.empty()) dev_.SetDocumentTitle(caption);
    }
    dev_.SelectFont(text_.id);
    DrawLogos();
    NavigationAtDrawingPoint();

    DrawHeaderLine(reader);
    lastLine_ = reader.firstLineNumber - 1;
    if (reader.modeFlags & MODE_FIRST_LINE) {
        DrawPrefix(1, (reader.formatState & FMT_NO_LINE_NUMBERS) != 0);
        LayoutFirstLine(layout_, info_);
        std::string first =
            PlainPrintedText(DecodeCodeTags(std::string(layout_.firstLine, strnlen(layout_.firstLine, 120))),
                             opt_.printRedacted);
        while (!first.empty() && first.back() == ' ') first.pop_back();
        if (!first.empty()) DrawFitted(x_ + 3 * cw_, y_, first, nullptr);
        y_ += 2 * g_.lineH;
        lastLine_ = 1;
    }

    {
        // The waiting list is emptied before the pictures are drawn, at the height reached below
        // the header and any first line.
        std::vector<InlinePicture> waiting;
        waiting.swap(pendingPictures_);
        for (const InlinePicture& pic : waiting) DrawInlinePicture(pic);
    }

    // Advances to the position after this cell while x_ and y_ stay on the current one; the wrap
    // is left to the next CellStart.
    if (opt_.order == PageOrder::TopToBottom)
        ++row_;
    else
        ++column_;
    ++cellCounter_;
    cellPage_ = reader.pageNumber;

    if (opt_.pdf && opt_.wordIndex == 'Y') {
        if (!pageIndexRoot_) pageIndexRoot_ = dev_.SetBookmark(0, "Page Index");
        const std::string title = PageBookmarkTitle(currentVolume_, reader.pageNumber, SeveralVolumesTogether());
        pageBookmark_ = dev_.SetBookmark(pageIndexRoot_, title);
    }
    if (firstOnSide_ == 0) {
        firstOnSide_ = reader.pageNumber;
        firstVolumeOnSide_ = currentVolume_;
    }
    lastOnSide_ = reader.pageNumber;
    // From here on InlinePictureCommand draws at once and CellEnd has a cell to close.
    cellOpen_ = true;
}

// Closes the open cell, and the side too when this was its last cell. A second call for the same
// cell does nothing, because cellOpen_ is already false. `full` leaves out the filling with
// numbered blank lines.
void CondensedComposer::CellEnd(TranscriptReader& reader, bool full) {
    if (opt_.IndexOnly() || !cellOpen_) return;
    uint8_t fs = reader.formatState;
    int lines = info_.linesPerPage();
    if (!full && lastLine_ < lines) {
        if ((fs & FMT_SINGLE_SPACING) && (fs & FMT_SINGLE_FIRST_GIVEN)) y_ += g_.lineH;
        // With 25 lines to a page and lastLine_ at 22, the prefixes 23, 24 and 25 are drawn here.
        for (int n = lastLine_ + 1; n <= lines; ++n) {
            DrawPrefix(n, (fs & FMT_NO_LINE_NUMBERS) != 0);
            if (cpAsked_ && !cpText_.empty()) DrawFitted(x_ + 3 * cw_, y_, cpText_, nullptr);
            y_ += 2 * g_.lineH;
        }
        lastLine_ = lines;
    }
    cpAsked_ = false;
    if (opt_.withNotes) {
        y_ += lh0_ / 3;
        // The rule is broken by the seven characters of " Notes ": a cell of 1070 units with
        // characters of 10 leaves (1070 - 70) / 2 = 500 on either side.
        int len = (g_.cellW - 7 * cw_) / 2;
        int x0 = x_ - cw_;
        dev_.SelectPen(boxPen_);
        dev_.MoveTo(x0, y_);
        dev_.LineTo(x0 + len, y_);
        dev_.DrawText(x0 + len, y_ - lh0_ / 3, " Notes ");
        dev_.MoveTo(x0 + len + 7 * cw_, y_);
        dev_.LineTo(x0 + len + 7 * cw_ + len, y_);
    }
    y_ += g_.rowGap;
    cellOpen_ = false;
    // cellCounter_ runs on through the copy, so a multiple of the cells per side marks a full
    // side: with 4 cells, at 4, 8 and 12.
    if (cellCounter_ != 0 && cellCounter_ % g_.cells == 0) EndSide();
}

void CondensedComposer::CompletePage(TranscriptReader& reader) { CellEnd(reader, false); }

// Ends a partly filled side early. With 4 cells to a side and 5 used, the counter goes up to 8, so
// the next cell counts as the first of a new side and the test in CellEnd stays in step.
void CondensedComposer::CompleteSide() {
    if (opt_.IndexOnly() || !sideOpen_) return;
    if (cellCounter_ % g_.cells == 0) return;
    cellCounter_ = (cellCounter_ / g_.cells + 1) * g_.cells;
    EndSide();
}

// Adds a blank back so that what follows starts on a new sheet. EndSide turns frontSide_ over, so
// the current side has to be closed before this is called.
void CondensedComposer::EmptyBackSideIfNeeded() {
    if (!opt_.doubleSided || frontSide_) return;
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.StartPage();
    (void)dev_.EndPage();
    ++sides_;
    frontSide_ = !frontSide_;
}

// Rounds the signature's cell count up to a side number: with 4 cells to a side, cell 4 gives 7 /
// 4 = 1 and cell 5 gives 8 / 4 = 2. 0 means that no signature was seen.
int CondensedComposer::SignatureSide() const {
    if (!signature_.seen) return 0;
    return (signature_.cellCounter + g_.cells - 1) / g_.cells;
}

}  // namespace qv
