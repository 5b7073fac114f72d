// tessalin: prints a court transcript condensed (2, 4, 6 or 8 pages on a side) with
// its word index, to a printer or a PDF file. With --batch (or --record) it runs
// without windows; otherwise it opens its main window.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/ui.h"
#include "common/version.h"
#include "condensed/batch.h"
#include "condensed/commandline.h"
#include "condensed/printflow.h"
#include "desktop/identity.h"
#include "desktop/qtui.h"
#include "desktop/startup.h"
#include "pdf/pdfdevice.h"
#include "printcore/certificatepassword.h"
#include "printcore/jobphases.h"
#include "printcore/printers.h"
#include "printcore/recordedoutput.h"
#include "programs/tessalin/desktopservices.h"
#include "programs/tessalin/mainwindow.h"

namespace {

// The batch front end: the print options dialog is confirmed with its initial values
// and the command line's options; --record draws on the recording device.
class BatchHost : public qv::TessalinHost {
public:
    BatchHost(const qv::TessalinCommandLine& commandLine, qv::UserInterface& ui) : commandLine_(commandLine), ui_(ui) {}

    bool RunPrintOptions(qv::TessalinPrintOptionsDialog& dialog, qv::CondensedOptions& options,
                         qv::PdfConverter& converter) override {
        std::string error;
        if (!qv::ApplyBatchOptions(dialog, commandLine_.options, error)) {
            std::fprintf(stderr, "tessalin: %s\n", error.c_str());
            return false;
        }
        if (!dialog.Ok(options, converter)) return false;
        return !commandLine_.options.splitMegabytes ||
               qv::StorePdfSplitMegabytes(*commandLine_.options.splitMegabytes, ui_);
    }

    std::unique_ptr<qv::PrintDevice> CreateDevice(const std::string& printer, const qv::PageSettings& settings,
                                                  qv::UserInterface& ui) override {
        if (commandLine_.recordFile.empty()) {
            std::unique_ptr<qv::PrintDevice> device = TessalinHost::CreateDevice(printer, settings, ui);
            // Without windows nobody is asked: a read-only PDF is refused unless --replace.
            if (auto* pdf = dynamic_cast<qv::PdfDevice*>(device.get()))
                pdf->SetReadOnlyOutput(commandLine_.replace ? qv::ReadOnlyOutput::Replace : qv::ReadOnlyOutput::Refuse);
            return device;
        }
        qv::PageMeasures m = qv::IsPdfPrinterName(printer) ? qv::PdfPageMeasures(settings.PdfRequests())
                                                           : qv::PrinterPageMeasures(printer, settings);
        // Written to its file when the document ends; a failure fails the run.
        return std::make_unique<qv::SavedRecording>(m, nullptr, commandLine_.recordFile, ui_);
    }

    std::optional<std::string> AskCertificatePassword() override { return qv::ReadCertificatePasswordFromInput(); }

private:
    const qv::TessalinCommandLine& commandLine_;
    qv::UserInterface& ui_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    qv::TessalinProgram program;
    std::string error;
    if (!qv::ParseTessalinCommandLine(words, program.commandLine, error)) {
        std::fprintf(stderr, "tessalin: %s\n(tessalin --help lists the options)\n", error.c_str());
        return 2;
    }
    if (program.commandLine.help) {
        std::fputs(qv::TessalinHelpText().c_str(), stdout);
        return 0;
    }
    if (program.commandLine.version) {
        std::fputs(qv::VersionText("tessalin").c_str(), stdout);
        return 0;
    }
    if (program.commandLine.jobFromFile && !qv::EnterDirectoryOfFile(program.commandLine.job)) {
        std::fprintf(stderr, "tessalin: cannot change to the directory of %s\n", program.commandLine.job.c_str());
        return 2;
    }
    if (program.commandLine.batch || !program.commandLine.recordFile.empty()) {
        qv::StartTessalin(program);
        if (program.commandLine.noPost) {
            // The window would now wait for its menu; without windows there is nothing to do.
            std::fprintf(stderr, "tessalin: nopost: the print command was not started\n");
            return 0;
        }
        qv::ConsoleUserInterface ui;
        BatchHost host(program.commandLine, ui);
        bool printed = false;
        qv::RunTessalinPrintFlow(program, host, ui, &printed);
        return printed ? 0 : 1;
    }

    if (!qv::RequireDisplay("tessalin")) return qv::kNoDisplayExitCode;
    int qtArgc = 1;  // the program's own words are not Qt's
    QApplication app(qtArgc, argv);
    qv::SetDesktopIdentity(qv::Program::Tessalin);
    qv::QtUserInterface ui;
    tessalin::QtDesktopServices services(ui);
    tessalin::TessalinWindow window(program, ui, &services, [](QWidget* mainWindow) {
        return std::make_unique<tessalin::QtCondensedProgress>(mainWindow);
    });
    ui.SetParent(&window);
    window.show();
    window.PostStartCommand();
    return app.exec();
}
