/*
 * Reads a password line from standard input, switching a terminal's echo off before the first
 * character and restoring the saved settings after the last.
 */
#include "printcore/certificatepassword.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace qv {

std::optional<std::string> ReadCertificatePasswordFromInput() {
    // One line from standard input; on a terminal it is asked for without echo.
    bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "Password of the signing certificate: ");
        std::fflush(stderr);
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        } else {
            // Without saved settings there is nothing to restore, so the later tcsetattr must be
            // skipped.
            terminal = false;
        }
    }
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        // Tells an empty line, which returns an empty password, from input that ended at once,
        // which returns nullopt.
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace qv
