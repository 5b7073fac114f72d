// The full-page print program without windows, as `velmar --batch --record` runs it: the
// command line's print options, the transcript with its reporter code, the reporter's
// information file and the bookmark file (.ait), through the print options, the volume
// pre-pass, every pass of the page composer with its dot commands, headers, footers,
// pictures, time stamps and word index pages, onto the recording device.
//
// Input, in parts split at "\n--8<--\n" lines:
//   1. the command line: words split at blanks and line ends (no quoting). "job=NAME"
//      names the transcript file (a plain file name: ".WRK" paired, else plain);
//      "--record", "--printer", "--help" and "nopost" are dropped (the output is
//      always the recording device, the printers two fixed names);
//   2. the transcript;
//   3. the information file, stored under the reporter code the transcript names;
//   4. the .ait bookmark file of the job (PDF output);
//   5. a picture "PIC.BMP" for the picture dot commands (absent when empty).
// Missing parts are empty files (a missing first part: "job=JOB.WRK").
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "fullpage/batch.h"
#include "fullpage/commandline.h"
#include "fullpage/printflow.h"
#include "fullpage/printjob.h"
#include "fuzz/fuzzing.h"
#include "fuzz/fuzzprintjob.h"
#include "pdf/pdfdevice.h"
#include "render/fonts.h"
#include "render/recording.h"
#include "transcript/reader.h"

namespace {

// The batch host with no print server: two printers, and every output the recording
// device in memory (the PDF device's page for PDF output, as --record draws).
class RecordingHost : public qv::BatchHost {
public:
    RecordingHost(qv::UserInterface& ui, const qv::VelmarCommandLine& commandLine,
                  std::shared_ptr<qv::FontLibrary> fonts)
        : BatchHost(ui, commandLine), fonts_(std::move(fonts)) {}

    std::vector<std::string> Printers() override { return {"Office Laser", qv::kPdfPrinterName}; }
    std::string DefaultPrinter() override { return "Office Laser"; }
    std::string PrinterPort(const std::string& name) override { return name + " port"; }
    std::optional<std::string> AskCertificatePassword() override { return std::nullopt; }
    std::unique_ptr<qv::PrintDevice> CreateOutput(const qv::OutputRequest& request) override {
        qv::PageMeasures m = request.pdf ? qv::PdfPageMeasures(request.requests)
                                         : qv::RecordingDevice::DefaultMeasures();
        if (!request.pdf && (request.requests & qv::kRequestLegal)) {
            m.physicalHeight = 14 * m.dpiY;
            m.printableHeight = m.physicalHeight - 2 * m.marginTop;
        }
        m.physicalWidth += request.extraWidth;
        return std::make_unique<qv::RecordingDevice>(m, fonts_);
    }

private:
    std::shared_ptr<qv::FontLibrary> fonts_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<qv::FontLibrary> fonts = std::make_shared<qv::FontLibrary>();
    const qvfuzz::PrintJobFiles files = qvfuzz::WritePrintJobFiles(data, size);
    std::vector<std::string> words = files.words;
    const std::string& path = files.transcriptPath;

    qv::VelmarCommandLine commandLine;
    std::string error;
    if (!qv::ParseVelmarCommandLine(words, commandLine, error)) return 0;
    commandLine.hasJob = true;
    commandLine.job = path;
    commandLine.jobFromFile = false;
    commandLine.noPost = false;
    commandLine.batch = true;
    commandLine.recordFile.clear();
    commandLine.options.printer.reset();

    qvfuzz::ScratchWorkingDirectory cwd;
    qvfuzz::QuietUserInterface ui;
    RecordingHost host(ui, commandLine, fonts);
    qv::VelmarProgram program(ui, host, commandLine);
    qv::RunVelmar(program);
    return 0;
}
