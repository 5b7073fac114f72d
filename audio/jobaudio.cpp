#include "audio/jobaudio.h"

#include <cstdio>

#include "common/files.h"
#include "common/handles.h"

namespace qv {

JobAudio::JobAudio(UserInterface& ui, SoundOutput& output) : player_(ui, output) {}

void JobAudio::Load(const std::string& job) {
    Close();
    LoadStrokeTimes(job, times_);
    soundMenu_ = true;
    bool sound = true;
    std::string wav = ResolveFileName(job + ".WAV");
    if (!OpenFile(wav, "rb")) {
        soundMenu_ = false;
        sound = false;
    } else {
        if (player_.Open(wav, times_)) soundRate_ = player_.format().avgBytesPerSec;
        else sound = false;
    }
    if (!times_.time.present() && !times_.avsync.present()) {
        soundMenu_ = false;
        sound = false;
    }
    player_.setHasSound(sound);
}

void JobAudio::Close() {
    player_.Close();
    times_.Clear();
    soundRate_.reset();
    soundMenu_ = false;
}

void JobAudio::PlayContinuously(int32_t stroke) { player_.Play(stroke, false); }

void JobAudio::PlaySnippet(int32_t stroke) { player_.Play(stroke, true); }

void JobAudio::Stop() { player_.Stop(); }

}  // namespace qv
