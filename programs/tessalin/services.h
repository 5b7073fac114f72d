// What the tessalin windows take from the shared desktop layer: the printer's own
// properties, the system's printers, the PDF options of the maker's utility, its
// confirm-once question and the font chooser. The program hands in the desktop
// layer's implementation; tests hand in a scripted one.
#pragma once

#include <optional>
#include <string>

#include "condensed/preferences.h"
#include "condensed/printoptions.h"
#include "condensed/printsettings.h"
#include "printcore/printers.h"

class QWidget;

namespace tessalin {

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // "Properties": the printer's settings as the user leaves them (its own defaults
    // first), or nothing when the user cancels or the printer cannot be asked.
    virtual std::optional<qv::PageSettings> PrinterProperties(QWidget* parent, const std::string& printer,
                                                              const std::optional<qv::PageSettings>& current) = 0;
    // "Printers": the system's printer settings.
    virtual void OpenPrinters(QWidget* parent) = 0;
    // "PDF Options": the signature texts and security settings of esign.atf in
    // `directory` ("" = the current directory).
    virtual void PdfOptions(QWidget* parent, const std::string& directory) = 0;
    // The change-font question, asked unless the settings image's answer field already
    // says not to; the answer may be remembered there (and the image saved under
    // `settingsFile`). True when the user agrees.
    virtual bool ConfirmOnce(QWidget* parent, qv::TessalinSettings& settings, const std::string& settingsFile,
                             const qv::FontQuestion& question) = 0;
    // The system font dialog: nothing when cancelled. `fixedOnly` offers fixed-pitch
    // faces only; sizes run from `minPoints` to `maxPoints` (0 = any).
    virtual std::optional<qv::FontChoice> ChooseFont(QWidget* parent, const qv::FontChoice& initial, bool fixedOnly,
                                                     int minPoints, int maxPoints) = 0;
};

}  // namespace tessalin
