// Print files (.prn): the text a full-page print to file produced, read in place of a
// transcript. Lines end with CR LF, a form feed ends a page, a CR without LF starts an
// overprinted continuation that is joined to the line (its leading blanks dropped).
// The page number is the first number on the page's first non-blank line; numbered
// lines carry their number in the columns 10-11 and their text from column 15.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/handles.h"

namespace qv {

struct PrintFileLine {
    int32_t pageNumber = 0;
    int lineNumber = 0;
    std::string text;
    bool newPage = false;  // first numbered line of a page
    bool endPage = false;  // a page was complete before this line
};

class PrintFileReader {
public:
    static constexpr int kLinesPerPage = 25;
    // The bytes of a physical line that are kept (its overprints joined): more than a
    // printed line holds (the number columns and a transcript line). The rest of a
    // longer line is read past up to its end and dropped, so that a line without an
    // end in a damaged file never grows the reader's memory.
    static constexpr size_t kLineKept = 1024;

    PrintFileReader() = default;
    ~PrintFileReader() { Close(); }
    PrintFileReader(const PrintFileReader&) = delete;
    PrintFileReader& operator=(const PrintFileReader&) = delete;

    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    // The next numbered line; false at the end of the file.
    [[nodiscard]] bool Next(PrintFileLine& out);

    // The largest room the reader's line buffers have taken so far (bytes).
    size_t LineRoomPeak() const { return roomPeak_; }

    // True when a file name names a print file (it contains ".prn", any case).
    [[nodiscard]] static bool IsPrintFileName(const std::string& path);

    // One physical line split into page text: the parsed number of a numbered line
    // (-1 when the line carries none) and its text.
    static int ParseLineNumber(const std::string& line, std::string& text);
    // The first decimal number in a line, or -1.
    static int64_t FirstNumber(const std::string& line);

private:
    // Reads one physical line (overprints joined); `formFeed` tells that a form feed
    // ended the page before the line's text. False at the end of the file.
    [[nodiscard]] bool ReadPhysical(std::string& line, bool& formFeedBefore);

    FileHandle file_;
    bool pendingFormFeed_ = false;
    bool pageHasNumber_ = false;  // page number found on this page
    bool pageStarted_ = false;    // a numbered line was delivered on this page
    bool anyPage_ = false;        // a page was delivered before
    int32_t pageNumber_ = 0;
    size_t roomPeak_ = 0;
};

}  // namespace qv
