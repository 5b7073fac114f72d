#include "printcore/pdfoutput.h"

#include <sys/stat.h>

#include "common/files.h"

namespace qv {

std::string PdfOutputPath(const std::string& pdfName) { return ResolveFileName(pdfName + kPdfOutputExtension); }

std::string OutputPathBeside(const std::string& pdfName, const char* extension) {
    return ResolveFileName(pdfName + extension);
}

bool SameExistingFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace qv
