// The print programs' command line as the reporter's editing program writes it:
// "job=" with the transcript, "/PDF" and "nopost", found anywhere and in any order,
// among the programs' own "--" options.
//
// The editing program passes the transcript as the rest of its command line after
// "job=", so a name with blanks may arrive as several arguments. "job=" takes its own
// argument and the arguments after it, joined with single blanks, up to the first
// switch the programs know ("/PDF", "nopost", or an option beginning "--"). So
// `job="My Job.WRK"`, `job=My Job.WRK` and `job=X.WRK /PDF --batch` all name the
// transcript they mean.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

struct EditorCommandLine {
    bool hasJob = false;      // "job=" was given
    std::string job;          // the transcript it names
    bool pdfAtStart = false;  // "/PDF"
    bool noPost = false;      // "nopost"
    // The program's own "--" options in the order given, each followed by its value
    // when it takes one as the next argument.
    std::vector<std::string> options;
};

// Tells whether a "--" option written without "=" takes the next argument as its value.
using OptionTakesValue = std::function<bool(const std::string& name)>;

// Splits the arguments after the program name. Outside the job's name an argument
// beginning "-" is an option of the program's own. False (with `error` set) for an
// argument that is neither part of the job's name, nor a known word, nor an option.
bool SplitEditorCommandLine(const std::vector<std::string>& words, const OptionTakesValue& takesValue,
                            EditorCommandLine& out, std::string& error);

}  // namespace qv
