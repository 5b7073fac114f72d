// The transcript as text files beside the printed copy: the pages a composer prints,
// line by line as they are printed (the composer hands each finished page to a
// `PrintedPageSink`), written as an ASCII transcript (page image or litigation-support
// form) or as a word-processor document (RTF). Page breaks, line numbers, redaction
// and confidential text are the printed copy's, because they come from the composer
// that drew it, never from a second layout.
//
// Texts are code page 1252 bytes; every file is written through the one replacement
// path (common/files.h), so a failed write leaves the old file in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/files.h"
#include "transcript/pages.h"

namespace qv {

// One line of a printed page, as the composer drew it.
struct PrintedLine {
    enum class Kind { Header, Text, Footer };
    Kind kind = Kind::Text;
    // Text lines: the numbered place (1..lines per page); 0 for headers and footers.
    int lineNumber = 0;
    // A second line of a single-spaced numbered place: printed without a number.
    bool continuation = false;
    // The line-number column as printed (blanks, then the two-character number, or
    // blanks when the number is not printed); headers and footers hold their whole
    // printed line here, aligned by blanks.
    std::string lead;
    std::string gap;    // the blanks after the number
    std::string label;  // the question label (with its blanks) when one is printed
    // The text as printed: control codes removed, redacted characters as '*' unless
    // the print options print them, confidential text replaced when they replace it.
    std::string text;
    std::vector<uint16_t> attrs;  // one attribute word per character of `text`
    // A time stamp printed on the line, at a column of the line ("" none).
    std::string timeStamp;
    int timeStampColumn = -1;
    int y = 0;  // device units from the top of the printable area
};

struct PrintedPage {
    int32_t pageNumber = 0;
    int volume = 1;  // 1-based
    std::vector<PrintedLine> lines;
};

// Receives every transcript page a composer finishes.
class PrintedPageSink {
public:
    virtual ~PrintedPageSink() = default;
    virtual void Page(const PrintedPage& page) = 0;
};

// Puts the non-blank characters of `text` over `line` from `column`, widening the
// line with blanks (texts a page draws at the same height become one line).
void OverlayText(std::string& line, const std::string& text, size_t column);

// The printed line as one string of characters: the number column, the label, the
// text and the time stamp at its column (page-image form).
std::string PrintedLineImage(const PrintedLine& line);

// The page number of a litigation-support file: pages are numbered on across volumes,
// so a volume whose pages start again follows the last page of the volume before it
// (a volume that already continues the numbering keeps it). `volume` is 1-based.
int32_t ContinuousPageNumber(const VolumeTable& volumes, int volume, int32_t page);

enum class AsciiStyle { PageImage, LitigationSupport };

// "page-image" / "litigation-support"; false for another name.
[[nodiscard]] bool ParseAsciiStyle(const std::string& name, AsciiStyle& out);
const char* AsciiStyleName(AsciiStyle style);

struct AsciiOptions {
    AsciiStyle style = AsciiStyle::PageImage;
    // Litigation support: a form feed before each page-number line.
    bool formFeeds = false;
};

inline constexpr size_t kLitigationLineWidth = 78;

// The ASCII transcript, lines ended by CR LF, code page 1252.
// Page image: each page as printed (headers, numbered lines, footers), a form feed
// between pages. Litigation support: each page begins with its page number (continuous
// across volumes) zero-padded to four digits on a line of its own, then every numbered
// line with its number right-aligned in columns 2-3 and the text from column 7; no
// headers, footers or time stamps; a line longer than 78 characters is cut there and
// its rest goes on an unnumbered continuation line.
class AsciiTranscriptWriter : public PrintedPageSink {
public:
    AsciiTranscriptWriter(const AsciiOptions& options, const VolumeTable& volumes);
    // Starts the replacement of `path` (a read-only file as `readOnly` says); false
    // with the reason in `error`.
    [[nodiscard]] bool Open(const std::string& path, std::string& error, ReadOnlyFile readOnly = ReadOnlyFile::Refuse);
    void Page(const PrintedPage& page) override;
    // The file takes its place; false (the old file kept) with the reason.
    [[nodiscard]] bool Finish(std::string& error);
    // The text of one page as the style writes it (without the separator before it).
    static std::string PageText(const PrintedPage& page, const AsciiOptions& options, int32_t pageNumber);

private:
    AsciiOptions options_;
    VolumeTable volumes_;
    ReplacementFile file_;
    int pages_ = 0;
};

// How a printed page maps onto a word-processor page.
struct RtfPageStyle {
    std::string title = "Transcript";  // the document's title (the job's name)
    std::string face = "Courier New";
    int points = 12;
    bool fixedPitch = true;
    int dpiY = 600;
    int cellTwips = 0;            // the text font's cell height (0: 1.15 times its size)
    int characterExtraTwips = 0;  // the pitch's space added to (or taken from) each character
    int paperWidthTwips = 12240;
    int paperHeightTwips = 15840;
    int marginLeftTwips = 0;  // the printable area's corner (also the right and bottom margins)
    int marginTopTwips = 0;
    uint32_t questionColour = 0;  // 0x00BBGGRR of question and answer styling
    uint32_t answerColour = 0;
};

// The transcript as an RTF document: one paragraph a printed line at the height the
// page gives it, a page break where the printed pages break, headers and footers as
// the lines they print as, line numbers, question and answer styling and bold,
// italic and underline as printed, in the page's text font.
class RtfTranscriptWriter : public PrintedPageSink {
public:
    explicit RtfTranscriptWriter(const RtfPageStyle& style);
    [[nodiscard]] bool Open(const std::string& path, std::string& error, ReadOnlyFile readOnly = ReadOnlyFile::Refuse);
    void Page(const PrintedPage& page) override;
    [[nodiscard]] bool Finish(std::string& error);
    // The document's opening (header, font and colour tables, page setup).
    static std::string DocumentStart(const RtfPageStyle& style);
    static std::string PageText(const PrintedPage& page, const RtfPageStyle& style);

private:
    RtfPageStyle style_;
    ReplacementFile file_;
    int pages_ = 0;
};

// Hands every page to several sinks.
class PrintedPageFanOut : public PrintedPageSink {
public:
    void Add(PrintedPageSink* sink) {
        if (sink) sinks_.push_back(sink);
    }
    [[nodiscard]] bool Empty() const { return sinks_.empty(); }
    void Page(const PrintedPage& page) override {
        for (PrintedPageSink* s : sinks_) s->Page(page);
    }

private:
    std::vector<PrintedPageSink*> sinks_;
};

}  // namespace qv
