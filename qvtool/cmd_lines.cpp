// qvtool lines FILE [--options HEX] [--options2 HEX] [--inf FILE]: the lines of a
// transcript as the print programs read them, one JSON object per delivered line.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "common/integers.h"
#include "common/json.h"
#include "qvtool/tool.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"

namespace qvtool {

// Shared with the volumes command: the information record named by --inf, or the
// defaults of a new information file.
bool LoadToolInfoRecord(Context& ctx, const Args& a, qv::InfoRecord& info, std::string& error) {
    // Without --inf this cannot fail, and error is left as the caller passed it. It is set only
    // when false is returned, for the caller to report.
    if (!a.Has("inf")) {
        qv::InitInfoRecord(info);
        return true;
    }
    std::string path = a.Get("inf");
    std::string base = path;
    std::string ext = qv::ExtensionOf(path);
    // The size test comes first because it makes the reads of ext[1] to ext[3] valid. Each letter
    // is compared in both cases, so "JOB.iNf" also becomes "JOB" before OpenInfoFile gets it.
    if (ext.size() == 4 && (ext[1] == 'I' || ext[1] == 'i') && (ext[2] == 'N' || ext[2] == 'n') &&
        (ext[3] == 'F' || ext[3] == 'f'))
        base = path.substr(0, path.size() - 4);
    if (!qv::OpenInfoFile("", base, info, ctx.ui)) {
        error = "cannot load information file " + path;
        return false;
    }
    return true;
}

namespace {

// Reads base 16, so "1F" gives 31, and FF (255) is the largest value a byte holds. On failure out
// keeps its old value.
bool ParseHexByte(const std::string& text, uint8_t& out) {
    std::optional<uint8_t> v = qv::ParseInteger<uint8_t>(text, 16);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

int CmdLines(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    qv::InfoRecord info;
    std::string error;
    if (!LoadToolInfoRecord(ctx, a, info, error)) return Refuse(error);

    // The reader is given pointers into info and layout, not copies of its own made here. Both are
    // declared before r and so outlive it; keep that order.
    qv::HeaderFooterLayout layout;
    qv::TranscriptReader r;
    r.fileName = a.positional[0];
    r.openMode = qv::PRINT_OPEN_MODE;
    r.bufferSize = qv::PRINT_BUFFER_SIZE;
    // The print programs' defaults go in first and the switches then replace a whole byte, not
    // single bits. A caller who wants to change one bit must pass the other default bits too.
    r.options = qv::PRINT_OPTIONS;
    r.options2 = qv::PRINT_OPTIONS2;
    if (a.Has("options") && !ParseHexByte(a.Get("options"), r.options)) return UsageError("--options takes a hex byte");
    if (a.Has("options2") && !ParseHexByte(a.Get("options2"), r.options2))
        return UsageError("--options2 takes a hex byte");
    r.info = &info;
    r.footerTable = layout.footerLines;
    // The file name, options, info and footer table are all set before the open. A failed open
    // returns at once, without CloseTranscript.
    if (!qv::OpenTranscript(r)) return Refuse("cannot open transcript " + r.fileName);
    qv::BuildQuestionPatterns(r);
    // Each read updates the same reader, so a line has to be printed before the next call replaces
    // its values. The loop ends at the first false return.
    while (qv::ReadTranscriptLine(r)) {
        // An empty dotCode means the line carries no dot command. The argument is then printed as
        // an empty string, whatever dotArgumentText holds.
        bool dot = r.dotCode[0] != '\0';
        PrintLine(qv::JsonObject()
                      .Str("text", r.currentLine)
                      .Str("companion", r.companionLine)
                      .Bool("soft", r.softReturn != 0)
                      .Bool("prevSoft", r.previousSoftReturn != 0)
                      .Str("dot", r.dotCode)
                      .Str("arg", dot ? r.dotArgumentText : "")
                      .Int("page", r.pageNumber)
                      .Int("line", r.lineNumber)
                      .Int("question", r.questionNumber)
                      .Int("volume", r.volumeNumber)
                      .Int("formatState", r.formatState)
                      .Int("lineFlags", r.lineFlags)
                      .Int("modeFlags", r.modeFlags)
                      .Done());
    }
    qv::CloseTranscript(r);
    return 0;
}

}  // namespace qvtool
