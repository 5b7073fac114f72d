// qvtool volumes FILE [--inf FILE]: the volume table the print programs build before
// their print options dialog, with the rows of its volume list.
#include <string>
#include <vector>

#include "common/infofile.h"
#include "common/json.h"
#include "qvtool/tool.h"
#include "transcript/pages.h"
#include "transcript/reader.h"

namespace qvtool {

bool LoadToolInfoRecord(Context& ctx, const Args& a, qv::InfoRecord& info, std::string& error);

int CmdVolumes(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    qv::InfoRecord info;
    std::string error;
    if (!LoadToolInfoRecord(ctx, a, info, error)) return Refuse(error);

    // The pre-pass reads the lines as the print programs' print pass does.
    qv::TranscriptReader r;
    r.fileName = a.positional[0];
    r.openMode = qv::PRINT_OPEN_MODE;
    r.bufferSize = qv::PRINT_BUFFER_SIZE;
    qv::SetPrePassOptions(r);
    r.info = &info;
    if (!qv::OpenTranscript(r)) return Refuse("cannot open transcript " + r.fileName);
    qv::VolumeTable t;
    qv::BuildVolumeTable(r, true, t);
    qv::CloseTranscript(r);

    auto numbers = [&](const int32_t* values) {
        return qv::JsonIntArray(std::vector<int64_t>(values, values + t.count));
    };
    PrintLine(qv::JsonObject()
                  .Int("count", t.count)
                  .Raw("first", numbers(t.first))
                  .Raw("last", numbers(t.last))
                  .Raw("statedFirst", numbers(t.statedFirst))
                  .Raw("statedLast", numbers(t.statedLast))
                  .Bool("hasLabel", t.hasLabel)
                  .Bool("hasRedacted", t.hasRedacted)
                  .Int("timeAdjust", t.timeAdjust)
                  .Raw("rows", qv::JsonStringArray(qv::VolumeListRows(t)))
                  .Done());
    return 0;
}

}  // namespace qvtool
