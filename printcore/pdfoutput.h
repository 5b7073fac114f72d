// The PDF file both print programs write for a PDF name (given without extension).
#pragma once

#include <string>

namespace qv {

inline constexpr const char* kPdfOutputExtension = ".PDF";

// A PDF has no unprintable border, so where a layout takes its margin from the
// device's physical offsets (0 on the PDF device) the page keeps this margin instead:
// a quarter inch, in points. Printers keep their own offsets.
inline constexpr double kPdfMarginPoints = 18.0;

// PDF name + ".PDF"; an existing file of that name in any case (an earlier
// "name.pdf") is found and replaced instead of a second file being written beside it.
std::string PdfOutputPath(const std::string& pdfName);

// The text exports beside the PDF: PDF name + ".TXT" / ".RTF", found the same way.
inline constexpr const char* kAsciiOutputExtension = ".TXT";
inline constexpr const char* kRtfOutputExtension = ".RTF";
std::string OutputPathBeside(const std::string& pdfName, const char* extension);
// True when both paths name one existing file (a transcript named NAME.TXT is found
// by the case-blind lookup of NAME.TXT: an export must never replace it).
bool SameExistingFile(const std::string& a, const std::string& b);

}  // namespace qv
