// qvtool: the suite's command-line tool. Each subcommand lives in a cmd_*.cpp file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/version.h"
#include "qvtool/tool.h"

namespace qvtool {
// Subcommands (one line each; keep the table below in step).
int CmdInfo(Context&, const std::vector<std::string>&);
// These declarations are repeated by hand from the cmd files, with no header between them.
// Changing the parameters of a definition alone still compiles here and shows up only at link
// time, as an undefined function.
int CmdLines(Context&, const std::vector<std::string>&);
int CmdPages(Context&, const std::vector<std::string>&);
// Closes the transcript before it prints, so the JSON comes from the finished volume table alone.
// Each of its number arrays is cut to the table's count: with count 2, first and last hold two
// entries each.
int CmdVolumes(Context&, const std::vector<std::string>&);
int CmdRender(Context&, const std::vector<std::string>&);
int CmdOutline(Context&, const std::vector<std::string>&);
int CmdNotes(Context&, const std::vector<std::string>&);
int CmdDict(Context&, const std::vector<std::string>&);
int CmdDictImport(Context&, const std::vector<std::string>&);
int CmdDictExport(Context&, const std::vector<std::string>&);
int CmdTranslate(Context&, const std::vector<std::string>&);
int CmdTimes(Context&, const std::vector<std::string>&);
int CmdBreaks(Context&, const std::vector<std::string>&);
int CmdPlay(Context&, const std::vector<std::string>&);
int CmdRtfCre(Context&, const std::vector<std::string>&);
int CmdNotesPrint(Context&, const std::vector<std::string>&);
int CmdPrinters(Context&, const std::vector<std::string>&);
int CmdEncrypt(Context&, const std::vector<std::string>&);
int CmdSign(Context&, const std::vector<std::string>&);
int CmdIndex(Context&, const std::vector<std::string>&);
// Shares its word parsing and request building with CmdRtf. The two differ in the export flag and
// the output path they set, and of the two only this one reads --style and --form-feeds. Without
// --style it takes page-image.
int CmdAscii(Context&, const std::vector<std::string>&);
int CmdRtf(Context&, const std::vector<std::string>&);
int CmdDctWrite(Context&, const std::vector<std::string>&);
int CmdSample(Context&, const std::vector<std::string>&);
}  // namespace qvtool

namespace {

// Options several commands name alike.
const qvtool::ToolOption kInf{"inf", "FILE"};
// No value name makes this a switch: commands ask whether it is present and read no word after it.
// The shared options are defined above the table because its rows copy them by name.
const qvtool::ToolOption kReplace{"replace"};
// For ascii and rtf a missing --out reaches the export as an empty path, which stands for the
// default name beside the transcript.
const qvtool::ToolOption kOut{"out", "FILE"};
const qvtool::ToolOption kEsign{"esign", "FILE"};
// The ascii and rtf commands hand the list on as text without checking it themselves, so a
// malformed list is not refused while the command line is read.
const qvtool::ToolOption kPages{"pages", "LIST"};
// A value that does not parse as a volume number is refused before the export starts; 0 is
// accepted and means all volumes.
const qvtool::ToolOption kVolume{"volume", "N"};
// A negative switch: ascii and rtf set printRedacted to true when it is absent. The index row has
// a switch of the opposite sense, print-redacted, so this shared option cannot stand in for it
// there.
const qvtool::ToolOption kNoPrintRedacted{"no-print-redacted"};
// Giving this switch keeps confidential text in the output. Leaving it out sets
// replaceConfidential, and the notice is printed in place of the text.
const qvtool::ToolOption kNoConfidential{"no-confidential"};

// One row per command: its name, its function, its operands and options (the usage
// line, the usage error and which options are switches are made from them) and what
// it prints.
// Laid out by hand: one row per command, its help on one line.
// clang-format off
const qvtool::ToolCommand kCommands[] = {
    {"info", qvtool::CmdInfo, "FILE", {}, {},
     "An information file as the programs open it: one JSON object with the font records (points, height, style, face), the page layout (textWidth, linesPerPage, startPageNumber, the column and gap values), the header and footer texts, version, and the page texts."},
    {"lines", qvtool::CmdLines, "FILE", {{"options", "HEX"}, {"options2", "HEX"}, kInf}, {},
     "The lines of a transcript as the print programs read them: one JSON object per line with text, companion, soft, prevSoft, dot, arg, page, line, question, volume, formatState, lineFlags and modeFlags."},
    {"pages", qvtool::CmdPages, "TEXT", {{"program", "velmar|tessalin"}}, {{"all", nullptr, true}},
     "A page text read as the print options dialog reads it: one JSON object per entry (or refused with its caption and text); with --all, one object with entries and messages."},
    {"volumes", qvtool::CmdVolumes, "FILE", {kInf}, {},
     "The volume table built before the print options dialog: one JSON object with count, first, last, statedFirst, statedLast, hasLabel, hasRedacted, timeAdjust and rows (the volume list)."},
    {"render", qvtool::CmdRender, "OPS.jsonl OUT.pdf", {kReplace}, {},
     "Plays a recorded operation list (JSON lines) back on the PDF device and finishes the file; prints one JSON object with output and pages. A read-only OUT.pdf is refused (exit status 1) unless --replace is given."},
    {"outline", qvtool::CmdOutline, "TYPED", {}, {},
     "Feeds TYPED to the steno entry control (\"/\" is Enter); prints one JSON object with count and strokes (hex, render, bracketed)."},
    {"notes", qvtool::CmdNotes, "FILE.NOT", {kInf}, {},
     "A note file as the viewer loads it: a first JSON object with reporter, strokes, folds, date, time and how, then one object per record with i, hex, render and flags."},
    {"dict", qvtool::CmdDict, "FILE", {{"lookup", "HEX[/HEX...]"}, {"ignore-number-bar"}}, {},
     "The entries of a block dictionary in file order, one JSON object each with strokes, text, firstUsed, lastUsed and usage; with --lookup, one object with found, strokes and text of the longest match."},
    {"dict-import", qvtool::CmdDictImport, "IN.(rtf|json) OUT.(PER|JOB)", {kReplace}, {},
     "Imports an RTF/CRE or JSON dictionary into a block dictionary (formatting in the stored form of docs/dictionary-formatting.md, RTF/CRE entry dates as first-used days); prints one JSON object with the counts of entries read, written and skipped, and why. A file that is not RTF of version 1 or a JSON object, or a source that is cut short (an RTF file ending inside its groups, JSON that does not parse), is refused with exit 1 and nothing is written. An existing output (a read-only one too) is replaced only with --replace."},
    {"dict-export", qvtool::CmdDictExport, "IN OUT.(rtf|json)", {kReplace}, {},
     "Exports a block dictionary to RTF/CRE or JSON (formatting as each format writes it; approximated counts what JSON has no form for); prints one JSON object with the counts of entries read, written and skipped, and why. A damaged dictionary (cut short, or blocks that cannot be read) is refused with exit 1, its damage told, and nothing is written. An existing output (a read-only one too) is replaced only with --replace."},
    {"translate", qvtool::CmdTranslate, "FILE.NOT", {{"per", "FILE", true}, {"job", "FILE"}, kInf}, {},
     "One translation pass over a note file: one JSON object per unit with i (first record), n (records spanned), text (as the notes pane shows it) and job (true when the job dictionary gave it)."},
    {"times", qvtool::CmdTimes, "FILE.NOT", {}, {},
     "The time stamp and AVSync column texts of every stroke: one JSON object per stroke with i, time and avsync."},
    {"breaks", qvtool::CmdBreaks, "FILE.NOT", {{"per", "FILE"}, {"set-break", "MINUTES"}, kInf}, {},
     "The lines of the Breaks/Proceedings Time window, one JSON string per line."},
    {"play", qvtool::CmdPlay, "FILE.NOT", {{"stroke", "N", true}, {"snippet"}, {"seconds", "S"}}, {},
     "Plays the recording from stroke N as Play Continuously or Play Snippet would; prints one JSON object with mode, the time range (startMs, endMs) for time stamps, and the byte range start, end and queued."},
    {"rtfcre", qvtool::CmdRtfCre, "FILE.NOT", {{"date", "YYYY-MM-DD"}, kOut, kInf, kReplace}, {},
     "Exports the note file to an RTF/CRE file (job name + .RTF unless --out); prints nothing; exit status 1 when the file could not be written. A read-only output is refused unless --replace is given."},
    {"notesprint", qvtool::CmdNotesPrint, "FILE.NOT",
     {{"pdf", "NAME"}, {"columns", "N"}, {"marked", "BEGIN-END"}, {"header", "TEXT"}, {"footer", "TEXT"},
      {"record", "FILE"}, kInf, kReplace},
     {},
     "Prints the notes with the notes print layout to a PDF (--pdf) or records the drawing (--record); prints nothing; exit status 1 when the output could not be written. A read-only PDF is refused unless --replace is given."},
    {"printers", qvtool::CmdPrinters, "", {}, {},
     "One JSON object per printer the print dialogs offer, with name, where and default; the PDF printer is always among them."},
    {"encrypt", qvtool::CmdEncrypt, "FILE.pdf", {kEsign}, {},
     "The finishing pass on a PDF file, in place: repaired and encrypted by the rules of esign.atf; prints nothing; exit status 1 on failure. The file named is rewritten even when it is read-only, and keeps its mode."},
    {"sign", qvtool::CmdSign, "PDF",
     {{"p12", "FILE", true}, {"page", "N", true}, {"rect", "X,Y,W,H", true}, kEsign, {"bmp", "FILE"}}, {},
     "Signs a PDF with a PKCS#12 certificate in a signature field on page N at a rectangle in twips; the certificate password is read from standard input; prints nothing; exit status 1 on failure. The file named is signed even when it is read-only, and keeps its mode."},
    {"index", qvtool::CmdIndex, "TRANSCRIPT",
     {kInf, {"common", "FILE"}, {"style", "condensed|fullpage"}, {"print-redacted"}}, {},
     "The word index listing of a transcript as text: each heading a line of its one character, each word a line with its count mark, volume marks and references."},
    {"ascii", qvtool::CmdAscii, "TRANSCRIPT",
     {{"style", "page-image|litigation-support"}, kOut, {"form-feeds"}, kPages, kVolume, kNoPrintRedacted,
      kNoConfidential, kReplace},
     {},
     "Writes VELMAR's ASCII transcript (NAME.TXT beside the transcript, or FILE): the pages a PDF of the job "
     "prints, CR LF, code page 1252. page-image: each page as printed, a form feed between pages. "
     "litigation-support: each page's number (continuous across volumes, four digits) on a line of its own, "
     "then its numbered lines, the number in columns 2-3 and the text from column 7, no line over 78 "
     "characters, no headers, footers or time stamps; --form-feeds puts a form feed before each page number. "
     "Prints nothing; exit code 1 when the file could not be written (a read-only one is replaced only with "
     "--replace)."},
    {"rtf", qvtool::CmdRtf, "TRANSCRIPT", {kOut, kPages, kVolume, kNoPrintRedacted, kNoConfidential, kReplace}, {},
     "Writes VELMAR's RTF document (NAME.RTF beside the transcript, or FILE): the pages a PDF of the job prints, "
     "page for page, with headers, footers, line numbers, question and answer styling and attributes, in the "
     "page's text font. Prints nothing; exit code 1 when the file could not be written (a read-only one is "
     "replaced only with --replace)."},
    {"sample", qvtool::CmdSample, "DIRECTORY", {kReplace}, {},
     "Writes the sample job into DIRECTORY (made when missing) to try the programs on: the transcript SMITH.WRK, the reporter's RJONES.INF, QUORVANT.DAT naming the job, common.wds, the steno notes SMITH.NOT with the dictionaries RJONES.PER and SMITH.JOB, and the recording SMITH.WAV with SMITH.TIM and SMITH.AVS (made with sox; without sox the job comes without them). A directory holding any of these files is refused unless --replace. Prints one JSON object with directory, recording and files."},
    {"dct-write", qvtool::CmdDctWrite, "WORDLIST... OUT.dct", {kReplace}, {},
     "Writes a spell-check word list file from plain word lists (UTF-8, one word a line); prints one JSON object with the lines read, the words kept and the blocks written. A read-only OUT.dct is refused unless --replace is given."},
};
// clang-format on

int Usage() {
    // Goes to standard error so that a mistyped command puts nothing into output that a script is
    // reading as JSON.
    std::fprintf(stderr, "usage: qvtool COMMAND [ARGS]\ncommands:\n");
    // Lists the usage lines without the longer output texts, which only Help prints. Both walk
    // kCommands, so a new row appears in each without a change here.
    for (const auto& c : kCommands) std::fprintf(stderr, "  qvtool %s\n", c.Usage().c_str());
    // Returned rather than passed to exit, so main can hand it straight on as the exit status.
    return qvtool::kUsageExit;
}

// The whole help: every subcommand with what it prints. Texts print as UTF-8 JSON
// where the output is JSON; exit status 0 on success, 1 on a failure told on standard
// error, 2 on a usage error.
void Help() {
    // This text is itself the printf format, so a percent sign added to it would have to be
    // doubled. The exit statuses it promises are a contract with scripts and have to stay in step
    // with what the commands return.
    std::printf(
        "Usage: qvtool COMMAND [ARGS]\n\n"
        "The Quorvanta suite's command-line tool: each command exposes one engine.\n"
        "JSON output is one object or string per line, texts in UTF-8.\n"
        "Exit status: 0 on success, 1 on a failure (told on standard error), 2 on a usage error.\n"
        "qvtool --help shows this text; qvtool --version shows the version.\n\n"
        "Commands:\n");
    // The row's texts are passed as arguments, not as the format, so a percent sign in a help text
    // prints as it stands. The string made by Usage() lives until the call ends, which is long
    // enough for its c_str().
    for (const auto& c : kCommands) std::printf("  qvtool %s\n      %s\n\n", c.Usage().c_str(), c.output);
}

}  // namespace

// Takes the first word as the command and leaves all later words to that command's own parser. The
// command's return value becomes the exit status of the process.
int main(int argc, char** argv) {
    // Has to come first: both argv[1] and the argv + 2 range below rely on at least two entries.
    if (argc < 2) return Usage();
    std::string name = argv[1];
    // Only the first word is compared, so in "qvtool times --help" the option goes to the times
    // command instead. As this test runs before the table search, a table row named help would
    // never be reached.
    if (name == "--help" || name == "-h" || name == "help") {
        Help();
        return 0;
    }
    if (name == "--version") {
        // fputs adds no line end and gives percent signs no meaning, so the version text is
        // written exactly as VersionText returns it.
        std::fputs(qv::VersionText("qvtool").c_str(), stdout);
        return 0;
    }
    // Drops the program name and the command. For "qvtool translate A.NOT --per B.PER" argc is 5
    // and args holds the three words A.NOT, --per and B.PER; for a command given alone it is
    // empty.
    std::vector<std::string> args(argv + 2, argv + argc);
    qvtool::Context ctx;
    // An exact, case-sensitive search in table order, so "Times" does not find times, and if two
    // rows had the same name the first would run.
    for (const auto& c : kCommands)
        if (name == c.name) {
            // Set before the call because commands dereference ctx.command to parse their words
            // and to word their usage errors. The row is in a static table, so the pointer stays
            // valid for the whole run.
            ctx.command = &c;
            int rc = c.run(ctx, args);
            // Writes out whatever is still buffered for standard output while ctx is alive, ahead
            // of the cleanup that follows the return from main.
            std::fflush(stdout);
            return rc;
        }
    // Reached only when no row matched. The offending word is named first, then the command list
    // follows, and the exit status is the same as for a call without any command.
    std::fprintf(stderr, "qvtool: unknown command '%s'\n", name.c_str());
    return Usage();
}
