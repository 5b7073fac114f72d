// Printing steno notes, or writing them to PDF: columns of strokes side by side on
// each page between a header line and a footer line; and the "Print/PDF Options"
// dialog and the font chooser as plain models.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "render/printdevice.h"
#include "strokes/notefile.h"

namespace qv {

class UserInterface;

// Characters of the composed header and footer lines; longer lines are cut.
inline constexpr size_t kNotesLineLimit = 100;
// Body characters one steno column takes across the page.
inline constexpr int kNotesColumnChars = 28;

// The font chooser ("Choose Font"): the fixed-pitch faces of the system, sorted.
struct FontChooserModel {
    std::vector<std::string> faces;
    int selected = -1;  // the face passed in when the list holds it exactly

    void Open(const std::vector<std::string>& fixedPitchFaces, const std::string& current);
    // OK: the chosen text (at most 31 characters).
    static std::string Confirm(const std::string& text);
};

// The faces it offers are FixedPitchFaces (render/fonts.h).

// The help context of the "Print/PDF Options" dialog's Help button.
inline constexpr uint32_t kNotesPrintHelpContext = 0xFFFF0413;

// The "Print/PDF Options" dialog.
struct NotesPrintDialogModel {
    // Controls.
    std::vector<std::string> printers;                            // 1053
    std::string printer;                                          // selected printer text
    std::string fontFace;                                         // 1047
    bool exportToPdf = false;                                     // 1044
    std::string pdfFileName;                                      // 1045
    std::string header, footer;                                   // 1048, 1049
    std::string headerPageColumn;                                 // 1051 (text of the numeric edit)
    std::string footerPageColumn;                                 // 1052
    std::string columns;                                          // 1050 ("1" to "5")
    bool headerJobName = false, footerJobName = false;            // 1054, 1055
    bool headerReporterCode = false, footerReporterCode = false;  // 1056, 1057

    [[nodiscard]] bool PdfNameEnabled() const { return exportToPdf; }
    static std::vector<std::string> ColumnChoices() { return {"1", "2", "3", "4", "5"}; }

    // Opening: `pdfCommand` is the PDF command's parameter (1), the print command's 0.
    // Sets export to PDF in the settings and fills an empty PDF name with the job name.
    void Open(StenoSettings& settings, const std::string& jobName, bool pdfCommand,
              const std::vector<std::string>& printerNames, const std::string& defaultPrinter);
    // The font chooser confirmed a face: stored and written at once.
    void FontChosen(StenoSettings& settings, const std::string& face, const std::string& settingsFile);
    // OK: stores the controls into the settings and writes them. Returns the printer
    // the run prints on ("Quorvanta PDF Converter" when exporting to PDF).
    std::string Confirm(StenoSettings& settings, const std::string& settingsFile);
    // Whether Confirm's settings file was written (errno holds the reason when not).
    bool settingsWritten = false;
};

// What one run prints.
struct NotesPrintJob {
    const NoteFile* notes = nullptr;
    std::string jobName;
    std::string reporterCode;
    int rulePenWidth = 2;  // information file, offset 224
    bool toPdf = false;
    std::string pdfPath;  // with extension, when toPdf
    // Progress and abort: asked with the page being made as the document and each page
    // start, after every stroke line drawn and as each page ends. False (the user
    // cancelled) stops the job there: the device's document is cancelled, nothing more
    // reaches it and no closing message follows. Empty: the job runs to its end.
    std::function<bool(int page)> progress;
};

// Header or footer line: the text, " - " and the job name, " - " and the reporter
// code (each when asked for), padded with blanks to the page column when it is above 0
// (values below 4 become 4 and are kept in `pageColumn`).
std::string ComposeNotesLine(const std::string& text, bool withJobName, bool withReporterCode,
                             const std::string& jobName, const std::string& reporterCode, int32_t& pageColumn);
// Copies the formatted page number into a line so that it ends at `endColumn`.
void PlacePageNumber(std::string& line, const std::string& number, int endColumn);

// Prints the notes (the marked section when one is marked) on the device and shows the
// closing message. The header and footer page columns may be raised in `settings`.
// False when the document could not be started, or a page or the document could not
// be ended (a PDF file not written): the device told why, and no closing message
// follows. False too when the job's progress procedure stopped it.
[[nodiscard]] bool PrintNotes(PrintDevice& device, const NotesPrintJob& job, StenoSettings& settings,
                              UserInterface& ui);

}  // namespace qv
