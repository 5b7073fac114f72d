// The notes viewer's note file and export commands that open dialogs of their own:
// Write Marked, Add Attorneys, Print and PDF; and the system's printers they print on.
#include "common/files.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/pdfoutput.h"
#include "printcore/printers.h"
#include "viewer/viewer.h"

namespace qv::viewer {

void NotesViewer::WriteMarkedCommand() {
    StrokeTimeImages times;
    times.timeStamps = session_.audio().times().time.image();
    times.avsync = session_.audio().times().avsync.image();
    // A section that is not written was told why (or the reporter chose not to go on).
    (void)WriteMarkedNotes(session_.notes(), times, ui_,
                           [this](const std::string& path) { return dialogs_.DuplicateNoteFile(path); });
}

void NotesViewer::AddAttorneysCommand() {
    AddAttorneysDialog dialog;
    dialog.Init(session_.jobState());
    if (!dialogs_.AddAttorneys(dialog)) return;
    // A job dictionary that cannot be made or written was told there, with its name.
    (void)dialog.Ok(session_.jobState(), ui_);
}

std::string NotesViewer::NotesPdfPath(const std::string& pdfName) const {
    // A relative PDF name is placed beside the note file, as the other exports are.
    std::string name = pdfName + ".PDF";
    return name.front() == '/' ? name : JoinPath(session_.notes().directory, name);
}

void NotesViewer::PrintNotesCommand(bool toPdf) {
    const std::string settingsFile = JoinPath(currentDirectory_, StenoSettings::kFileName);
    PrinterChoice printers = printers_->List(ui_);
    std::string defaultPrinter;
    if (printers.selected >= 0 && static_cast<size_t>(printers.selected) < printers.names.size())
        defaultPrinter = printers.names[static_cast<size_t>(printers.selected)];
    NotesPrintDialogModel dialog;
    dialog.Open(settings_, session_.notes().jobName, toPdf, printers.names, defaultPrinter);
    // A PDF that cannot be written where it is to go is told, and the dialog comes
    // back with the choices as the user left them.
    for (;;) {
        if (!dialogs_.NotesPrintOptions(dialog, settings_, settingsFile)) return;
        if (!dialog.exportToPdf || CheckPdfOutputWritable(NotesPdfPath(dialog.pdfFileName.substr(0, 259)), ui_)) break;
    }
    const std::string printer = dialog.Confirm(settings_, settingsFile);

    NotesPrintJob job;
    job.notes = &session_.notes();
    job.jobName = session_.notes().jobName;
    job.reporterCode = session_.notes().reporterCode;
    job.rulePenWidth = session_.infoLoaded() ? session_.info().framePenWidth() : 2;
    job.toPdf = settings_.exportToPdf() != 0;

    std::unique_ptr<PrintDevice> device;
    if (job.toPdf) {
        job.pdfPath = NotesPdfPath(settings_.pdfFileName());
        auto pdf = std::make_unique<PdfDevice>(ui_);
        // The PDF security of esign.atf, as the print programs apply it.
        const std::string esignFile = JoinPath(currentDirectory_, EsignSettings::kFileName);
        pdf->SetFinishingPass([this, esignFile](const std::string& path, const std::string& shownName) {
            return EncryptPdfByEsign(path, FileExists(esignFile) ? esignFile : std::string(), ui_, shownName);
        });
        device = std::move(pdf);
    } else {
        device = printers_->Open(printer, ui_);  // a failure is told there
        if (!device) return;
        // On a printer the job shows its progress and can be cancelled.
        job.progress = [this](int page) { return dialogs_.PrintingPage(page); };
    }
    if (job.progress)
        dialogs_.BeginPrintProgress(session_.notes().CompanionPath(".NOT"));
    else
        dialogs_.Busy(true);
    // A print or PDF that fails was told by the device; one the reporter cancelled
    // needs no message.
    (void)PrintNotes(*device, job, settings_, ui_);
    if (job.progress)
        dialogs_.EndPrintProgress();
    else
        dialogs_.Busy(false);
    // The page columns may have been raised to their least value.
    SaveSettings();
}

PrinterChoice PrinterAccess::List(UserInterface& ui) { return ListPrinters(ui); }

std::unique_ptr<PrintDevice> PrinterAccess::Open(const std::string& printer, UserInterface& ui) {
    std::optional<PageSettings> page = GetPageSettings(printer, ui);
    if (!page) {
        ui.Tell("Quorvanta - Unexpected Error", "Error returned from CreateDC", Icon::Error);
        return nullptr;
    }
    return CreateDeviceForPrinter(printer, *page, ui);  // a failure is told there
}

}  // namespace qv::viewer
