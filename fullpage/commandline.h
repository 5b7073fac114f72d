// The velmar command line: the editing program's words ("job=", "/PDF", "nopost")
// and the batch front end's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printcore/editorcommandline.h"
#include "printcore/textexport.h"

namespace qv {

// Time-stamp choice of the print options ("None", "Left Side", "Right Side").
enum class TimeStampSide { None, Left, Right };

// Values that replace the print options dialog's initial state in --batch; each
// is left unset when the option was not given.
struct BatchOptions {
    std::optional<std::string> pages;  // "all" or the page text ("4,7,11-15")
    std::optional<int> volume;         // 0 = all volumes
    std::optional<int> copies;
    std::optional<int> splitMegabytes;  // "Split at N MB" (0: never), stored for later jobs
    std::optional<std::string> printer;
    std::optional<std::string> pdfName;  // turns PDF output on
    std::optional<bool> pdf;             // --pdf / --no-pdf
    std::optional<TimeStampSide> timeStamps;
    std::optional<bool> roughDraft;
    std::optional<bool> duplex;
    std::optional<bool> dontPrintReverse;
    std::optional<bool> printRedacted;
    std::optional<bool> confidential;
    std::optional<bool> upperCase;
    std::optional<bool> legalPaper;
    std::optional<bool> wordIndexPdf;
    std::optional<bool> wordIndexPrint;
    std::optional<bool> quoteFormat;
    std::optional<bool> digitallySign;
    std::optional<bool> exportAscii;  // "Export to ASCII" (NAME.TXT beside the PDF)
    std::optional<AsciiStyle> asciiStyle;
    std::optional<bool> asciiFormFeeds;
    std::optional<bool> exportRtf;    // "Export to RTF" (NAME.RTF beside the PDF)
    std::optional<bool> filingCopy;      // --filing-copy / --no-filing-copy
};

struct VelmarCommandLine : PrintProgramCommandLine {
    BatchOptions options;
};

// Parses the words after the program name: the editing program's words as
// SplitEditorCommandLine (printcore/editorcommandline.h) finds them, and the "--"
// options wherever they stand. False (with `error` set) for an unknown option, a bad
// value or a stray word.
bool ParseVelmarCommandLine(const std::vector<std::string>& words, VelmarCommandLine& out, std::string& error);

// The text of `velmar --help`.
std::string VelmarHelpText();
// Every "--" option the parser takes, read from its own tables (for the help test).
std::vector<std::string> VelmarOptionNames();

}  // namespace qv
