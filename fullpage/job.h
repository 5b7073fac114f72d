// The state of one VELMAR print job: the transcript with what the pre-pass found, the
// print options the dialog chose, and the outside world the job talks to (dialogs,
// printers, output devices, the progress dialog).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "common/settings.h"
#include "fullpage/commandline.h"
#include "pdf/finishing.h"
#include "printcore/textexport.h"
#include "render/printdevice.h"
#include "transcript/pages.h"

namespace qv {

class VelmarPrintOptionsDialog;
class VelmarPreferencesDialog;
struct PrintSettings;

constexpr int kConfidentialRanges = 50;

// Confidential text of a volume, by page and line.
struct ConfidentialRange {
    int32_t startPage = 0;
    int32_t startLine = 0;
    int32_t endPage = 0;
    int32_t endLine = 0;
};

// Per transcript printed.
struct JobState {
    std::string transcriptPath;
    std::string jobName;   // the file name up to its first "."
    std::string infoName;  // information file name ("" when none is used)
    // The reporter's record as the information file and the print options leave it;
    // the pre-pass and every pass read the transcript over copies of their own.
    InfoRecord info;

    VolumeTable volumes;
    bool firstPageOdd[VOLUME_MAX] = {};
    ConfidentialRange confidential[VOLUME_MAX][kConfidentialRanges] = {};
    bool hasConfidential = false;
    bool hasRedacted = false;
    bool hasVolumeLabel = false;
    int32_t timeAdjust = 0;  // shown beside "Adj:" (edit.atf, replaced by .TS commands)

    std::string confidentialText = "Confidential Information";

    // How the transcript was chosen.
    bool fromCommandLine = false;      // "job="
    bool multipleSelection = false;    // one of several files picked together
    int fileIndex = 0;                 // its place among them (0 = first)
    bool previousExportedPdf = false;  // the file before it went to PDF
};

// The print options of one job, filled by the print options dialog's OK.
struct PrintRun {
    bool pdf = false;
    std::string printerName;
    unsigned requests = 0;  // page-setting requests: kRequestDuplex, kRequestLegal
    PageSelection selection;
    int32_t chosenVolume = 0;
    int copies = 1;
    TimeStampSide timeStamps = TimeStampSide::None;
    bool roughDraft = false;
    bool printToFile = false;
    bool printRedacted = true;
    bool confidentialMode = false;
    bool duplex = false;
    bool dontPrintReverse = false;
    bool legal = false;
    bool quoteFormat = false;
    bool digitallySign = false;
    std::string pdfName;  // without extension
    // The text exports written beside the PDF: the ASCII transcript (NAME.TXT) and
    // the word-processor document (NAME.RTF), page for page as the PDF prints. An
    // empty path names the file after the PDF.
    bool exportAscii = false;
    AsciiOptions ascii;
    std::string asciiPath;
    bool exportRtf = false;
    std::string rtfPath;
    // False: no page-log line (a run that only makes the text exports).
    bool pageLog = true;
    PdfConverter converter;  // the PDF converter connection of PDF output
    std::unique_ptr<PrintDevice> device;
};

// What a device needs to be made for a job.
struct OutputRequest {
    bool pdf = false;
    std::string printerName;
    unsigned requests = 0;
    int extraWidth = 0;  // PDF: device units the sheet is widened by (right time stamps)
};

// The print-progress dialog "PrintAbortDlg" as a velmar job fills it (a type of its own
// name: printcore's PrintProgress is the shared progress model).
struct VelmarPrintProgress {
    std::string transcript;  // the transcript being printed
    std::string copy;        // "%3d of %3d"
    std::string page;        // "%5ld"
};

// The world outside the engine: a window layer implements it with real dialogs; the
// batch front end answers everything at once.
class VelmarHost {
public:
    virtual ~VelmarHost() = default;

    // Shows a dialog model until it closes; returns its result (1 OK, 0 Cancel).
    // Batch: the initial values are taken as they are and OK is pressed.
    virtual int RunPrintOptions(VelmarPrintOptionsDialog& dialog) = 0;
    virtual int RunPreferences(VelmarPreferencesDialog& dialog) = 0;

    // Printers: the names, the default one ("" none) and a printer's port.
    virtual std::vector<std::string> Printers() = 0;
    virtual std::string DefaultPrinter() = 0;
    virtual std::string PrinterPort(const std::string& name) = 0;
    // The driver's properties dialog; may change the page-setting requests.
    [[nodiscard]] virtual bool PrinterProperties(const std::string& name, unsigned& requests) = 0;
    virtual void OpenPrintersFolder() = 0;
    // "PDF Options": lets the user edit the signature and security settings (esign.atf).
    virtual void PdfOptions() = 0;
    // The confirm-once question before the font chooser; true to go on. It may set
    // the answered flag in the settings and save them.
    [[nodiscard]] virtual bool ConfirmFontChange(PrintSettings& settings, const std::string& caption,
                                                 const std::string& text) = 0;
    // The font chooser, initialised from `font` (sizes 6 to 24 points); false on Cancel.
    [[nodiscard]] virtual bool ChooseFont(InfoFont& font, bool fixedPitchOnly) = 0;
    virtual void Help(uint32_t context) = 0;

    // Makes the output device; null when it cannot be made (the user has been told:
    // "Error returned from CreateDC" and the reason under "CreateDC Error").
    virtual std::unique_ptr<PrintDevice> CreateOutput(const OutputRequest& request) = 0;
    // The progress dialog: shown, updated, closed; AbortRequested is polled while
    // pages are made (a window layer pumps its messages there).
    virtual void ShowProgress(const VelmarPrintProgress& progress) = 0;
    virtual void CloseProgress() = 0;
    [[nodiscard]] virtual bool AbortRequested() = 0;
    // The signing certificate's password (nullopt: the user cancelled).
    virtual std::optional<std::string> AskCertificatePassword() = 0;
};

}  // namespace qv
