// Small helpers for the transcript tests: transcripts built from lines, and readers
// opened the way the print programs open them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"

namespace qvtest {

// Lines joined with CR LF (each line, the last one too, gets its terminator).
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// What the reader holds after one delivered line.
struct Seen {
    std::string text, companion, dot, arg;
    int32_t page = 0, line = 0, question = 0, volume = 0;
    uint8_t formatState = 0, lineFlags = 0, modeFlags = 0;
    int32_t soft = 0, prevSoft = 0;
    int32_t number = 0;           // dotNumber
    std::vector<int32_t> values;  // argValues of the fields given
};

inline Seen Snapshot(const qv::TranscriptReader& r) {
    Seen s;
    s.text = r.currentLine;
    s.companion = r.companionLine;
    s.dot = r.dotCode;
    s.arg = r.dotCode[0] ? r.dotArgumentText : "";
    s.page = r.pageNumber;
    s.line = r.lineNumber;
    s.question = r.questionNumber;
    s.volume = r.volumeNumber;
    s.formatState = r.formatState;
    s.lineFlags = r.lineFlags;
    s.modeFlags = r.modeFlags;
    s.soft = r.softReturn;
    s.prevSoft = r.previousSoftReturn;
    s.number = r.dotNumber;
    s.values.assign(r.argValues, r.argValues + r.argCount);
    return s;
}

// A reader set up as the print programs set it, on `path` with `info`.
inline void SetUpPrintReader(qv::TranscriptReader& r, const std::string& path, qv::InfoRecord* info) {
    r.fileName = path;
    r.openMode = qv::PRINT_OPEN_MODE;
    r.bufferSize = qv::PRINT_BUFFER_SIZE;
    r.options = qv::PRINT_OPTIONS;
    r.options2 = qv::PRINT_OPTIONS2;
    r.info = info;
}

// Every line of a transcript as the print programs read it.
inline std::vector<Seen> ReadAll(const std::string& path, qv::InfoRecord& info, char (*footerTable)[121] = nullptr) {
    qv::TranscriptReader r;
    SetUpPrintReader(r, path, &info);
    r.footerTable = footerTable;
    std::vector<Seen> out;
    if (!qv::OpenTranscript(r)) return out;
    qv::BuildQuestionPatterns(r);
    while (qv::ReadTranscriptLine(r)) out.push_back(Snapshot(r));
    qv::CloseTranscript(r);
    return out;
}

inline qv::InfoRecord DefaultInfo() {
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    return info;
}

// n plain text lines "line 1" .. "line n".
inline std::vector<std::string> TextLines(int n, const std::string& prefix = "line ") {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

}  // namespace qvtest
