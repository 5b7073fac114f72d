// The condensed print program without windows, as `tessalin --batch --record` runs it:
// the command line's print options, the transcript (or print file) with its reporter
// code, the reporter's information file and the bookmark file (.ait), through the
// print options dialog, the line-length pass, the cell layout, every side with its
// dot commands, captions, pictures and time stamps, and the word index pages, onto
// the recording device.
//
// Input, in parts split at "\n--8<--\n" lines:
//   1. the command line: words split at blanks and line ends (no quoting). "job=NAME"
//      names the transcript file (a plain file name: ".WRK" paired, ".prn" a print
//      file, else plain); "--record", "--printer", "--help" and "nopost" are dropped
//      (the output is always the recording device, the printers two fixed names);
//   2. the transcript;
//   3. the information file, stored under the reporter code the transcript names;
//   4. the .ait bookmark file of the job (PDF output);
//   5. a picture "PIC.BMP" for the picture dot commands (absent when empty).
// Missing parts are empty files (a missing first part: "job=JOB.WRK").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "condensed/batch.h"
#include "condensed/commandline.h"
#include "condensed/printflow.h"
#include "fuzz/fuzzing.h"
#include "fuzz/fuzzprintjob.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/printers.h"
#include "render/recording.h"
#include "transcript/reader.h"

namespace {

// The batch front end of the program with every device the recording device in
// memory, on the page the real device would have.
class RecordingHost : public qv::TessalinHost {
public:
    RecordingHost(const qv::TessalinCommandLine& commandLine, std::shared_ptr<qv::FontLibrary> fonts)
        : commandLine_(commandLine), fonts_(std::move(fonts)) {}

    bool RunPrintOptions(qv::TessalinPrintOptionsDialog& dialog, qv::CondensedOptions& options,
                         qv::PdfConverter& converter) override {
        std::string error;
        if (!qv::ApplyBatchOptions(dialog, commandLine_.options, error)) return false;
        return dialog.Ok(options, converter);
    }
    std::unique_ptr<qv::PrintDevice> CreateDevice(const std::string& printer, const qv::PageSettings& settings,
                                                  qv::UserInterface&) override {
        qv::PageMeasures m = qv::IsPdfPrinterName(printer) ? qv::PdfPageMeasures(settings.PdfRequests())
                                                           : qv::RecordingDevice::DefaultMeasures();
        return std::make_unique<qv::RecordingDevice>(m, fonts_);
    }

private:
    const qv::TessalinCommandLine& commandLine_;
    std::shared_ptr<qv::FontLibrary> fonts_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<qv::FontLibrary> fonts = std::make_shared<qv::FontLibrary>();
    const qvfuzz::PrintJobFiles files = qvfuzz::WritePrintJobFiles(data, size);
    std::vector<std::string> words = files.words;
    const std::string& path = files.transcriptPath;

    qv::TessalinProgram program;
    std::string error;
    if (!qv::ParseTessalinCommandLine(words, program.commandLine, error)) return 0;
    program.commandLine.hasJob = true;
    program.commandLine.job = path;
    program.commandLine.jobFromFile = false;
    program.commandLine.noPost = false;
    program.commandLine.batch = true;
    program.commandLine.recordFile.clear();
    program.commandLine.options.printer.reset();
    program.currentDirectory = qvfuzz::ScratchDirectory();
    // No print server: a printer and the PDF printer, the printer chosen (the PDF
    // printer's page comes with --pdf).
    qv::PrinterChoice printers;
    printers.names = {"Office Laser", qv::kPdfPrinterName};
    printers.selected = 0;
    program.printers = printers;

    qvfuzz::QuietUserInterface ui;
    RecordingHost host(program.commandLine, fonts);
    qv::StartTessalin(program);
    qv::RunTessalinPrintFlow(program, host, ui);
    return 0;
}
