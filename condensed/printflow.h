// The print flow of the condensed printer (the Print command): choosing the
// transcript, the current job in QUORVANT.DAT, the reporter code and information
// file with their messages, the volume table, the print options dialog, the run, and
// the question whether to print another file. The windows are not part of this: a
// host shows the print options dialog and makes the drawing device.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/settings.h"
#include "condensed/commandline.h"
#include "condensed/printjob.h"
#include "condensed/printoptions.h"
#include "condensed/printsettings.h"
#include "pdf/finishing.h"

namespace qv {

class PrintDevice;
class UserInterface;

// What the program keeps while it runs.
struct TessalinProgram {
    TessalinCommandLine commandLine;
    std::string currentDirectory;  // "" = the process's current directory
    TessalinSettings settings;
    EditSettings edit;
    std::string reporterCode;  // the last one read in this run of the program
    CondensedJob job;
    PrintOptionsMemory memory;
    PdfConverter converter;
    int32_t timeAdjust = 0;  // shown beside "Adj:"
    // The printer list the dialog offers; unset: asked of the print server.
    std::optional<PrinterChoice> printers;
};

// What the flow needs from the windows (or from the batch front end).
class TessalinHost {
public:
    virtual ~TessalinHost() = default;
    // Shows the print options dialog (already opened with its initial values) until
    // the user confirms it (true, after a successful Ok) or cancels (false).
    [[nodiscard]] virtual bool RunPrintOptions(TessalinPrintOptionsDialog& dialog, CondensedOptions& options,
                                               PdfConverter& converter) = 0;
    // The drawing device for the printer the dialog settled on; null when it cannot be
    // made (the user was told).
    virtual std::unique_ptr<PrintDevice> CreateDevice(const std::string& printer, const PageSettings& settings,
                                                      UserInterface& ui);
    // After the run, with the device the run drew on.
    virtual void RunEnded(PrintDevice& /*device*/, bool /*ok*/) {}
    virtual CondensedProgress* Progress() { return nullptr; }
    // The signing certificate's password when the certificate has one (the window
    // asks in a password box, --batch reads standard input); nothing when the user
    // cancels or nobody can be asked.
    virtual std::optional<std::string> AskCertificatePassword() { return std::nullopt; }
};

// The main window's creation: reads tessalin.atf (a missing file gives the former
// layout 4 and no notes) and edit.atf.
void StartTessalin(TessalinProgram& program);

enum class PrepareOutcome {
    Ready,      // the job is ready for the print options dialog
    Cancelled,  // the file dialog was cancelled
    Stopped,    // a message was shown; the main window stays
};

// Steps before the dialog: the transcript path (from "job=" or the file dialog),
// QUORVANT.DAT, the reporter code and information file, the volume
// table.
PrepareOutcome PrepareTessalinJob(TessalinProgram& program, UserInterface& ui);

enum class FlowOutcome {
    EndProgram,   // the program ends (printed, cancelled, or started with "job=")
    WindowStays,  // a failure before the dialog: the main window stays with its menu
};

// The Print command whole: prepare, dialog, run, and "Any more files to print?".
// `printed` tells whether the last run succeeded.
FlowOutcome RunTessalinPrintFlow(TessalinProgram& program, TessalinHost& host, UserInterface& ui,
                                 bool* printed = nullptr);

}  // namespace qv
