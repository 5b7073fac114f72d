/*
 * Forms the PDF output path, reusing an existing file's spelling.
 */
#include "printcore/pdfoutput.h"

#include "common/files.h"

namespace qv {

std::string PdfOutputPath(const std::string& pdfName) { return ResolveFileName(pdfName + kPdfOutputExtension); }

}  // namespace qv
