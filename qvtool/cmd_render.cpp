// qvtool render OPS.jsonl OUT.pdf [--replace]: plays a recorded operation list back on
// the PDF device and finishes the file, so any recorded job can be turned into a PDF. A
// read-only OUT.pdf is replaced only with --replace.
#include <memory>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/json.h"
#include "pdf/pdfdevice.h"
#include "qvtool/tool.h"
#include "render/recording.h"

namespace qvtool {

int CmdRender(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 2) return UsageError(*ctx.command);
    const std::string input = qv::ResolveFileName(a.positional[0]);
    const std::string output = a.positional[1];
    std::string recording;
    if (!qv::ReadWholeFile(input, recording)) return Refuse("cannot read " + a.positional[0]);

    // The recording's own page measures when it has them, else the PDF device's page.
    qv::PageMeasures measures;
    std::unique_ptr<qv::PdfDevice> device;
    if (qv::RecordedPageMeasures(recording, measures))
        device = std::make_unique<qv::PdfDevice>(ctx.ui, measures);
    else
        device = std::make_unique<qv::PdfDevice>(ctx.ui, 0u);
    // The device writes its file finished (pages compressed, navigation added).
    device->SetReadOnlyOutput(a.Has("replace") ? qv::ReadOnlyOutput::Replace : qv::ReadOnlyOutput::Refuse);

    std::string error;
    if (!qv::ReplayRecording(recording, *device, output, error)) return Refuse(a.positional[0] + ": " + error);
    if (device->DocumentsStarted() == 0) return Refuse(a.positional[0] + ": the recording has no StartDocument");
    if (device->DocumentOpen()) {
        std::fprintf(stderr, "%s: the recording ends without EndDocument; its pages are written all the same\n",
                     a.positional[0].c_str());
        if (!device->EndDocument()) return Refuse("the document could not be ended");
    }
    PrintLine(qv::JsonObject().Str("output", output).Int("pages", device->PagesEnded()).Done());
    return 0;
}

}  // namespace qvtool
