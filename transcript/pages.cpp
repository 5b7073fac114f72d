/*
 * Turns typed page numbers into sorted ranges, scans a transcript for the volumes it holds, and
 * walks it again to hand the selected pages to callbacks. A volume begins where the page number
 * falls below that of the line before, and both passes rely on that same test. Both passes work
 * through the reader, whose page number, dot command and end flag describe only the line just
 * read, so they must be used before the next read. BuildVolumeTable comes first and reads to the
 * end of the file; it also resets the whole table, so a chosen volume has to be set after it. The
 * row list, the selection check, the tag replacement and WalkPrintRun then work from that table.
 */
#include "transcript/pages.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/integers.h"
#include "common/text.h"
#include "common/ui.h"
#include "transcript/codetags.h"
#include "transcript/dotcommands.h"

namespace qv {

namespace {

// Plain comparisons work for any char value, whereas std::isdigit is undefined for the negative
// values a signed char can hold.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The standard decimal conversion: leading white space, an optional sign, digits; no
// digits give 0. Values beyond 32 bits saturate.
int32_t DecimalAt(std::string_view s, size_t pos) {
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    // The position is held to the length because substr throws beyond it; at the very end the
    // empty rest gives 0.
    return LeadingInteger<int32_t>(s.substr(std::min(pos, s.size())));
}

struct PageMessages {
    const char* noPagesText;
    const char* errorCaption;
    const char* warningCaption;
    const char* endErrorCaption;
};

// Any program other than the one tested gets the second set of wording.
PageMessages MessagesFor(PrintProgram program) {
    if (program == PrintProgram::Tessalin)
        return {" No page numbers entered ", "Quorvanta - Tessalin Error ", "Quorvanta - Tessalin Warning ",
                "Quorvanta - Tessalin Error "};
    return {" No page numbers entered. ", "Quorvanta - Velmar Error", "Quorvanta - Velmar Warning ",
            "Quorvanta - Velmar Error "};
}

// The comparison is exact, including case. A text line has an empty dotCode, so it matches no
// command.
bool IsDot(const TranscriptReader& r, const char* code) { return std::strcmp(r.dotCode, code) == 0; }

}  // namespace

// All pages is stored as one ordinary range from 0 to ALL_PAGES_END, so WalkPrintRun needs no
// special case for it.
void SelectAllPages(PageSelection& selection) {
    selection = PageSelection{};
    selection.count = 1;
    selection.beginPage[0] = 0;
    selection.endPage[0] = ALL_PAGES_END;
}

// Reads every run of digits as a page, or as a range when a hyphen follows it directly; other
// characters only separate. "12, 3-5" gives 12-12 and 3-5, sorted to 3-5 and 12-12. The selection
// is overwritten even when the result is false, so a caller must not use it after a failure.
bool ParsePageText(std::string_view text, bool allPages, PrintProgram program, PageSelection& selection,
                   UserInterface& ui) {
    const PageMessages m = MessagesFor(program);
    if (allPages) {
        SelectAllPages(selection);
        return true;
    }
    selection = PageSelection{};
    if (text.empty()) {
        ui.Tell(m.errorCaption, m.noPagesText, Icon::Error);
        return false;
    }
    size_t pos = 0;
    int n = 0;
    while (true) {
        while (pos < text.size() && !IsDigit(text[pos])) ++pos;
        if (pos >= text.size()) break;
        int32_t begin = DecimalAt(text, pos);
        while (pos < text.size() && IsDigit(text[pos])) ++pos;
        // A single page is a range that ends where it begins.
        int32_t end = begin;
        if (pos < text.size() && text[pos] == '-') {
            ++pos;
            // A hyphen with no number after it gives an end of 0, which the check after the sort
            // rejects for any begin page above 0.
            end = DecimalAt(text, pos);
            while (pos < text.size() && IsDigit(text[pos])) ++pos;
        }
        selection.beginPage[n] = begin;
        selection.endPage[n] = end;
        ++n;
        if (n == PAGE_SELECTION_MAX) {
            ui.Tell(m.warningCaption, "Too many page selections", Icon::Warning);
            break;
        }
    }
    selection.count = n;
    // Stable exchange sort by begin page: equal begins keep their typed order.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j + 1 < n - i; ++j)
            if (selection.beginPage[j] > selection.beginPage[j + 1]) {
                // Begin and end of an entry sit at the same index of two arrays, so both are
                // swapped. WalkPrintRun reads forward only and needs the entries in ascending
                // order.
                std::swap(selection.beginPage[j], selection.beginPage[j + 1]);
                std::swap(selection.endPage[j], selection.endPage[j + 1]);
            }
    for (int i = 0; i < n; ++i)
        if (selection.endPage[i] < selection.beginPage[i]) {
            ui.Tell(m.endErrorCaption, "End Page Number is less than Beg Page Number", Icon::Error);
            return false;
        }
    return true;
}

// Must be called while the command's line is still the current one. A .TS whose number is 0 leaves
// the earlier adjustment alone, so the last nonzero one wins.
void NoteTimeAdjustment(const TranscriptReader& reader, int32_t& timeAdjust) {
    if (IsDot(reader, "TS") && reader.dotNumber != 0) timeAdjust = reader.dotNumber;
}

// Both option sets are replaced whole, not merged, so bits set earlier are lost.
void SetPrePassOptions(TranscriptReader& reader) {
    reader.options = PRINT_OPTIONS;
    reader.options2 = PRINT_OPTIONS2;
}

// Looks for the byte 0x0B as it would stand in the stripped and decoded line. When the reader's
// options already do both steps the line is searched directly; otherwise they are done on a copy,
// so the reader's current line stays as delivered.
bool LineHoldsRedaction(const TranscriptReader& r) {
    const size_t n = strnlen(r.currentLine, sizeof r.currentLine - 1);
    const bool asPrinted = (r.options & OPT_STRIP_HIGH_BIT) && (r.options2 & OPT2_DECODE_TAGS);
    if (asPrinted) return std::memchr(r.currentLine, 0x0B, n) != nullptr;
    char line[TRANSCRIPT_LINE_SIZE];
    std::memcpy(line, r.currentLine, n);
    line[n] = '\0';
    StripHighBits(line);
    // Decoding is left out when the reader has already done it, so tags are not decoded twice.
    if (!(r.options2 & OPT2_DECODE_TAGS)) DecodeLineTagsInPlace(line);
    return std::strchr(line, 0x0B) != nullptr;
}

// Reads the whole file once and records the page range of each volume. Pages running 1 to 50 and
// then 1 to 30 give two volumes, first {1, 1} and last {50, 30}. first and last hold the page
// numbers met; statedFirst and statedLast hold what .FP and .LP say and fall back to those
// numbers.
void BuildVolumeTable(TranscriptReader& r, bool infoFound, VolumeTable& t, const VolumePassHooks* hooks) {
    t = VolumeTable{};
    t.count = 1;
    if (!infoFound) {
        // No pages to count, but a redaction must still be found so that it is masked.
        // Dot commands are left alone: they would change the caller's record.
        const uint8_t options = r.options;
        r.options = static_cast<uint8_t>(r.options & ~OPT_DOT_COMMANDS);
        if (r.fileHandle)
            while (ReadTranscriptLine(r))
                if (LineHoldsRedaction(r)) t.hasRedacted = true;
        r.options = options;
        return;
    }
    int v = 0;
    auto readNext = [&]() {
        ReadTranscriptLine(r);
        if (r.atEnd) return;
        if (LineHoldsRedaction(r)) t.hasRedacted = true;
    };
    auto lineHook = [&]() {
        if (!r.atEnd && hooks && hooks->line) hooks->line(r, v);
    };
    // Runs before readNext, which replaces the command and its number, and books the command to
    // volume v. An .FP or .LP without a number, or with 0, states the page it stands on.
    auto noteCommand = [&]() {
        NoteTimeAdjustment(r, t.timeAdjust);
        if (IsDot(r, "FP")) t.statedFirst[v] = r.dotNumber != 0 ? r.dotNumber : r.pageNumber;
        if (IsDot(r, "LP")) t.statedLast[v] = r.dotNumber != 0 ? r.dotNumber : r.pageNumber;
        if (IsDot(r, "VL")) t.hasLabel = true;
    };
    // The commands ahead of the first text line belong to the first volume too.
    readNext();
    lineHook();
    while (!r.atEnd && r.dotCode[0] != '\0') {
        noteCommand();
        readNext();
        lineHook();
    }
    // Taken only after the leading commands, so a page number one of them sets is the start of the
    // first volume and not a drop.
    t.first[0] = t.last[0] = r.pageNumber;
    if (t.statedFirst[0] == 0) t.statedFirst[0] = r.pageNumber;
    if (hooks && hooks->volumeStart) hooks->volumeStart(0, r.pageNumber);
    int32_t previous = r.pageNumber;
    while (!r.atEnd) {
        previous = r.pageNumber;
        if (r.dotCode[0] != '\0') noteCommand();
        readNext();
        if (r.atEnd) break;
        // The new line is compared before lineHook runs, so the hook already gets the new volume's
        // index for the line that opens it. If that line is a command, the next turn of the loop
        // books it to the new volume as well.
        if (r.pageNumber < previous && v < VOLUME_MAX - 1) {
            if (t.statedLast[v] == 0) t.statedLast[v] = previous;
            t.last[v] = previous;
            ++v;
            t.first[v] = r.pageNumber;
            if (t.statedFirst[v] == 0) t.statedFirst[v] = r.pageNumber;
            if (hooks && hooks->volumeStart) hooks->volumeStart(v, r.pageNumber);
        }
        // A drop in the tenth volume starts no new one: the rest belongs to the tenth.
        lineHook();
    }
    // The last volume has no drop to close it, so it is closed here with the page of the last line
    // read before the end.
    if (t.statedLast[v] == 0) t.statedLast[v] = previous;
    t.last[v] = previous;
    t.count = v + 1;
}

std::vector<std::string> VolumeListRows(const VolumeTable& t) {
    std::vector<std::string> rows;
    if (t.count >= 2) rows.push_back("All Volumes");
    for (int i = 0; i < t.count && i < VOLUME_MAX; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "Volume %d - Pgs: %ld to %ld", i + 1, static_cast<long>(t.first[i]),
                      static_cast<long>(t.last[i]));
        rows.push_back(row);
    }
    return rows;
}

// Reverses VolumeListRows: "Volume 3 - Pgs: 1 to 80" gives 3, read from just after the seven
// characters "Volume ". "All Volumes" or a table with a single volume gives 0, meaning none
// chosen. The two functions must keep the same row wording.
int32_t ChosenVolumeFromRow(const VolumeTable& t, std::string_view rowText) {
    if (t.count < 2 || rowText.substr(0, 7) != "Volume ") return 0;
    return DecimalAt(rowText, 7);
}

// Without a chosen volume each range must fit every volume, because WalkPrintRun selects it in
// each of them: with volumes 1-50 and 1-30, a request for 1-40 brings up the question. The
// question is asked at most once, and only a Yes lets the job go on.
bool CheckSelectionAgainstVolumes(const PageSelection& s, const VolumeTable& t, UserInterface& ui) {
    if (s.AllPages()) return true;
    bool outside = false;
    for (int i = 0; i < s.count && !outside; ++i) {
        auto outOf = [&](int v) { return s.beginPage[i] < t.first[v] || s.endPage[i] > t.last[v]; };
        if (t.chosenVolume >= 1 && t.chosenVolume <= VOLUME_MAX) {
            outside = outOf(t.chosenVolume - 1);
        } else {
            int volumes = t.count < 1 ? 1 : (t.count > VOLUME_MAX ? VOLUME_MAX : t.count);
            for (int v = 0; v < volumes && !outside; ++v) outside = outOf(v);
        }
    }
    if (!outside) return true;
    Answer a = ui.Ask("Quorvanta - Wrong Page Numbers",
                      "The page numbers you entered to print do\nnot match the page numbers in the transcript.\n"
                      "The requested page numbers may not print.\n\nDo you wish to continue?",
                      Buttons::YesNo, Answer::Yes, Icon::Question);
    return a == Answer::Yes;
}

// Extends each range to whole sheets, front and back. With odd pages on the front, 4-7 becomes
// 3-8; with even pages on the front, 5-8 becomes 4-9. An end at ALL_PAGES_END is not raised past
// that limit.
void WidenForDoubleSided(PageSelection& s, bool doubleSided, bool dontPrintReverse, bool firstPageOdd) {
    if (!doubleSided || dontPrintReverse || s.AllPages()) return;
    for (int i = 0; i < s.count; ++i) {
        bool beginOdd = (s.beginPage[i] & 1) != 0;
        bool endOdd = (s.endPage[i] & 1) != 0;
        if (firstPageOdd) {
            if (!beginOdd) --s.beginPage[i];
            if (endOdd && s.endPage[i] < ALL_PAGES_END) ++s.endPage[i];
        } else {
            if (beginOdd) --s.beginPage[i];
            if (!endOdd && s.endPage[i] < ALL_PAGES_END) ++s.endPage[i];
        }
    }
}

// Replaces "[>FP]", "[>LP]" and "[>TP]", in either case, with the stated first page, last page and
// page count of the chosen volume, or of the first when none is chosen. Stated pages 1 and 250
// give a count of 250. Only the first four characters decide, and a tag with any other code is
// removed without a replacement.
std::string ReplaceVolumeTags(std::string_view line, const VolumeTable& t) {
    int v = (t.chosenVolume >= 1 && t.chosenVolume <= VOLUME_MAX) ? t.chosenVolume - 1 : 0;
    std::string out;
    out.reserve(line.size());
    size_t pos = 0;
    while (pos < line.size()) {
        size_t open = line.find("[>", pos);
        if (open == std::string_view::npos) break;
        size_t close = line.find(']', open + 2);
        size_t bracket = line.find('[', open + 2);
        size_t tagEnd;  // one past the last character removed
        if (bracket != std::string_view::npos && (close == std::string_view::npos || bracket < close)) {
            // A new '[' before the closing bracket ends the tag but is kept, since it may open the
            // next one.
            tagEnd = bracket;
        } else if (close != std::string_view::npos) {
            tagEnd = close + 1;
        } else {
            break;  // unclosed at the end of the line: it stays, and so does the rest
        }
        out.append(line.substr(pos, open - pos));
        std::string code(line.substr(open, std::min<size_t>(4, tagEnd - open)));
        code = AsciiUpper(code);
        if (code == "[>FP")
            out += std::to_string(t.statedFirst[v]);
        else if (code == "[>LP")
            out += std::to_string(t.statedLast[v]);
        else if (code == "[>TP")
            out += std::to_string(static_cast<int64_t>(t.statedLast[v]) - t.statedFirst[v] + 1);
        pos = tagEnd;
    }
    out.append(line.substr(pos));
    return out;
}

// Works within the caller's buffer: a result longer than size - 1 characters is cut, and the line
// is always terminated unless size is 0.
void ReplaceVolumeTags(char* line, size_t size, const VolumeTable& t) {
    if (size == 0) return;
    std::string out = ReplaceVolumeTags(std::string_view(line, strnlen(line, size - 1)), t);
    size_t n = std::min(out.size(), size - 1);
    std::memcpy(line, out.data(), n);
    line[n] = '\0';
}

// Delivers the selected pages in file order. Each loop tests the current line before reading
// another, so the line that ends one stage is the first line of the next and is not lost. A hook
// that returns false stops the walk at once with completed false, and entryEnd is then not called
// for an entry in progress.
PrintWalkResult WalkPrintRun(TranscriptReader& r, const PageSelection& s, const VolumeTable& t,
                             const PrintWalkHooks& hooks) {
    PrintWalkResult result;
    result.timeAdjust = t.timeAdjust;
    const int32_t chosen = (t.chosenVolume >= 1 && t.chosenVolume <= VOLUME_MAX) ? t.chosenVolume : 0;
    // The table folds every drop past the tenth volume into the tenth; count the same way.
    auto volumeDrop = [&](int32_t before) { return !r.atEnd && r.pageNumber < before && result.volume < VOLUME_MAX; };
    auto stop = [&]() {
        result.completed = false;
        return result;
    };

    ReadTranscriptLine(r);
    if (chosen) {
        // The leading commands are passed first, as in BuildVolumeTable, so a page number set
        // there does not count as a volume.
        while (!r.atEnd && r.dotCode[0] != '\0') {
            NoteTimeAdjustment(r, result.timeAdjust);
            ReadTranscriptLine(r);
        }
        while (!r.atEnd && result.volume < chosen) {
            int32_t before = r.pageNumber;
            ReadTranscriptLine(r);
            if (volumeDrop(before)) ++result.volume;
        }
    }
    if (hooks.positioned && !hooks.positioned(r)) return stop();

    // A page-number drop begins a volume. With a chosen volume it ends the walk. With all
    // volumes each entry selects its pages in every volume: the drop ends the entry in
    // progress unless the new volume's page still lies inside it, and the entries start
    // over for the new volume.
    bool volumeEnded = false;  // the chosen volume is over
    enum class Drop { None, Inside, NewRound };
    auto afterRead = [&](int32_t before, int e) {
        if (!volumeDrop(before)) return Drop::None;
        if (chosen) {
            volumeEnded = true;
            return Drop::NewRound;
        }
        ++result.volume;
        if (hooks.volumeChanged) hooks.volumeChanged(result.volume);
        // With entry 1-100 and a new volume starting at page 1, the entry simply runs on. With
        // entry 5-60 the same drop ends it, and selection starts again from the first entry.
        if (e >= 0 && r.pageNumber >= s.beginPage[e] && r.pageNumber <= s.endPage[e]) return Drop::Inside;
        return Drop::NewRound;
    };
    for (;;) {
        bool newVolume = false;
        // Within a volume the reader only moves forward, so overlapping ranges do not repeat
        // pages: after 1-5, an entry 3-8 delivers only 6-8. An entry whose pages are already past
        // still gets its entryStart and entryEnd, with nothing delivered between.
        for (int e = 0; e < s.count && !r.atEnd && !newVolume; ++e) {
            while (!r.atEnd && r.pageNumber < s.beginPage[e]) {
                if (hooks.skipped && !hooks.skipped(r, result.volume)) return stop();
                int32_t before = r.pageNumber;
                ReadTranscriptLine(r);
                if (afterRead(before, -1) == Drop::NewRound) {
                    newVolume = true;
                    break;
                }
            }
            // Leaves before entryStart, so an entry that was never reached gets no entryEnd
            // either.
            if (newVolume || r.atEnd) break;
            if (hooks.entryStart && !hooks.entryStart(r, e)) return stop();
            while (!r.atEnd && r.pageNumber <= s.endPage[e]) {
                if (hooks.deliver && !hooks.deliver(r, result.volume)) return stop();
                int32_t before = r.pageNumber;
                ReadTranscriptLine(r);
                if (afterRead(before, e) == Drop::NewRound) {
                    newVolume = true;
                    break;
                }
            }
            if (hooks.entryEnd && !hooks.entryEnd(r, e, r.atEnd != 0)) return stop();
        }
        // One round is enough for a chosen volume or a single-volume table; the rest of the file
        // is then left unread.
        if (volumeEnded || r.atEnd || chosen || t.count < 2) break;
        // The entries are done in this volume: pass over the rest of it to the next.
        while (!newVolume && !r.atEnd) {
            if (hooks.skipped && !hooks.skipped(r, result.volume)) return stop();
            int32_t before = r.pageNumber;
            ReadTranscriptLine(r);
            newVolume = afterRead(before, -1) != Drop::None;
        }
        if (!newVolume) break;
    }
    return result;
}

}  // namespace qv
