// qvtool ascii TRANSCRIPT [--style page-image|litigation-support] [--out FILE] [--form-feeds]
//               [--pages LIST] [--volume N] [--no-print-redacted] [--no-confidential] [--replace]
// qvtool rtf TRANSCRIPT [--out FILE] [--pages LIST] [--volume N] [--no-print-redacted]
//               [--no-confidential] [--replace]
//
// The text exports of VELMAR without printing: the transcript composed as a PDF job
// composes it (the same pages, page breaks and line numbers), written as an ASCII
// transcript or an RTF document. The file is NAME.TXT / NAME.RTF beside the transcript
// (NAME its job name) unless --out names it. Redacted passages print as text unless
// --no-print-redacted masks them; confidential text is replaced by its notice, as in a
// PDF, unless --no-confidential keeps it. A read-only output is refused unless --replace.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/integers.h"
#include "fullpage/batch.h"
#include "fullpage/printjob.h"
#include "qvtool/tool.h"

namespace qvtool {

namespace {

// The words of the command line: false for one its usage does not name. These two
// commands have always told a usage error with exit code 1.
bool ParseExportWords(const ToolCommand& command, const std::vector<std::string>& words, Args& a) {
    return a.Parse(words, command) && a.positional.size() == 1 && a.OnlyOptionsOf(command);
}

// The request both commands share; false (after the refusal) on a bad word.
bool CommonRequest(const Args& a, qv::TextExportRequest& request, int& refusal) {
    request.transcriptPath = a.positional[0];
    if (!qv::FileExists(qv::ResolveFileName(request.transcriptPath))) {
        refusal = Refuse("cannot open transcript " + request.transcriptPath);
        return false;
    }
    request.pages = a.Get("pages");
    if (a.Has("volume")) {
        const std::string v = a.Get("volume");
        const std::optional<int32_t> n = qv::ParseInteger<int32_t>(v, 0, 10);
        if (!n) {
            refusal = Refuse("--volume takes a volume number (0 for all volumes)");
            return false;
        }
        request.volume = *n;
    }
    request.printRedacted = !a.Has("no-print-redacted");
    request.replaceConfidential = !a.Has("no-confidential");
    return true;
}

int RunExport(Context& ctx, const qv::TextExportRequest& request, bool replace) {
    qv::VelmarCommandLine commandLine;
    commandLine.batch = true;
    commandLine.replace = replace;  // a read-only output is replaced only with --replace
    qv::BatchHost host(ctx.ui, commandLine);
    qv::VelmarProgram program(ctx.ui, host, commandLine);
    return qv::ExportTranscriptText(program, request) ? 0 : 1;
}

}  // namespace

int CmdAscii(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!ParseExportWords(*ctx.command, words, a)) return Refuse(ctx.command->UsageMessage());
    qv::TextExportRequest request;
    int refusal = 0;
    if (!CommonRequest(a, request, refusal)) return refusal;
    request.exportAscii = true;
    if (!qv::ParseAsciiStyle(a.Get("style", "page-image"), request.ascii.style))
        return Refuse("unknown style '" + a.Get("style") + "' (page-image or litigation-support)");
    request.ascii.formFeeds = a.Has("form-feeds");
    request.asciiPath = a.Get("out");
    return RunExport(ctx, request, a.Has("replace"));
}

int CmdRtf(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!ParseExportWords(*ctx.command, words, a)) return Refuse(ctx.command->UsageMessage());
    qv::TextExportRequest request;
    int refusal = 0;
    if (!CommonRequest(a, request, refusal)) return refusal;
    request.exportRtf = true;
    request.rtfPath = a.Get("out");
    return RunExport(ctx, request, a.Has("replace"));
}

}  // namespace qvtool
