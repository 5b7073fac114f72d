// The tessalin command line: the editing program's markers ("job=", "/PDF",
// "nopost") anywhere in it, and the batch front end's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printcore/editorcommandline.h"
#include "printcore/optiontable.h"
#include "printcore/printprogramoptions.h"

namespace qv {

// Values that replace the print options dialog's initial state in --batch; each is
// left unset when its option was not given. The options both programs take are in
// PrintProgramOptions.
struct TessalinBatchOptions : PrintProgramOptions {
    std::optional<int> pagesPerSide;  // 2, 4, 6, 8
    std::optional<char> pageOrder;    // 'L', 'T'
    std::optional<char> bindAt;       // 'N', 'L', 'T'
    std::optional<bool> withNotes;
    std::optional<bool> landscape;
    std::optional<char> wordIndex;  // 'Y', 'N', 'O'
    std::optional<int> beginPageNumber;
    std::optional<std::string> header;
    std::optional<std::string> footer;
    std::optional<bool> useInfoFooter;
    std::optional<bool> removeHeaderText;
    std::optional<bool> timeStamps;
    std::optional<bool> formatQuotes;
    std::optional<bool> fontAutoSize;
    std::optional<std::string> jobName;

    bool operator==(const TessalinBatchOptions&) const = default;
};

struct TessalinCommandLine : PrintProgramCommandLine {
    TessalinBatchOptions options;

    bool operator==(const TessalinCommandLine&) const = default;
};

// Parses the words after the program name: the editing program's words as
// SplitEditorCommandLine (printcore/editorcommandline.h) finds them, and the "--"
// options wherever they stand. False (with `error`) for an unknown option, a bad value
// or a stray word.
[[nodiscard]] bool ParseTessalinCommandLine(const std::vector<std::string>& words, TessalinCommandLine& out,
                                            std::string& error);

// The options of tessalin's command line: the parser and `tessalin --help` are made from it.
OptionTable<TessalinCommandLine> TessalinOptionTable();

// The text of `tessalin --help`.
std::string TessalinHelpText();

}  // namespace qv
