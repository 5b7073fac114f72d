/*
 * Builds one fixed-width text line for a finished job and adds it to the log in the data
 * directory, reporting any failure through the return value alone.
 */
#include "fullpage/pagelog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "common/files.h"

namespace qv {

std::string FormatPageLogLine(const std::tm& date, const std::string& infoName, const std::string& transcript,
                              long pageCount) {
    char head[32];
    // tm_mon counts from 0 and tm_year from 1900, so month 2, day 5, year 124 prints as
    // "03/05/24".
    std::snprintf(head, sizeof head, "%02d/%02d/%02d  ", date.tm_mon + 1, date.tm_mday, date.tm_year % 100);
    std::string line = head;
    line += infoName;
    // The size test guards an unsigned subtraction: for a 12-character name, 10 - 12 would wrap to
    // a huge count.
    if (infoName.size() < 10) line.append(10 - infoName.size(), ' ');
    line += transcript;
    if (transcript.size() < 15) line.append(15 - transcript.size(), ' ');
    char count[32];
    std::snprintf(count, sizeof count, "%6ld\r\n", pageCount);
    line += count;
    return line;
}

bool AppendPageLog(const std::string& infoName, const std::string& transcript, long pageCount) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string line = FormatPageLogLine(local, infoName, transcript, pageCount);
    std::string path = JoinPath(DataDirectory(), kPageLogFile);
    // One write with O_APPEND: a line is added whole or not at all.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ssize_t n = ::write(fd, line.data(), line.size());
    bool ok = n == static_cast<ssize_t>(line.size());
    // A failed flush or close counts as failure even after a full write, and close runs in every
    // case so the descriptor is released.
    if (::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace qv
