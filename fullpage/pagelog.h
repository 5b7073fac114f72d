// The page log pages.prt in the data directory: one line per finished job.
#pragma once

#include <ctime>
#include <string>

#include "common/ui.h"

namespace qv {

inline constexpr const char* kPageLogFile = "pages.prt";

// "MM/DD/YY  NAME      TRANSCRIPT          N" followed by CR LF: the date, two blanks,
// the information file name in a 10-character field, the transcript path in a
// 15-character field (longer texts are not cut), and pages × copies as "%6d".
std::string FormatPageLogLine(const std::tm& date, const std::string& infoName, const std::string& transcript,
                              long pageCount);

// Appends the line for today to pages.prt in qv::DataDirectory(). The log is opened
// without following a symbolic link (a link planted in its place is refused). False
// when the file cannot be written; `reason` then receives the system's reason.
[[nodiscard]] bool AppendPageLog(const std::string& infoName, const std::string& transcript, long pageCount,
                                 std::string* reason = nullptr);
// The same, telling the user when the log cannot be written (the job itself counts as
// printed all the same).
void AppendPageLog(const std::string& infoName, const std::string& transcript, long pageCount, UserInterface& ui);

}  // namespace qv
