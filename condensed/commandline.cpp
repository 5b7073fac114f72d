/*
 * Describes the command line as one table of rows, and derives both the parser and the help text
 * from that table. Many rows carry a pointer to a member of TessalinBatchOptions, which is where
 * the option's value goes in the parsed result. ParseTessalinCommandLine builds the table, hands
 * it to ParseOptionTable with the words, and then settles the one rule that ties two options
 * together. TessalinHelpText builds the table again and formats it. Nothing is kept between calls,
 * so the functions can be called in any order.
 */
#include "condensed/commandline.h"

#include "printcore/editorcommandline.h"
#include "printcore/jobphases.h"

namespace qv {

namespace {

using Line = TessalinCommandLine;
using O = TessalinBatchOptions;
using namespace optionrows;

// The largest number the command line takes.
constexpr int64_t kMaxNumber = 1000000000;

}  // namespace

// The table is built afresh on each call and returned by value, so a caller that changes its copy
// affects nobody else. A row added here reaches the parser and the help together.
OptionTable<TessalinCommandLine> TessalinOptionTable() {
    OptionTable<Line> t;
    t.style.helpColumn = 23;
    t.style.switchSeparator = ", ";
    t.style.quoteUnknown = false;
    t.style.rowRefusals = false;
    t.before = R"(Usage: tessalin [job=TRANSCRIPT | TRANSCRIPT] [/PDF] [nopost] [--batch] [OPTIONS]

Prints a transcript condensed: 2, 4, 6 or 8 transcript pages on each side, with an
optional word index, to a printer or a PDF file.

)";
    t.groups.push_back(
        {"",
         {
             EditorWord<Line>("job=FILE",
                              {"print FILE without asking; the name runs up to the next",
                               "/PDF, nopost or --option, so a name with blanks may be", "written as it is"}),
             EditorWord<Line>("FILE", {"a transcript named on its own (as a file manager passes",
                                       "it): as job=FILE, in the transcript's directory"}),
             EditorWord<Line>("/PDF", {"\"Export to PDF\" is checked when the print options open"}),
             EditorWord<Line>("nopost", {"do not start printing by itself"}),
             Batch<Line>({"no windows: every dialog takes its initial values as if OK",
                          "were pressed, questions take their default answer, messages", "go to standard error"}),
             Record<Line>({"draw on the recording device into FILE (one JSON object per",
                           "operation) instead of the printer or PDF device"}),
             Replace<Line>({"replace a read-only PDF file (keeping its mode); without it",
                            "a read-only PDF is refused and the run fails"}),
             ShowHelp<Line>({"this text"}),
             Version<Line>({"the version"}),
         }});
    // The range 2 to 8 alone would let 3, 5 and 7 through, so the row is made on its own and
    // `only` then narrows it to the four page counts. This has to happen before the group below
    // takes its copy of the row; a later change to this variable would not reach the table.
    OptionRow<Line> pagesPerSide = Number<Line>("--pages-per-side", "N", 2, 8, &O::pagesPerSide, {"2, 4, 6 or 8"});
    pagesPerSide.only = {2, 4, 6, 8};
    // Choice rows map a long and a short spelling to one letter: "top-to-bottom" and "t" both
    // stand for 'T', so code that reads the result compares single letters. The upper limit
    // kMaxNumber, 1000000000, lies below 2147483647, so a page number accepted for --begin-page
    // fits the 32-bit int it is stored in. The members are optionals, which keeps an option that
    // was not given apart from one given as 0 or switched off.
    t.groups.push_back(
        {"Print options (as in the print options dialog):\n",
         {
             pagesPerSide,
             Choice<Line>("--order", "ORDER", {{"left-to-right", 'L'}, {"l", 'L'}, {"top-to-bottom", 'T'}, {"t", 'T'}},
                          true, &O::pageOrder, {"left-to-right or top-to-bottom"}),
             Choice<Line>("--bind", "WHERE",
                          {{"none", 'N'}, {"n", 'N'}, {"left", 'L'}, {"l", 'L'}, {"top", 'T'}, {"t", 'T'}}, true,
                          &O::bindAt, {"none, left or top"}),
             Switch<Line>("--notes", "--no-notes", &O::withNotes,
                          {"keep the lower fifth of every cell free for notes"}),
             Switch<Line>("--landscape", "--portrait", &O::landscape, {}),
             Switch<Line>("--legal", "--letter", &O::legalPaper, {"paper size"}),
             Choice<Line>("--index", "CHOICE",
                          {{"with", 'Y'}, {"y", 'Y'}, {"without", 'N'}, {"n", 'N'}, {"only", 'O'}, {"o", 'O'}}, true,
                          &O::wordIndex, {"with, without or only (word index)"}),
             Number<Line>("--begin-page", "N", 0, kMaxNumber, &O::beginPageNumber,
                          {"first index page number with --index only (0 = none)"}),
             Text<Line>("--header", "TEXT", OptionArgument::Text, &O::header,
                        {"side header text (at most 80 characters)"}),
             Text<Line>("--footer", "TEXT", OptionArgument::Text, &O::footer, {"side footer text"}),
             Switch<Line>("--use-info-footer", "--no-info-footer", &O::useInfoFooter,
                          {"take the footer from the information file"}),
             Switch<Line>("--remove-header-text", "--keep-header-text", &O::removeHeaderText, {}),
             Switch<Line>("--time-stamps", "--no-time-stamps", &O::timeStamps, {}),
             UpperCase<Line>({}),
             Switch<Line>("--redacted", "--no-redacted", &O::printRedacted,
                          {"print redacted text as text (only offered when the", "transcript holds redacted text)"}),
             Switch<Line>("--format-quotes", "--no-format-quotes", &O::formatQuotes, {"smart quotes and long dashes"}),
             Switch<Line>("--font-auto-size", "--no-font-auto-size", &O::fontAutoSize, {}),
             RoughDraft<Line>({"no frames, header, footer, captions or pictures"}),
             Duplex<Line>({}),
             DontPrintReverse<Line>({}),
             Text<Line>("--pages", "TEXT", OptionArgument::NonEmpty, &O::pages,
                        {"\"all\" or page numbers and ranges, e.g. 4,7,11-15"}),
             Number<Line>("--volume", "N", 0, kMaxNumber, &O::volume, {"print volume N only (0 = all volumes)"}),
             Number<Line>("--copies", "N", 1, kMaxNumber, &O::copies,
                          {"number of copies (PDF output always prints one)"}),
             Text<Line>("--printer", "NAME", OptionArgument::NonEmpty, &O::printer,
                        {"printer name (\"Quorvanta PDF Printer\" writes a PDF)"}),
             Pdf<Line>({"export to PDF"}),
             Text<Line>("--pdf-name", "NAME", OptionArgument::NonEmpty, &O::pdfName,
                        {"PDF file name without extension (turns --pdf on)"}),
             SplitMegabytes<Line>({"\"Split at N MB\": a PDF larger than N megabytes is written",
                                   "as NAME-1.PDF, NAME-2.PDF, ... each at most N MB (0: one",
                                   "file); kept for later jobs in quorvanta.cfg"}),
             Sign<Line>({"digitally sign the PDF (needs a .ES dot command)"}),
             FilingCopy<Line>(),
             Text<Line>("--job-name", "NAME", OptionArgument::Text, &O::jobName,
                        {"the job name printed on every side"}),
         }});
    return t;
}

// Returns false as soon as the table parser does, before the PDF rule is applied, so `out` is to
// be used after a true result.
bool ParseTessalinCommandLine(const std::vector<std::string>& words, TessalinCommandLine& out, std::string& error) {
    // The whole line is parsed before the PDF rule looks at the result, so word order plays no
    // part: with "--pdf-name brief --no-pdf" the name is set and pdf still ends as true.
    if (!ParseOptionTable(TessalinOptionTable(), words, out, error)) return false;
    // A PDF name turns PDF output on, whatever --no-pdf said.
    if (out.options.pdfName) out.options.pdf = true;
    return true;
}

std::string TessalinHelpText() { return OptionHelpText(TessalinOptionTable()); }

}  // namespace qv
