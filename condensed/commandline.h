// The tessalin command line: the editing program's markers ("job=", "/PDF",
// "nopost") anywhere in it, and the batch front end's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printcore/editorcommandline.h"

namespace qv {

// Values that replace the print options dialog's initial state in --batch; each is
// left unset when its option was not given.
struct TessalinBatchOptions {
    std::optional<int> pagesPerSide;    // 2, 4, 6, 8
    std::optional<char> pageOrder;      // 'L', 'T'
    std::optional<char> bindAt;         // 'N', 'L', 'T'
    std::optional<bool> withNotes;
    std::optional<bool> landscape;
    std::optional<bool> legalPaper;
    std::optional<char> wordIndex;      // 'Y', 'N', 'O'
    std::optional<int> beginPageNumber;
    std::optional<std::string> header;
    std::optional<std::string> footer;
    std::optional<bool> useInfoFooter;
    std::optional<bool> removeHeaderText;
    std::optional<bool> timeStamps;
    std::optional<bool> upperCase;
    std::optional<bool> printRedacted;
    std::optional<bool> formatQuotes;
    std::optional<bool> fontAutoSize;
    std::optional<bool> roughDraft;
    std::optional<bool> duplex;
    std::optional<bool> dontPrintReverse;
    std::optional<std::string> pages;   // "all" or the page text ("4,7,11-15")
    std::optional<int> volume;          // 0 = all volumes
    std::optional<int> copies;
    std::optional<int> splitMegabytes;  // "Split at N MB" (0: never), stored for later jobs
    std::optional<std::string> printer;
    std::optional<std::string> pdfName; // turns PDF output on
    std::optional<bool> pdf;
    std::optional<bool> digitallySign;
    std::optional<bool> filingCopy;  // --filing-copy / --no-filing-copy
    std::optional<std::string> jobName;
};

struct TessalinCommandLine : PrintProgramCommandLine {
    TessalinBatchOptions options;
};

// Parses the words after the program name: the editing program's words as
// SplitEditorCommandLine (printcore/editorcommandline.h) finds them, and the "--"
// options wherever they stand. False (with `error`) for an unknown option, a bad value
// or a stray word.
bool ParseTessalinCommandLine(const std::vector<std::string>& words, TessalinCommandLine& out, std::string& error);

// Every "--" option name the parser takes, from the parser's own tables.
std::vector<std::string> TessalinOptionNames();

// The text of `tessalin --help`.
std::string TessalinHelpText();

}  // namespace qv
