#include "condensed/commandline.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>

#include "common/integers.h"
#include "common/text.h"
#include "printcore/editorcommandline.h"
#include "printcore/jobphases.h"

namespace qv {

namespace {

bool ParseInt(const std::string& text, int& out) {
    std::optional<int> v = ParseInteger<int>(text, -1000000000, 1000000000);
    if (!v) return false;
    out = *v;
    return true;
}

// The options of the command line: those that take a value (name -> setter of `out`)
// and the switches (name -> field of `out` and the value the name gives it). The parser
// and TessalinOptionNames read the same tables.
struct OptionTables {
    std::map<std::string, std::function<bool(const std::string&)>> valued;
    std::map<std::string, std::pair<std::optional<bool>*, bool>> switches;
};

// Options that take neither a value nor "--no-".
constexpr const char* kPlainOptions[] = {"--batch", "--replace", "--help", "--version"};

OptionTables TessalinOptionTables(TessalinCommandLine& out) {
    TessalinBatchOptions& o = out.options;
    OptionTables tables;
    // Options that take a value.
    tables.valued = {
        {"--record", [&](const std::string& v) { out.recordFile = v; return !v.empty(); }},
        {"--pages-per-side",
         [&](const std::string& v) {
             int n = 0;
             if (!ParseInt(v, n) || (n != 2 && n != 4 && n != 6 && n != 8)) return false;
             o.pagesPerSide = n;
             return true;
         }},
        {"--order",
         [&](const std::string& v) {
             std::string l = AsciiLower(v);
             if (l == "left-to-right" || l == "l") o.pageOrder = 'L';
             else if (l == "top-to-bottom" || l == "t") o.pageOrder = 'T';
             else return false;
             return true;
         }},
        {"--bind",
         [&](const std::string& v) {
             std::string l = AsciiLower(v);
             if (l == "none" || l == "n") o.bindAt = 'N';
             else if (l == "left" || l == "l") o.bindAt = 'L';
             else if (l == "top" || l == "t") o.bindAt = 'T';
             else return false;
             return true;
         }},
        {"--index",
         [&](const std::string& v) {
             std::string l = AsciiLower(v);
             if (l == "with" || l == "y") o.wordIndex = 'Y';
             else if (l == "without" || l == "n") o.wordIndex = 'N';
             else if (l == "only" || l == "o") o.wordIndex = 'O';
             else return false;
             return true;
         }},
        {"--begin-page",
         [&](const std::string& v) {
             int n = 0;
             if (!ParseInt(v, n) || n < 0) return false;
             o.beginPageNumber = n;
             return true;
         }},
        {"--header", [&](const std::string& v) { o.header = v; return true; }},
        {"--footer", [&](const std::string& v) { o.footer = v; return true; }},
        {"--pages", [&](const std::string& v) { o.pages = v; return !v.empty(); }},
        {"--volume",
         [&](const std::string& v) {
             int n = 0;
             if (!ParseInt(v, n) || n < 0) return false;
             o.volume = n;
             return true;
         }},
        {"--copies",
         [&](const std::string& v) {
             int n = 0;
             if (!ParseInt(v, n) || n < 1) return false;
             o.copies = n;
             return true;
         }},
        {"--split-mb",
         [&](const std::string& v) {
             int n = 0;
             if (!ParseInt(v, n) || n < 0 || n > kMaxPdfSplitMegabytes) return false;
             o.splitMegabytes = n;
             return true;
         }},
        {"--printer", [&](const std::string& v) { o.printer = v; return !v.empty(); }},
        {"--pdf-name", [&](const std::string& v) { o.pdfName = v; return !v.empty(); }},
        {"--job-name", [&](const std::string& v) { o.jobName = v; return true; }},
    };
    // Switches: name -> (field, value).
    tables.switches = {
        {"--notes", {&o.withNotes, true}},           {"--no-notes", {&o.withNotes, false}},
        {"--landscape", {&o.landscape, true}},       {"--portrait", {&o.landscape, false}},
        {"--legal", {&o.legalPaper, true}},          {"--letter", {&o.legalPaper, false}},
        {"--use-info-footer", {&o.useInfoFooter, true}},
        {"--no-info-footer", {&o.useInfoFooter, false}},
        {"--remove-header-text", {&o.removeHeaderText, true}},
        {"--keep-header-text", {&o.removeHeaderText, false}},
        {"--time-stamps", {&o.timeStamps, true}},    {"--no-time-stamps", {&o.timeStamps, false}},
        {"--upper-case", {&o.upperCase, true}},      {"--no-upper-case", {&o.upperCase, false}},
        {"--redacted", {&o.printRedacted, true}},    {"--no-redacted", {&o.printRedacted, false}},
        {"--format-quotes", {&o.formatQuotes, true}}, {"--no-format-quotes", {&o.formatQuotes, false}},
        {"--font-auto-size", {&o.fontAutoSize, true}}, {"--no-font-auto-size", {&o.fontAutoSize, false}},
        {"--rough-draft", {&o.roughDraft, true}},    {"--no-rough-draft", {&o.roughDraft, false}},
        {"--duplex", {&o.duplex, true}},             {"--no-duplex", {&o.duplex, false}},
        {"--dont-print-reverse", {&o.dontPrintReverse, true}},
        {"--print-reverse", {&o.dontPrintReverse, false}},
        {"--pdf", {&o.pdf, true}},                   {"--no-pdf", {&o.pdf, false}},
        {"--sign", {&o.digitallySign, true}},        {"--no-sign", {&o.digitallySign, false}},
        {"--filing-copy", {&o.filingCopy, true}},    {"--no-filing-copy", {&o.filingCopy, false}},
    };

    return tables;
}

}  // namespace

std::vector<std::string> TessalinOptionNames() {
    TessalinCommandLine scratch;
    const OptionTables tables = TessalinOptionTables(scratch);
    std::vector<std::string> names(std::begin(kPlainOptions), std::end(kPlainOptions));
    for (const auto& [name, setter] : tables.valued) names.push_back(name);
    for (const auto& [name, field] : tables.switches) names.push_back(name);
    return names;
}

bool ParseTessalinCommandLine(const std::vector<std::string>& words, TessalinCommandLine& out, std::string& error) {
    out = TessalinCommandLine{};
    TessalinBatchOptions& o = out.options;
    OptionTables tables = TessalinOptionTables(out);
    auto& valued = tables.valued;
    auto& switches = tables.switches;

    // The editing program's words, wherever they stand; the rest are "--" options.
    EditorCommandLine editor;
    auto takesValue = [&valued](const std::string& name) { return valued.count(name) != 0; };
    if (!SplitEditorCommandLine(words, takesValue, editor, error)) return false;
    static_cast<EditorWords&>(out) = editor;
    const std::vector<std::string>& options = editor.options;
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& w = options[i];
        std::string name = w, value;
        bool inlineValue = false;
        size_t eq = w.find('=');
        if (eq != std::string::npos) {
            name = w.substr(0, eq);
            value = w.substr(eq + 1);
            inlineValue = true;
        }
        if (name == "--batch" && !inlineValue) {
            out.batch = true;
        } else if (name == "--replace" && !inlineValue) {
            out.replace = true;
        } else if (name == "--help" && !inlineValue) {
            out.help = true;
        } else if (name == "--version" && !inlineValue) {
            out.version = true;
        } else if (auto s = switches.find(name); s != switches.end() && !inlineValue) {
            *s->second.first = s->second.second;
        } else if (auto v = valued.find(name); v != valued.end()) {
            if (!inlineValue) {
                if (i + 1 >= options.size()) {
                    error = "option " + name + " needs a value";
                    return false;
                }
                value = options[++i];
            }
            if (!v->second(value)) {
                error = "bad value for " + name + ": " + value;
                return false;
            }
        } else {
            error = "unknown option " + w;
            return false;
        }
    }
    if (o.pdfName) o.pdf = true;
    return true;
}

std::string TessalinHelpText() {
    return R"(Usage: tessalin [job=TRANSCRIPT | TRANSCRIPT] [/PDF] [nopost] [--batch] [OPTIONS]

Prints a transcript condensed: 2, 4, 6 or 8 transcript pages on each side, with an
optional word index, to a printer or a PDF file.

  job=FILE             print FILE without asking; the name runs up to the next
                       /PDF, nopost or --option, so a name with blanks may be
                       written as it is
  FILE                 a transcript named on its own (as a file manager passes
                       it): as job=FILE, in the transcript's directory
  /PDF                 "Export to PDF" is checked when the print options open
  nopost               do not start printing by itself
  --batch              no windows: every dialog takes its initial values as if OK
                       were pressed, questions take their default answer, messages
                       go to standard error
  --record FILE        draw on the recording device into FILE (one JSON object per
                       operation) instead of the printer or PDF device
  --replace            replace a read-only PDF file (keeping its mode); without it
                       a read-only PDF is refused and the run fails
  --help               this text
  --version            the version

Print options (as in the print options dialog):
  --pages-per-side N   2, 4, 6 or 8
  --order ORDER        left-to-right or top-to-bottom
  --bind WHERE         none, left or top
  --notes, --no-notes  keep the lower fifth of every cell free for notes
  --landscape, --portrait
  --legal, --letter    paper size
  --index CHOICE       with, without or only (word index)
  --begin-page N       first index page number with --index only (0 = none)
  --header TEXT        side header text (at most 80 characters)
  --footer TEXT        side footer text
  --use-info-footer, --no-info-footer
                       take the footer from the information file
  --remove-header-text, --keep-header-text
  --time-stamps, --no-time-stamps
  --upper-case, --no-upper-case
  --redacted, --no-redacted
                       print redacted text as text (only offered when the
                       transcript holds redacted text)
  --format-quotes, --no-format-quotes
                       smart quotes and long dashes
  --font-auto-size, --no-font-auto-size
  --rough-draft, --no-rough-draft
                       no frames, header, footer, captions or pictures
  --duplex, --no-duplex
  --dont-print-reverse, --print-reverse
  --pages TEXT         "all" or page numbers and ranges, e.g. 4,7,11-15
  --volume N           print volume N only (0 = all volumes)
  --copies N           number of copies (PDF output always prints one)
  --printer NAME       printer name ("Quorvanta PDF Printer" writes a PDF)
  --pdf, --no-pdf      export to PDF
  --pdf-name NAME      PDF file name without extension (turns --pdf on)
  --split-mb N         "Split at N MB": a PDF larger than N megabytes is written
                       as NAME-1.PDF, NAME-2.PDF, ... each at most N MB (0: one
                       file); kept for later jobs in quorvanta.cfg
  --sign, --no-sign    digitally sign the PDF (needs a .ES dot command)
  --filing-copy, --no-filing-copy
                       "PDF for filing" (PDF/A) of the PDF Options: a PDF/A-2b
                       file, never encrypted (stored in quorvanta.cfg in the
                       data directory, as the PDF Options' OK does)
  --job-name NAME      the job name printed on every side
)";
}

}  // namespace qv
