// qvtool play FILE.NOT --stroke N [--snippet] [--seconds S]: plays the job's recording
// from stroke N (its index, as `qvtool times` numbers it) through the sound player, as
// the viewer's Play Continuously or Play Snippet would. A continuous play runs to the
// end of the recording, or is stopped after S seconds of sound. Prints the range of the
// recording's data that was queued, in bytes.
#include <chrono>
#include <string>
#include <vector>

#include "audio/jobaudio.h"
#include "audio/sdloutput.h"
#include "common/files.h"
#include "common/integers.h"
#include "common/json.h"
#include "qvtool/tool.h"
#include "strokes/notefile.h"

namespace qvtool {

namespace {

bool ParseCount(const std::string& text, int64_t& out) {
    // Up to nine digits, no sign.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    std::optional<int64_t> v = qv::ParseInteger<int64_t>(text);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

int CmdPlay(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1 || !a.Has("stroke")) return UsageError(*ctx.command);
    int64_t stroke = 0;
    int64_t seconds = -1;
    if (!ParseCount(a.Get("stroke"), stroke)) return UsageError(*ctx.command);
    if (a.Has("seconds") && !ParseCount(a.Get("seconds"), seconds)) return UsageError(*ctx.command);
    const bool snippet = a.switches.count("snippet") > 0;

    const std::string& path = a.positional[0];
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, qv::DirectoryOf(path), qv::StemOf(path), '0', ctx.ui)) return 1;
    if (stroke >= notes.StrokeCount())
        return Refuse("the note file has " + std::to_string(notes.StrokeCount()) + " strokes");

    qv::SdlSoundOutput device;
    qv::JobAudio audio(ctx.ui, device);
    audio.Load(qv::JoinPath(notes.directory, notes.jobName));
    if (!audio.hasSound()) {
        audio.PlayContinuously(static_cast<int32_t>(stroke));  // tells the user there is nothing to play
        return 1;
    }
    if (snippet)
        audio.PlaySnippet(static_cast<int32_t>(stroke));
    else
        audio.PlayContinuously(static_cast<int32_t>(stroke));

    qv::SoundPlayer& player = audio.player();
    const uint64_t limit =
        seconds < 0 || snippet ? UINT64_MAX : static_cast<uint64_t>(seconds) * player.deviceFormat().avgBytesPerSec;
    // The main loop of a window, reduced to the sound: wait for "buffer done" and refill.
    qv::BufferDoneEvent e;
    while (player.Streaming()) {
        if (player.doneQueue().WaitTake(e, 10)) audio.BufferDone(e);
        if (device.PlayedBytes() >= limit) {
            audio.Stop();
            break;
        }
    }
    const bool timeStamps = player.mode() == qv::SoundPlayer::Mode::TimeStamp;
    qv::JsonObject o;
    o.Str("mode", timeStamps ? "timestamp" : "avsync");
    if (timeStamps) o.Int("startMs", player.rangeStart()).Int("endMs", player.rangeEnd());
    o.Int("start", player.streamStart())
        .Int("end", player.streamEnd())
        .Int("queued", static_cast<int64_t>(player.queuedBytes()));
    audio.Close();
    PrintLine(o.Done());
    return 0;
}

}  // namespace qvtool
