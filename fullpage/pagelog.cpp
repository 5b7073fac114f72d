/*
 * Formats a finished job as one text line and appends it to the page log. Formatting touches no
 * file, so the layout can be changed apart from the writing. The overload taking a UserInterface
 * calls the bool one and turns its failure into a warning, so its caller gets no result to act on.
 */
#include "fullpage/pagelog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/files.h"

namespace qv {

std::string FormatPageLogLine(const std::tm& date, const std::string& infoName, const std::string& transcript,
                              long pageCount) {
    char head[32];
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 arrives as 2 and 124 and gives
    // "03/05/24".
    std::snprintf(head, sizeof head, "%02d/%02d/%02d  ", date.tm_mon + 1, date.tm_mday, date.tm_year % 100);
    std::string line = head;
    line += infoName;
    // The test keeps the unsigned subtraction from wrapping to a huge count when the name is
    // longer than 10. A name of 10 or more gets no blank before the transcript path.
    if (infoName.size() < 10) line.append(10 - infoName.size(), ' ');
    line += transcript;
    if (transcript.size() < 15) line.append(15 - transcript.size(), ' ');
    char count[32];
    std::snprintf(count, sizeof count, "%6ld\r\n", pageCount);
    line += count;
    return line;
}

bool AppendPageLog(const std::string& infoName, const std::string& transcript, long pageCount, std::string* reason) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string line = FormatPageLogLine(local, infoName, transcript, pageCount);
    std::string path = JoinPath(DataDirectory(), kPageLogFile);
    int error = 0;
    // One write with O_APPEND: a line is added whole or not at all. O_NOFOLLOW: a
    // symbolic link in the log's place never sends the line into another file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = errno;
    } else {
        struct stat st {};
        // The size before the write is the length a partial line is cut back to.
        const bool sized = ::fstat(fd, &st) == 0;
        ssize_t n = ::write(fd, line.data(), line.size());
        if (n != static_cast<ssize_t>(line.size())) {
            // A short write sets no errno, so a full disk is reported for it.
            error = n < 0 ? errno : ENOSPC;
            // Half a line is taken back: the log keeps whole lines only.
            if (n > 0 && sized && ::ftruncate(fd, st.st_size) != 0) error = errno;
        }
        // The first error is kept: a later fsync or close failure does not replace it.
        if (::fsync(fd) != 0 && !error) error = errno;
        if (::close(fd) != 0 && !error && errno != EINTR) error = errno;
    }
    if (error && reason)
        *reason = error == ELOOP ? "it is a symbolic link, and the page log is never written through one"
                                 : SystemReason(error);
    return error == 0;
}

void AppendPageLog(const std::string& infoName, const std::string& transcript, long pageCount, UserInterface& ui) {
    std::string reason;
    if (AppendPageLog(infoName, transcript, pageCount, &reason)) return;
    ui.Tell("Quorvanta - Page Log",
            "The job was printed, but the page log " + JoinPath(DataDirectory(), kPageLogFile) +
                " could not be written:\n" + reason + ".",
            Icon::Warning);
}

}  // namespace qv
