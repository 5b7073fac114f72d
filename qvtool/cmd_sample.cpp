// qvtool sample DIRECTORY [--replace]: writes the sample job into DIRECTORY (made when
// missing) for a new user to try the programs on. A directory that already holds a
// file of the sample's names (a reporter's own QUORVANT.DAT or common.wds, say) is
// left alone unless --replace is given. Without sox the job is written without its
// recording, and that is told. Prints one JSON object: directory, recording (whether
// SMITH.WAV was made) and files (the names written).
#include <cstdio>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/json.h"
#include "qvtool/samplejob.h"
#include "qvtool/tool.h"

namespace qvtool {

int CmdSample(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) {
        return UsageError(*ctx.command);
    }
    const std::string& dir = a.positional[0];
    if (!a.Has("replace")) {
        for (const std::string& name : SampleJobFiles()) {
            std::string existing = qv::ResolveFileName(qv::JoinPath(dir, name));
            if (qv::FileExists(existing))
                return Refuse(existing +
                              " exists; give a new or empty directory, or --replace to write the sample job over it");
        }
    }
    std::string error;
    bool recording = true;
    switch (WriteSampleJob(dir, error)) {
        case SampleOutcome::Failed: return Refuse("qvtool sample: " + error);
        case SampleOutcome::WithoutRecording:
            std::fprintf(stderr,
                         "qvtool sample: %s; the job was written without its recording (steno's Play commands "
                         "stay off)\n",
                         error.c_str());
            recording = false;
            break;
        case SampleOutcome::Complete: break;
    }
    std::vector<std::string> written;
    for (const std::string& name : SampleJobFiles())
        if (qv::FileExists(qv::JoinPath(dir, name))) written.push_back(name);
    PrintLine(qv::JsonObject()
                  .Utf8("directory", dir)
                  .Bool("recording", recording)
                  .Raw("files", qv::JsonStringArray(written))
                  .Done());
    return 0;
}

}  // namespace qvtool
