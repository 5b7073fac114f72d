/*
 * Describes velmar's command line as one table, from which both the parsing and the help text are
 * produced. A row joins the spelling of an option, its help lines and the member of the options
 * structure that receives the value, so the two uses can't drift apart. Parsing and help each
 * build a fresh table; no state is kept between calls. The values end up in VelmarCommandLine,
 * where an option that was not given stays unset and leaves the dialog's own initial value in
 * force.
 */
#include "fullpage/commandline.h"

#include "printcore/editorcommandline.h"
#include "printcore/jobphases.h"

namespace qv {

namespace {

using Line = VelmarCommandLine;
using namespace optionrows;

// The largest volume number and copy count the command line takes.
constexpr int64_t kMaxCount = 32767;

}  // namespace

// To add an option, give BatchOptions (or the structure it derives from) an optional member and
// add a row here that points to it. The help groups appear as separate entries, so the place of a
// row decides under which heading a reader finds it.
OptionTable<VelmarCommandLine> VelmarOptionTable() {
    OptionTable<Line> t;
    t.style.helpColumn = 26;
    t.style.switchSeparator = " / ";
    t.style.quoteUnknown = true;
    t.style.rowRefusals = true;
    // A raw string: line breaks and blanks reach the help text as they stand here. A closing
    // parenthesis directly followed by a double quote would end it early, so the wording must
    // avoid that pair.
    t.before = R"(Usage: velmar [job=TRANSCRIPT | TRANSCRIPT] [/PDF] [nopost] [--batch] [OPTIONS]

Prints a court transcript full-page: numbered lines, the reporter's headers and
footers, time stamps, question and answer styling and a word index, to a printer
or to a PDF file with bookmarks and a linked index.

)";
    // These words have no leading dashes because the editing program passes them in this form. The
    // help lines are broken by hand to fit beside the option column, so a longer text needs
    // another string in its list, not a longer one.
    t.groups.push_back(
        {"The editing program's words:\n",
         {
             EditorWord<Line>("job=TRANSCRIPT", {"print this transcript (no file dialog); quit afterwards.",
                                                 "The name runs up to the next /PDF, nopost or --option,",
                                                 "so a name with blanks may be written as it is"}),
             EditorWord<Line>("TRANSCRIPT", {"a transcript named on its own (as a file manager",
                                             "passes it): as job=, in the transcript's directory"}),
             EditorWord<Line>("/PDF", {"start with \"Export to PDF\" checked"}),
             EditorWord<Line>("nopost", {"do not start printing at once"}),
         }});
    // These rows concern how the program runs, not what a dialog control holds. The last two ask
    // for a text and have nothing to do with printing.
    t.groups.push_back({"Running without windows:\n",
                        {
                            Batch<Line>({"no windows: every dialog takes its initial values (the",
                                         "settings files, the command line) as if OK were",
                                         "pressed, every question takes its default button, and",
                                         "messages go to standard error. Without --batch",
                                         "(and without the options below) velmar opens its", "window"}),
                            Record<Line>({"draw on the recording device and write the recording",
                                          "to FILE instead of printing or writing a PDF"}),
                            Replace<Line>({"replace a read-only PDF file (keeping its mode), and",
                                           "read-only ASCII and RTF exports; without it a",
                                           "read-only PDF is refused and the run fails"}),
                            ShowHelp<Line>({"show this text"}),
                            Version<Line>({"show the version"}),
                        }});
    // Rows with a --no- form can set a value to false, which differs from leaving the option out:
    // then the member stays unset and the dialog keeps its value. Numbers carry their limits in
    // the row, so --volume takes 0 to 32767 while --copies starts at 1. Choices store the
    // enumerator's number, and the --ascii-style words come from AsciiStyleName, so they follow
    // that function if it changes. The last text of such a row is the message for a refused value.
    t.groups.push_back(
        {"Print options (each mirrors a control of the Print Options dialog and replaces\n"
         "its initial value for this run; settings are stored in print.atf as OK does):\n",
         {
             Text<Line>("--pages", "all|LIST", OptionArgument::Text, &BatchOptions::pages,
                        {"\"All\" or the page text, e.g. 4,7,11-15,23"}),
             Number<Line>("--volume", "N", 0, kMaxCount, &BatchOptions::volume, {"print volume N (0: all volumes)"},
                          "--volume takes a volume number (0 for all volumes)"),
             Number<Line>("--copies", "N", 1, kMaxCount, &BatchOptions::copies, {"number of copies (always 1 for PDF)"},
                          "--copies takes a number from 1"),
             Text<Line>("--printer", "NAME", OptionArgument::Text, &BatchOptions::printer, {"the printer to print on"}),
             Pdf<Line>({"\"Export to PDF\""}),
             Text<Line>("--pdf-name", "NAME", OptionArgument::Text, &BatchOptions::pdfName,
                        {"PDF file name (without .PDF); implies --pdf"}),
             SplitMegabytes<Line>({"\"Split at N MB\": a PDF larger than N megabytes is",
                                   "written as NAME-1.PDF, NAME-2.PDF, ... each at most N MB",
                                   "(0: one file); kept for later jobs in quorvanta.cfg"}),
             Choice<Line>("--time-stamps", "none|left|right",
                          {{"none", static_cast<int>(TimeStampSide::None)},
                           {"left", static_cast<int>(TimeStampSide::Left)},
                           {"right", static_cast<int>(TimeStampSide::Right)}},
                          false, &BatchOptions::timeStamps, {"time stamps in the left or right margin"},
                          "--time-stamps takes none, left or right"),
             RoughDraft<Line>({}),
             Duplex<Line>({"double-sided printing"}),
             DontPrintReverse<Line>({}),
             Switch<Line>("--print-redacted", "--no-print-redacted", &BatchOptions::printRedacted,
                          {"print redacted passages as text (else as asterisks)"}),
             Switch<Line>("--confidential", "--no-confidential", &BatchOptions::confidential,
                          {"confidential text: printed in a separate pass on a", "printer, excluded from a PDF"}),
             UpperCase<Line>({}),
             Switch<Line>("--legal", "--no-legal", &BatchOptions::legalPaper, {"legal paper"}),
             Switch<Line>("--word-index-pdf", "--no-word-index-pdf", &BatchOptions::wordIndexPdf, {}),
             Switch<Line>("--word-index-print", "--no-word-index-print", &BatchOptions::wordIndexPrint, {}),
             Switch<Line>("--quote-format", "--no-quote-format", &BatchOptions::quoteFormat,
                          {"typographic quotes and long dashes"}),
             Sign<Line>(
                 {"digitally sign the PDF (needs a signature name in", "esign.atf and a .es line in the transcript)"}),
             Switch<Line>("--ascii", "--no-ascii", &BatchOptions::exportAscii,
                          {"\"Export to ASCII\": the transcript as text, NAME.TXT",
                           "beside the PDF (with PDF output only)"}),
             Choice<Line>("--ascii-style", "page-image|litigation-support",
                          {{AsciiStyleName(AsciiStyle::PageImage), static_cast<int>(AsciiStyle::PageImage)},
                           {AsciiStyleName(AsciiStyle::LitigationSupport),
                            static_cast<int>(AsciiStyle::LitigationSupport)}},
                          false, &BatchOptions::asciiStyle,
                          {"page-image: each page as printed, a form feed between",
                           "pages; litigation-support: page numbers on lines of",
                           "their own, numbered lines, no headers or footers"},
                          "--ascii-style takes page-image or litigation-support"),
             Switch<Line>("--ascii-form-feeds", "--no-ascii-form-feeds", &BatchOptions::asciiFormFeeds,
                          {"litigation-support: a form feed before each page"}),
             Switch<Line>("--rtf", "--no-rtf", &BatchOptions::exportRtf,
                          {"\"Export to RTF\": the transcript as a word-processor",
                           "document, NAME.RTF beside the PDF (with PDF output only)"}),
             FilingCopy<Line>(),
         }});
    // Closing text below the option groups; file names changed elsewhere in the program have to be
    // changed here by hand.
    t.after = R"(Files: print.atf, edit.atf and esign.atf in the current directory; the page log
pages.prt and quorvanta.cfg in the data directory ($QVHOME, else ~/.local/share/quorvanta).
)";
    return t;
}

// The words exclude the program's name. The result must be checked before `out` is used, since on
// failure `error` holds the reason.
bool ParseVelmarCommandLine(const std::vector<std::string>& words, VelmarCommandLine& out, std::string& error) {
    return ParseOptionTable(VelmarOptionTable(), words, out, error);
}

// Made from the same table as the parser, so an option added there shows up here without further
// work.
std::string VelmarHelpText() { return OptionHelpText(VelmarOptionTable()); }

}  // namespace qv
