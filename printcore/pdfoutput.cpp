#include "printcore/pdfoutput.h"

#include "common/files.h"

namespace qv {

std::string PdfOutputPath(const std::string& pdfName) { return ResolveFileName(pdfName + kPdfOutputExtension); }

std::string OutputPathBeside(const std::string& pdfName, const char* extension) {
    return ResolveFileName(pdfName + extension);
}

}  // namespace qv
