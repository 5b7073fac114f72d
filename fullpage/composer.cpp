// Page layout: measures, fonts, frame, header and footer blocks, numbered lines,
// pictures and the layout dot commands.
#include "fullpage/composer.h"
#include "common/integers.h"
#include "common/text.h"
#include "fullpage/composerparts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/files.h"
#include "common/format.h"
#include "common/ui.h"
#include "pdf/pdfdevice.h"
#include "printcore/jobphases.h"
#include "printcore/pdfoutput.h"
#include "printcore/units.h"
#include "render/bitmap.h"
#include "render/fonts.h"
#include "render/recording.h"
#include "wordindex/wordindex.h"

namespace qv {

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// An empty string counts as blank too, because the search then finds nothing.
bool AllBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A header or footer text without its alignment marker (and the blanks before it).
std::string WithoutMarker(const std::string& text, const char* markers) {
    // Just the first character after the blanks can be a marker: "  ~Title" becomes "Title", while
    // "  Title" comes back unchanged with its blanks.
    size_t j = text.find_first_not_of(' ');
    if (j != std::string::npos && std::strchr(markers, text[j])) return text.substr(j + 1);
    return text;
}

}  // namespace

// Reads a decimal text as a whole number of hundredths, without floating point. A single decimal
// digit means tenths: "12.5" gives 12 * 100 + 50 = 1250, and "12.25" gives 1225.
int HundredthsOfText(const std::string& text) {
    // For an empty or all-blank text the search returns npos; held to the size, it makes an empty
    // view where substr would otherwise throw.
    const size_t start = std::min(text.find_first_not_of(' '), text.size());
    int whole = LeadingInteger<int>(std::string_view(text).substr(start));
    int fraction = 0;
    if (const size_t dot = text.find('.', start); dot != std::string::npos) {
        fraction = LeadingInteger<int>(std::string_view(text).substr(dot + 1));
        if (fraction < 10) fraction *= 10;
    }
    return whole * 100 + fraction;
}

// The texts are six characters of the information file: computed in 64 bits (a damaged
// one, "999999", times the resolution does not fit an int) and held within an inch
// either way, so the page arithmetic that multiplies them by line and character
// counts stays in range.
int PitchExtra(const std::string& pitchText, int dpiX) {
    // The extra space after a character, in device units, measured from a neutral 12.00. "13.00"
    // at 600 dpi gives 100 * 600 / 12000 = 5, "12.00" gives 0, and smaller values give a negative
    // extra that tightens the line.
    const long long v = static_cast<long long>(HundredthsOfText(pitchText)) - 1200;
    return static_cast<int>(std::clamp<long long>(v * dpiX / 12000, -dpiX, dpiX));
}

int HalfLineFromText(const std::string& halfLineText, int dpiY) {
    // The text counts in 48ths of an inch: "4.00" at 600 dpi gives 400 * 600 / 4800 = 50 units, so
    // a full line of two halves is 100 units, a sixth of an inch.
    const long long v = static_cast<long long>(HundredthsOfText(halfLineText)) * dpiY / 4800;
    return static_cast<int>(std::clamp<long long>(v, -dpiY, dpiY));
}

// Takes the largest value that still fits, again and again: 1994 becomes m, cm, xc, iv, so
// "mcmxciv". Numbers outside 1 to 3999 come back in ordinary digits.
std::string RomanNumeral(int32_t n, bool upper) {
    if (n <= 0 || n >= 4000) return std::to_string(n);
    // The values must stay in falling order with the subtractive pairs in between; with "iv" after
    // "i", 4 would come out as "iiii".
    static constexpr struct {
        int value;
        const char* text;
    } kParts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                  {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& p : kParts)
        while (n >= p.value) {
            out += p.text;
            n -= p.value;
        }
    if (upper)
        for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The stamp is the eight characters from position 31 of the companion line. A line shorter than 39
// characters can't hold it whole and gets the zero stamp.
std::string TimeStampOfLine(const TranscriptReader& reader) {
    std::string companion(Bounded(reader.companionLine, TRANSCRIPT_LINE_SIZE));
    if (companion.size() >= 39) return companion.substr(31, 8);
    return "00:00:00";
}

// Nothing is asked of the device here; measures and fonts come with Prepare. The job's settings
// are taken into two members, because BeginPass restores the working one from the other.
PageComposer::PageComposer(PrintDevice& device, const InfoRecord& info, const ComposerOptions& options,
                           UserInterface& ui)
    : dev_(device), jobInfo_(info), info_(info), opt_(options), ui_(ui) {}

// Release talks to the device, so the device must still exist when the composer is destroyed.
PageComposer::~PageComposer() { Release(); }

// ---------------------------------------------------------------------------------
// Measures and fonts

int PageComposer::CreateTextLikeFont(int points, int weight, bool italic, bool underline, const std::string& face) {
    FontRequest r;
    if (points <= 0) points = 12;
    // A negative height asks for the character height without internal leading, as in the Windows
    // font call: 12 points at 600 dpi give -100.
    r.height = -MulDiv(points, m_.dpiY, 72);
    r.weight = weight;
    r.italic = italic;
    r.underline = underline;
    r.face = face.empty() ? "Courier New" : face;
    return dev_.CreateFont(r);
}

// The caller owns the font returned: Release knows nothing of it, and DrawBlockLine deletes it
// after its line.
int PageComposer::CreateSlotFont(int slot) {
    InfoFont f = info_.font(slot);
    int weight = Contains(f.style, "Bold") ? kFontWeightBold : kFontWeightNormal;
    bool italic = Contains(f.style, "Italic") || Contains(f.style, "Oblique");
    return CreateTextLikeFont(f.points, weight, italic, f.underline, f.face);
}

// Must run before the first page and again after a change of device measures or fonts. The order
// inside matters: measures first, then the fonts sized from them, then the character widths read
// from the selected text font.
void PageComposer::Prepare() {
    // A second call would otherwise overwrite the numbers of fonts the device still holds.
    Release();
    PageMeasures pm = dev_.PageSize();
    m_ = FullPageMeasures{};
    // A device that reports no resolution is treated as 600 dpi, so the scaled sizes below do not
    // collapse to zero.
    m_.dpiX = pm.dpiX > 0 ? pm.dpiX : 600;
    m_.dpiY = pm.dpiY > 0 ? pm.dpiY : 600;
    m_.horzRes = pm.printableWidth;
    m_.physicalOffsetX = pm.marginLeft;
    m_.physicalOffsetY = pm.marginTop;
    m_.physicalHeight = pm.physicalHeight;
    m_.extra = PitchExtra(info_.pitchText(), m_.dpiX);
    m_.halfLine = HalfLineFromText(info_.halfLineText(), m_.dpiY);
    m_.sixth = m_.dpiY / 6;
    // The frame is given in sixths of an inch down and tenths across, and its top is shifted by
    // two sixths: a top of 1 at 600 dpi lies at 3 * 600 / 6 = 300. Height and width are added to
    // the top and left edges, so those come first.
    m_.frameTop = (info_.frameTop() + 2) * m_.dpiY / 6;
    m_.frameLeft = info_.frameLeft() * m_.dpiX / 10;
    m_.frameBottom = info_.frameHeight() * m_.dpiY / 6 + m_.frameTop;
    m_.frameRight = info_.frameWidth() * m_.dpiX / 10 + m_.frameLeft;
    // Sets numberingLeft, which the text width on the next line subtracts. With left time stamps
    // this is repeated below, once the stamp has been measured.
    SetNumberColumn(info_.footerLeftColumn());
    m_.textWidth = m_.horzRes - m_.numberingLeft - m_.physicalOffsetX;
    m_.oneX150 = m_.dpiX / 150;
    m_.oneY150 = m_.dpiY / 150;

    InfoFont text = info_.font(2);
    InfoFont stamp = info_.font(12);
    int textWeight = Contains(text.style, "Bold") ? kFontWeightBold : info_.fullPageTextWeight() * 100;
    bool textItalic = Contains(text.style, "Italic") || Contains(text.style, "Oblique");
    int points = text.points > 0 ? text.points : 12;
    titleFont_ = CreateTextLikeFont(14, kFontWeightBold, false, false, text.face);
    textFont_ = CreateTextLikeFont(points, textWeight, textItalic, false, text.face);
    numberFont_ = CreateTextLikeFont(points, kFontWeightBold, false, false, "Courier New");
    // Three points below the text, but at least one, since a size of 0 would be turned into 12 by
    // CreateTextLikeFont.
    smallFont_ = CreateTextLikeFont(std::max(1, points - 3), info_.fullPageTextWeight() * 100, false, false, text.face);
    timeFont_ = CreateTextLikeFont(stamp.points, Contains(stamp.style, "Bold") ? kFontWeightBold : kFontWeightNormal,
                                   Contains(stamp.style, "Italic") || Contains(stamp.style, "Oblique"), false,
                                   stamp.face.empty() ? text.face : stamp.face);

    dev_.SelectFont(textFont_);
    // The metrics are read without extra spacing; code that needs the pitch adds m_.extra itself
    // and would otherwise count it twice.
    dev_.SetTextCharacterExtra(0);
    extraNow_ = 0;
    TextMetrics tm = dev_.GetTextMetrics();
    m_.aveCharWidth = tm.aveCharWidth;
    m_.charHeight = tm.height;
    m_.maxCharWidth = tm.maxCharWidth;
    m_.descent = tm.descent;
    m_.proportional = !tm.fixedPitch;
    // One width for each byte value, so later measuring need not ask the device about single
    // characters.
    for (int c = 0; c < 256; ++c) charWidths_[c] = dev_.TextExtent(std::string(1, static_cast<char>(c))).width;
    // Left time stamps stand before the line numbers: the numbered text moves right
    // where the stamp would reach the number.
    if (opt_.timeStamps == TimeStampSide::Left) {
        // The stamp is measured in its own font with one blank behind it. The text font must be
        // selected again afterwards, as the drawing code relies on it being current.
        dev_.SelectFont(timeFont_);
        stampWidth_ = dev_.TextExtent("00:00:00 ").width;
        dev_.SelectFont(textFont_);
        // Starts from the column that was asked for, not the one already adjusted, so repeated
        // calls do not push the numbers further right.
        SetNumberColumn(askedNumberColumn_);
        m_.textWidth = m_.horzRes - m_.numberingLeft - m_.physicalOffsetX;
    }

    framePen_ = dev_.CreatePen(info_.framePenWidth(), RGB(0, 0, 0));
    dashPen_ = dev_.CreatePen(7, RGB(0, 0, 0));
    textColour_ = text.colour;
    dev_.SetTextColour(textColour_);

    // The word index fonts: 20 characters fill a column.
    columnCount_ = info_.fpIndexColumns() < 1 ? 6 : info_.fpIndexColumns();
    // The column count was replaced by 6 when below 1, so this division can't be by zero.
    columnWidth_ = m_.textWidth / columnCount_;
    indexRegularFont_ = CreateFittedFont(dev_, "Verdana", std::max(1, columnWidth_), 20, 0);
    indexBoldFont_ = CreateFittedFont(dev_, "Verdana", std::max(1, columnWidth_), 20, kPointFontSemiBold);
    dev_.SelectFont(textFont_);
    // Set last, because Release and SetTimeStamps take it as the sign that fonts and measures
    // exist.
    prepared_ = true;
}

void PageComposer::Release() {
    if (!prepared_) return;
    // The fonts are deselected before they are deleted, so the device is not left drawing with one
    // that is gone.
    dev_.SelectFont(0);
    dev_.SelectPen(0);
    for (int* f : {&titleFont_, &textFont_, &numberFont_, &smallFont_, &timeFont_, &indexRegularFont_, &indexBoldFont_})
        if (*f) {
            dev_.DeleteFont(*f);
            *f = 0;
        }
    prepared_ = false;
}

// How far a right-hand stamp would pass the printable width, or 0 when it fits. Column widths are
// added in characters and then scaled: 80 characters of 60 units plus a 9-character stamp take
// 5340, which is 540 too many on a width of 4800. Needs the metrics from Prepare.
int PageComposer::RightTimeStampOverhang() const {
    int gap = info_.questionNumberGap();
    int prefix = numberColumn_ + 2 + BlanksAfterNumber(info_) + (gap > 0 ? 5 + gap : 0);
    int count = prefix + info_.textWidth() + info_.timeStampRightGap();
    // A negative extra is left out, so tightened text is measured at its plain width and the
    // result is never too small on that account.
    int x = count * m_.aveCharWidth + (m_.extra >= 1 ? count * m_.extra : 0);
    int stampWidth = 9 * m_.aveCharWidth;
    int over = x + stampWidth - m_.horzRes;
    return over > 0 ? over : 0;
}

int RightTimeStampWidening(const InfoRecord& info, unsigned requests, UserInterface& ui) {
    // A recording device with the PDF page's measures stands in for the real one, so the overhang
    // can be known before an output exists. It is declared before the composer so that it is
    // destroyed after it.
    RecordingDevice probe(PdfPageMeasures(requests));
    ComposerOptions options;
    options.pdf = true;
    options.timeStamps = TimeStampSide::Right;
    PageComposer composer(probe, info, options, ui);
    composer.Prepare();
    return composer.RightTimeStampOverhang();
}

// ---------------------------------------------------------------------------------
// Passes and lines

void PageComposer::BeginPass(bool replaceConfidential, WordIndex* collectIndex) {
    // A pass starts again from the job's own settings, so whatever the previous pass changed in
    // the working copy has no effect on this one.
    info_ = jobInfo_;
    replaceConfidential_ = replaceConfidential;
    // A .CO command may replace this text during the pass; the job's own text is kept apart and
    // comes back with the next pass.
    passConfidentialText_ = confidentialText;
    collectIndex_ = collectIndex;
    runningVolume_ = 1;
    labelMarker_.clear();
    tags_ = AttributeState{};
    pagesOutput_ = 0;
    // This forgets an open page without ending it on the device, so the caller has to finish the
    // last page of a pass first.
    pageOpen_ = false;
    lastLine_ = 0;
    signature_ = SignatureLine{};
    layout_ = HeaderFooterLayout{};
    pageBookmark_ = 0;
    rootVolumes_ = 0;
    pendingPictures_.clear();
    pictureLines_ = 0;
}

void PageComposer::BeginEntry(TranscriptReader& reader) {
    // The entry's first line closes no page: the page it stands on is printed.
    reader.lineFlags &= static_cast<uint8_t>(~LF_END_PAGE);
    // Header and footer are laid out here because the first page may open before a header or
    // footer command has been read.
    LayoutFooterLines(layout_, info_);
    LayoutHeaderLines(layout_, info_);
}

void PageComposer::SkipLine(TranscriptReader& reader) {
    if (reader.dotCode[0] != 0) {
        // A picture read before the first selected page belongs to the page that
        // follows it: it waits; a skipped text line shows that page is not printed.
        if (std::strcmp(reader.dotCode, "IM") == 0) InlinePictureCommand(reader);
        return;
    }
    pendingPictures_.clear();
    std::string text(Bounded(reader.currentLine, TRANSCRIPT_LINE_SIZE));
    // The line isn't printed, but the scan still has to run for the attribute state it leaves: a
    // tag opened on a skipped page may still be in force on the first printed one. Its result is
    // dropped.
    TagScan(text, true, reader.previousSoftReturn != 0);
    EndAttributeLine(tags_, reader.softReturn != 0);
}

// Takes the reader's lines one by one and keeps the page in step with its flags. A text line
// closes the old page and opens the new one before it is placed. A dot command takes effect first
// and closes the page afterwards, so that .CP can still supply the text for the rest of the page
// it ends.
void PageComposer::HandleLine(TranscriptReader& reader) {
    titleVolume_ = volumes && volumes->hasLabel ? reader.volumeNumber : runningVolume_;
    if (reader.dotCode[0] == 0) {
        if ((reader.lineFlags & LF_END_PAGE) && pageOpen_) FinishPage();
        if ((reader.lineFlags & LF_NEW_PAGE) || !pageOpen_) StartPage(reader);
        PlaceTextLine(reader);
    } else {
        ApplyLayoutCommand(reader);
        if (reader.lineFlags & LF_END_PAGE) {
            if (pageOpen_) FinishPage();
        } else if (reader.lineFlags & LF_EMPTY_NUMBERED_LINE) {
            NumberedBlankLine(reader);
        } else if (reader.lineFlags & LF_COMPLETE_NUMBERED_LINE) {
            // Here the command completes a numbered line already half used, so just the second
            // half is added.
            y_ += m_.halfLine;
        }
    }
    // Recorded last, because FinishPage, called from above, needs the number and format of the
    // line before this one to fill up the old page.
    lastLine_ = reader.lineNumber;
    lastFormat_ = reader.formatState;
}

void PageComposer::PlaceTextLine(TranscriptReader& reader) {
    ComposeTextLine(reader, std::string(Bounded(reader.currentLine, TRANSCRIPT_LINE_SIZE)), false);
    y_ += m_.halfLine;
    // Single spacing uses one half line for a text line, other spacing two.
    if (!(reader.formatState & FMT_SINGLE_SPACING)) y_ += m_.halfLine;
}

std::string PageComposer::NumberPrefix(int lineNumber, bool blank) const {
    std::string p(static_cast<size_t>(std::max(0, numberColumn_)), ' ');
    p += blank ? std::string("  ") : StringPrintf("%2d", lineNumber);
    return p;
}

// Draws from x 0, since the blanks in the prefix do the positioning. With a proportional text font
// the fixed-width number font is used, as blanks would otherwise be too narrow; the text font is
// restored for the caller.
void PageComposer::DrawPrefix(const std::string& prefix, int y, bool always) {
    if (!always && AllBlank(prefix)) return;
    if (m_.proportional) dev_.SelectFont(numberFont_);
    dev_.DrawText(0, y, prefix);
    if (m_.proportional) dev_.SelectFont(textFont_);
}

int PageComposer::PrefixWidth(const std::string& prefix) {
    // The same font choice as in DrawPrefix; measured in another font, the text would not start
    // where the prefix ends.
    if (m_.proportional) dev_.SelectFont(numberFont_);
    int w = dev_.TextExtent(prefix).width;
    if (m_.proportional) dev_.SelectFont(textFont_);
    return w;
}

void PageComposer::NumberedBlankLine(TranscriptReader& reader) {
    // Without an open page there is nothing to number, and the line is dropped.
    if (!pageOpen_) return;
    dev_.SetTextCharacterExtra(m_.extra);
    extraNow_ = m_.extra;
    const std::string lead = NumberPrefix(reader.lineNumber, reader.formatState & FMT_NO_LINE_NUMBERS);
    DrawPrefix(lead, y_);
    CollectNumberedLine(lead, reader.lineNumber, std::string());
    // A full line whatever the spacing, in contrast to PlaceTextLine.
    y_ += 2 * m_.halfLine;
}

void PageComposer::CollectLine(PrintedLine line) {
    if (!CollectingText()) return;
    printedPage_.lines.push_back(std::move(line));
}

void PageComposer::CollectNumberedLine(const std::string& lead, int lineNumber, const std::string& text) {
    if (!CollectingText()) return;
    PrintedLine printed;
    printed.lineNumber = lineNumber;
    // Takes the current position, so this has to be called before y_ moves past the line.
    printed.y = y_;
    printed.lead = lead;
    // The blanks after the number are recorded just when text follows, so an empty line ends with
    // its number.
    if (!text.empty()) printed.gap.assign(static_cast<size_t>(BlanksAfterNumber(info_)), ' ');
    printed.text = text;
    CollectLine(std::move(printed));
}

// ---------------------------------------------------------------------------------
// Start and finish of a page

void PageComposer::DrawFrame() {
    int type = info_.frameType();
    int left = m_.frameLeft, top = m_.frameTop, right = m_.frameRight, bottom = m_.frameBottom;
    // Type 1 is a closed box drawn one unit inside the frame. Type 2 is three upright rules, two
    // of them at the left an eighteenth of an inch apart (33 units at 600 dpi), with no rules
    // across. Other types draw nothing.
    if (type == 1) {
        dev_.MoveTo(left + 1, top + 1);
        dev_.LineTo(left + 1, bottom - 1);
        dev_.LineTo(right - 1, bottom - 1);
        dev_.LineTo(right - 1, top + 1);
        dev_.LineTo(left + 1, top + 1);
    } else if (type == 2) {
        for (int x : {left + 1, left + m_.dpiX / 18, right + 1}) {
            dev_.MoveTo(x, top);
            dev_.LineTo(x, bottom);
        }
    }
}

std::string PageComposer::PageNumberText(int32_t page, uint8_t modeFlags, int column) const {
    std::string text;
    std::string before = info_.beforePageText(), after = info_.afterPageText();
    if (modeFlags & MODE_ROMAN)
        InsertPageNumberText(text, RomanNumeral(page, modeFlags & MODE_ROMAN_UPPER), column, before, after);
    else
        InsertPageNumber(text, page, column, before, after);
    return text;
}

void PageComposer::BuildHeaderBlock() {
    header_ = PageBlock{};
    int n = std::clamp<int>(info_.headerTopLines(), 0, PageBlock::kLines);
    int below = std::max<int>(0, info_.headerBottomLines());
    for (int i = 0; i < layout_.headerCount && i < 3 && n < PageBlock::kLines; ++i) {
        // Room for the blank lines below is kept free; a header text that would use it is left
        // out.
        if (below + n >= PageBlock::kLines) break;
        // The marker has done its work in the layout, which holds the alignment separately, and
        // must not be printed.
        header_.lines[n] = WithoutMarker(info_.headerText(i + 1), "~><");
        const bool numbered = !(pageFormat_ & FMT_NO_PAGE_NUMBER);
        const std::string page = (pageMode_ & MODE_ROMAN) ? RomanNumeral(pageNumber_, pageMode_ & MODE_ROMAN_UPPER)
                                                          : std::to_string(pageNumber_);
        if (numbered && AlignedHeaderCarriesPageNumber(layout_, info_, i, page)) {
            // A centred or right-aligned header the number would run into: the number
            // takes the place of its "#" and the header is aligned as a whole.
            header_.lines[n] = HeaderTextWithPageNumber(layout_, info_, i, page);
        } else if (i + 1 == info_.pageNumberHeaderLine() && info_.pageNumberHeaderColumn() > 0 && numbered) {
            // The number is kept beside the text and drawn at its own column, so it doesn't shift
            // the header's wording.
            header_.marks[n] = ALIGN_PAGE_NUMBER;
            header_.pageNumberText = PageNumberText(pageNumber_, pageMode_, info_.pageNumberHeaderColumn());
        }
        ++n;
    }
    header_.count = std::min(n + below, PageBlock::kLines);
}

void PageComposer::BuildFooterBlock() {
    footer_ = PageBlock{};
    int n = std::clamp<int>(info_.footerTopLines(), 0, PageBlock::kLines);
    for (int i = 0; i < layout_.footerCount && i < 5 && n < PageBlock::kLines; ++i) {
        // Blanks, not an empty string: DrawBlockLine moves an empty line by a sixth of an inch but
        // a non-empty footer by its font's height, so the footer keeps its depth.
        if (pageFormat_ & FMT_NO_FOOTER_TEXT)
            footer_.lines[n] = std::string(120, ' ');
        else
            footer_.lines[n] = WithoutMarker(std::string(Bounded(layout_.footerLines[i], FOOTER_TABLE_ENTRY)), "~<>");
        if (i + 1 == info_.pageNumberFooterLine() && info_.pageNumberFooterColumn() > 0 &&
            !(pageFormat_ & FMT_NO_PAGE_NUMBER)) {
            footer_.marks[n] = ALIGN_PAGE_NUMBER;
            footer_.pageNumberText = PageNumberText(pageNumber_, pageMode_, info_.pageNumberFooterColumn());
        }
        ++n;
    }
    footer_.count = n;
}

// Draws one line of a header or footer block and moves y_ below it. The page number goes first, in
// the text font, then the line's text in its slot font at the offset its alignment asks for. The
// same parts are laid over one string for the text exports.
void PageComposer::DrawBlockLine(const PageBlock& block, int b, bool header) {
    const int first = header ? info_.headerTopLines() : info_.footerTopLines();
    std::string prefix(static_cast<size_t>(std::max(0, numberColumn_)), ' ');
    if (header && info_.numberFromLine2() == 'Y' && b == first && !(pageFormat_ & FMT_NO_LINE_NUMBERS)) prefix += " 1";
    if (!AllBlank(prefix)) dev_.DrawText(0, y_, prefix);
    int w = dev_.TextExtent(prefix).width;
    if (block.marks[b] & ALIGN_PAGE_NUMBER) dev_.DrawText(w, y_, block.pageNumberText);

    // The text exports: the line as one string, its parts at their columns.
    PrintedLine printed;
    printed.kind = header ? PrintedLine::Kind::Header : PrintedLine::Kind::Footer;
    printed.y = y_;
    printed.lead = prefix;
    if (block.marks[b] & ALIGN_PAGE_NUMBER) OverlayText(printed.lead, block.pageNumberText, prefix.size());

    const std::string& line = block.lines[b];
    if (line.empty()) {
        CollectLine(printed);
        y_ += m_.sixth;
        return;
    }
    // A rough draft leaves out the footer texts except on the line that holds the page number; the
    // skipped lines still take up height.
    if (!header && opt_.roughDraft && b != first + info_.pageNumberFooterLine() - 1) {
        CollectLine(printed);
        y_ += m_.sixth;
        return;
    }
    // Slot 0 is the first header line and 1 the others; footers use 3, 4 and then 5. Slot 2 is the
    // body text, whose colour is restored at the end.
    int slot = header ? (b == first ? 0 : 1) : (b == first ? 3 : b == first + 1 ? 4 : 5);
    int font = CreateSlotFont(slot);
    dev_.SelectFont(font);
    dev_.SetTextColour(info_.font(slot).colour);
    std::string text = PlainPrintedText(line, opt_.printRedacted);
    int tw = dev_.TextExtent(text).width;
    int k = b - first;
    int offset = 0;
    // Blank lines above and below the texts have no alignment entry, so k must be checked before
    // it is used as an index.
    if (k >= 0 && k < (header ? 3 : 5)) {
        uint16_t align = header ? layout_.headerAlign[k] : layout_.footerAlign[k];
        // A footer centred by its "~" marker is centred like a plain one.
        uint16_t centred = header ? ALIGN_CENTRE : (ALIGN_CENTRE | ALIGN_CENTRE_MARKER);
        if (align & centred) {
            // The span to centre in is counted in tenths of an inch: 62 columns at 600 dpi make
            // 3720 units, and a text 720 wide is moved in by (3720 - 720) / 2 = 1500.
            int span = (info_.textWidth() + info_.numberColumnWidth() + 2) * m_.dpiX / 10;
            offset = std::max(0, (span - tw) / 2);
        } else if (align & ALIGN_RIGHT) {
            // Without a frame there is no right edge to align to. One is worked out from the text
            // columns and the extra pitch and kept in the measures for the lines that follow.
            if (m_.frameRight == 0) {
                int n = info_.textWidth() + info_.numberColumnWidth() + info_.footerLeftColumn() + 2;
                m_.frameRight = n * m_.dpiX / 10 + n * m_.extra;
            }
            // The prefix width is taken off because the text is drawn at w + offset. A text too
            // wide for the line starts right after the prefix.
            offset = std::max(0, m_.frameRight - tw - w);
        }
    }
    if (!AllBlank(text)) dev_.DrawText(w + offset, y_, text);
    if (CollectingText()) {
        const int unit = std::max(1, m_.columnUnit());
        // The offset in device units is turned back into character columns, so the exported line
        // resembles the printed one.
        OverlayText(printed.lead, text, prefix.size() + static_cast<size_t>(offset / unit));
        CollectLine(printed);
    }
    int height = dev_.GetTextMetrics().height;
    // The text font is selected before the slot font is deleted, which would otherwise still be in
    // use.
    dev_.SelectFont(textFont_);
    dev_.DeleteFont(font);
    dev_.SetTextColour(info_.font(2).colour);
    y_ += header ? m_.sixth : height;
}

void PageComposer::StartPage(const TranscriptReader& reader) {
    OpenPage(reader.formatState, reader.modeFlags, reader.pageNumber);
}

// Opens a page and draws what stands above its body. Pictures come first, so that the frame and
// text are drawn over them. The page's format, mode and number must be set before the header is
// built, since the header reads them. Word index pages come through here too, without frame, first
// line or waiting pictures.
void PageComposer::OpenPage(uint8_t formatState, uint8_t modeFlags, int32_t pageNumber) {
    if (pageOpen_) FinishPage();
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.StartPage();
    pageOpen_ = true;
    // The viewer's page box shows the number the page prints, or would print where
    // the number is suppressed; with several volumes the volume too, as the word
    // index names the page ("2:15"). Index pages print their number plainly.
    if (opt_.pdf && !indexMode_ && !captionTitled_) {
        // The header lines the transcript set before its first page name the case.
        captionTitled_ = true;
        const std::string caption = CaseCaption(info_, std::string());
        if (!caption.empty()) dev_.SetDocumentTitle(caption);
    }
    if (opt_.pdf) {
        std::string label = !indexMode_ && (modeFlags & MODE_ROMAN)
                                ? RomanNumeral(pageNumber, modeFlags & MODE_ROMAN_UPPER)
                                : std::to_string(pageNumber);
        // With several volumes printed together a page number alone may occur twice, so page 15 of
        // volume 2 is labelled "2:15".
        if (!indexMode_ && severalVolumesTogether()) label = std::to_string(titleVolume_) + ":" + label;
        dev_.SetPageLabel(label);
    }
    dev_.SelectFont(textFont_);
    dev_.SelectPen(framePen_);
    if (!opt_.roughDraft) {
        if (footerPicture_.set())
            DrawBitmapFile(footerPicture_.file, footerPicture_.x, footerPicture_.y, footerPicture_.width,
                           footerPicture_.height);
        if (headerPicture_.set())
            DrawBitmapFile(headerPicture_.file, headerPicture_.x, headerPicture_.y, headerPicture_.width,
                           headerPicture_.height);
    }
    y_ = m_.physicalOffsetY;
    pageFormat_ = formatState;
    pageMode_ = modeFlags;
    pageNumber_ = pageNumber;
    // Body pages are recorded for the text exports when a receiver is set; index pages are not.
    collecting_ = printedPages && !indexMode_;
    printedPage_ = PrintedPage{};
    printedPage_.pageNumber = pageNumber;
    printedPage_.volume = titleVolume_;
    if (!(pageMode_ & MODE_NO_BOX) && !opt_.roughDraft && !indexMode_) DrawFrame();
    dev_.SetTransparentBackground();
    dev_.SetTextCharacterExtra(m_.extra);
    extraNow_ = m_.extra;

    BuildHeaderBlock();
    for (int b = 0; b < header_.count; ++b) DrawBlockLine(header_, b, true);

    if ((pageMode_ & MODE_FIRST_LINE) && !indexMode_) DrawFirstLine();

    if (opt_.pdf && opt_.wordIndex) {
        // The parent bookmark is made with the first page that needs it and used again for the
        // following ones.
        if (!rootPageIndex_) rootPageIndex_ = dev_.SetBookmark(0, "Page Index");
        pageBookmark_ = dev_.SetBookmark(rootPageIndex_, VolumePageTitle(pageNumber_));
    }
    cpContinuation_ = false;
    ++pagesOutput_;
    // The line counters are cleared before the waiting pictures are drawn, because
    // DrawInlinePicture works out the free room from them.
    lastLine_ = 0;
    pictureLines_ = 0;
    if (!indexMode_) {
        std::vector<InlinePicture> waiting;
        // Swapping empties the member list at once, so the pictures belong to this page and can't
        // be drawn again on the next.
        waiting.swap(pendingPictures_);
        for (const InlinePicture& pic : waiting) DrawInlinePicture(pic);
    }
}

void PageComposer::DrawFirstLine() {
    LayoutFirstLine(layout_, info_);
    std::string prefix(static_cast<size_t>(std::max(0, numberColumn_)), ' ');
    prefix += " 1";
    if (pageFormat_ & FMT_NO_LINE_NUMBERS) prefix += "  ";
    prefix.append(static_cast<size_t>(BlanksAfterNumber(info_)), ' ');
    dev_.SetTextCharacterExtra(m_.extra);
    extraNow_ = m_.extra;
    if (!AllBlank(prefix)) dev_.DrawText(0, y_, prefix);
    int w = dev_.TextExtent(prefix).width;
    std::string text(Bounded(layout_.firstLine, sizeof layout_.firstLine));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::vector<uint16_t> attrs = TagScan(text, false, false);
    RunRender(text, attrs, w, y_, std::string(), -1);
    if (CollectingText()) {
        PrintedLine printed;
        printed.lineNumber = 1;
        printed.y = y_;
        printed.lead = prefix;
        printed.text = text;
        printed.attrs = attrs;
        // Redacted passages are masked in the exported copy after the page has been drawn from the
        // unmasked text.
        MaskRedacted(printed.text, printed.attrs);
        CollectLine(std::move(printed));
    }
    dev_.SetTextCharacterExtra(m_.extra);
    extraNow_ = m_.extra;
    y_ += m_.sixth;
    if (!(pageFormat_ & FMT_SINGLE_SPACING)) y_ += m_.halfLine;
}

// Completes the page: numbers the unused lines, draws the footer, hands the collected page to the
// text exports and ends it on the device. Does nothing when no page is open, so callers need not
// check.
void PageComposer::FinishPage() {
    if (!pageOpen_) return;
    dev_.SetTextCharacterExtra(m_.extra);
    extraNow_ = m_.extra;
    const uint8_t fs = lastFormat_;
    // In single spacing two text lines share a numbered line. If just the first of them was given,
    // the missing half line is added before going on, or the footer would sit too high.
    const bool halfGiven = (fs & FMT_SINGLE_SPACING) && (fs & FMT_SINGLE_FIRST_GIVEN);
    if (!indexMode_) {
        const int lpp = info_.linesPerPage();
        const int numbered = lpp - pictureLines_;  // the lines pictures took are not numbered
        if (lastLine_ < numbered) {
            if (halfGiven) y_ += m_.halfLine;
            for (int n = lastLine_ + 1; n <= numbered; ++n) {
                std::string line = NumberPrefix(n, fs & FMT_NO_LINE_NUMBERS);
                // Kept without the continuation text, because the exports take the number and the
                // text separately.
                const std::string lead = line;
                if (cpContinuation_) {
                    line.append(static_cast<size_t>(BlanksAfterNumber(info_)), ' ');
                    line += cpText_;
                }
                DrawPrefix(line, y_);
                CollectNumberedLine(lead, n, cpContinuation_ ? cpText_ : std::string());
                y_ += 2 * m_.halfLine;
            }
            lastLine_ = lpp + 1;
        } else if (halfGiven) {
            y_ += m_.halfLine;
        }
        footerStart_ = y_;
        lastPageNumber_ = pageNumber_;
    } else {
        // An index page has no numbered lines to fill; its footer starts at the foot of the
        // columns.
        y_ = columnBottom_;
        IndexRules(false);
    }
    BuildFooterBlock();
    for (int b = 0; b < footer_.count; ++b) DrawBlockLine(footer_, b, false);
    // Handed over after the footer has been drawn, since the footer lines are collected as well.
    if (CollectingText()) printedPages->Page(printedPage_);
    collecting_ = false;
    printedPage_ = PrintedPage{};
    if (indexMode_ && opt_.duplex) backPage_ = !backPage_;
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.EndPage();
    pageOpen_ = false;
}

void PageComposer::EmptyPage() {
    // A page the device refuses means a cancelled job or no open document, which
    // EndDocument reports to the job driver.
    (void)dev_.StartPage();
    (void)dev_.EndPage();
    // A blank sheet counts as output like a printed page.
    ++pagesOutput_;
}

// ---------------------------------------------------------------------------------
// Dot commands with a layout effect

void PageComposer::ApplyLayoutCommand(TranscriptReader& reader) {
    const std::string code = reader.dotCode;
    // An argument that was not given reads as 0, or as an empty text below, so the commands need
    // no checks of their own for it.
    auto arg = [&](int n) { return n < reader.argCount ? reader.argValues[n] : 0; };
    auto text = [&](int n) {
        return n < reader.argCount ? std::string(Bounded(reader.args[n], TRANSCRIPT_LINE_SIZE)) : std::string();
    };
    const int unit = m_.columnUnit();
    const int blanksAfter = BlanksAfterNumber(info_);

    if (code == "H1" || code == "H2" || code == "H3" || code == "HE") {
        LayoutHeaderLines(layout_, info_);
    } else if (code.size() == 2 && ((code[0] == 'F' && code[1] >= '1' && code[1] <= '5') || code == "FO")) {
        LayoutFooterLines(layout_, info_);
    } else if (code == "L1") {
        LayoutFirstLine(layout_, info_);
    } else if (code == "PO") {
        int column = reader.dotNumber;
        // Left stamps take up to nine columns, so .PO can't move the numbers further left than
        // that.
        if (opt_.timeStamps == TimeStampSide::Left && column < 9) column = 9;
        SetNumberColumn(column);
    } else if (code == "CP") {
        // The last argument is the text FinishPage repeats on the lines left over. It is taken
        // just when the command really ends the page; OpenPage clears it for the next one.
        if (reader.argCount >= 2 && (reader.lineFlags & LF_END_PAGE)) {
            cpContinuation_ = true;
            cpText_ = text(reader.argCount - 1);
        }
    } else if (code == "LF" || code == "LH" || code == "IM") {
        if (opt_.roughDraft) return;
        PositionedPicture p;
        p.file = text(0);
        p.x = PictureColumnX(arg(1), unit, blanksAfter);
        // A width or height that was not given stays 0. The products are formed in 64 bits and
        // then held within range, as the arguments come from the transcript.
        p.width = reader.argCount >= 3 ? HeldDeviceUnits(static_cast<long long>(arg(2)) * unit) : 0;
        p.height = reader.argCount >= 4 ? HeldDeviceUnits(static_cast<long long>(arg(3)) * m_.halfLine) : 0;
        // Argument 4 moves the picture in quarters of a half line: with a half line of 50 units, 2
        // gives 25.
        const long long shift = static_cast<long long>(arg(4)) * m_.halfLine / 4;
        if (code == "LF") {
            // Bottom edge at the foot of the printable area (moved by argument 4).
            p.y = -HeldDeviceUnits(static_cast<long long>(m_.physicalHeight) - 2LL * m_.physicalOffsetY + shift);
            // Stored, not drawn: OpenPage draws it, so the picture first appears on the next page
            // opened and stays until another command replaces it.
            footerPicture_ = p;
        } else if (code == "LH") {
            p.y = HeldDeviceUnits(shift);
            headerPicture_ = p;
        } else {
            InlinePictureCommand(reader);
        }
    } else if (code == "ES") {
        SignatureCommand(reader);
    } else if (code == "CO") {
        std::string argument(Bounded(reader.dotArgumentText, TRANSCRIPT_LINE_SIZE));
        // A text beginning with ON or OFF is a switch and leaves the replacement wording alone;
        // other non-empty text becomes the new wording.
        if (!argument.empty() && argument.rfind("OFF", 0) != 0 && argument.rfind("ON", 0) != 0)
            passConfidentialText_ = argument;
    } else if (code == "RE" || code == "UA" || code == "UT") {
        if (reader.options & OPT_QUESTION_NUMBERING) labelMarker_ = code == "RE" ? "REF" : code == "UA" ? "U/A" : "U/T";
    } else if (code == "LK") {
        // Opened for printer output as well, because the line takes its room there even though its
        // link text is not drawn.
        if (!pageOpen_) StartPage(reader);
        if (opt_.pdf) ComposeTextLine(reader, std::string(Bounded(reader.dotArgumentText, TRANSCRIPT_LINE_SIZE)), true);
        // The line keeps its numbered place in printer output too.
        y_ += 2 * m_.halfLine;
    } else if (code == "VL") {
        if (opt_.pdf) {
            std::string title = text(1);
            // A volume without a title of its own is listed by number, such as "Volume 2".
            if (title.empty()) title = StringPrintf("Volume %d", reader.dotNumber);
            dev_.SetBookmark(rootVolumes_, title);
        }
    }
}

void PageComposer::InlinePictureCommand(const TranscriptReader& reader) {
    if (opt_.roughDraft) return;
    auto arg = [&](int n) { return n < reader.argCount ? reader.argValues[n] : 0; };
    // Argument 6 set to 1 restricts the picture to PDF output.
    if (reader.argCount >= 7 && arg(6) == 1 && !opt_.pdf) return;
    const int unit = m_.columnUnit();
    const int blanksAfter = BlanksAfterNumber(info_);
    InlinePicture pic;
    pic.picture.file = reader.argCount >= 1 ? std::string(Bounded(reader.args[0], TRANSCRIPT_LINE_SIZE))
                                            : std::string();
    pic.picture.x = PictureColumnX(arg(1), unit, blanksAfter);
    pic.picture.width = reader.argCount >= 3 ? HeldDeviceUnits(static_cast<long long>(arg(2)) * unit) : 0;
    pic.picture.height = reader.argCount >= 4 ? HeldDeviceUnits(static_cast<long long>(arg(3)) * m_.halfLine) : 0;
    pic.halfLines = arg(7);
    // A missing argument 4 reads as 0, so a picture takes up line room unless the command says
    // otherwise.
    pic.takesLine = arg(4) == 0;
    if (reader.argCount >= 6) pic.bookmark = std::string(Bounded(reader.args[5], TRANSCRIPT_LINE_SIZE));
    // At the top of a page (first line, or after a page end) no page is open yet: the
    // picture waits for its page and is drawn below that page's header.
    if (!pageOpen_) {
        pendingPictures_.push_back(pic);
        return;
    }
    DrawInlinePicture(pic);
}

// Draws the picture at the current position and, if it takes room, moves y_ to its lower edge and
// counts the numbered lines it replaces. FinishPage subtracts that count.
void PageComposer::DrawInlinePicture(const InlinePicture& pic) {
    PositionedPicture p = pic.picture;
    p.y = HeldDeviceUnits(y_ + static_cast<long long>(pic.halfLines) * m_.halfLine / 2);
    if (opt_.pdf && !pic.bookmark.empty()) dev_.SetBookmark(0, pic.bookmark);
    int drawn = DrawBitmapFile(p.file, p.x, p.y, p.width, p.height);
    // The numbered lines still free on the page; with none left the picture is drawn but y_ stays
    // put.
    const int room = info_.linesPerPage() - lastLine_ - pictureLines_;
    if (!pic.takesLine || room <= 0) return;
    // The picture takes the room of its height in place of the numbered lines it
    // covers: the page is filled with that many fewer numbered lines, so that it keeps
    // its length and its footer stays in place.
    const int before = y_;
    y_ = p.y + drawn;
    const int pitch = 2 * m_.halfLine;
    if (drawn <= 0 || pitch <= 0) return;
    // Part of a line counts as a whole one: at a pitch of 100 units a picture reaching 250 down
    // takes (250 + 99) / 100 = 3 lines, at least 1 and no more than the room left.
    pictureLines_ += std::min(room, std::max(1, (y_ - before + pitch - 1) / pitch));
}

void PageComposer::SetNumberColumn(int column) {
    // The information file's column and .PO's argument alike stay within a page's width.
    askedNumberColumn_ = column;
    // The wish is stored unchanged above, while the column used is moved right where a left stamp
    // needs it: asked for 5 with a stamp needing 9, it becomes 9, which at 600 dpi starts at 540.
    numberColumn_ = std::clamp(std::max(column, LeftStampNumberColumn()), 0, kPageTenthsMax);
    m_.numberingLeft = HeldDeviceUnits(static_cast<long long>(numberColumn_) * m_.dpiX / 10);
}

void PageComposer::SetTimeStamps(TimeStampSide side) {
    opt_.timeStamps = side;
    // Before Prepare there is nothing to measure with; the option is just stored and Prepare works
    // out the column.
    if (prepared_) SetNumberColumn(askedNumberColumn_);
}

int PageComposer::LeftTimeStampX() const {
    int x = info_.timeStampLeftColumn() * m_.aveCharWidth;
    // In a PDF the stamp is kept out of the page margin. That margin counts from the paper's edge
    // while x counts from the printable area, hence the subtraction.
    if (opt_.pdf) x = std::max(x, PdfMarginDeviceUnits(m_.dpiX) - m_.physicalOffsetX);
    return x;
}

int PageComposer::LeftStampNumberColumn() const {
    const int unit = m_.columnUnit();
    // 0 means no demand: SetNumberColumn takes the larger of the two columns, so the one asked for
    // stands.
    if (opt_.timeStamps != TimeStampSide::Left || stampWidth_ <= 0 || unit <= 0) return 0;
    // The line prefix is drawn from x 0: its number starts after numberColumn_ columns.
    const long long end = static_cast<long long>(LeftTimeStampX()) + stampWidth_;
    // Rounded up to a whole column so that the stamp never touches the number: an end at 545 with
    // columns of 60 units gives 10, not 9.
    return static_cast<int>(std::min<long long>((end + unit - 1) / unit, kPageTenthsMax));
}

int PageComposer::PictureColumnX(int column, int unit, int blanksAfter) const {
    // The picture's column counts from the start of the text, so the number column, the two digits
    // and the blanks after them are added first.
    return HeldDeviceUnits((static_cast<long long>(numberColumn_) + column + blanksAfter + 2) * unit);
}

// The return value is the height drawn, from which DrawInlinePicture works out the room taken.
int PageComposer::DrawBitmapFile(const std::string& file, int x, int y, int width, int height) {
    return pictures_.Draw(dev_, ui_, file, x, y, width, height);
}

}  // namespace qv
