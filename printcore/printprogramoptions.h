// The rows of the print programs' option tables (printcore/optiontable.h): the ones both
// programs take alike, written once, and the row makers each program's own rows use.
// A program's command line derives from PrintProgramCommandLine and keeps its print
// options, derived from PrintProgramOptions, in a member named `options`.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printcore/editorcommandline.h"
#include "printcore/jobphases.h"
#include "printcore/optiontable.h"

namespace qv {

// Values of the print options both programs' --batch sets, each left unset when its
// option was not given; each program adds its own.
struct PrintProgramOptions {
    std::optional<std::string> pages;  // "all" or the page text ("4,7,11-15")
    std::optional<int> volume;         // 0 = all volumes
    std::optional<int> copies;
    std::optional<int> splitMegabytes;  // "Split at N MB" (0: never), stored for later jobs
    std::optional<std::string> printer;
    std::optional<std::string> pdfName;  // turns PDF output on
    std::optional<bool> pdf;             // --pdf / --no-pdf
    std::optional<bool> roughDraft;
    std::optional<bool> duplex;
    std::optional<bool> dontPrintReverse;
    std::optional<bool> printRedacted;
    std::optional<bool> upperCase;
    std::optional<bool> legalPaper;
    std::optional<bool> digitallySign;
    std::optional<bool> filingCopy;  // --filing-copy / --no-filing-copy

    bool operator==(const PrintProgramOptions&) const = default;
};

namespace optionrows {

using Help = std::vector<std::string>;

// The row makers take their texts by value and move them into the row; clang-tidy 14
// does not see a move into a member of a dependent type (OptionRow<Line>) and takes
// each for a needless copy.
// NOLINTBEGIN(performance-unnecessary-value-param)

// A line of the help about one of the editing program's words ("job=TRANSCRIPT"),
// which SplitEditorCommandLine takes before the table's parser runs.
template <class Line>
OptionRow<Line> EditorWord(std::string column, Help help) {
    OptionRow<Line> r;
    r.name = std::move(column);
    r.editorWord = true;
    r.help = std::move(help);
    return r;
}

// An option without a value that sets one of the command line's own fields.
template <class Line>
OptionRow<Line> Flag(std::string name, bool PrintProgramCommandLine::*field, Help help) {
    OptionRow<Line> r;
    r.name = std::move(name);
    r.help = std::move(help);
    r.apply = [field](Line& line, const OptionValue&) { static_cast<PrintProgramCommandLine&>(line).*field = true; };
    return r;
}

// A switch: `on` sets the print option, `off` clears it.
template <class Line, class Options>
OptionRow<Line> Switch(std::string on, std::string off, std::optional<bool> Options::*field, Help help) {
    OptionRow<Line> r;
    r.name = std::move(on);
    r.off = std::move(off);
    r.help = std::move(help);
    r.apply = [field](Line& line, const OptionValue& v) { line.options.*field = v.on; };
    return r;
}

// An option that takes a value of the kind `argument`; its maker sets the check and apply.
template <class Line>
OptionRow<Line> Valued(std::string name, std::string placeholder, OptionArgument argument, Help help,
                       std::string refusal) {
    OptionRow<Line> r;
    r.name = std::move(name);
    r.placeholder = std::move(placeholder);
    r.argument = argument;
    r.help = std::move(help);
    r.refusal = std::move(refusal);
    return r;
}

// An option whose value is a text (OptionArgument::Text or NonEmpty).
template <class Line, class Options>
OptionRow<Line> Text(std::string name, std::string placeholder, OptionArgument argument,
                     std::optional<std::string> Options::*field, Help help, std::string refusal = {}) {
    OptionRow<Line> r =
        Valued<Line>(std::move(name), std::move(placeholder), argument, std::move(help), std::move(refusal));
    r.apply = [field](Line& line, const OptionValue& v) { line.options.*field = v.text; };
    return r;
}

// An option whose value is a number in [low, high].
template <class Line, class Options>
OptionRow<Line> Number(std::string name, std::string placeholder, int64_t low, int64_t high,
                       std::optional<int> Options::*field, Help help, std::string refusal = {}) {
    OptionRow<Line> r = Valued<Line>(std::move(name), std::move(placeholder), OptionArgument::Integer, std::move(help),
                                     std::move(refusal));
    r.low = low;
    r.high = high;
    r.apply = [field](Line& line, const OptionValue& v) { line.options.*field = static_cast<int>(v.number); };
    return r;
}

// An option whose value is one of `choices`; the field receives the chosen value.
template <class Line, class Options, class Value>
OptionRow<Line> Choice(std::string name, std::string placeholder, std::vector<OptionChoice> choices, bool foldCase,
                       std::optional<Value> Options::*field, Help help, std::string refusal = {}) {
    OptionRow<Line> r = Valued<Line>(std::move(name), std::move(placeholder), OptionArgument::Choice, std::move(help),
                                     std::move(refusal));
    r.choices = std::move(choices);
    r.foldCase = foldCase;
    r.apply = [field](Line& line, const OptionValue& v) { line.options.*field = static_cast<Value>(v.number); };
    return r;
}

// The rows both print programs take alike; each program words their help.

template <class Line>
OptionRow<Line> Batch(Help help) {
    return Flag<Line>("--batch", &PrintProgramCommandLine::batch, std::move(help));
}

template <class Line>
OptionRow<Line> Replace(Help help) {
    return Flag<Line>("--replace", &PrintProgramCommandLine::replace, std::move(help));
}

template <class Line>
OptionRow<Line> ShowHelp(Help help) {
    OptionRow<Line> r = Flag<Line>("--help", &PrintProgramCommandLine::help, std::move(help));
    r.aliases = {"-h"};
    return r;
}

template <class Line>
OptionRow<Line> Version(Help help) {
    return Flag<Line>("--version", &PrintProgramCommandLine::version, std::move(help));
}

template <class Line>
OptionRow<Line> Record(Help help) {
    OptionRow<Line> r =
        Valued<Line>("--record", "FILE", OptionArgument::NonEmpty, std::move(help), "--record needs a file name");
    r.apply = [](Line& line, const OptionValue& v) { static_cast<PrintProgramCommandLine&>(line).recordFile = v.text; };
    return r;
}

template <class Line>
OptionRow<Line> SplitMegabytes(Help help) {
    return Number<Line>("--split-mb", "N", 0, kMaxPdfSplitMegabytes, &PrintProgramOptions::splitMegabytes,
                        std::move(help), "--split-mb takes a size in megabytes (0 for one file whatever its size)");
}

template <class Line>
OptionRow<Line> Pdf(Help help) {
    return Switch<Line>("--pdf", "--no-pdf", &PrintProgramOptions::pdf, std::move(help));
}

template <class Line>
OptionRow<Line> RoughDraft(Help help) {
    return Switch<Line>("--rough-draft", "--no-rough-draft", &PrintProgramOptions::roughDraft, std::move(help));
}

template <class Line>
OptionRow<Line> Duplex(Help help) {
    return Switch<Line>("--duplex", "--no-duplex", &PrintProgramOptions::duplex, std::move(help));
}

template <class Line>
OptionRow<Line> DontPrintReverse(Help help) {
    return Switch<Line>("--dont-print-reverse", "--print-reverse", &PrintProgramOptions::dontPrintReverse,
                        std::move(help));
}

template <class Line>
OptionRow<Line> UpperCase(Help help) {
    return Switch<Line>("--upper-case", "--no-upper-case", &PrintProgramOptions::upperCase, std::move(help));
}

template <class Line>
OptionRow<Line> Sign(Help help) {
    return Switch<Line>("--sign", "--no-sign", &PrintProgramOptions::digitallySign, std::move(help));
}

// The PDF Options' "PDF for filing" (PDF/A); both programs tell it in the same words.
template <class Line>
OptionRow<Line> FilingCopy() {
    return Switch<Line>("--filing-copy", "--no-filing-copy", &PrintProgramOptions::filingCopy,
                        {"\"PDF for filing\" (PDF/A) of the PDF Options: a PDF/A-2b",
                         "file, never encrypted (stored in quorvanta.cfg in the",
                         "data directory, as the PDF Options' OK does)"});
}

// NOLINTEND(performance-unnecessary-value-param)

}  // namespace optionrows

}  // namespace qv
