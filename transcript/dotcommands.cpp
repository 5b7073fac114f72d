/*
 * Interprets the transcript line by line for a TranscriptReader and lays out the header, footer
 * and first-line texts. ApplyDotCommand is called once per line: a command changes the reader's
 * flags, counters and stored texts, and a text line advances the line, page and question numbers.
 * Page breaks, new page numbers and the return to the body format are only noted by a command and
 * take effect later, mostly when CountTextLine starts a page. The layout functions trim or move
 * the stored texts and compute their placements, so they must run before the functions that return
 * the printed header and footer lines.
 */
#include "transcript/dotcommands.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/infofile.h"
#include "common/integers.h"
#include "common/text.h"
#include "transcript/codetags.h"

namespace qv {

namespace {

constexpr int kHeaderWidth = 64;
constexpr int kTableFooterWidth = 120;
constexpr int kPageTextWidth = static_cast<int>(InfoRecord::kPageTextWidth);

inline unsigned char Low7(char c) { return static_cast<unsigned char>(c) & 0x7F; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The leading decimal number of a text (blanks, an optional sign, digits), 0 if none;
// held within +-INT32_MAX so that a counter set from it can step either way.
int32_t LeadingNumber(const char* s) {
    return static_cast<int32_t>(std::clamp<int64_t>(LeadingInteger<int64_t>(s), -INT32_MAX, INT32_MAX));
}

// Counters step on without overflowing on absurd command arguments.
inline int32_t Next(int32_t v) { return v == INT32_MAX ? v : v + 1; }

// A prefix match: IsOn and IsOff accept any argument that begins with the word. They compare with
// capitals, which works because ApplyDotCommand has upper-cased dotArgument by then.
bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }
bool IsOn(const TranscriptReader& r) { return StartsWith(r.dotArgument, "ON"); }
bool IsOff(const TranscriptReader& r) { return StartsWith(r.dotArgument, "OFF"); }

// The raw command text: the line from position 4 on.
const char* CommandText(const TranscriptReader& r) { return std::strlen(r.currentLine) >= 4 ? r.currentLine + 4 : ""; }

char* SectionFlagsAt(InfoRecord& info, size_t flags) { return info.sectionFlagsField(flags); }

// The first section bit found decides, in the order title, exhibit, other. With no bit set the
// body flags apply.
char* FlagsOfSection(TranscriptReader& r, uint8_t sectionBit) {
    InfoRecord& info = *r.info;
    if (sectionBit & FMT_TITLE) return SectionFlagsAt(info, InfoRecord::kTitleFlags);
    if (sectionBit & FMT_EXHIBIT) return SectionFlagsAt(info, InfoRecord::kExhibitFlags);
    if (sectionBit & FMT_OTHER) return SectionFlagsAt(info, InfoRecord::kOtherFlags);
    return SectionFlagsAt(info, InfoRecord::kBodyFlags);
}

void SetBoxFromFlags(TranscriptReader& r, const char* flags) {
    if (flags[4] == 'Y')
        r.modeFlags &= static_cast<uint8_t>(~MODE_NO_BOX);
    else
        r.modeFlags |= MODE_NO_BOX;
}

// Under single spacing two text lines share one line number, and FMT_SINGLE_FIRST_GIVEN means that
// the first of a pair has been counted. Leaving the mode halfway through a pair asks for the
// numbered line to be completed. After a full pair the number steps on, if the page has room, and
// an empty numbered line is requested unless a page break is due anyway.
void EndSingleSpacing(TranscriptReader& r) {
    if (!(r.formatState & FMT_SINGLE_SPACING)) return;
    if (r.formatState & FMT_SINGLE_FIRST_GIVEN) {
        r.lineFlags |= LF_COMPLETE_NUMBERED_LINE;
    } else if (r.lineNumber < r.info->linesPerPage()) {
        r.lineNumber = static_cast<int16_t>(r.lineNumber + 1);
        if (!(r.state & STATE_BREAK_PENDING)) r.lineFlags |= LF_EMPTY_NUMBERED_LINE;
    }
    r.formatState &= static_cast<uint8_t>(~(FMT_SINGLE_SPACING | FMT_SINGLE_FIRST_GIVEN));
}

// The section bits stay set for the current line, and STATE_SECTION_END makes the next
// ApplyDotCommand call clear them. The box setting changes back to that of the body at once.
void EndSection(TranscriptReader& r) {
    r.state |= STATE_SECTION_END;
    SetBoxFromFlags(r, SectionFlagsAt(*r.info, InfoRecord::kBodyFlags));
    EndSingleSpacing(r);
}

// Stores the text of a header (kind 'H') or footer (kind 'F') command for line n.
void StoreHeaderOrFooter(TranscriptReader& r, char kind, int n) {
    // Line n counts from 1. The stored header is padded with blanks over its full width and gets
    // no terminator, so readers must bound their access.
    InfoRecord& info = *r.info;
    const char* text = CommandText(r);
    size_t textLen = std::strlen(text);
    char* stored;
    if (kind == 'H') {
        r.maxHeaderLine = static_cast<int16_t>(std::max<int>(r.maxHeaderLine, n));
        stored = info.headerField(n);
        std::memset(stored, ' ', kHeaderWidth);
        std::memcpy(stored, text, std::min<size_t>(textLen, kHeaderWidth));
    } else {
        char* infoFooter = info.footerField(n);
        std::memset(infoFooter, ' ', kHeaderWidth);
        // With a footer table the longer text goes there and the field in the info record stays
        // blank.
        if (r.footerTable) {
            stored = r.footerTable[n - 1];
            std::memset(stored, 0, kTableFooterWidth);
            std::memcpy(stored, text, std::min<size_t>(textLen, kTableFooterWidth));
        } else {
            stored = infoFooter;
            std::memcpy(stored, text, std::min<size_t>(textLen, kHeaderWidth));
        }
    }
    // The "#" marks the place of the page number and is looked for in the first 64 characters, in
    // the longer table entries too. In "Page #" it stands at index 5, so column 6 is recorded and
    // the character becomes a blank. Without a "#" the previously recorded place remains in force.
    const void* hash = std::memchr(stored, '#', kHeaderWidth);
    if (!hash) return;
    int pos = static_cast<int>(static_cast<const char*>(hash) - stored);
    if (kind == 'H') {
        info.setPageNumberHeaderLine(n);
        info.setPageNumberHeaderColumn(pos + 1);
    } else {
        info.setPageNumberFooterLine(n);
        info.setPageNumberFooterColumn(pos + 1);
    }
    stored[pos] = ' ';
    r.formatState &= static_cast<uint8_t>(~FMT_NO_PAGE_NUMBER);
}

void StorePageText(TranscriptReader& r, char* field) {
    // Zero filling and the limit of one less than the width keep the field terminated. A command
    // without text leaves it empty.
    std::memset(field, 0, kPageTextWidth);
    if (std::strlen(r.currentLine) > 4) {
        const char* text = CommandText(r);
        std::memcpy(field, text, std::min<size_t>(std::strlen(text), kPageTextWidth - 1));
    }
}

// Splits dotArgumentText at commas, with quotes protecting commas inside an argument: `"a, b",5`
// gives the two arguments `a, b` and `5`. Whatever stands between a closing quote and the next
// comma is dropped, and an unclosed quote takes the rest of the line. An empty place between two
// commas counts as an argument with value 0, but a comma at the very end adds none.
void ParseArguments(TranscriptReader& r) {
    r.argCount = 0;
    std::memset(r.args, 0, sizeof r.args);
    std::memset(r.argValues, 0, sizeof r.argValues);
    const char* arg = r.dotArgumentText;
    size_t len = std::strlen(arg);
    size_t pos = 0;
    while (r.argCount < DOT_ARG_MAX) {
        while (pos < len && arg[pos] == ' ') ++pos;
        if (pos >= len) break;
        size_t begin, end;
        if (arg[pos] == '"') {
            begin = pos + 1;
            const char* q = static_cast<const char*>(std::memchr(arg + begin, '"', len - begin));
            end = q ? static_cast<size_t>(q - arg) : len;
            const char* comma = static_cast<const char*>(std::memchr(arg + end, ',', len - end));
            pos = comma ? static_cast<size_t>(comma - arg) + 1 : len;
        } else {
            begin = pos;
            const char* comma = static_cast<const char*>(std::memchr(arg + begin, ',', len - begin));
            // Blanks before the comma remain part of an unquoted argument, since only leading
            // blanks are skipped.
            end = comma ? static_cast<size_t>(comma - arg) : len;
            pos = comma ? end + 1 : len;
        }
        char* field = r.args[r.argCount];
        size_t n = std::min<size_t>(end - begin, TRANSCRIPT_LINE_MAX);
        std::memcpy(field, arg + begin, n);
        field[n] = '\0';
        r.argValues[r.argCount] = LeadingNumber(field);
        ++r.argCount;
    }
}

// The bounds of one command's numeric arguments: `number` for dotNumber (the leading
// number of the whole argument), `args` for argValues by position.
struct Bounds {
    int32_t lo = -kDotNumberMax;
    int32_t hi = kDotNumberMax;
};
struct CommandBounds {
    char code[3];
    Bounds number;
    Bounds args[DOT_ARG_MAX];
};

// The default range of Bounds. Argument positions that a table row below leaves out get this range
// as well.
constexpr Bounds kAny{};
constexpr Bounds kTenths{0, kPageTenthsMax};                          // a size or place in tenths of an inch
constexpr Bounds kSize{0, kPageUnitsMax};                             // a size in columns, lines or half-lines
constexpr Bounds kOffset{-kPageUnitsMax, kPageUnitsMax};              // a shift in columns or half-lines
constexpr Bounds kFineOffset{-4 * kPageUnitsMax, 4 * kPageUnitsMax};  // quarters and thirds
constexpr Bounds kPage{0, kPageNumberMax};

// Pictures: file, column, width (columns), height (half-lines or lines), then the
// picture's shift (fine units for LF/LH) or, for IM, whether it takes a line, its
// bookmark, the PDF-only switch and its shift in half-lines.
constexpr CommandBounds kCommandBounds[] = {
    {"PO", kTenths, {kTenths}},
    {"IM", kAny, {kAny, kOffset, kSize, kSize, kAny, kAny, kAny, kOffset}},
    {"LF", kAny, {kAny, kOffset, kSize, kSize, kFineOffset}},
    {"LH", kAny, {kAny, kOffset, kSize, kSize, kFineOffset}},
    {"ES", kOffset, {kOffset, kSize, kSize}},
    {"CP", {0, kPageUnitsMax}, {{0, kPageUnitsMax}}},
    {"QN", {0, kQuestionNumberMax}, {{0, kQuestionNumberMax}}},
    {"VL", {0, kVolumeNumberMax}, {{0, kVolumeNumberMax}}},
    {"FP", kPage, {kPage}},
    {"LP", kPage, {kPage}},
};

}  // namespace

// Runs before ApplyCommand, so the handlers can use dotNumber and argValues without range checks
// of their own. A code without a row in the table is held to kAny throughout.
void ClampDotArguments(TranscriptReader& r) {
    const CommandBounds* bounds = nullptr;
    for (const CommandBounds& b : kCommandBounds)
        if (r.dotCode[0] == b.code[0] && r.dotCode[1] == b.code[1]) bounds = &b;
    auto hold = [](int32_t v, Bounds b) { return std::clamp(v, b.lo, b.hi); };
    // A page number given is at least 1; 0 stays "none given".
    auto page = [](int32_t v) { return v == 0 ? 0 : std::clamp(v, 1, kPageNumberMax); };
    // PN has its own rule because 0 must survive: it means that no number is pending, while -5
    // becomes page 1.
    const bool pageNumber = r.dotCode[0] == 'P' && r.dotCode[1] == 'N';
    r.dotNumber = pageNumber ? page(r.dotNumber) : hold(r.dotNumber, bounds ? bounds->number : kAny);
    for (int k = 0; k < DOT_ARG_MAX; ++k)
        r.argValues[k] = pageNumber && k == 0 ? page(r.argValues[k])
                                              : hold(r.argValues[k], bounds ? bounds->args[k] : kAny);
}

namespace {

// Puts the reader in its starting state before the first line is interpreted. The break left
// pending makes the first text line open a page.
void FirstLineSetUp(TranscriptReader& r) {
    InfoRecord& info = *r.info;
    r.state |= STATE_SET_UP | STATE_BREAK_PENDING;
    r.formatState = r.lineFlags = r.modeFlags = 0;
    r.firstLineNumber = info.numberFromLine2() == 'Y' ? 2 : 1;
    if (info.questionNumberingAtStart() == 'Y') {
        r.questionNumber = 0;
        r.options |= OPT_QUESTION_NUMBERING;
    }
    if (info.startPageNumber() == 0) info.setStartPageNumber(1);
    // The number is also stored as pending because the first text line steps the page on. Starting
    // at 1, the step gives 2 and the pending number then puts 1 back.
    r.pageNumber = r.pendingPageNumber = info.startPageNumber();
    r.lineNumber = r.firstLineNumber;
    r.maxHeaderLine = info.pageNumberHeaderLine();
    r.sectionFlags = SectionFlagsAt(info, InfoRecord::kBodyFlags);
    // ApplySectionFormat does nothing without this flag, so it has to be set before the call.
    r.state |= STATE_REAPPLY_FORMAT;
    ApplySectionFormat(r);
}

bool MatchesPattern(const char* line, const char* pattern) {
    // An empty pattern would match every line, hence the length test.
    size_t n = std::strlen(pattern);
    return n > 0 && std::strncmp(line, pattern, n) == 0;
}

// Counts one text line: first the line number, then the question number, and last the page break,
// which may replace the line number just computed.
void CountTextLine(TranscriptReader& r) {
    const int linesPerPage = r.info->linesPerPage();
    if (r.formatState & FMT_SINGLE_SPACING) {
        if (r.formatState & FMT_SINGLE_FIRST_GIVEN) {
            r.formatState &= static_cast<uint8_t>(~FMT_SINGLE_FIRST_GIVEN);
        } else {
            r.formatState |= FMT_SINGLE_FIRST_GIVEN;
            r.lineNumber = static_cast<int16_t>(r.lineNumber + 1);
        }
    } else {
        r.lineNumber = static_cast<int16_t>(r.lineNumber + 1);
    }
    if (r.options & OPT_QUESTION_NUMBERING) {
        // Two patterns are tried because the designator letter may arrive with or without its high
        // bit. BuildQuestionPatterns must have filled both.
        if (MatchesPattern(r.currentLine, r.questionPattern) || MatchesPattern(r.currentLine, r.questionPatternPlain)) {
            r.questionNumber = Next(r.questionNumber);
            r.lineFlags |= LF_QUESTION;
        } else {
            r.lineFlags &= static_cast<uint8_t>(~LF_QUESTION);
        }
    }
    if (r.formatState & FMT_NO_PAGE_NUMBER)
        r.lineFlags |= LF_NO_PAGE_NUMBER;
    else
        r.lineFlags &= static_cast<uint8_t>(~LF_NO_PAGE_NUMBER);
    // With 25 lines per page, the line that would become 26 opens the next page instead.
    if (r.lineNumber > linesPerPage || (r.state & STATE_BREAK_PENDING)) {
        bool pending = (r.state & STATE_BREAK_PENDING) != 0;
        r.pageNumber = Next(r.pageNumber);
        r.lineNumber = static_cast<int16_t>(r.firstLineNumber + ((r.modeFlags & MODE_FIRST_LINE) ? 1 : 0));
        // A number given by PN replaces the ordinary step once and is then used up.
        if (r.pendingPageNumber != 0) {
            r.pageNumber = r.pendingPageNumber;
            r.pendingPageNumber = 0;
        }
        // The line that opens the page is the first of a new pair, even if the previous page ended
        // halfway through one.
        if (r.formatState & FMT_SINGLE_SPACING) r.formatState |= FMT_SINGLE_FIRST_GIVEN;
        r.lineFlags |= LF_NEW_PAGE;
        // PA and CP raise LF_END_PAGE themselves when they ask for the break, so only an overflow
        // has to raise it here.
        if (!pending) r.lineFlags |= LF_END_PAGE;
        // After a section has ended, the body's format takes hold here, at the start of the new
        // page.
        ApplySectionFormat(r);
        r.state &= static_cast<uint8_t>(~(0x04 | STATE_BREAK_PENDING));
    }
}

void ApplyCommand(TranscriptReader& r) {
    InfoRecord& info = *r.info;
    const char c0 = r.dotCode[0];
    const char c1 = r.dotCode[1];
    auto is = [&](const char* code) { return c0 == code[0] && c1 == code[1]; };
    const bool shortLine = std::strlen(r.currentLine) <= 4;

    if (is("LK")) {
        // Uses up a line number without testing for the end of the page. An overflow shows when
        // the next text line is counted.
        r.lineNumber = static_cast<int16_t>(r.lineNumber + 1);
    } else if (is("HE")) {
        // HE is another way to write H1. With nothing after the code it clears the header line and
        // also turns page numbers off.
        StoreHeaderOrFooter(r, 'H', 1);
        if (shortLine) r.formatState |= FMT_NO_PAGE_NUMBER;
    } else if (c0 == 'H' && c1 >= '1' && c1 <= '3') {
        StoreHeaderOrFooter(r, 'H', c1 - '0');
    } else if (is("FO")) {
        // FO sets the last of the five footer lines and treats a missing text as HE does.
        StoreHeaderOrFooter(r, 'F', 5);
        if (shortLine) r.formatState |= FMT_NO_PAGE_NUMBER;
    } else if (c0 == 'F' && c1 >= '1' && c1 <= '5') {
        StoreHeaderOrFooter(r, 'F', c1 - '0');
    } else if (is("L1")) {
        // The old text is cleared in either case. Any argument other than OFF is taken as the new
        // first line and turns the mode on.
        char* field = info.firstLineField();
        std::memset(field, 0, kHeaderWidth);
        if (!IsOff(r)) {
            r.modeFlags |= MODE_FIRST_LINE;
            const char* text = CommandText(r);
            std::memcpy(field, text, std::min<size_t>(std::strlen(text), kHeaderWidth));
        } else {
            r.modeFlags &= static_cast<uint8_t>(~MODE_FIRST_LINE);
        }
    } else if (is("CO")) {
        if (IsOff(r))
            r.options2 &= static_cast<uint8_t>(~OPT2_CO_MODE);
        else if (IsOn(r))
            r.options2 |= OPT2_CO_MODE;
    } else if (is("TI") || is("EX") || is("OT")) {
        // When a section starts, ApplySectionFormat uses this flag up at once and the new format
        // holds immediately. After OFF the flag stays set, and the body format waits for the end
        // of the page.
        r.state |= STATE_REAPPLY_FORMAT;
        if (IsOff(r)) {
            EndSection(r);
        } else {
            uint8_t bit = is("TI") ? FMT_TITLE : is("EX") ? FMT_EXHIBIT : FMT_OTHER;
            // Sections exclude one another: the new bit replaces whichever was set before.
            r.formatState = static_cast<uint8_t>((r.formatState & ~FMT_SECTIONS) | bit);
            SetBoxFromFlags(r, FlagsOfSection(r, bit));
            ApplySectionFormat(r);
        }
    } else if (is("DS")) {
        // A spacing command given while a format change is still waiting must outlast that change.
        // The flag tells ApplySectionFormat to leave the spacing alone, and LN below does the same
        // for line numbers.
        if (r.state & STATE_REAPPLY_FORMAT) r.lineFlags |= LF_DS_WHILE_PENDING;
        if (IsOff(r))
            r.formatState |= FMT_SINGLE_SPACING;
        else
            EndSingleSpacing(r);
    } else if (is("LN")) {
        if (IsOff(r))
            r.formatState |= FMT_NO_LINE_NUMBERS;
        else
            r.formatState &= static_cast<uint8_t>(~FMT_NO_LINE_NUMBERS);
        if (r.state & STATE_REAPPLY_FORMAT) r.lineFlags |= LF_LN_WHILE_PENDING;
    } else if (is("CP")) {
        // Asks for n more lines on this page. With 25 lines per page and 22 used, CP 3 fits
        // exactly and CP 4 forces a break. Without an argument n is larger than a whole page, so
        // the break is certain unless one is already pending. The 64-bit sum cannot overflow.
        int64_t n = r.dotArgument[0] == '\0' ? info.linesPerPage() + 1 : r.dotNumber;
        if (r.lineNumber + n > info.linesPerPage() && !(r.state & STATE_BREAK_PENDING)) {
            r.state |= STATE_BREAK_PENDING;
            r.lineFlags |= LF_END_PAGE;
        }
    } else if (is("PA")) {
        r.state |= STATE_BREAK_PENDING;
        r.lineFlags |= LF_END_PAGE;
    } else if (is("PN")) {
        // A number does not change the current page. It waits until CountTextLine starts the next
        // one.
        if (IsOff(r))
            r.formatState |= FMT_NO_PAGE_NUMBER;
        else if (IsOn(r))
            r.formatState &= static_cast<uint8_t>(~FMT_NO_PAGE_NUMBER);
        else
            r.pendingPageNumber = r.dotNumber;
    } else if (is("QN")) {
        // The number is stored one lower because CountTextLine steps it before it is used: QN 10
        // stores 9, and the next question becomes 10.
        if (IsOff(r))
            r.options &= static_cast<uint8_t>(~OPT_QUESTION_NUMBERING);
        else if (IsOn(r))
            r.options |= OPT_QUESTION_NUMBERING;
        else
            r.questionNumber = r.dotNumber == INT32_MIN ? INT32_MIN : r.dotNumber - 1;
    } else if (is("TS")) {
        if (IsOff(r))
            r.modeFlags |= MODE_NO_TIME_STAMPS;
        else if (IsOn(r))
            r.modeFlags &= static_cast<uint8_t>(~MODE_NO_TIME_STAMPS);
    } else if (is("RN")) {
        if (std::strcmp(r.dotArgument, "ON") == 0) {
            r.modeFlags |= MODE_ROMAN;
            // The case of the letter as typed selects the style: ".RN ON" gives upper-case
            // numerals and ".rn on" lower-case ones. It must be read from the line itself, since
            // dotCode is already upper-cased.
            if (r.currentLine[1] == 'R')
                r.modeFlags |= MODE_ROMAN_UPPER;
            else
                r.modeFlags &= static_cast<uint8_t>(~MODE_ROMAN_UPPER);
        } else if (StartsWith(r.dotArgument, "OF")) {
            r.modeFlags &= static_cast<uint8_t>(~MODE_ROMAN);
        }
    } else if (is("BX")) {
        if (IsOff(r))
            r.modeFlags |= MODE_NO_BOX;
        else if (IsOn(r))
            r.modeFlags &= static_cast<uint8_t>(~MODE_NO_BOX);
    } else if (is("BP")) {
        StorePageText(r, info.beforePageField());
    } else if (is("AP")) {
        StorePageText(r, info.afterPageField());
    } else if (is("VL")) {
        // The value has already been held to 0..kVolumeNumberMax by ClampDotArguments.
        r.volumeNumber = static_cast<int16_t>(r.dotNumber);
    }
    // Every other code is left to the page composers.
}

}  // namespace

bool IsDotCommandLine(const char* line) {
    // A point followed by a digit, as in ".50", is text. On an empty line the first test already
    // decides, so nothing is read past the terminator.
    if (Low7(line[0]) != '.' || IsDigit(Low7(line[1]))) return false;
    char four[5] = {};
    for (int i = 0; i < 4 && line[i]; ++i) {
        four[i] = AsciiLower(static_cast<char>(Low7(line[i])));
    }
    // Only four characters are compared, so ".COM" and ".community" both count as text.
    return std::strcmp(four, ".com") != 0;
}

// Does nothing unless a format change is waiting. The flags are read by position: 0 page number, 1
// line numbers, 2 double spacing, 3 footer text, with 'N' switching each off. Position 4, the box,
// is handled by SetBoxFromFlags.
void ApplySectionFormat(TranscriptReader& r) {
    if (!(r.state & STATE_REAPPLY_FORMAT) || !r.info) return;
    r.state &= static_cast<uint8_t>(~STATE_REAPPLY_FORMAT);
    r.sectionFlags = FlagsOfSection(r, r.formatState & FMT_SECTIONS);
    const char* f = r.sectionFlags;
    auto set = [&](uint8_t bit, bool on) {
        r.formatState = static_cast<uint8_t>(on ? (r.formatState | bit) : (r.formatState & ~bit));
    };
    set(FMT_NO_PAGE_NUMBER, f[0] == 'N');
    set(FMT_NO_FOOTER_TEXT, f[3] == 'N');
    if (!(r.lineFlags & LF_LN_WHILE_PENDING)) set(FMT_NO_LINE_NUMBERS, f[1] == 'N');
    if (!(r.lineFlags & LF_DS_WHILE_PENDING)) {
        if (f[2] == 'N')
            r.formatState |= FMT_SINGLE_SPACING;
        else
            r.formatState &= static_cast<uint8_t>(~(FMT_SINGLE_SPACING | FMT_SINGLE_FIRST_GIVEN));
    }
    // The exemptions for LN and DS hold for a single format change.
    r.lineFlags &= static_cast<uint8_t>(~(LF_LN_WHILE_PENDING | LF_DS_WHILE_PENDING));
}

// The entry point for each line, command or text. The results for the line are left in dotCode,
// the argument fields and lineFlags, and they last until the next call.
void ApplyDotCommand(TranscriptReader& r) {
    if (!r.info) return;
    if (!(r.state & STATE_SET_UP)) FirstLineSetUp(r);

    r.dotNumber = 0;
    r.dotArgument[0] = '\0';
    r.dotCode[0] = '\0';
    // LF_END_PAGE still belongs to the previous line here, so this test has to come before the
    // flags are cleared.
    if (r.lineFlags & LF_END_PAGE) ApplySectionFormat(r);
    r.lineFlags &=
        static_cast<uint8_t>(~(LF_NEW_PAGE | LF_END_PAGE | LF_EMPTY_NUMBERED_LINE | LF_COMPLETE_NUMBERED_LINE));
    if (r.atEnd) return;
    // The previous line closed the section. Its bits go before the new line is interpreted, so a
    // command that opens another section finds them clear.
    if (r.state & STATE_SECTION_END) {
        r.state &= static_cast<uint8_t>(~STATE_SECTION_END);
        r.formatState &= static_cast<uint8_t>(~FMT_SECTIONS);
    }

    char* line = r.currentLine;
    if (IsDotCommandLine(line)) {
        if (!(r.options & OPT_STRIP_HIGH_BIT)) StripHighBits(line);
        size_t len = std::strlen(line);
        r.dotCode[0] = len > 1 ? AsciiUpper(line[1]) : '\0';
        r.dotCode[1] = len > 2 ? AsciiUpper(line[2]) : '\0';
        r.dotCode[2] = '\0';
        // The code occupies positions 1 and 2, and the argument is what remains without
        // surrounding blanks: ".QN  10 " gives "10".
        size_t pos = 3;
        while (pos < len && line[pos] == ' ') ++pos;
        size_t end = len;
        while (end > pos && line[end - 1] == ' ') --end;
        size_t n = std::min<size_t>(end > pos ? end - pos : 0, TRANSCRIPT_LINE_MAX);
        // In a line shorter than three characters pos lies beyond the end. The minimum keeps the
        // source pointer inside the line, and n is 0.
        std::memcpy(r.dotArgument, line + std::min(pos, len), n);
        r.dotArgument[n] = '\0';
        // This copy keeps the case as typed, and ParseArguments takes the single arguments from
        // it. It must therefore be made before dotArgument is upper-cased.
        std::memcpy(r.dotArgumentText, r.dotArgument, n + 1);
        ParseArguments(r);
        for (char* p = r.dotArgument; *p; ++p) *p = AsciiUpper(*p);
        r.dotNumber = LeadingNumber(r.dotArgument);
        ClampDotArguments(r);
    }
    // A line holding just "." passes as a command but leaves the code empty, so it is counted as
    // text.
    if (r.dotCode[0] != '\0')
        ApplyCommand(r);
    else
        CountTextLine(r);
}

// Each pattern is the start of a line up to the text after the designator. Column 0, gap 2 and a
// period give "Q." and two blanks; without the period it is "Q" and two blanks.
void BuildQuestionPatterns(TranscriptReader& r) {
    if (!r.info) return;
    const InfoRecord& info = *r.info;
    const bool period = info.designatorPeriod() == 'Y';
    auto build = [&](char* pattern, char* plain, char letter, int column, int gap) {
        // Leaves room behind the letter for a period and the terminator, whatever column the info
        // record holds.
        column = std::clamp(column, 0, PATTERN_SIZE - 3);
        int length = column + std::max(gap, 0) + 1 + (period ? 1 : 0);
        length = std::min(length, PATTERN_SIZE - 1);
        std::memset(pattern, ' ', PATTERN_SIZE);
        pattern[column] = letter;
        if (period) pattern[column + 1] = '.';
        pattern[length] = '\0';
        // The plain form is copied before the letter gets its high bit, so the two patterns differ
        // in that one character.
        std::memcpy(plain, pattern, PATTERN_SIZE);
        pattern[column] = static_cast<char>(static_cast<unsigned char>(letter) | 0x80);
    };
    build(r.questionPattern, r.questionPatternPlain, 'Q', info.questionColumn(), info.questionGap());
    build(r.answerPattern, r.answerPatternPlain, 'A', info.answerColumn(), info.answerGap());
}

// ---- Page numbers in texts ----

void InsertPageNumberText(std::string& line, std::string_view pageText, int column, std::string_view before,
                          std::string_view after) {
    if (column <= 0) return;
    constexpr int kLimit = 120;
    std::string s(before);
    s += pageText;
    // The number ends in `column`, counted from 1, and `after` continues to its right. "Page "
    // with "12" at column 10 starts at index 3 and covers columns 4 to 10.
    int start = std::max(0, column - static_cast<int>(s.size()));
    s += after;
    if (s.size() > static_cast<size_t>(kLimit)) s.resize(kLimit);
    // The replacement below needs a start within the string, so a short line is filled with blanks
    // first. The shift that follows can only move the start to the left.
    if (static_cast<int>(line.size()) < start) line.resize(static_cast<size_t>(start), ' ');
    if (start + static_cast<int>(s.size()) > kLimit) start = kLimit - static_cast<int>(s.size());
    size_t at = static_cast<size_t>(start);
    // The number overwrites what stands there and moves nothing aside. Where it reaches past the
    // end, the line grows.
    if (line.size() < at + s.size())
        line.replace(at, std::string::npos, s);
    else
        line.replace(at, s.size(), s);
}

void InsertPageNumber(std::string& line, int32_t pageNumber, int column, std::string_view before,
                      std::string_view after) {
    InsertPageNumberText(line, std::to_string(pageNumber), column, before, after);
}

// A width of 60 and 5 characters give (60 - 5 + 1) / 2 = 28. Text wider than the line starts at 0.
int CentreColumn(std::string_view text, int width) {
    int c = (width - static_cast<int>(text.size()) + 1) / 2;
    return c < 0 ? 0 : c;
}

// A width of 60 and 5 characters give 56. Text that is too long starts at 0.
int RightColumn(std::string_view text, int width) {
    int c = width - static_cast<int>(text.size()) + 1;
    return c < 0 ? 0 : c;
}

// ---- Header, footer and first-line layout ----

namespace {


// Index of the first character that is neither blank nor the end, or -1.
int FirstNonBlank(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') return static_cast<int>(i);
    return -1;
}

}  // namespace

void LayoutHeaderLines(HeaderFooterLayout& layout, InfoRecord& info) {
    for (int i = 0; i < 3; ++i) {
        layout.header[i] = TextPlacement{};
        layout.headerAlign[i] = 0;
    }
    layout.headerCount = 0;
    if (info.pageNumberHeaderLine() > 3) info.setPageNumberHeaderLine(3);
    // Takes the larger value, so repeated layouts can raise the number of lines used but not lower
    // it.
    layout.headerLinesUsed = std::max<int32_t>(layout.headerLinesUsed, info.pageNumberHeaderLine());
    const int width = info.textWidth();
    const int wideWidth = info.textWidth() + info.numberColumnWidth() + 2;
    for (int i = 0; i < 3; ++i) {
        char* text = info.headerField(i + 1);
        // The trailing blanks are cut in the info record itself, and HeaderLineText later reads
        // the shortened field.
        size_t len = strnlen(text, kHeaderWidth - 1);
        while (len > 0 && text[len - 1] == ' ') text[--len] = '\0';
        std::string_view view(text, len);
        int j = FirstNonBlank(view);
        if (j < 0) continue;
        TextPlacement& h = layout.header[i];
        h.start = h.column = j;
        // Holds the position of the last line with text, so blank lines above it are counted too.
        layout.headerCount = i + 1;
        std::string_view rest = view.substr(static_cast<size_t>(j) + 1);
        // The marker itself is not printed. "~APPEARANCES" at a text width of 60 gets start 1,
        // length 11 and column (60 - 11 + 1) / 2 = 25. Right alignment also spans the line number
        // column, and '<' keeps the column where the marker stood.
        if (text[j] == '~') {
            layout.headerAlign[i] |= ALIGN_CENTRE;
            h.start = j + 1;
            h.column = CentreColumn(rest, width);
        } else if (text[j] == '>') {
            layout.headerAlign[i] |= ALIGN_RIGHT;
            h.start = j + 1;
            h.column = RightColumn(rest, wideWidth);
        } else if (text[j] == '<') {
            h.start = j + 1;
        }
        h.length = static_cast<int32_t>(len) - h.start;
    }
    layout.headerCount = std::max(layout.headerCount, layout.headerLinesUsed);
}

void LayoutFooterLines(HeaderFooterLayout& layout, InfoRecord& info) {
    for (int i = 0; i < 5; ++i) {
        layout.footer[i] = TextPlacement{};
        layout.footerAlign[i] = 0;
    }
    layout.footerCount = 0;
    for (int i = 0; i < 5; ++i) {
        char* text = info.footerField(i + 1);
        // The field may be filled to its last byte with blanks, so it needs a terminator before
        // strlen can be used on it.
        text[kHeaderWidth - 1] = '\0';
        int j = FirstNonBlank(Bounded(text, 62));
        // A line marked '>' keeps its trailing blanks, which RightColumn then counts as part of
        // the text.
        if (!(j >= 0 && text[j] == '>')) {
            size_t len = std::strlen(text);
            while (len > 0 && text[len - 1] == ' ') text[--len] = '\0';
        }
        // A line already in the layout's table takes precedence over the one in the info record.
        // The record's field is emptied either way, so the table is the only source from here on.
        if (layout.footerLines[i][0] == '\0') {
            std::memset(layout.footerLines[i], 0, FOOTER_TABLE_ENTRY);
            std::memcpy(layout.footerLines[i], text, std::strlen(text));
        }
        std::memset(text, 0, kHeaderWidth);
    }
    const int wideWidth = info.textWidth() + info.numberColumnWidth() + 2;
    for (int i = 0; i < 5; ++i) {
        char* entry = layout.footerLines[i];
        char decoded[FOOTER_TABLE_ENTRY];
        // Decoding comes before measuring, so that lengths and columns count printed bytes: <xA9>
        // takes one column, not five.
        DecodeCodeTags(decoded, sizeof decoded, entry, strnlen(entry, FOOTER_TABLE_ENTRY - 1));
        std::memset(entry, 0, FOOTER_TABLE_ENTRY);
        std::memcpy(entry, decoded, std::strlen(decoded));
        std::string_view view(entry, std::strlen(entry));
        int j = FirstNonBlank(view);
        if (j < 0) continue;
        layout.footerCount = i + 1;
        TextPlacement& f = layout.footer[i];
        std::string_view rest = view.substr(static_cast<size_t>(j) + 1);
        // Unlike in the headers, a marker counts only in the very first position, and a line
        // without one is centred. '~' sets just a flag and no column.
        switch (entry[0]) {
            case '~':
                layout.footerAlign[i] |= ALIGN_CENTRE_MARKER;
                f.start = j + 1;
                break;
            case '<':
                layout.footerAlign[i] |= ALIGN_LEFT_FIXED;
                f.start = j + 1;
                f.column = info.footerLeftColumn();
                break;
            case '>':
                layout.footerAlign[i] |= ALIGN_RIGHT;
                f.start = j + 1;
                f.column = RightColumn(rest, wideWidth);
                break;
            default:
                layout.footerAlign[i] |= ALIGN_CENTRE;
                f.start = j;
                f.column = CentreColumn(view, wideWidth);
                break;
        }
        f.length = static_cast<int32_t>(view.size()) - f.start;
    }
    // The line that carries the page number is counted even when it has no text.
    layout.footerCount = std::max<int32_t>(layout.footerCount, info.pageNumberFooterLine());
}

void LayoutFirstLine(HeaderFooterLayout& layout, const InfoRecord& info) {
    std::memset(layout.firstLine, ' ', 120);
    layout.firstLine[120] = '\0';
    layout.firstLineColumn = 0;
    layout.firstLineAlign = 0;
    std::string_view text = Bounded(info.firstLineField(), InfoRecord::kFirstLineWidth);
    int j = FirstNonBlank(text);
    std::string_view printed = text;
    if (j >= 0) {
        char marker = text[static_cast<size_t>(j)];
        if (marker == '~') {
            layout.firstLineAlign |= ALIGN_CENTRE;
            // The text is measured with its marker and leading blanks, while only the part after
            // the marker is printed.
            layout.firstLineColumn = CentreColumn(text, info.textWidth());
            printed = text.substr(static_cast<size_t>(j) + 1);
        } else if (marker == '>') {
            layout.firstLineAlign |= ALIGN_RIGHT;
            layout.firstLineColumn = RightColumn(text, info.textWidth() + info.numberColumnWidth() + 2);
            printed = text.substr(static_cast<size_t>(j) + 1);
        } else if (marker == '<') {
            printed = text.substr(static_cast<size_t>(j) + 1);
        }
    }
    // Both limits keep the copy within the 120 columns, and text that runs over is cut off.
    size_t column = std::min<size_t>(static_cast<size_t>(layout.firstLineColumn), 120);
    size_t n = std::min(printed.size(), 120 - column);
    std::memcpy(layout.firstLine + column, printed.data(), n);
}

std::string HeaderLineText(const HeaderFooterLayout& layout, const InfoRecord& info, int i) {
    if (i < 0 || i > 2) return {};
    const TextPlacement& h = layout.header[i];
    std::string_view text = Bounded(info.headerField(i + 1), kHeaderWidth - 1);
    // Depends on the placement from LayoutHeaderLines. The start is checked because substr throws
    // when it lies beyond the end.
    if (h.length <= 0 || static_cast<size_t>(h.start) >= text.size()) return {};
    return std::string(text.substr(static_cast<size_t>(h.start), static_cast<size_t>(h.length)));
}

// Tells whether the page number belongs to a centred or right-aligned header text and so has to
// move with it. Index i counts from 0, the stored line number from 1.
bool AlignedHeaderCarriesPageNumber(const HeaderFooterLayout& layout, const InfoRecord& info, int i,
                                    std::string_view pageText) {
    if (i < 0 || i > 2 || info.pageNumberHeaderLine() != i + 1 || info.pageNumberHeaderColumn() <= 0) return false;
    const TextPlacement& h = layout.header[i];
    if (!(layout.headerAlign[i] & (ALIGN_CENTRE | ALIGN_RIGHT)) || h.length <= 0) return false;
    const int column = info.pageNumberHeaderColumn();
    if (column <= h.start) return false;  // the "#" stood before the text
    // A "#" that followed the text after at most two blanks ("Page #") is part of it.
    if (column - (h.start + h.length) <= 3) return true;
    // Columns, 1-based: the text's after the alignment, the number's with its texts.
    const int textFirst = h.column + 1, textLast = h.column + h.length;
    // The number's columns stay where the "#" stood, while the text's come from its alignment.
    const int numberFirst = column - static_cast<int>(info.beforePageText().size() + pageText.size()) + 1;
    const int numberLast = column + static_cast<int>(info.afterPageText().size());
    // True when the two would overlap or stand side by side without a blank between them.
    return numberFirst <= textLast + 1 && numberLast >= textFirst - 1;
}

std::string HeaderTextWithPageNumber(const HeaderFooterLayout& layout, const InfoRecord& info, int i,
                                     std::string_view pageText) {
    std::string text = HeaderLineText(layout, info, i);
    if (i < 0 || i > 2) return text;
    // The "#" stood in column pageNumberHeaderColumn of the stored text (a blank now); the
    // placed text starts after the marker. The number takes the "#"'s place and what
    // followed it moves right: no character of the header is lost.
    const size_t at = static_cast<size_t>(std::max(0, info.pageNumberHeaderColumn() - layout.header[i].start - 1));
    // For "~Page #" the start is 1 and the recorded column 7, so `at` is 5. The trimmed "Page" is
    // widened by one blank, and page 12 gives "Page 12".
    if (text.size() < at) text.resize(at, ' ');
    std::string number = info.beforePageText() + std::string(pageText) + info.afterPageText();
    text.replace(at, text.size() > at ? 1 : 0, number);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string FooterLineText(const HeaderFooterLayout& layout, int i) {
    if (i < 0 || i > 4) return {};
    const TextPlacement& f = layout.footer[i];
    // Reads the layout's table because LayoutFooterLines has emptied the fields of the info
    // record.
    std::string_view text = Bounded(layout.footerLines[i], FOOTER_TABLE_ENTRY - 1);
    if (f.length <= 0 || static_cast<size_t>(f.start) >= text.size()) return {};
    return std::string(text.substr(static_cast<size_t>(f.start), static_cast<size_t>(f.length)));
}

}  // namespace qv
