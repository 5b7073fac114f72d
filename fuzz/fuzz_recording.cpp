// The recording (JSON lines) as `qvtool render` plays it back: its page measures,
// then every operation replayed on a device, the recorded font, pen and bookmark ids
// mapped to the device's own.
//
// Input: one byte choosing the device (even: the recording device, whose own
// recording must replay to itself again; odd: the PDF device writing a finished file,
// as `qvtool render` does); the rest is the recording.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzzing.h"
#include "pdf/pdfdevice.h"
#include "render/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<qv::FontLibrary> fonts = std::make_shared<qv::FontLibrary>();
    qvfuzz::InputReader in(data, size);
    const bool pdf = (in.Byte() & 1) != 0;
    const std::string_view recording = in.Rest();
    qv::PageMeasures measures;
    const bool measured = qv::RecordedPageMeasures(recording, measures);
    std::string error;

    if (pdf) {
        qvfuzz::QuietUserInterface ui;
        std::unique_ptr<qv::PdfDevice> device = measured ? std::make_unique<qv::PdfDevice>(ui, measures, fonts)
                                                         : std::make_unique<qv::PdfDevice>(ui, 0u, fonts);
        const std::string output = qvfuzz::ScratchDirectory() + "/OUT.PDF";
        if (qv::ReplayRecording(recording, *device, output, error) && device->DocumentOpen())
            (void)device->EndDocument();
        return 0;
    }

    qv::RecordingDevice first(measured ? measures : qv::RecordingDevice::DefaultMeasures(), fonts);
    if (!qv::ReplayRecording(recording, first, "", error)) return 0;
    // What the device recorded is a recording of its own: played again, it records
    // the same lines.
    const std::string again = first.Text();
    qv::PageMeasures againMeasures;
    if (!qv::RecordedPageMeasures(again, againMeasures)) {
        std::fprintf(stderr, "the recording's own measures do not read back: %s\n", first.Lines()[0].c_str());
        std::abort();
    }
    qv::RecordingDevice second(againMeasures, fonts);
    if (!qv::ReplayRecording(again, second, "", error)) {
        std::fprintf(stderr, "the recording's own recording does not replay: %s\n", error.c_str());
        std::abort();
    }
    const std::vector<std::string>& a = first.Lines();
    const std::vector<std::string>& b = second.Lines();
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
        std::fprintf(stderr, "line %zu differs:\n  %s\n  %s\n", i + 1, i < a.size() ? a[i].c_str() : "(none)",
                     i < b.size() ? b[i].c_str() : "(none)");
        std::abort();
    }
    return 0;
}
