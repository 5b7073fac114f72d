// qvtool times FILE.NOT: the time stamp and AVSync column texts of every stroke, from
// the job's .TIM, .AVS and .WAV beside the note file.
#include <string>
#include <vector>

#include "audio/jobaudio.h"
#include "audio/timetexts.h"
#include "common/files.h"
#include "common/json.h"
#include "qvtool/tool.h"
#include "strokes/notefile.h"

namespace qvtool {

int CmdTimes(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    const std::string& path = a.positional[0];
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, qv::DirectoryOf(path), qv::StemOf(path), '0', ctx.ui)) return 1;
    // The recording is opened as the viewer opens it (its rate is what the AVSync
    // column shows times with), but never played.
    qv::SilentSoundOutput silent;
    qv::JobAudio audio(ctx.ui, silent);
    audio.Load(qv::JoinPath(notes.directory, notes.jobName));
    for (int i = 0; i < notes.StrokeCount(); ++i)
        PrintLine(qv::JsonObject()
                      .Int("i", i)
                      .Str("time", qv::TimeStampText(audio.times().time, i))
                      .Str("avsync", qv::AvsyncText(audio.times().avsync, i, audio.soundRate()))
                      .Done());
    return 0;
}

}  // namespace qvtool
