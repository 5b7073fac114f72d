/*
 * Reads a transcript through one refillable buffer and delivers it line by line in the reader's
 * own fields. SetUpPrintReading fills in the settings, OpenTranscript must succeed before
 * ReadTranscriptLine can deliver anything, and CloseTranscript lets go of the file. Each read
 * scans from cursor for a terminator, calls Refill when the bytes run out, copies the line, then
 * edits it, decodes tags and applies dot commands in that order, as the options ask. Refill moves
 * bytes and resets cursor, so pointers into the buffer must be taken again after it.
 */
#include "transcript/reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/files.h"
#include "common/infofile.h"
#include "common/text.h"
#include "transcript/codetags.h"
#include "transcript/dotcommands.h"

namespace qv {

namespace {

constexpr unsigned char kEofMark = 0x1A;

inline unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }
inline bool IsLineFeed(unsigned char b) { return b == 0x0A || b == 0x8A; }
inline bool IsCarriageReturn(unsigned char b) { return (b & 0x7F) == 0x0D; }

// A dot followed by a digit is ordinary text, so a line starting with .5 has its tildes blanked,
// while a lone dot counts as a command. Bit 7 is masked because this test runs before any
// stripping.
bool IsDotLineForTilde(const char* line) {
    return (Byte(line) & 0x7F) == '.' && !((Byte(line + 1) & 0x7F) >= '0' && (Byte(line + 1) & 0x7F) <= '9');
}

void TransformLine(TranscriptReader& r) {
    const uint8_t opt = r.options;
    if (!(opt & 0x7F)) return;
    char* line = r.currentLine;
    const bool dotLine = IsDotLineForTilde(line);
    char* kept = line;
    for (const char* p = line; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Stripping comes first so that the later tests see the 7-bit value: 0xFE turns into 0x7E,
        // a tilde, and can then be blanked.
        if (opt & OPT_STRIP_HIGH_BIT) c &= 0x7F;
        // A byte that strips to NUL (0x80, the euro sign of code page 1252) is dropped:
        // the rest of the line stays.
        if (c == 0) continue;
        if (opt & OPT_LOWER) c = static_cast<unsigned char>(AsciiLower(static_cast<char>(c)));
        if (opt & OPT_UPPER) c = static_cast<unsigned char>(AsciiUpper(static_cast<char>(c)));
        if ((opt & OPT_TILDE_TO_BLANK) && c == '~' && !dotLine) c = ' ';
        *kept++ = static_cast<char>(c);
    }
    *kept = '\0';
    if (opt & OPT_REMOVE_CONTROLS) {
        char* out = line;
        for (const char* p = line; *p; ++p)
            if (static_cast<unsigned char>(*p) >= 0x20) *out++ = *p;
        *out = '\0';
    }
    // Trimming runs last so that blanks made from tildes go too: AB~~ ends as AB when both options
    // are set.
    if (opt & OPT_TRIM_TRAILING) {
        size_t len = std::strlen(line);
        while (len > 1 && line[len - 1] == ' ') line[--len] = '\0';
    }
}

// Refills the buffer behind the `carry` bytes that start at `from`. Returns the bytes read.
size_t Refill(TranscriptReader& r, const char* from, size_t carry) {
    if (carry && from != r.bufferStart) std::memmove(r.bufferStart, from, carry);
    r.carriedBytes = static_cast<int32_t>(carry);
    size_t want = r.bufferSize - carry;
    size_t got = want ? std::fread(r.bufferStart + carry, 1, want, r.fileHandle.get()) : 0;
    r.bytesInBuffer = static_cast<int32_t>(got);
    r.cursor = r.bufferStart;
    r.bufferEnd = r.bufferStart + carry + got;
    return got;
}

// Copies up to `n` bytes into a line field after `have` bytes already there (254 at most).
void AppendHead(char* field, int32_t& have, const char* src, size_t n) {
    size_t room = have < TRANSCRIPT_LINE_MAX ? static_cast<size_t>(TRANSCRIPT_LINE_MAX - have) : 0;
    size_t k = std::min(room, n);
    std::memcpy(field + have, src, k);
    have += static_cast<int32_t>(k);
}

}  // namespace

void StripHighBits(char* line) {
    char* kept = line;
    for (const char* p = line; *p; ++p)
        if (char c = static_cast<char>(static_cast<unsigned char>(*p) & 0x7F)) *kept++ = c;
    *kept = '\0';
}

bool IsPairedTranscriptName(const std::string& name) {
    // The length test asks for at least one character before the extension: a.trn passes, .TRN
    // alone does not.
    if (name.size() < 5 || name[name.size() - 4] != '.') return false;
    std::string ext = name.substr(name.size() - 4);
    ext = AsciiUpper(ext);
    static const char* const kPaired[] = {".WRK", ".TRN", ".BCK", ".BK2", ".TMP", ".STM", ".PTM"};
    for (const char* e : kPaired)
        if (ext == e) return true;
    return false;
}

void SetUpPrintReading(TranscriptReader& r, const std::string& path, InfoRecord& record, uint8_t options,
                       uint8_t options2, char (*footerTable)[FOOTER_TABLE_ENTRY]) {
    r.fileName = path;
    r.openMode = PRINT_OPEN_MODE;
    r.bufferSize = PRINT_BUFFER_SIZE;
    // A null bufferStart makes OpenTranscript allocate the buffer. A block from an earlier pass
    // still belongs to bufferBlock and is freed when OpenTranscript closes the reader first.
    r.bufferStart = nullptr;
    r.options = options;
    r.options2 = options2;
    // Only the address is kept, so the record must outlive the reading.
    r.info = &record;
    r.footerTable = footerTable;
}

bool OpenTranscript(TranscriptReader& r) {
    // Closing first frees a buffer the reader allocated, so a reopen allocates one of the present
    // bufferSize. A failure further down leaves the reader closed.
    CloseTranscript(r);
    // Without an information record there is nothing to count pages against.
    if ((r.options & OPT_DOT_COMMANDS) && !r.info) return false;
    FileHandle f = OpenFile(r.fileName, "rb");
    if (!f && (r.openMode & OPEN_RETRY_SHARED)) f.reset(std::fopen(r.fileName.c_str(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    long size = std::ftell(f.get());
    // ftell gives -1 on failure, so this test covers that as well as an empty file.
    if (size <= 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    if (!r.bufferStart) {
        if (r.bufferSize == 0) return false;
        r.bufferBlock.reset(new (std::nothrow) char[r.bufferSize]());
        if (!r.bufferBlock) return false;
        r.bufferStart = r.bufferBlock.get();
    }
    r.fileHandle = std::move(f);
    r.fileSize = size;
    r.bytesConsumed = 0;
    r.volumeNumber = 0;
    r.atEnd = 0;
    r.state = 0;
    r.formatState = 0;
    r.lineFlags = 0;
    r.modeFlags = 0;
    r.softReturn = r.previousSoftReturn = 0;
    // Equal pointers mean an empty buffer: the first read finds nothing to scan and goes straight
    // to Refill.
    r.cursor = r.bufferEnd = r.bufferStart;
    r.carriedBytes = 0;
    r.bytesInBuffer = 0;
    r.currentLine[0] = r.companionLine[0] = '\0';
    r.dotCode[0] = '\0';
    // Every pass counts from the start.
    r.pageNumber = 0;
    r.lineNumber = 0;
    r.questionNumber = 0;
    r.pendingPageNumber = 0;
    r.pairedLines = IsPairedTranscriptName(r.fileName) ? 1 : 0;
    return true;
}

void CloseTranscript(TranscriptReader& r) {
    r.fileHandle.reset();
    if (r.bufferBlock) {
        r.bufferBlock.reset();
        r.bufferStart = nullptr;
    }
    r.cursor = r.bufferEnd = r.bufferStart;
}

// Each turn of the loop either finishes a physical line or refills the buffer and scans again. The
// first line finished goes to currentLine; in a paired file a second one must fill companionLine
// before the call succeeds.
bool ReadTranscriptLine(TranscriptReader& r) {
    r.currentLine[0] = '\0';
    r.companionLine[0] = '\0';
    if (r.atEnd || !r.fileHandle || !r.bufferStart) {
        r.atEnd = 1;
        if (r.options & OPT_DOT_COMMANDS) ApplyDotCommand(r);
        return false;
    }
    int taken = 0;
    // A physical line longer than the buffer: its head is kept in the line field while
    // the rest is read past, refill by refill, up to its terminator.
    bool overlong = false;
    int32_t overlongKept = 0;  // head bytes stored in the line field
    int64_t overlongSeen = 0;  // bytes of the line read so far
    unsigned char overlongLast = 0;

    while (!r.atEnd) {
        // Marks at the start of a line are skipped, so a run of them makes no empty lines. Inside
        // an overlong line a mark is the terminator and must be left for the scan.
        if (!overlong)
            while (r.cursor < r.bufferEnd && Byte(r.cursor) == kEofMark) ++r.cursor;
        char* lineStart = r.cursor;
        char* p = r.cursor;
        bool ended = false;
        for (; p < r.bufferEnd; ++p) {
            unsigned char b = Byte(p);
            if (IsLineFeed(b)) {
                // After a refill inside an overlong line the CR may no longer be in the buffer, so
                // overlongLast stands in for it.
                bool hasPrev = p > lineStart || (overlong && overlongSeen > 0);
                unsigned char prev = p > lineStart ? Byte(p - 1) : overlongLast;
                // A line feed without a carriage return before it becomes a blank in the buffer
                // itself, so it stays one when carried bytes are scanned again after a refill.
                if (!hasPrev || !IsCarriageReturn(prev)) {
                    *p = ' ';
                    continue;
                }
                ended = true;
                break;
            }
            if (b == kEofMark) {
                ended = true;
                break;
            }
        }
        if (ended) {
            char* field = taken == 0 ? r.currentLine : r.companionLine;
            int32_t length;
            unsigned char before;
            if (overlong) {
                AppendHead(field, overlongKept, lineStart, static_cast<size_t>(p - lineStart));
                // With an 8192-byte buffer, a line of 10000 characters plus CR LF that starts the
                // buffer gives 8192 bytes seen and 1809 before the LF: total 10001, less the CR
                // 10000, cut to 254.
                int64_t total = overlongSeen + (p - lineStart);
                before = p > lineStart ? Byte(p - 1) : overlongLast;
                length = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(total - 1, 0), TRANSCRIPT_LINE_MAX));
                field[length] = '\0';
                overlong = false;
                overlongKept = 0;
                overlongSeen = 0;
            } else {
                // The byte before the terminator is taken off: for AB CR LF the scan stops three
                // bytes on, so raw is 2 and bytesConsumed grows by 4.
                int64_t raw = (p - lineStart) - 1;
                length = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(raw, 0), TRANSCRIPT_LINE_MAX));
                before = p > lineStart ? Byte(p - 1) : 0;
                std::memcpy(field, lineStart, static_cast<size_t>(length));
                field[length] = '\0';
            }
            r.bytesConsumed += length + 2;
            r.cursor = p + 1;
            if (taken == 0) {
                r.previousSoftReturn = r.softReturn;
                // The flag comes from the raw buffer byte, because the CR is not copied into the
                // field.
                r.softReturn = before == 0x8D ? 1 : 0;
                TransformLine(r);
                // Decoding follows TransformLine, so the bytes it yields are not stripped, recased
                // or removed by the options.
                if (r.options2 & OPT2_DECODE_TAGS) DecodeLineTagsInPlace(r.currentLine);
                if (r.options & OPT_DOT_COMMANDS) ApplyDotCommand(r);
            }
            ++taken;
            if ((taken == 1 && !r.pairedLines) || taken == 2) return true;
            continue;
        }
        // The buffer is exhausted inside a line.
        size_t unfinished = static_cast<size_t>(r.bufferEnd - lineStart);
        size_t got;
        // A line that starts further on leaves room once moved to the front; one that fills the
        // buffer from its first byte cannot be carried.
        if (overlong || (lineStart == r.bufferStart && unfinished >= r.bufferSize)) {
            // No room to carry the line over a refill: keep its head, read past the rest.
            char* field = taken == 0 ? r.currentLine : r.companionLine;
            if (!overlong) {
                overlong = true;
                overlongKept = 0;
                overlongSeen = 0;
            }
            AppendHead(field, overlongKept, lineStart, unfinished);
            overlongSeen += static_cast<int64_t>(unfinished);
            if (unfinished) overlongLast = Byte(r.bufferEnd - 1);
            got = Refill(r, r.bufferStart, 0);
        } else {
            got = Refill(r, lineStart, unfinished);
        }
        if (got == 0) {
            // Bytes of a last line without a terminator are never delivered.
            if (overlong) (taken == 0 ? r.currentLine : r.companionLine)[0] = '\0';
            r.atEnd = 1;
            if (r.options & OPT_DOT_COMMANDS) ApplyDotCommand(r);
            return false;
        }
    }
    if (r.options & OPT_DOT_COMMANDS) ApplyDotCommand(r);
    return false;
}

bool TranscriptFileOpens(const std::string& path) {
    FileHandle f = OpenFile(path, "rb");
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    return std::ftell(f.get()) > 0;
}

bool ReadReporterCode(const std::string& path, std::string& code) {
    code.clear();
    // The code stands in the first kilobyte; its last byte is never part of it.
    std::string head;
    if (!ReadFilePrefix(path, head, 1024)) return false;
    // Only a full kilobyte loses its last byte: the NUL put there stops the copy below. A shorter
    // file is searched whole.
    if (head.size() == 1024) head.back() = '\0';
    size_t at = head.find(" RC=");
    if (at == std::string::npos) return false;
    for (size_t i = at + 4; i < head.size() && code.size() < 60; ++i) {
        if (static_cast<unsigned char>(head[i]) < 0x20) break;
        code += head[i];
    }
    // A code that is no file name (a path, "..") is no reporter code.
    if (!IsReporterCodeFileName(code)) code.clear();
    return !code.empty();
}

}  // namespace qv
