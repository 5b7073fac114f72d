/*
 * Turns a print file back into numbered transcript lines. Next pulls physical lines from
 * ReadPhysical, which joins overprints and reports page breaks, takes the page number from a
 * page's first non-blank line and delivers just the lines ParseLineNumber accepts. The page flags
 * and the pending form feed carry over from call to call, so Open resets them before reading
 * starts.
 */
#include "condensed/prnfile.h"

#include <algorithm>
#include <cctype>

#include "common/files.h"
#include "common/text.h"

namespace qv {

bool PrintFileReader::IsPrintFileName(const std::string& path) {
    return AsciiLower(path).find(".prn") != std::string::npos;
}

bool PrintFileReader::Open(const std::string& path) {
    Close();
    file_ = OpenFile(ResolveFileName(path), "rb");
    pendingFormFeed_ = false;
    pageHasNumber_ = false;
    pageStarted_ = false;
    anyPage_ = false;
    pageNumber_ = 0;
    return file_ != nullptr;
}

void PrintFileReader::Close() { file_.reset(); }

bool PrintFileReader::ReadPhysical(std::string& line, bool& formFeedBefore) {
    line.clear();
    line.reserve(kLineKept);
    formFeedBefore = pendingFormFeed_;
    pendingFormFeed_ = false;
    if (!file_) return false;
    bool any = false;
    bool overprint = false;  // inside a continuation after a bare CR
    std::string continuation;
    continuation.reserve(kLineKept);
    auto keep = [](std::string& s, int c) {
        if (s.size() < kLineKept) s.push_back(static_cast<char>(c));
    };
    // Runs at each line end and bare CR, so several overprints are appended in order: "AB", CR, "
    // CD", LF becomes "ABCD".
    auto join = [&]() {
        roomPeak_ = std::max({roomPeak_, line.capacity(), continuation.capacity()});
        if (!overprint) return;
        size_t b = continuation.find_first_not_of(' ');
        if (b != std::string::npos && line.size() < kLineKept) line.append(continuation, b, kLineKept - line.size());
        continuation.clear();
    };
    int c;
    while ((c = std::fgetc(file_.get())) != EOF) {
        any = true;
        if (c == '\r') {
            int d = std::fgetc(file_.get());
            if (d == '\n') {
                join();
                return true;
            }
            // The byte after a bare CR goes back to the stream so that the loop handles it
            // normally, even if it is a form feed or another CR.
            if (d != EOF) std::ungetc(d, file_.get());
            join();
            overprint = true;
            continue;
        }
        if (c == '\n') {  // a bare line feed also ends the line
            join();
            return true;
        }
        if (c == '\f') {
            if (line.empty() && !overprint) {
                formFeedBefore = true;
                continue;
            }
            // The page ends after this line's text.
            join();
            // The text before the form feed still belongs to the old page, so the break is
            // reported with the next line.
            pendingFormFeed_ = true;
            return true;
        }
        keep(overprint ? continuation : line, c);
    }
    join();
    // A last line without a line end is still delivered; false means nothing was left to read.
    return any;
}

int64_t PrintFileReader::FirstNumber(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && !std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == line.size()) return -1;
    int64_t v = 0;
    // The bound keeps v at or below 999999999, so Next can narrow it to int32_t.
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && v < 100000000) {
        v = v * 10 + (line[i] - '0');
        ++i;
    }
    return v;
}

int PrintFileReader::ParseLineNumber(const std::string& line, std::string& text) {
    text.clear();
    if (line.size() < 11) return -1;  // longer than 9 and holding an eleventh character
    unsigned char units = static_cast<unsigned char>(line[10]);
    if (!std::isdigit(units)) return -1;
    unsigned char tens = static_cast<unsigned char>(line[9]);
    // A non-digit in the tens column counts as zero: " 7" gives 7 and "12" gives 12.
    int n = (std::isdigit(tens) ? (tens - '0') * 10 : 0) + (units - '0');
    if (line.size() > 14) text = line.substr(14);
    return n;
}

bool PrintFileReader::Next(PrintFileLine& out) {
    std::string line;
    bool formFeed = false;
    while (ReadPhysical(line, formFeed)) {
        if (formFeed) {
            pageHasNumber_ = false;
            pageStarted_ = false;
        }
        bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (!pageHasNumber_ && !blank) {
            pageHasNumber_ = true;
            int64_t n = FirstNumber(line);
            // A header without a number counts on from the page before: after page 41 it becomes
            // 42.
            pageNumber_ = n >= 0 ? static_cast<int32_t>(n) : pageNumber_ + 1;
            continue;  // the page's first line is its header
        }
        std::string text;
        int number = ParseLineNumber(line, text);
        if (number < 0) continue;
        out.pageNumber = pageNumber_;
        out.lineNumber = number;
        out.text = text;
        out.newPage = !pageStarted_;
        // The first page delivered has newPage set but not endPage, since no page precedes it.
        out.endPage = out.newPage && anyPage_;
        pageStarted_ = true;
        anyPage_ = true;
        return true;
    }
    return false;
}

}  // namespace qv
