// steno: shows a job's steno notes beside their translation. It starts by asking for a
// note file in the current directory.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/files.h"
#include "common/version.h"
#include "desktop/identity.h"
#include "desktop/startup.h"
#include "programs/steno/notespane.h"
#include "programs/steno/stenowindow.h"

// The arguments are settled first, then the working directory, then the display, and only after
// these is anything of Qt built. The exit code is 0 for the help or version text, 2 for a bad
// argument or directory, qv::kNoDisplayExitCode without a display, and otherwise what the event
// loop returns.
int main(int argc, char** argv) {
    std::string noteFile;
    // Arguments act in the order given: "a.not --help" stores the name and then prints the help,
    // while "a.not b.not" ends with code 2 at the second name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: steno [NOTEFILE]\n\n"
                "Shows the steno notes of a job beside their translation. Run it in the job's\n"
                "directory: it asks for a note file (*.not) there, then reads the reporter's\n"
                "information file, personal dictionary and the job's dictionary, time stamps\n"
                "and recording. Started with a note file, it changes to that file's directory\n"
                "and opens it without asking.\n\n"
                "  --help       show this text\n"
                "  --version    show the version\n\n"
                "steno needs a graphical desktop (an X or Wayland display); it has no mode without\n"
                "windows (qvtool notes, translate, notesprint and rtfcre do its work on the command\n"
                "line).\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(qv::VersionText("steno").c_str(), stdout);
            return 0;
        }
        if (argv[i][0] == '-' || !noteFile.empty()) {
            std::fprintf(stderr, "steno: unexpected argument '%s' (steno --help tells how to start it)\n", argv[i]);
            return 2;
        }
        noteFile = argv[i];
    }
    // This has to come before the window is made, because the window is given the current
    // directory as its job directory.
    if (!noteFile.empty() && !qv::EnterDirectoryOfFile(noteFile)) {
        std::fprintf(stderr, "steno: cannot change to the directory of %s\n", noteFile.c_str());
        return 2;
    }
    // QApplication ends the process itself when it finds no display to connect to, so the check
    // comes before its constructor.
    if (!qv::RequireDisplay("steno", qv::WithoutDisplay::Nothing)) return qv::kNoDisplayExitCode;
    QApplication app(argc, argv);
    qv::SetDesktopIdentity(qv::Program::Steno);
    // The factory has to be in place before the notes pane is first asked for its accessible
    // interface, since Qt keeps the interface it made first.
    steno::InstallNotesPaneAccessibility();
    steno::StenoWindow window(std::filesystem::current_path().string());
    // The name is empty when no note file was given on the command line.
    window.StartProgram(noteFile);
    return app.exec();
}
