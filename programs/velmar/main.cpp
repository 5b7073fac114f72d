// velmar: prints a court transcript full-page to a printer or a PDF file. Until the
// windows exist it always runs as with --batch.
#include <cstdio>
#include <string>
#include <vector>

#include "common/ui.h"
#include "fullpage/batchhost.h"
#include "fullpage/commandline.h"
#include "fullpage/printjob.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    qv::VelmarCommandLine commandLine;
    std::string error;
    if (!qv::ParseVelmarCommandLine(words, commandLine, error)) {
        std::fprintf(stderr, "velmar: %s\n(velmar --help lists the options)\n", error.c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(qv::VelmarHelpText().c_str(), stdout);
        return 0;
    }
    qv::ConsoleUserInterface ui;
    qv::BatchHost host(ui, commandLine);
    qv::VelmarProgram program(ui, host, commandLine);
    return qv::RunVelmar(program);
}
