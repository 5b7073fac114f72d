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

class JobAudio {
public:
    JobAudio(UserInterface& ui, SoundOutput& output);

    // Loads job + ".TIM" and ".AVS", then prepares job + ".WAV" for playback. `job` is
    // the note file's path without extension.
    void Load(const std::string& job);
    // Frees the stroke times and closes the player (with the note file).
    void Close();

    // Command 40027: play continuously from `stroke`.
    void PlayContinuously(int32_t stroke);
    // Command 40028: play a snippet around `stroke`.
    void PlaySnippet(int32_t stroke);
    // Command 40029 and the Escape key: stop a continuous play.
    void Stop();
    // Command 3026: one buffer finished.
    void BufferDone(const BufferDoneEvent& event) { player_.BufferDone(event); }
    // Handles every waiting buffer-done event.
    size_t ProcessBufferDone() { return player_.ProcessBufferDone(); }

    const StrokeTimes& times() const { return times_; }
    bool hasTimeStamps() const { return times_.time.present(); }
    bool hasAvsync() const { return times_.avsync.present(); }
    bool hasSound() const { return player_.hasSound(); }
    // The recording's average bytes per second, known once the player opened it.
    std::optional<uint32_t> soundRate() const { return soundRate_; }

    // Command states for the window.
    bool soundMenuEnabled() const { return soundMenu_; }
    bool playButtonEnabled() const { return soundMenu_ && !player_.playing(); }
    bool stopButtonEnabled() const { return player_.playing(); }

    SoundPlayer& player() { return player_; }
    const SoundPlayer& player() const { return player_; }

private:
    StrokeTimes times_;
    SoundPlayer player_;
    std::optional<uint32_t> soundRate_;
    bool soundMenu_ = false;
};

}  // namespace qv
