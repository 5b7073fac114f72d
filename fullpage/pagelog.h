// The page log pages.prt in the data directory: one line per finished job.
#pragma once

#include <ctime>
#include <string>

namespace qv {

inline constexpr const char* kPageLogFile = "pages.prt";

// "MM/DD/YY  NAME      TRANSCRIPT          N" followed by CR LF: the date, two blanks,
// the information file name in a 10-character field, the transcript path in a
// 15-character field (longer texts are not cut), and pages × copies as "%6d".
std::string FormatPageLogLine(const std::tm& date, const std::string& infoName, const std::string& transcript,
                              long pageCount);

// Appends the line for today to pages.prt in qv::DataDirectory(). False when the
// file cannot be written.
bool AppendPageLog(const std::string& infoName, const std::string& transcript, long pageCount);

}  // namespace qv
