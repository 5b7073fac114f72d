// velmar: prints a court transcript full-page to a printer or a PDF file. With
// --batch, --record or any other of the batch front end's "--" options it runs
// without windows; otherwise (the editing program's "job=", "/PDF", "nopost", or
// nothing) it opens its main window.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/ui.h"
#include "common/version.h"
#include "desktop/identity.h"
#include "desktop/startup.h"
#include "fullpage/batch.h"
#include "fullpage/commandline.h"
#include "fullpage/printflow.h"
#include "fullpage/printjob.h"
#include "programs/velmar/mainwindow.h"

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
    if (commandLine.version) {
        std::fputs(qv::VersionText("velmar").c_str(), stdout);
        return 0;
    }
    if (commandLine.jobFromFile && !qv::EnterDirectoryOfFile(commandLine.job)) {
        std::fprintf(stderr, "velmar: cannot change to the directory of %s\n", commandLine.job.c_str());
        return 2;
    }
    // Options of the batch front end take the place of the dialogs, so they mean a
    // run without windows.
    bool batchOptions =
        std::any_of(words.begin(), words.end(), [](const std::string& w) { return w.rfind("--", 0) == 0; });
    if (commandLine.batch || !commandLine.recordFile.empty() || batchOptions) {
        qv::ConsoleUserInterface ui;
        qv::BatchHost host(ui, commandLine);
        qv::VelmarProgram program(ui, host, commandLine);
        return qv::RunVelmar(program);
    }
    if (!qv::RequireDisplay("velmar")) return qv::kNoDisplayExitCode;
    int qtArgc = 1;  // the program's own words are not Qt's
    QApplication app(qtArgc, argv);
    qv::SetDesktopIdentity(qv::Program::Velmar);
    qv::VelmarWindow window(commandLine);
    window.show();
    window.Start();
    return app.exec();
}
