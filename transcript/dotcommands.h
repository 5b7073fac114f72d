// Dot commands and the running page, line and question numbers of a transcript, plus
// the header, footer and first-line layout both page composers share.
//
// A dot-command line starts with '.' and a two-letter code (".PA", ".H1 text"); a line
// starting ".<digit>" or ".com" is text. ApplyDotCommand runs for every line the reader
// delivers when OPT_DOT_COMMANDS is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "transcript/reader.h"

namespace qv {

struct InfoRecord;

// TranscriptReader::state bits.
constexpr uint8_t STATE_BREAK_PENDING = 0x01;   // the next text line starts a new page
constexpr uint8_t STATE_SECTION_END = 0x08;     // section bits are cleared at the next line
constexpr uint8_t STATE_REAPPLY_FORMAT = 0x20;  // ApplySectionFormat acts only when set
constexpr uint8_t STATE_SET_UP = 0x40;          // first-line set-up done

// formatState bits.
constexpr uint8_t FMT_TITLE = 0x80;
constexpr uint8_t FMT_EXHIBIT = 0x40;
constexpr uint8_t FMT_OTHER = 0x20;
constexpr uint8_t FMT_SECTIONS = FMT_TITLE | FMT_EXHIBIT | FMT_OTHER;
constexpr uint8_t FMT_NO_FOOTER_TEXT = 0x10;  // section flag 4 is N
constexpr uint8_t FMT_NO_PAGE_NUMBER = 0x08;
constexpr uint8_t FMT_NO_LINE_NUMBERS = 0x04;
constexpr uint8_t FMT_SINGLE_SPACING = 0x02;      // two text lines share one numbered line
constexpr uint8_t FMT_SINGLE_FIRST_GIVEN = 0x01;  // first text line of the numbered line given

// lineFlags bits (0x80, 0x40, 0x20, 0x10 are cleared at the start of every line).
constexpr uint8_t LF_NEW_PAGE = 0x80;                // text line that starts a new page
constexpr uint8_t LF_END_PAGE = 0x40;                // end the current page (before a text line; at .PA/.CP)
constexpr uint8_t LF_EMPTY_NUMBERED_LINE = 0x20;     // single spacing ended after a complete numbered line
constexpr uint8_t LF_COMPLETE_NUMBERED_LINE = 0x10;  // single spacing ended mid numbered line
constexpr uint8_t LF_NO_PAGE_NUMBER = 0x08;
constexpr uint8_t LF_LN_WHILE_PENDING = 0x04;
constexpr uint8_t LF_DS_WHILE_PENDING = 0x02;
constexpr uint8_t LF_QUESTION = 0x01;

// modeFlags bits.
constexpr uint8_t MODE_FIRST_LINE = 0x80;      // .L1 in force
constexpr uint8_t MODE_NO_TIME_STAMPS = 0x40;  // .TS OFF
constexpr uint8_t MODE_NO_BOX = 0x20;
constexpr uint8_t MODE_ROMAN = 0x08;  // .RN ON
constexpr uint8_t MODE_ROMAN_UPPER = 0x04;

// Bounds of numeric dot-command arguments. The largest paper the suite prints is legal
// paper, 14 inches long, and no column, line or half-line is narrower than a point, so
// a size or a count of these units on a page stays within kPageUnitsMax; a size in
// tenths of an inch within kPageTenthsMax. Page numbers run from 1 to kPageNumberMax
// (0 is "none given"); question numbers to kQuestionNumberMax. Any other numeric
// argument is held within +/-kDotNumberMax.
constexpr int32_t kPageTenthsMax = 140;
constexpr int32_t kPageUnitsMax = 14 * 72;
constexpr int32_t kPageNumberMax = 99999;
constexpr int32_t kQuestionNumberMax = 999999;
constexpr int32_t kVolumeNumberMax = 999;
constexpr int32_t kDotNumberMax = 99999;

// Holds the numeric arguments of a dot command (`dotNumber`, `argValues`) within the
// bounds of what they mean for that command. ApplyDotCommand does it for every command
// line it parses, before any command takes effect.
void ClampDotArguments(TranscriptReader& reader);

// Applies the dot command of the current line or counts the text line; also called
// once at the end of the file, where it only resets the per-line results.
void ApplyDotCommand(TranscriptReader& reader);

// Applies the section flags of the section in force (only when STATE_REAPPLY_FORMAT).
void ApplySectionFormat(TranscriptReader& reader);

// Builds the four designator patterns from reader.info.
void BuildQuestionPatterns(TranscriptReader& reader);

// True when the current line is a dot-command line by its first characters.
[[nodiscard]] bool IsDotCommandLine(const char* line);

// Header, footer and first-line alignment bits.
constexpr uint16_t ALIGN_CENTRE = 0x10;         // headers, first line; footers: plain centred
constexpr uint16_t ALIGN_CENTRE_MARKER = 0x20;  // footers: centred by the ~ marker
constexpr uint16_t ALIGN_RIGHT = 0x40;
constexpr uint16_t ALIGN_LEFT_FIXED = 0x80;    // footers: left at footerLeftColumn
constexpr uint16_t ALIGN_PAGE_NUMBER = 0x100;  // set by the composer

struct TextPlacement {
    int32_t start = 0;   // index in the text where printing starts
    int32_t column = 0;  // character column where it is printed
    int32_t length = 0;  // characters to print
};

// The header, footer and first-line texts of a page, filled when a page is started.
struct HeaderFooterLayout {
    int32_t headerLinesUsed = 0;  // kept across pages
    int32_t headerCount = 0;
    TextPlacement header[3];
    uint16_t headerAlign[3] = {};
    int32_t footerCount = 0;
    TextPlacement footer[5];
    uint16_t footerAlign[5] = {};
    char footerLines[5][FOOTER_TABLE_ENTRY] = {};  // the reader's footerTable
    char firstLine[121] = {};
    int32_t firstLineColumn = 0;
    uint16_t firstLineAlign = 0;
};

// Writes `before` + page number + `after` so that the number's last digit stands in
// `column` (1-based); lines are kept within 120 characters. Nothing when column <= 0.
void InsertPageNumber(std::string& line, int32_t pageNumber, int column, std::string_view before,
                      std::string_view after);
// The same with the page number already written (roman numerals).
void InsertPageNumberText(std::string& line, std::string_view pageText, int column, std::string_view before,
                          std::string_view after);

// The header and footer lines of the page to come, placed from the texts the pass
// has so far. Like the reader's dot commands, they work on the pass's own copy of
// the information record, never on the job's: the header layout trims the header
// texts' trailing blanks and keeps the page number's header line within the three
// lines there are; the footer layout hands the footer texts over to the layout's
// footerLines (the record's footer texts are emptied).
void LayoutHeaderLines(HeaderFooterLayout& layout, InfoRecord& passRecord);
void LayoutFooterLines(HeaderFooterLayout& layout, InfoRecord& passRecord);
// The first line (.L1) as the record holds it.
void LayoutFirstLine(HeaderFooterLayout& layout, const InfoRecord& info);

// (width - length + 1) / 2, or 0 when negative.
int CentreColumn(std::string_view text, int width);
// width - length + 1, or 0 when negative.
int RightColumn(std::string_view text, int width);

// The texts a layout places: header i (0..2) as stored in `info`, footer i (0..4) from
// footerLines, each cut to its placement.
std::string HeaderLineText(const HeaderFooterLayout& layout, const InfoRecord& info, int i);
// True when header i (0..2) is placed by its marker ("~" centred, ">" right), carries the
// page number, and either its "#" followed the text after at most two blanks ("Page #")
// or the number (`pageText` with the record's before and after texts, ending in the
// page-number column) would touch or cover the placed text: the number
// then goes into the header's own text (HeaderTextWithPageNumber) and the whole is
// aligned, so that neither covers the other. A number that stands clear of the text
// keeps its column.
[[nodiscard]] bool AlignedHeaderCarriesPageNumber(const HeaderFooterLayout& layout, const InfoRecord& info, int i,
                                                  std::string_view pageText);
// Header i's placed text with the page number written in, with the record's before and
// after texts: the number takes the place of the "#" in the header's own text and what
// followed the "#" moves right, whatever column the header is later aligned to.
std::string HeaderTextWithPageNumber(const HeaderFooterLayout& layout, const InfoRecord& info, int i,
                                     std::string_view pageText);
std::string FooterLineText(const HeaderFooterLayout& layout, int i);

}  // namespace qv
