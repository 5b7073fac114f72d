#include "fullpage/commandline.h"

#include <cstdlib>
#include <map>

#include "common/integers.h"
#include "printcore/editorcommandline.h"
#include "printcore/jobphases.h"

namespace qv {

namespace {

struct Switch {
    const char* on;
    const char* off;
    std::optional<bool> BatchOptions::*field;
};

const Switch kSwitches[] = {
    {"--pdf", "--no-pdf", &BatchOptions::pdf},
    {"--rough-draft", "--no-rough-draft", &BatchOptions::roughDraft},
    {"--duplex", "--no-duplex", &BatchOptions::duplex},
    {"--dont-print-reverse", "--print-reverse", &BatchOptions::dontPrintReverse},
    {"--print-redacted", "--no-print-redacted", &BatchOptions::printRedacted},
    {"--confidential", "--no-confidential", &BatchOptions::confidential},
    {"--upper-case", "--no-upper-case", &BatchOptions::upperCase},
    {"--legal", "--no-legal", &BatchOptions::legalPaper},
    {"--word-index-pdf", "--no-word-index-pdf", &BatchOptions::wordIndexPdf},
    {"--word-index-print", "--no-word-index-print", &BatchOptions::wordIndexPrint},
    {"--quote-format", "--no-quote-format", &BatchOptions::quoteFormat},
    {"--sign", "--no-sign", &BatchOptions::digitallySign},
    {"--ascii", "--no-ascii", &BatchOptions::exportAscii},
    {"--ascii-form-feeds", "--no-ascii-form-feeds", &BatchOptions::asciiFormFeeds},
    {"--rtf", "--no-rtf", &BatchOptions::exportRtf},
    {"--filing-copy", "--no-filing-copy", &BatchOptions::filingCopy},
};

// Options that take a value (as "--name VALUE" or "--name=VALUE").
constexpr const char* kValued[] = {"--pages",    "--volume", "--copies",      "--printer", "--pdf-name",
                                   "--time-stamps", "--record", "--ascii-style", "--split-mb"};
// Options that take neither a value nor a "--no-" form.
constexpr const char* kPlainOptions[] = {"--batch", "--replace", "--help", "--version"};

bool ParseCount(const std::string& text, int low, int& out) {
    std::optional<int> v = ParseInteger<int>(text, low, 32767);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

bool ParseVelmarCommandLine(const std::vector<std::string>& words, VelmarCommandLine& out, std::string& error) {
    out = VelmarCommandLine{};
    error.clear();
    auto takesValue = [](const std::string& name) {
        for (const char* v : kValued)
            if (name == v) return true;
        return false;
    };
    // The editing program's words, wherever they stand.
    EditorCommandLine editor;
    if (!SplitEditorCommandLine(words, takesValue, editor, error)) return false;
    static_cast<EditorWords&>(out) = editor;
    const std::vector<std::string>& options = editor.options;
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& w = options[i];
        if (w == "--batch") {
            out.batch = true;
            continue;
        }
        if (w == "--replace") {
            out.replace = true;
            continue;
        }
        if (w == "--help" || w == "-h") {
            out.help = true;
            continue;
        }
        if (w == "--version") {
            out.version = true;
            continue;
        }
        bool matched = false;
        for (const Switch& s : kSwitches) {
            if (w == s.on || w == s.off) {
                out.options.*s.field = (w == s.on);
                matched = true;
                break;
            }
        }
        if (matched) continue;

        std::string name = w, value;
        bool hasValue = false;
        if (size_t eq = w.find('='); w.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = w.substr(0, eq);
            value = w.substr(eq + 1);
            hasValue = true;
        }
        if (!takesValue(name)) {
            error = "unknown option '" + w + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= options.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            value = options[++i];
        }
        int n = 0;
        if (name == "--pages") {
            out.options.pages = value;
        } else if (name == "--volume") {
            if (!ParseCount(value, 0, n)) {
                error = "--volume takes a volume number (0 for all volumes)";
                return false;
            }
            out.options.volume = n;
        } else if (name == "--copies") {
            if (!ParseCount(value, 1, n)) {
                error = "--copies takes a number from 1";
                return false;
            }
            out.options.copies = n;
        } else if (name == "--split-mb") {
            if (!ParseCount(value, 0, n) || n > kMaxPdfSplitMegabytes) {
                error = "--split-mb takes a size in megabytes (0 for one file whatever its size)";
                return false;
            }
            out.options.splitMegabytes = n;
        } else if (name == "--printer") {
            out.options.printer = value;
        } else if (name == "--pdf-name") {
            out.options.pdfName = value;
        } else if (name == "--time-stamps") {
            if (value == "none") out.options.timeStamps = TimeStampSide::None;
            else if (value == "left") out.options.timeStamps = TimeStampSide::Left;
            else if (value == "right") out.options.timeStamps = TimeStampSide::Right;
            else {
                error = "--time-stamps takes none, left or right";
                return false;
            }
        } else if (name == "--ascii-style") {
            AsciiStyle style;
            if (!ParseAsciiStyle(value, style)) {
                error = "--ascii-style takes page-image or litigation-support";
                return false;
            }
            out.options.asciiStyle = style;
        } else if (name == "--record") {
            if (value.empty()) {
                error = "--record needs a file name";
                return false;
            }
            out.recordFile = value;
        }
    }
    return true;
}

std::vector<std::string> VelmarOptionNames() {
    std::vector<std::string> names(std::begin(kPlainOptions), std::end(kPlainOptions));
    names.insert(names.end(), std::begin(kValued), std::end(kValued));
    for (const Switch& sw : kSwitches) {
        names.push_back(sw.on);
        names.push_back(sw.off);
    }
    return names;
}

std::string VelmarHelpText() {
    return R"(Usage: velmar [job=TRANSCRIPT | TRANSCRIPT] [/PDF] [nopost] [--batch] [OPTIONS]

Prints a court transcript full-page: numbered lines, the reporter's headers and
footers, time stamps, question and answer styling and a word index, to a printer
or to a PDF file with bookmarks and a linked index.

The editing program's words:
  job=TRANSCRIPT          print this transcript (no file dialog); quit afterwards.
                          The name runs up to the next /PDF, nopost or --option,
                          so a name with blanks may be written as it is
  TRANSCRIPT              a transcript named on its own (as a file manager
                          passes it): as job=, in the transcript's directory
  /PDF                    start with "Export to PDF" checked
  nopost                  do not start printing at once

Running without windows:
  --batch                 no windows: every dialog takes its initial values (the
                          settings files, the command line) as if OK were
                          pressed, every question takes its default button, and
                          messages go to standard error. Without --batch
                          (and without the options below) velmar opens its
                          window
  --record FILE           draw on the recording device and write the recording
                          to FILE instead of printing or writing a PDF
  --replace               replace a read-only PDF file (keeping its mode), and
                          read-only ASCII and RTF exports; without it a
                          read-only PDF is refused and the run fails
  --help                  show this text
  --version               show the version

Print options (each mirrors a control of the Print Options dialog and replaces
its initial value for this run; settings are stored in print.atf as OK does):
  --pages all|LIST        "All" or the page text, e.g. 4,7,11-15,23
  --volume N              print volume N (0: all volumes)
  --copies N              number of copies (always 1 for PDF)
  --printer NAME          the printer to print on
  --pdf / --no-pdf        "Export to PDF"
  --pdf-name NAME         PDF file name (without .PDF); implies --pdf
  --split-mb N            "Split at N MB": a PDF larger than N megabytes is
                          written as NAME-1.PDF, NAME-2.PDF, ... each at most N MB
                          (0: one file); kept for later jobs in quorvanta.cfg
  --time-stamps none|left|right
                          time stamps in the left or right margin
  --rough-draft / --no-rough-draft
  --duplex / --no-duplex  double-sided printing
  --dont-print-reverse / --print-reverse
  --print-redacted / --no-print-redacted
                          print redacted passages as text (else as asterisks)
  --confidential / --no-confidential
                          confidential text: printed in a separate pass on a
                          printer, excluded from a PDF
  --upper-case / --no-upper-case
  --legal / --no-legal    legal paper
  --word-index-pdf / --no-word-index-pdf
  --word-index-print / --no-word-index-print
  --quote-format / --no-quote-format
                          typographic quotes and long dashes
  --sign / --no-sign      digitally sign the PDF (needs a signature name in
                          esign.atf and a .es line in the transcript)
  --ascii / --no-ascii    "Export to ASCII": the transcript as text, NAME.TXT
                          beside the PDF (with PDF output only)
  --ascii-style page-image|litigation-support
                          page-image: each page as printed, a form feed between
                          pages; litigation-support: page numbers on lines of
                          their own, numbered lines, no headers or footers
  --ascii-form-feeds / --no-ascii-form-feeds
                          litigation-support: a form feed before each page
  --rtf / --no-rtf        "Export to RTF": the transcript as a word-processor
                          document, NAME.RTF beside the PDF (with PDF output only)
  --filing-copy / --no-filing-copy
                          "PDF for filing" (PDF/A) of the PDF Options: a PDF/A-2b
                          file, never encrypted (stored in quorvanta.cfg in the
                          data directory, as the PDF Options' OK does)

Files: print.atf, edit.atf and esign.atf in the current directory; the page log
pages.prt and quorvanta.cfg in the data directory ($QVHOME, else ~/.local/share/quorvanta).
)";
}

}  // namespace qv
