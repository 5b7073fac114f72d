#include "printcore/pdfoutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/files.h"

namespace qv {

std::string PdfOutputPath(const std::string& pdfName) { return ResolveFileName(pdfName + kPdfOutputExtension); }

bool CanWriteOutputFile(const std::string& path, std::string& reason) {
    const std::string probe = TemporaryPathBeside(path);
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

bool CheckPdfOutputWritable(const std::string& path, UserInterface& ui) {
    std::string reason;
    if (CanWriteOutputFile(path, reason)) return true;
    // The file as the user finds it: a name relative to the job's folder in full.
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::absolute(path, ec);
    ui.Tell(kPdfErrorCaption, PdfNotWritableText(ec ? path : shown.lexically_normal().string(), reason), Icon::Error);
    return false;
}

std::string SettingsNotSavedText(const std::string& path, int error) {
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::absolute(path, ec);
    std::string text =
        "The print settings could not be saved in " + (ec ? path : shown.lexically_normal().string());
    if (error != 0) text += std::string(":\n") + std::strerror(error);
    return text + ".";
}

}  // namespace qv
