// The transcript line reader. A transcript is the text file the editing program writes
// for a job; both print programs read it through one TranscriptReader that delivers one
// logical line per call with its companion line, its soft-return flag and, when dot
// commands are interpreted, the running page, line and question numbers.
//
// File format in short: lines end at LF (0x0A or 0x8A) right after a CR (0x0D or 0x8D)
// or at an end-of-file mark 0x1A; the byte before the terminator is not part of the line;
// 0x8D before the LF is a soft return. Files named *.WRK *.TRN *.BCK *.BK2 *.TMP *.STM
// *.PTM store every logical line as a text line followed by its companion line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/handles.h"
#include "transcript/codetags.h"

namespace qv {

struct InfoRecord;

// openMode bits.
constexpr uint8_t OPEN_READ_ONLY = 0x02;
constexpr uint8_t OPEN_FAIL_IF_MISSING = 0x40;
constexpr uint8_t OPEN_RETRY_SHARED = 0x80;

// options bits.
constexpr uint8_t OPT_TRIM_TRAILING = 0x01;       // remove trailing blanks, keep one character
constexpr uint8_t OPT_QUESTION_NUMBERING = 0x02;  // question numbering on (.QN)
constexpr uint8_t OPT_REMOVE_CONTROLS = 0x04;     // delete every byte below 0x20
constexpr uint8_t OPT_TILDE_TO_BLANK = 0x08;      // ~ becomes a blank except on dot-command lines
constexpr uint8_t OPT_UPPER = 0x10;               // letters to upper case
constexpr uint8_t OPT_LOWER = 0x20;               // letters to lower case
constexpr uint8_t OPT_STRIP_HIGH_BIT = 0x40;      // clear bit 7 of every byte
constexpr uint8_t OPT_DOT_COMMANDS = 0x80;        // interpret dot commands, count pages and lines

// options2 bits.
constexpr uint8_t OPT2_CO_MODE = 0x20;      // set and cleared by .CO
constexpr uint8_t OPT2_DECODE_TAGS = 0x40;  // decode <xHH> <0DDD> and format tags (<bo> ...)

// How the print programs open a transcript (add OPT_UPPER for upper-case printing).
constexpr uint8_t PRINT_OPEN_MODE = OPEN_READ_ONLY | OPEN_FAIL_IF_MISSING;
constexpr uint32_t PRINT_BUFFER_SIZE = 8192;
constexpr uint8_t PRINT_OPTIONS = OPT_DOT_COMMANDS | OPT_STRIP_HIGH_BIT | OPT_TILDE_TO_BLANK | OPT_TRIM_TRAILING;
constexpr uint8_t PRINT_OPTIONS2 = OPT2_DECODE_TAGS;

// Longest line kept (the fields hold this many characters plus a NUL).
constexpr int TRANSCRIPT_LINE_MAX = 254;
constexpr int TRANSCRIPT_LINE_SIZE = 255;
constexpr int DOT_ARG_MAX = 10;
constexpr int PATTERN_SIZE = 51;
constexpr int FOOTER_TABLE_ENTRY = 121;

// Clears bit 7 of every byte of a NUL-terminated line, as OPT_STRIP_HIGH_BIT does. A byte
// that strips to NUL (0x80, the euro sign of code page 1252) is dropped, never read as
// the end of the line.
void StripHighBits(char* line);

// One open transcript. The caller sets fileName, openMode, bufferSize (and bufferStart
// when it supplies the buffer), options, options2, info and footerTable, then calls
// OpenTranscript. Reopen for every pass over the file. The reader owns its file and
// the buffer it allocated: both are released when it is closed, reopened or destroyed,
// so a caller that returns early needs no close of its own.
struct TranscriptReader {
    FileHandle fileHandle;
    std::unique_ptr<char[]> bufferBlock;  // the buffer the reader allocated, if any
    std::string fileName;
    uint8_t openMode = PRINT_OPEN_MODE;
    char* bufferStart = nullptr;  // caller-supplied or bufferBlock
    uint32_t bufferSize = PRINT_BUFFER_SIZE;
    char* cursor = nullptr;     // next byte to examine
    char* bufferEnd = nullptr;  // one past the last valid byte
    int32_t bytesInBuffer = 0;  // bytes read by the last refill
    int32_t carriedBytes = 0;   // unfinished-line bytes moved to the buffer start
    uint8_t state = 0;          // 0x01 break pending, 0x08 section end pending, 0x20 re-apply format, 0x40 set up
    int64_t fileSize = 0;
    int64_t bytesConsumed = 0;  // every physical line: its (kept) length plus 2
    int32_t pairedLines = 0;    // 1: each logical line has a companion line
    int32_t atEnd = 0;
    char currentLine[TRANSCRIPT_LINE_SIZE] = {};
    char companionLine[TRANSCRIPT_LINE_SIZE] = {};
    int16_t volumeNumber = 0;  // set by .VL
    int32_t pageNumber = 0;
    int16_t lineNumber = 0;
    uint8_t formatState = 0;
    uint8_t lineFlags = 0;
    uint8_t modeFlags = 0;
    int32_t softReturn = 0;          // 1: the current line ended with the soft return 0x8D
    int32_t previousSoftReturn = 0;  // softReturn of the line before
    uint8_t options = 0;
    uint8_t options2 = 0;
    char dotCode[4] = {};                             // two-letter code, upper case; empty for text lines
    char dotArgument[TRANSCRIPT_LINE_SIZE] = {};      // argument, upper case
    char dotArgumentText[TRANSCRIPT_LINE_SIZE] = {};  // argument as written
    int32_t dotNumber = 0;
    int32_t questionNumber = 0;
    int32_t pendingPageNumber = 0;  // number of the next page, 0 = none
    int16_t firstLineNumber = 1;
    // The information record the dot commands read and change: the caller's, and for
    // a print pass the pass's own copy of the job's record.
    InfoRecord* info = nullptr;
    char* sectionFlags = nullptr;                       // the five section flags in force, inside *info
    char (*footerTable)[FOOTER_TABLE_ENTRY] = nullptr;  // five footer texts of the caller, or null
    char answerPattern[PATTERN_SIZE] = {};
    char answerPatternPlain[PATTERN_SIZE] = {};
    char questionPattern[PATTERN_SIZE] = {};
    char questionPatternPlain[PATTERN_SIZE] = {};
    int16_t maxHeaderLine = 0;
    int32_t argCount = 0;
    char args[DOT_ARG_MAX][TRANSCRIPT_LINE_SIZE] = {};
    int32_t argValues[DOT_ARG_MAX] = {};
};

// Sets a reader up to read `path` as the print programs do: read-only, never created,
// with a buffer of PRINT_BUFFER_SIZE bytes of its own, these line options, its dot
// commands changing `record` (the pass's own copy of the information record) and the
// footer texts of .F commands going to `footerTable` when one is given. Then call
// OpenTranscript.
void SetUpPrintReading(TranscriptReader& reader, const std::string& path, InfoRecord& record, uint8_t options,
                       uint8_t options2, char (*footerTable)[FOOTER_TABLE_ENTRY] = nullptr);

// Opens the transcript, measures it, allocates the buffer when none was supplied, resets
// the reader and decides pairedLines from the name. False when the file cannot be
// opened, is empty or the buffer cannot be had.
[[nodiscard]] bool OpenTranscript(TranscriptReader& reader);

// Reads the next logical line. True when a line was delivered; false at the end of the
// file (atEnd is then 1). With OPT_DOT_COMMANDS, ApplyDotCommand runs for every line and
// once at the end.
bool ReadTranscriptLine(TranscriptReader& reader);

// Closes the file and frees the buffer the reader allocated before the reader goes
// (a caller-supplied buffer is kept). Destroying the reader does the same.
void CloseTranscript(TranscriptReader& reader);

// True when the file opens for reading and is not empty: what OpenTranscript needs of
// the file itself. The print programs check it before anything else is read from a
// transcript, so a missing one is told as not found and nothing else.
[[nodiscard]] bool TranscriptFileOpens(const std::string& path);

// The reporter code: the text after " RC=" in the file's first 1024 bytes, up to the
// first byte below 0x20, at most 60 bytes. False (and an empty code) when the file cannot
// be read or holds no code.
[[nodiscard]] bool ReadReporterCode(const std::string& path, std::string& code);

// True when a file of this name stores companion lines (by its extension).
[[nodiscard]] bool IsPairedTranscriptName(const std::string& name);

}  // namespace qv
