// velmar: prints a court transcript full-page to a printer or a PDF file. With
// --batch (or --record) it runs without windows; otherwise it opens its main window.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "common/ui.h"
#include "desktop/startup.h"
#include "fullpage/batchhost.h"
#include "fullpage/commandline.h"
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
    if (commandLine.batch || !commandLine.recordFile.empty()) {
        qv::ConsoleUserInterface ui;
        qv::BatchHost host(ui, commandLine);
        qv::VelmarProgram program(ui, host, commandLine);
        return qv::RunVelmar(program);
    }
    if (!qv::RequireDisplay("velmar")) return qv::kNoDisplayExitCode;
    int qtArgc = 1;  // the program's own words are not Qt's
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("velmar"));
    qv::VelmarWindow window(commandLine);
    window.show();
    window.Start();
    return app.exec();
}
