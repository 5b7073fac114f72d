// qvtool: the suite's command-line tool. Each subcommand lives in a cmd_*.cpp file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qvtool/tool.h"

namespace qvtool {
// Subcommands (one line each; keep the table below in step).
int CmdInfo(Context&, const std::vector<std::string>&);
int CmdLines(Context&, const std::vector<std::string>&);
int CmdPages(Context&, const std::vector<std::string>&);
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
}  // namespace qvtool

namespace {

struct Command {
    const char* name;
    qvtool::CommandFn run;
    const char* usage;
};

const Command kCommands[] = {
    {"info", qvtool::CmdInfo, "info FILE"},
    {"lines", qvtool::CmdLines, "lines FILE [--options HEX] [--options2 HEX] [--inf FILE]"},
    {"pages", qvtool::CmdPages, "pages TEXT [--program velmar|tessalin] | pages --all"},
    {"volumes", qvtool::CmdVolumes, "volumes FILE [--inf FILE]"},
    {"render", qvtool::CmdRender, "render OPS.jsonl OUT.pdf"},
    {"outline", qvtool::CmdOutline, "outline TYPED"},
    {"notes", qvtool::CmdNotes, "notes FILE.NOT [--inf FILE]"},
    {"dict", qvtool::CmdDict, "dict FILE [--lookup HEX[/HEX...]] [--ignore-number-bar]"},
    {"dict-import", qvtool::CmdDictImport, "dict-import IN.(rtf|json) OUT.(PER|JOB) [--replace]"},
    {"dict-export", qvtool::CmdDictExport, "dict-export IN OUT.(rtf|json) [--replace]"},
    {"translate", qvtool::CmdTranslate, "translate FILE.NOT --per FILE [--job FILE] [--inf FILE]"},
    {"times", qvtool::CmdTimes, "times FILE.NOT"},
    {"breaks", qvtool::CmdBreaks, "breaks FILE.NOT [--per FILE] [--set-break MINUTES] [--inf FILE]"},
    {"play", qvtool::CmdPlay, "play FILE.NOT --stroke N [--snippet] [--seconds S]"},
    {"rtfcre", qvtool::CmdRtfCre, "rtfcre FILE.NOT [--date YYYY-MM-DD] [--out FILE] [--inf FILE]"},
    {"notesprint", qvtool::CmdNotesPrint,
     "notesprint FILE.NOT [--pdf NAME] [--columns N] [--marked BEGIN-END] [--header TEXT] [--footer TEXT] [--record FILE] "
     "[--inf FILE]"},
    {"printers", qvtool::CmdPrinters, "printers"},
    {"encrypt", qvtool::CmdEncrypt, "encrypt FILE.pdf [--esign FILE]"},
    {"sign", qvtool::CmdSign, "sign PDF --p12 FILE --page N --rect X,Y,W,H [--esign FILE] [--bmp FILE]"},
    {"index", qvtool::CmdIndex,
     "index TRANSCRIPT [--inf FILE] [--common FILE] [--style condensed|fullpage] [--print-redacted]"},
};

int Usage() {
    std::fprintf(stderr, "usage: qvtool COMMAND [ARGS]\ncommands:\n");
    for (const auto& c : kCommands) std::fprintf(stderr, "  qvtool %s\n", c.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage();
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    qvtool::Context ctx;
    for (const auto& c : kCommands)
        if (name == c.name) {
            int rc = c.run(ctx, args);
            std::fflush(stdout);
            return rc;
        }
    std::fprintf(stderr, "qvtool: unknown command '%s'\n", name.c_str());
    return Usage();
}
