/*
 * Finds the names of output files, tests beforehand whether they can be written, and words the
 * messages when they cannot. CheckPdfOutputWritable joins these steps: it probes the path, then
 * shows the full path with the system's reason.
 */
#include "printcore/pdfoutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/files.h"

namespace qv {

std::string PdfOutputPath(const std::string& pdfName) { return ResolveFileName(pdfName + kPdfOutputExtension); }

std::string OutputPathBeside(const std::string& pdfName, const char* extension) {
    return ResolveFileName(pdfName + extension);
}

// Compares device and inode, so links to one file count as the same. If either path cannot be
// examined, the answer is false.
bool SameExistingFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CanWriteOutputFile(const std::string& path, std::string& reason) {
    const std::string probe = TemporaryPathBeside(path);
    // O_EXCL makes the open fail rather than touch a file already standing under the probe's name.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    reason.clear();
    return true;
}

std::string PdfNotWritableText(const std::string& path, const std::string& reason) {
    return "The PDF file " + path + " could not be written:\n" + reason + ".";
}

std::string ShownOutputPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::absolute(path, ec);
    // If the full path cannot be made, the message shows the path as given.
    return ec ? path : shown.lexically_normal().string();
}

bool CheckPdfOutputWritable(const std::string& path, UserInterface& ui) {
    std::string reason;
    if (CanWriteOutputFile(path, reason)) return true;
    ui.Tell(kPdfErrorCaption, PdfNotWritableText(ShownOutputPath(path), reason), Icon::Error);
    return false;
}

std::string SettingsNotSavedText(const std::string& path, int error) {
    std::string text = "The print settings could not be saved in " + ShownOutputPath(path);
    if (error != 0) text += std::string(":\n") + std::strerror(error);
    return text + ".";
}

}  // namespace qv
