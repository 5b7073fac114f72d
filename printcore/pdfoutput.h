// The PDF file both print programs write for a PDF name (given without extension).
#pragma once

#include <string>

namespace qv {

inline constexpr const char* kPdfOutputExtension = ".PDF";

// PDF name + ".PDF"; an existing file of that name in any case (an earlier
// "name.pdf") is found and replaced instead of a second file being written beside it.
std::string PdfOutputPath(const std::string& pdfName);

}  // namespace qv
