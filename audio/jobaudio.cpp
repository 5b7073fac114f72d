/*
 * Ties one job's stroke times to the player and turns the window's play, snippet and stop commands
 * into calls on it. Load begins with Close, so nothing of the previous job survives, and it reads
 * the stroke times before it opens a recording, because the player picks its mode from them and
 * keeps a pointer to them. Both play commands first tell the user about a compressed recording
 * whose strokes cannot use AVSync, and go no further when there are no time stamps either. The
 * speed and the rewind seconds are not touched by Load or Close.
 */
#include "audio/jobaudio.h"

#include <cstdio>

#include "audio/syncoffset.h"
#include "common/files.h"
#include "common/handles.h"
#include "common/ui.h"

namespace qv {

JobAudio::JobAudio(UserInterface& ui, SoundOutput& output) : ui_(ui), player_(ui, output) {}

namespace {

bool Readable(const std::string& path) { return OpenFile(path, "rb") != nullptr; }

}  // namespace

void JobAudio::Load(const std::string& job) {
    Close();
    job_ = job;
    LoadStrokeTimes(job, times_);
    // This has to follow Close, which sets the offset to 0. Opening a recording below leaves the
    // offset as it is.
    player_.SetOffsetMs(LoadSyncOffset(job));
    soundMenu_ = true;
    bool sound = true;
    std::string wav = ResolveFileName(job + ".WAV");
    std::string compressed;
    if (!Readable(wav))
        for (const char* ext : kCompressedRecordingExtensions)
            if (std::string p = ResolveFileName(job + ext); Readable(p)) {
                compressed = p;
                break;
            }
    if (!compressed.empty()) {
        recordingName_ = FileNameOf(compressed);
        // Strokes are placed by their time stamps; AVSync positions are bytes of a WAV
        // file's data and mean nothing in another encoding.
        if (!times_.time.present() || !player_.OpenCompressed(compressed, times_)) sound = false;
        tellPlacement_ = times_.avsync.present();
        unplaced_ = !times_.time.present() && times_.avsync.present();
    } else if (!Readable(wav)) {
        soundMenu_ = false;
        sound = false;
    } else {
        recordingName_ = FileNameOf(wav);
        if (player_.Open(wav, times_))
            soundRate_ = player_.format().avgBytesPerSec;
        else
            sound = false;
    }
    if (!times_.time.present() && !times_.avsync.present()) {
        soundMenu_ = false;
        sound = false;
    }
    // This comes last because a successful open turns the player's sound flag on by itself. A
    // readable WAV without any stroke times may thus be open while Play still refuses it.
    player_.setHasSound(sound);
}

void JobAudio::Close() {
    // The player points into times_, so it is closed before they are cleared.
    player_.Close();
    player_.SetOffsetMs(0);
    job_.clear();
    recordingName_.clear();
    stopCaret_ = -1;
    tellPlacement_ = unplaced_ = false;
    times_.Clear();
    soundRate_.reset();
    soundMenu_ = false;
}

void JobAudio::TellCompressedPlacement() {
    if (!tellPlacement_ && !unplaced_) return;
    tellPlacement_ = false;
    if (!unplaced_)
        ui_.Tell("Quorvanta - Sound",
                 "This job's recording is " + recordingName_ +
                     ", not a WAV file. AVSync times are positions in a WAV recording, so strokes are placed in "
                     "this recording by their time stamps only.",
                 Icon::Information);
    else
        ui_.Tell(kCantPlayCaption,
                 "This job's recording is " + recordingName_ +
                     ", not a WAV file. AVSync times are positions in a WAV recording, and the job has no time "
                     "stamps (.TIM), so the recording cannot be played from a stroke.",
                 Icon::Information);
}

void JobAudio::PlayContinuously(int32_t stroke) {
    TellCompressedPlacement();
    if (unplaced_) return;
    // Rewind on resume: Play after Stop with the caret where it was.
    if (rewindSeconds_ > 0 && player_.isOpen() && player_.hasSound() && !player_.playing() && stopCaret_ >= 0 &&
        stroke == stopCaret_ && player_.stopFrame() >= 0) {
        // The rewind is good for one play: the next one from the same caret starts at the stroke.
        // With a stop at frame 441000, a rate of 44100 and 3 seconds, play resumes at frame
        // 308700; a negative result is clamped to 0 by PlayFromFrame.
        stopCaret_ = -1;
        // The device is open (checked above): a stream that does not start leaves the
        // player stopped, as Play does.
        (void)player_.PlayFromFrame(player_.stopFrame() - rewindSeconds_ * player_.rate());
        return;
    }
    player_.Play(stroke, false);
}

void JobAudio::PlaySnippet(int32_t stroke) {
    TellCompressedPlacement();
    if (unplaced_) return;
    player_.Play(stroke, true);
}

void JobAudio::Stop(int32_t caret) {
    if (!player_.playing()) return;
    player_.Stop();
    stopCaret_ = caret;
}

int32_t JobAudio::PlayingStroke() const {
    if (!player_.isOpen()) return -1;
    return player_.StrokeAtFrame(player_.PositionFrame());
}

bool JobAudio::SetSyncOffset(int64_t ms) {
    if (ms < -kMaxSyncOffsetMs || ms > kMaxSyncOffsetMs) return false;
    // Saving comes first, so a failed save leaves the player's offset unchanged. Without a job the
    // value goes to the player alone, and the next Load replaces it.
    if (!job_.empty() && !SaveSyncOffset(job_, ms, ui_)) return false;
    player_.SetOffsetMs(ms);
    return true;
}

}  // namespace qv
