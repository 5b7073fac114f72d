// Printers through CUPS: the list the print dialogs offer, the default printer, a
// printer's description and page settings, the page-setting requests, and the
// drawing device for a printer. The PDF device is always among the printers as
// "Quorvanta PDF Printer", with or without a print server.
//
// The print server is the one the CUPS client library is configured for
// (CUPS_SERVER, client.conf); when it cannot be reached the list holds only the PDF
// printer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "pdf/finishing.h"
#include "render/printdevice.h"

namespace qv {

class FontLibrary;

// One printer's description.
struct PrinterInfo {
    std::string name;
    std::string port;         // the queue's device (URI); "PDF file" for the PDF printer
    std::string location;     // the queue's location, as the administrator wrote it
    std::string driver;       // make and model
    std::string description;  // the queue's description
    bool isDefault = false;
    bool isPdf = false;
    // What the print dialogs show after "Where:": the location, else the device.
    std::string where() const { return location.empty() ? port : location; }
};

// Per-job device settings of one printer.
struct PageSettings {
    std::string printer;
    int orientation = 1;  // 1 portrait, 2 landscape
    int paperSize = 1;    // 1 letter, 5 legal, 0 another size the printer uses (`media`)
    int duplex = 1;       // 1 one-sided, 2 long edge, 3 short edge
    // Fields present (set by the printer's defaults or by a request).
    bool hasOrientation = false;
    bool hasPaperSize = false;
    bool hasDuplex = false;
    std::string media;  // the printer's own media name when paperSize is 0
    // Further choices of the printer's properties dialog, passed to the job as they
    // stand ("print-color-mode", "print-quality", "printer-resolution").
    std::vector<std::pair<std::string, std::string>> extraOptions;

    // The job options these settings ask of the print server.
    std::vector<std::pair<std::string, std::string>> JobOptions() const;
    // The PDF device's request bits for these settings (0x40 legal, 0x80 landscape).
    unsigned PdfRequests() const;
};

// Names of all printers the print server offers (queues and their instances), then
// the PDF printer.
std::vector<std::string> EnumeratePrinters();

// The default printer's name (the user's choice in lpoptions or the server's
// default). False when there is none.
[[nodiscard]] bool GetDefaultPrinterName(std::string& name);

// What the print options dialogs show in their printer list.
struct PrinterChoice {
    std::vector<std::string> names;
    int selected = -1;                // index into `names`
    std::optional<PrinterInfo> info;  // GetPrinterInfo of the selected printer
};

// Fills the list: every printer; the default printer selected (added when the
// enumeration did not report it), else the first entry.
PrinterChoice ListPrinters(UserInterface& ui);
// The selection rule on its own (no description filled in).
PrinterChoice SelectDefaultPrinter(std::vector<std::string> names, const std::optional<std::string>& defaultName);

// The description of one printer. On failure the user is told (caption "Open
// Printer" or "Get Printer") and nothing is returned.
std::optional<PrinterInfo> GetPrinterInfo(const std::string& name, UserInterface& ui);

// The printer's default page settings. On failure the user is told (caption "Open
// Printer") and nothing is returned.
std::optional<PageSettings> GetPageSettings(const std::string& name, UserInterface& ui);

// Applies the request bits to settings read back from the printer: 0x80 landscape,
// 0x40 legal paper, 0x20 long-edge duplex; each marks its field as present. A
// request the printer says it cannot do is left out. Without a printer's answer (the
// PDF printer, an unreachable server) the requests are applied as they stand.
PageSettings ApplyPageSettings(const PageSettings& settings, unsigned requests);

// The PDF printer's page settings as the converter connection configured them.
PageSettings PdfConverterPageSettings(const PdfConverter& converter);

// The page a printer prints on with these settings, in device units (the printer's
// resolution, 600 dpi when it does not say; its unprintable margins, a quarter inch
// when it does not say).
PageMeasures PrinterPageMeasures(const std::string& name, const PageSettings& settings);

// The drawing device for a printer. The PDF printer gives the PDF device (pages at
// 1200 dpi, letter or legal, portrait or landscape from the settings; the print
// programs finish its file with FinishPdfJob). Any other printer gives a device that
// draws the same way and submits the whole document to the printer's queue as one
// job at EndDocument. On failure the user is told "Error returned from CreateDC"
// (caption "Quorvanta - Unexpected Error") and nothing is returned.
std::unique_ptr<PrintDevice> CreateDeviceForPrinter(const std::string& name, const PageSettings& settings,
                                                    UserInterface& ui, std::shared_ptr<FontLibrary> fonts = nullptr);

// One setting a printer offers in its properties: the job option, the values the
// printer supports (keywords, enum numbers as text, resolutions as "600x600dpi") and
// its default.
struct PrinterOption {
    std::string name;  // "media", "sides", "orientation-requested", "print-color-mode",
                       // "print-quality", "printer-resolution"
    std::vector<std::string> values;
    std::string defaultValue;
};

// The settings a printer's properties dialog offers, as the printer describes them
// (only the options it lists, with two or more values). The PDF printer offers
// letter or legal paper and the orientation. On failure the user is told (caption
// "Open Printer") and nothing is returned.
std::optional<std::vector<PrinterOption>> GetPrinterOptions(const std::string& name, UserInterface& ui);

// Page settings with the properties' choices: media, sides and orientation fill the
// page-setting fields, anything else goes to extraOptions.
PageSettings SettingsWithChoices(const PageSettings& base,
                                 const std::vector<std::pair<std::string, std::string>>& choices);

// Shows the text of the last failure of the print server (or of the system) with
// `caption` and an information icon.
void ShowLastError(UserInterface& ui, const std::string& caption);

}  // namespace qv
