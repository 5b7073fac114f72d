// steno: shows a job's steno notes beside their translation. It starts by asking for a
// note file in the current directory.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "desktop/startup.h"
#include "programs/steno/notespane.h"
#include "programs/steno/stenowindow.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: steno\n\n"
                "Shows the steno notes of a job beside their translation. Run it in the job's\n"
                "directory: it asks for a note file (*.not) there, then reads the reporter's\n"
                "information file, personal dictionary and the job's dictionary, time stamps\n"
                "and recording.\n");
            return 0;
        }
    }
    if (!qv::RequireDisplay("steno")) return qv::kNoDisplayExitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName("steno");
    steno::InstallNotesPaneAccessibility();
    steno::StenoWindow window(std::filesystem::current_path().string());
    window.StartProgram();
    return app.exec();
}
