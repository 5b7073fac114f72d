// The velmar command line: the editing program's words ("job=", "/PDF", "nopost")
// and the batch front end's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printcore/editorcommandline.h"
#include "printcore/optiontable.h"
#include "printcore/printprogramoptions.h"
#include "printcore/textexport.h"

namespace qv {

// Time-stamp choice of the print options ("None", "Left Side", "Right Side").
enum class TimeStampSide { None, Left, Right };

// Values that replace the print options dialog's initial state in --batch; each
// is left unset when the option was not given. The options both programs take are
// in PrintProgramOptions.
struct BatchOptions : PrintProgramOptions {
    std::optional<TimeStampSide> timeStamps;
    std::optional<bool> confidential;
    std::optional<bool> wordIndexPdf;
    std::optional<bool> wordIndexPrint;
    std::optional<bool> quoteFormat;
    std::optional<bool> exportAscii;  // "Export to ASCII" (NAME.TXT beside the PDF)
    std::optional<AsciiStyle> asciiStyle;
    std::optional<bool> asciiFormFeeds;
    std::optional<bool> exportRtf;  // "Export to RTF" (NAME.RTF beside the PDF)

    bool operator==(const BatchOptions&) const = default;
};

struct VelmarCommandLine : PrintProgramCommandLine {
    BatchOptions options;

    bool operator==(const VelmarCommandLine&) const = default;
};

// Parses the words after the program name: the editing program's words as
// SplitEditorCommandLine (printcore/editorcommandline.h) finds them, and the "--"
// options wherever they stand. False (with `error` set) for an unknown option, a bad
// value or a stray word.
[[nodiscard]] bool ParseVelmarCommandLine(const std::vector<std::string>& words, VelmarCommandLine& out,
                                          std::string& error);

// The options of velmar's command line: the parser and `velmar --help` are made from it.
OptionTable<VelmarCommandLine> VelmarOptionTable();

// The text of `velmar --help`.
std::string VelmarHelpText();

}  // namespace qv
