// The job's sound and timing as the notes window uses them: loaded right after the
// note file (stroke times first, then the recording), the Play, Play Snippet and Stop
// commands, the buffer-done command, and the state of the commands that the window
// shows (the Sound menu, the tool bar's Play and Stop buttons).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio/player.h"
#include "audio/soundoutput.h"
#include "audio/stroketimes.h"

namespace qv {

class UserInterface;

// The recordings a job may have besides (or instead of) the WAV file, looked for in
// this order when there is no job + ".WAV".
inline constexpr const char* kCompressedRecordingExtensions[] = {".MP3", ".FLAC", ".OGG", ".OPUS"};

class JobAudio {
public:
    JobAudio(UserInterface& ui, SoundOutput& output);

    // Playback choices that outlive a job: the speed (tenths of the recorded speed)
    // and the seconds "rewind on resume" goes back (0: off).
    void SetSpeedTenths(int tenths) { player_.SetSpeedTenths(tenths); }
    int speedTenths() const { return player_.speedTenths(); }
    void SetRewindSeconds(int seconds) { rewindSeconds_ = seconds < 0 ? 0 : seconds; }
    int rewindSeconds() const { return rewindSeconds_; }

    // Loads job + ".TIM" and ".AVS" and the job's sync offset, then prepares job +
    // ".WAV" for playback (or, without one, a compressed recording of the job). `job`
    // is the note file's path without extension.
    void Load(const std::string& job);
    // Frees the stroke times and closes the player (with the note file).
    void Close();

    // Command 40027: play continuously from `stroke`. With rewind on resume on, a
    // play after Stop from the stroke the caret was on at the Stop starts the rewind
    // seconds before where the Stop left the sound.
    void PlayContinuously(int32_t stroke);
    // Command 40028: play a snippet around `stroke`.
    void PlaySnippet(int32_t stroke);
    // Command 40029 and the Escape key: stop a continuous play; `caret` is the stroke
    // the caret is on (for rewind on resume).
    void Stop(int32_t caret = -1);
    // Moves a continuous play `seconds` back (negative) or forward; false when no
    // continuous play is going on.
    [[nodiscard]] bool Skip(int64_t seconds) { return player_.Skip(seconds); }
    // The stroke being heard (while sounding), -1 when unknown.
    int32_t PlayingStroke() const;

    // The job's sync offset in milliseconds; SetSyncOffset stores it beside the job.
    int64_t syncOffsetMs() const { return player_.offsetMs(); }
    [[nodiscard]] bool SetSyncOffset(int64_t ms);
    // The recording in use: its file name, and whether it is a compressed one.
    const std::string& recordingName() const { return recordingName_; }
    // Command 3026: one buffer finished.
    void BufferDone(const BufferDoneEvent& event) { player_.BufferDone(event); }
    // Handles every waiting buffer-done event.
    size_t ProcessBufferDone() { return player_.ProcessBufferDone(); }

    const StrokeTimes& times() const { return times_; }
    [[nodiscard]] bool hasTimeStamps() const { return times_.time.present(); }
    [[nodiscard]] bool hasAvsync() const { return times_.avsync.present(); }
    [[nodiscard]] bool hasSound() const { return player_.hasSound(); }
    // The recording's average bytes per second, known once the player opened it.
    std::optional<uint32_t> soundRate() const { return soundRate_; }

    // Command states for the window.
    [[nodiscard]] bool soundMenuEnabled() const { return soundMenu_; }
    [[nodiscard]] bool playButtonEnabled() const { return soundMenu_ && !player_.playing(); }
    [[nodiscard]] bool stopButtonEnabled() const { return player_.playing(); }

    SoundPlayer& player() { return player_; }
    const SoundPlayer& player() const { return player_; }

private:
    void TellCompressedPlacement();

    UserInterface& ui_;
    std::string job_;
    std::string recordingName_;
    int rewindSeconds_ = 0;
    int32_t stopCaret_ = -1;
    // A compressed recording with AVSync times: what that means is told at the first
    // play of the job (at every play when the job has no time stamps to place strokes).
    bool tellPlacement_ = false;
    bool unplaced_ = false;
    StrokeTimes times_;
    SoundPlayer player_;
    std::optional<uint32_t> soundRate_;
    bool soundMenu_ = false;
};

}  // namespace qv
