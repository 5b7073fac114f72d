// The PDF file both print programs write for a PDF name (given without extension).
#pragma once

#include <cmath>
#include <string>

#include "common/ui.h"

namespace qv {

inline constexpr const char* kPdfOutputExtension = ".PDF";

// A PDF has no unprintable border, so where a layout takes its margin from the
// device's physical offsets (0 on the PDF device) the page keeps this margin instead:
// a quarter inch, in points. Printers keep their own offsets.
inline constexpr double kPdfMarginPoints = 18.0;
// The margin in device units at `dpi` pixels an inch, rounded (halves away from zero).
inline int PdfMarginDeviceUnits(int dpi) { return static_cast<int>(std::lround(kPdfMarginPoints * dpi / 72.0)); }

// PDF name + ".PDF"; an existing file of that name in any case (an earlier
// "name.pdf") is found and replaced instead of a second file being written beside it.
std::string PdfOutputPath(const std::string& pdfName);

// The text exports beside the PDF: PDF name + ".TXT" / ".RTF", found the same way.
inline constexpr const char* kAsciiOutputExtension = ".TXT";
inline constexpr const char* kRtfOutputExtension = ".RTF";
std::string OutputPathBeside(const std::string& pdfName, const char* extension);
// True when both paths name one existing file (a transcript named NAME.TXT is found
// by the case-blind lookup of NAME.TXT: an export must never replace it).
[[nodiscard]] bool SameExistingFile(const std::string& a, const std::string& b);

// Whether the PDF file `path` can be written where it is to go: a file is made beside
// it (under the temporary name the replacement uses) and removed again. A missing or
// read-only folder is found before anything is printed; false then, with the
// system's reason ("No such file or directory", "Permission denied").
[[nodiscard]] bool CanWriteOutputFile(const std::string& path, std::string& reason);

// An output file as the user finds it in a message: a name relative to the job's
// folder in full.
std::string ShownOutputPath(const std::string& path);

inline constexpr const char* kPdfErrorCaption = "Quorvanta - PDF Error";
// "The PDF file PATH could not be written:\nREASON." (the user's file, never a
// temporary name).
std::string PdfNotWritableText(const std::string& path, const std::string& reason);

// The print options dialogs' check at OK (both print programs and the notes print):
// true when the PDF can be written; otherwise the user is told (kPdfErrorCaption,
// PdfNotWritableText with the file's full path) and the dialog stays open with the
// choices as they were.
[[nodiscard]] bool CheckPdfOutputWritable(const std::string& path, UserInterface& ui);

// "The print settings could not be saved in PATH:\nREASON." for a settings file the
// print could not store (the full path; the reason of `error`, left out when 0).
std::string SettingsNotSavedText(const std::string& path, int error);

}  // namespace qv
