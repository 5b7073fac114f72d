/*
 * Answers the print program's requests without opening windows. The option dialogs are filled from
 * the command line and then confirmed by sending them their OK command, so they pass through the
 * dialogs' own checks. Output requests are turned into a recording, a PDF or a printer device,
 * which share one font library.
 */
#include "fullpage/batch.h"

#include <cstdio>
#include <cstdlib>

#include "common/ui.h"
#include "fullpage/preferences.h"
#include "fullpage/printoptions.h"
#include "pdf/pdfdevice.h"
#include "printcore/certificatepassword.h"
#include "printcore/jobphases.h"
#include "printcore/printers.h"
#include "printcore/recordedoutput.h"
#include "render/recording.h"

namespace qv {

// The user interface and the command line are held by reference, so both must outlive the host.
BatchHost::BatchHost(UserInterface& ui, const VelmarCommandLine& commandLine)
    : ui_(ui), commandLine_(commandLine), fonts_(std::make_shared<FontLibrary>()) {}

// The posted start-up work runs first, so that the command line's values replace the dialog's
// initial ones. The split size is stored after OK has been accepted, and a return of 0 means the
// options were refused or could not be stored.
int BatchHost::RunPrintOptions(VelmarPrintOptionsDialog& dialog) {
    dialog.RunPosted();
    if (!ApplyBatchOptions(dialog, commandLine_.options, ui_)) return 0;
    if (!dialog.Command(VelmarPrintOptionsDialog::kOk)) return 0;  // a check refused the options
    if (commandLine_.options.splitMegabytes && !StorePdfSplitMegabytes(*commandLine_.options.splitMegabytes, ui_))
        return 0;
    return dialog.result;
}

int BatchHost::RunPreferences(VelmarPreferencesDialog& dialog) {
    dialog.Command(VelmarPreferencesDialog::kOk);
    return dialog.result;
}

std::vector<std::string> BatchHost::Printers() { return EnumeratePrinters(); }

std::string BatchHost::DefaultPrinter() {
    std::string name;
    return GetDefaultPrinterName(name) ? name : std::string();
}

std::string BatchHost::PrinterPort(const std::string& name) {
    if (name.empty()) return std::string();
    std::optional<PrinterInfo> info = GetPrinterInfo(name, ui_);
    return info ? info->where() : std::string();
}

std::unique_ptr<PrintDevice> BatchHost::CreateOutput(const OutputRequest& request) {
    std::unique_ptr<PrintDevice> device;
    if (request.pdf || !commandLine_.recordFile.empty()) {
        // The PDF device's page (widened for right-side time stamps), or, for a
        // recording, the page of a 600-dpi printer.
        PageMeasures measures;
        if (request.pdf) {
            measures = PdfPageMeasures(request.requests);
        } else {
            // Legal paper changes just the height: at 600 dpi it is 14 * 600 = 8400 units, less
            // the top margin twice for the printable part.
            measures = RecordingDevice::DefaultMeasures();
            if (request.requests & kRequestLegal) {
                measures.physicalHeight = 14 * measures.dpiY;
                measures.printableHeight = measures.physicalHeight - 2 * measures.marginTop;
            }
        }
        measures.physicalWidth += request.extraWidth;
        // A record file takes precedence over PDF output, but a PDF request still decides the page
        // measures used.
        if (!commandLine_.recordFile.empty())
            return std::make_unique<SavedRecording>(measures, fonts_, commandLine_.recordFile, ui_);
        auto pdf = std::make_unique<PdfDevice>(ui_, measures, fonts_);
        // Without windows nobody is asked: a read-only PDF is refused unless --replace.
        pdf->SetReadOnlyOutput(commandLine_.replace ? ReadOnlyOutput::Replace : ReadOnlyOutput::Refuse);
        return pdf;
    }
    std::optional<PageSettings> settings = GetPageSettings(request.printerName, ui_);
    if (settings)
        device =
            CreateDeviceForPrinter(request.printerName, ApplyPageSettings(*settings, request.requests), ui_, fonts_);
    else
        ui_.Tell("Quorvanta - Unexpected Error", "Error returned from CreateDC", Icon::Error);
    if (!device) ShowLastError(ui_, "CreateDC Error");
    return device;
}

std::optional<std::string> BatchHost::AskCertificatePassword() { return ReadCertificatePasswordFromInput(); }

}  // namespace qv
