/*
 * Builds page text in static functions and sends it through a replacement file, in the order Open,
 * Page for each finished page, then Finish, which commits. The ASCII and RTF writers share the
 * helpers for opening, writing and committing. Page returns nothing, so a failed write is recorded
 * on the file with Fail and left for Finish to report. The count in `pages_` decides whether a
 * separator goes before a page, so PageText itself needs no state from earlier pages.
 */
#include "printcore/textexport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/format.h"
#include "transcript/attributes.h"

namespace qv {

namespace {

// NUL bytes at the end go as well as blanks; tabs stay.
void TrimRight(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
}

// A missing stream is a failure even when there is nothing to write, and so is a short count from
// fwrite.
bool WriteAll(ReplacementFile& file, const std::string& bytes) {
    if (!file.get()) return false;
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

bool OpenReplacement(ReplacementFile& file, const std::string& path, std::string& error, ReadOnlyFile readOnly) {
    if (file.Open(path, 0644, readOnly)) return true;
    error = file.Reason();
    // errno stands in only when the file gives no reason of its own; a call added before this line
    // could overwrite it.
    if (error.empty()) error = SystemReason(errno);
    return false;
}

bool CommitReplacement(ReplacementFile& file, std::string& error) {
    // Without a stream nothing is committed, and the caller gets the reason the file already
    // holds.
    if (!file.get()) {
        error = file.Reason();
        return false;
    }
    if (file.Commit()) return true;
    error = file.Reason();
    return false;
}

}  // namespace

// Blanks in `text` let the line show through: "1 3" over "abc" at column 0 gives "1b3". The line
// is widened before the loop, so the index stays inside it, and it is never shortened.
void OverlayText(std::string& line, const std::string& text, size_t column) {
    if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') line[column + i] = text[i];
}

std::string PrintedLineImage(const PrintedLine& line) {
    std::string image = line.lead + line.gap + line.label + line.text;
    // The sign test must come before the cast, which would turn a column of -1 into a huge size.
    if (!line.timeStamp.empty() && line.timeStampColumn >= 0)
        OverlayText(image, line.timeStamp, static_cast<size_t>(line.timeStampColumn));
    TrimRight(image);
    return image;
}

// Walks the volumes up to the wanted one, carrying the last continuous number reached. With
// volumes numbered 1-120, 1-90 and 1-50, the second is shifted by 120 and ends at 210, the third
// is shifted by 210, and its page 5 becomes 215. A second volume starting at 121 would get a shift
// of 0.
int32_t ContinuousPageNumber(const VolumeTable& volumes, int volume, int32_t page) {
    const int count = std::clamp<int>(volumes.count, 0, VOLUME_MAX);
    if (volume <= 1 || count < 2) return page;
    // A volume number past the table takes the last volume's shift.
    const int index = std::min(volume, count) - 1;
    int64_t previousLast = volumes.last[0];
    int64_t offset = 0;
    for (int u = 1; u <= index; ++u) {
        offset = volumes.first[u] > previousLast ? 0 : previousLast + 1 - volumes.first[u];
        previousLast = volumes.last[u] + offset;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(page + offset, INT32_MIN, INT32_MAX));
}

// `out` is left untouched when the name is unknown, so a caller's default survives.
bool ParseAsciiStyle(const std::string& name, AsciiStyle& out) {
    if (name == "page-image")
        out = AsciiStyle::PageImage;
    else if (name == "litigation-support")
        out = AsciiStyle::LitigationSupport;
    else
        return false;
    return true;
}

// The names must stay those ParseAsciiStyle accepts, so that a style can be written out and read
// back.
const char* AsciiStyleName(AsciiStyle style) {
    return style == AsciiStyle::LitigationSupport ? "litigation-support" : "page-image";
}

// ---------------------------------------------------------------------------------
// ASCII

AsciiTranscriptWriter::AsciiTranscriptWriter(const AsciiOptions& options, const VolumeTable& volumes)
    : options_(options), volumes_(volumes) {}

bool AsciiTranscriptWriter::Open(const std::string& path, std::string& error, ReadOnlyFile readOnly) {
    // Restarting the count lets a reopened writer begin its new file without a separator.
    pages_ = 0;
    return OpenReplacement(file_, path, error, readOnly);
}

// `pageNumber` matters only to the litigation-support form; a page image carries its number in its
// printed header or footer lines, if at all.
std::string AsciiTranscriptWriter::PageText(const PrintedPage& page, const AsciiOptions& options, int32_t pageNumber) {
    std::string out;
    if (options.style == AsciiStyle::PageImage) {
        for (const PrintedLine& line : page.lines) out += PrintedLineImage(line) + "\r\n";
        return out;
    }
    if (options.formFeeds) out += '\f';
    out += StringPrintf("%04d", static_cast<int>(pageNumber)) + "\r\n";
    const std::string indent(6, ' ');
    for (const PrintedLine& line : page.lines) {
        if (line.kind != PrintedLine::Kind::Text) continue;
        // The question label column, when the page prints one, stays before the text
        // (blank on lines without a question number), so the text keeps its columns.
        const std::string body = line.label + line.text;
        // Number and padding take six characters, the same as `indent`. The remainder keeps that
        // width for large numbers: 107 prints as 7.
        std::string row = line.continuation ? indent : StringPrintf(" %2d   ", line.lineNumber % 100);
        row += body;
        // Trimming before the width test keeps trailing blanks from causing an empty continuation
        // line.
        TrimRight(row);
        // Each pass removes 78 characters and puts 6 back, so the row shrinks by 72 and the loop
        // ends. A row of 160 characters comes out as lines of 78, 78 and 16.
        while (row.size() > kLitigationLineWidth) {
            out += row.substr(0, kLitigationLineWidth) + "\r\n";
            row = indent + row.substr(kLitigationLineWidth);
        }
        out += row + "\r\n";
    }
    return out;
}

void AsciiTranscriptWriter::Page(const PrintedPage& page) {
    std::string text;
    // Only page images are separated here; the litigation-support form feed comes from PageText
    // and so precedes the first page too.
    if (options_.style == AsciiStyle::PageImage && pages_ > 0) text += '\f';
    const int32_t number = options_.style == AsciiStyle::LitigationSupport
                               ? ContinuousPageNumber(volumes_, page.volume, page.pageNumber)
                               : page.pageNumber;
    text += PageText(page, options_, number);
    if (!WriteAll(file_, text)) file_.Fail("The transcript text could not be written.");
    ++pages_;
}

bool AsciiTranscriptWriter::Finish(std::string& error) { return CommitReplacement(file_, error); }

// ---------------------------------------------------------------------------------
// RTF

namespace {

std::string RtfEscaped(const std::string& text) {
    std::string out;
    // Read as unsigned, since with a signed char the bytes from 0x80 up would be negative and fall
    // to the control-character test.
    for (unsigned char c : text) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            continue;
        } else if (c >= 0x80) {
            // The hex escape is read in the code page that DocumentStart declares.
            out += StringPrintf("\\'%02x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
std::string RtfColour(uint32_t c) {
    return StringPrintf("\\red%u\\green%u\\blue%u;", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Truncates, and takes 600 for a dpi that is not positive: 101 units at 600 dpi are 242 twips.
int Twips(long long deviceUnits, int dpi) { return static_cast<int>(deviceUnits * 1440 / (dpi > 0 ? dpi : 600)); }

// The attribute runs of a text as RTF groups.
std::string RtfRuns(const std::string& text, const std::vector<uint16_t>& attrsIn) {
    std::vector<uint16_t> attrs = attrsIn;
    // Fits the attributes to the text, which PageText may have trimmed: surplus words are dropped
    // and missing ones count as plain.
    attrs.resize(text.size(), 0);
    std::string out;
    for (const AttributeRun& run : SplitAttributeRuns(attrs, ATTR_LINK | ATTR_LONG_DASH | 0x0002)) {
        const std::string part = RtfEscaped(text.substr(run.begin, run.end - run.begin));
        const uint16_t b = run.bits;
        if (!b) {
            out += part;
            continue;
        }
        out += '{';
        if (b & ATTR_BOLD) out += "\\b";
        if (b & ATTR_ITALIC) out += "\\i";
        if (b & ATTR_UNDERLINE) out += "\\ul";
        if (b & ATTR_SUBSCRIPT) out += "\\sub";
        if (b & ATTR_SUPERSCRIPT) out += "\\super";
        // The question colour wins when both bits are set; the indexes follow the order of the
        // colour table in DocumentStart.
        if (b & ATTR_QUESTION_COLOUR)
            out += "\\cf2";
        else if (b & ATTR_ANSWER_COLOUR)
            out += "\\cf3";
        // The blank ends the last control word and is not printed; without it, bold "old" would be
        // read as the word \bold.
        out += ' ';
        out += part;
        out += '}';
    }
    return out;
}

}  // namespace

RtfTranscriptWriter::RtfTranscriptWriter(const RtfPageStyle& style) : style_(style) {}

// The group opened by the first brace stays open across all pages until Finish closes it.
std::string RtfTranscriptWriter::DocumentStart(const RtfPageStyle& s) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0";
    out += "{\\fonttbl{\\f0";
    out += s.fixedPitch ? "\\fmodern" : "\\froman";
    out += "\\fcharset0\\fprq" + std::to_string(s.fixedPitch ? 1 : 2) + " " + RtfEscaped(s.face) + ";}}";
    // The empty entry before the first colour is index 0, which makes black 1, question 2 and
    // answer 3.
    out += "{\\colortbl;" + RtfColour(0) + RtfColour(s.questionColour) + RtfColour(s.answerColour) + "}";
    out += "{\\info{\\title " + RtfEscaped(s.title) + "}}";
    // The printed lines start at the printable area's corner and may run to the
    // sheet's edges (a line is never wrapped, a page never runs over): the margins
    // are the printable area's.
    out += StringPrintf("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d", s.paperWidthTwips,
                        s.paperHeightTwips, s.marginLeftTwips, s.marginLeftTwips, s.marginTopTwips, s.marginTopTwips);
    out += "\\widowctrl0\\ftnbj\\sectd\\sbknone\\pgwsxn" + std::to_string(s.paperWidthTwips) + "\\pghsxn" +
           std::to_string(s.paperHeightTwips) + "\r\n";
    return out;
}

std::string RtfTranscriptWriter::PageText(const PrintedPage& page, const RtfPageStyle& s) {
    std::string out;
    // RTF counts font sizes in half points, so 12 points become 24.
    const int fs = std::max(2, s.points * 2);
    // A line's text stands at the top of its room, as on the printed page: the line
    // is the font's cell high and the rest of the distance to the next line is space
    // after it.
    const int cell = s.cellTwips > 0 ? s.cellTwips : std::max(20, s.points * 23);
    const size_t n = page.lines.size();
    for (size_t i = 0; i < n; ++i) {
        const PrintedLine& line = page.lines[i];
        const int top = Twips(line.y, s.dpiY);
        int room = i + 1 < n ? Twips(page.lines[i + 1].y, s.dpiY) - top : cell;
        // Lines at the same height, or out of order, would give no room or a negative one.
        if (room < 20) room = 20;
        const int height = std::min(room, cell);
        // A negative \sl makes the height exact, so a tall character cannot stretch the line.
        out += "\\pard\\plain\\f0\\fs" + std::to_string(fs) + "\\sl-" + std::to_string(height) + "\\slmult0\\sa" +
               std::to_string(room - height);
        if (s.characterExtraTwips != 0) out += "\\expndtw" + std::to_string(s.characterExtraTwips);
        // Only the first line needs its distance from the top; the others are placed by the space
        // after their predecessors.
        if (i == 0) out += "\\sb" + std::to_string(std::max(0, top));
        out += "\\keep ";
        std::string plain = line.lead + line.gap + line.label;
        std::string trailingStamp;
        if (!line.timeStamp.empty() && line.timeStampColumn >= 0) {
            const size_t column = static_cast<size_t>(line.timeStampColumn);
            // A stamp that fits within the number and label columns is laid over them; any other
            // follows the text.
            if (column + line.timeStamp.size() <= plain.size()) {
                OverlayText(plain, line.timeStamp, column);
            } else {
                const size_t end = plain.size() + line.text.size();
                // Text running past the column pushes the stamp right instead of being overwritten
                // as in PrintedLineImage. After 40 characters, column 50 gives 10 blanks, while
                // column 35 gives one.
                trailingStamp = std::string(column > end ? column - end : 1, ' ') + line.timeStamp;
            }
        }
        std::string text = line.text;
        // With a trailing stamp the text keeps its end blanks, because the stamp's padding was
        // counted from the full length.
        if (trailingStamp.empty()) {
            // Trailing blanks add nothing to a paragraph.
            size_t keep = text.find_last_not_of(' ');
            text.resize(keep == std::string::npos ? 0 : keep + 1);
            if (text.empty()) TrimRight(plain);
        }
        out += RtfEscaped(plain);
        out += RtfRuns(text, line.attrs);
        out += RtfEscaped(trailingStamp);
        out += "\\par\r\n";
    }
    return out;
}

bool RtfTranscriptWriter::Open(const std::string& path, std::string& error, ReadOnlyFile readOnly) {
    pages_ = 0;
    if (!OpenReplacement(file_, path, error, readOnly)) return false;
    // A failed opening write still returns true, with the failure recorded for Finish.
    if (!WriteAll(file_, DocumentStart(style_))) file_.Fail("The document could not be written.");
    return true;
}

void RtfTranscriptWriter::Page(const PrintedPage& page) {
    std::string text;
    // Each printed page after the first starts a new page of the document.
    if (pages_ > 0) text += "\\page\r\n";
    text += PageText(page, style_);
    if (!WriteAll(file_, text)) file_.Fail("The document could not be written.");
    ++pages_;
}

bool RtfTranscriptWriter::Finish(std::string& error) {
    // Closes the document's group, so it must be the last write before the commit.
    if (!WriteAll(file_, "}\r\n")) file_.Fail("The document could not be written.");
    return CommitReplacement(file_, error);
}

}  // namespace qv
