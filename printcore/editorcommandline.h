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

// The editing program's words, as both print programs keep them.
struct EditorWords {
    bool hasJob = false;      // "job=" was given
    std::string job;          // the transcript it names
    bool pdfAtStart = false;  // "/PDF"
    bool noPost = false;      // "nopost"
    // The job was given as a bare file argument (a file manager's "open with"): the
    // program works in that file's directory.
    bool jobFromFile = false;

    bool operator==(const EditorWords&) const = default;
};

// A print program's command line: the editing program's words and the switches both
// programs' batch front ends share; each program adds its own options.
struct PrintProgramCommandLine : EditorWords {
    bool batch = false;      // --batch
    bool replace = false;    // --replace: a read-only output file is replaced (else refused)
    std::string recordFile;  // --record FILE: draw on the recording device
    bool help = false;       // --help
    bool version = false;    // --version

    bool operator==(const PrintProgramCommandLine&) const = default;
};

struct EditorCommandLine : EditorWords {
    // The program's own "--" options in the order given, each followed by its value
    // when it takes one as the next argument.
    std::vector<std::string> options;
};

// Tells whether a "--" option written without "=" takes the next argument as its value.
using OptionTakesValue = std::function<bool(const std::string& name)>;

// Splits the arguments after the program name. Outside the job's name an argument
// beginning "-" is an option of the program's own. A lone argument that is none of
// these, with no "job=", names the job as a file (one argument, blanks and all).
// False (with `error` set) for any further such argument.
[[nodiscard]] bool SplitEditorCommandLine(const std::vector<std::string>& words, const OptionTakesValue& takesValue,
                                          EditorCommandLine& out, std::string& error);

}  // namespace qv
