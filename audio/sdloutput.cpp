/*
 * Plays queued buffers in order on the device thread. Write appends a chunk under the device lock,
 * and SDL calls back into Fill with that same lock held, so both sides can touch the queue. A
 * finished chunk posts its ticket to the done queue, which tells the owner that the buffer may be
 * refilled. Chunks hold only pointers, so a buffer's bytes must stay in place and unchanged until
 * then. A newly opened device is paused and sounds only after Restart.
 */
#include "audio/sdloutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace qv {

SdlSoundOutput::~SdlSoundOutput() {
    Close();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundOutput::InitAudio() {
    if (initialised_) return true;
    // Ctrl+C stays with the program: SDL would otherwise install its own handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initialised_ = true;
    return true;
}

int SdlSoundOutput::DeviceCount() {
    if (!InitAudio()) return 0;
    return SDL_GetNumAudioDevices(0);
}

bool SdlSoundOutput::Open(const WaveFormat& format, BufferDoneQueue& queue, std::string& error) {
    Close();
    if (!InitAudio()) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(format.samplesPerSec);
    want.channels = static_cast<uint8_t>(format.channels);
    constexpr uint16_t kFloatTag = 3;
    switch (format.bitsPerSample) {
        case 8: want.format = AUDIO_U8; break;
        case 16: want.format = AUDIO_S16LSB; break;
        case 32: want.format = format.formatTag == kFloatTag ? AUDIO_F32LSB : AUDIO_S32LSB; break;
        default: error = "Unsupported sample size."; return false;
    }
    // About a fifteenth of a second per device period.
    uint16_t samples = 256;
    while (samples < 8192 && samples * 2u <= format.samplesPerSec / 15) samples = static_cast<uint16_t>(samples * 2);
    // At 44100 Hz the limit is 2940 frames, so doubling from 256 stops at 2048.
    want.samples = samples;
    want.callback = &SdlSoundOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    SDL_zero(have);
    queue_ = &queue;
    frameSize_ = std::max<size_t>(1, format.blockAlign);
    // Unsigned 8-bit sound rests at its midpoint; the signed and float forms rest at zero.
    silence_ = format.bitsPerSample == 8 ? 0x80 : 0;
    played_ = 0;
    // No changes allowed: SDL converts when the hardware wants something else, so the
    // callback always receives the file's own format.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        error = SDL_GetError();
        queue_ = nullptr;
        return false;
    }
    device_ = dev;
    return true;
}

void SdlSoundOutput::Pause() {
    if (device_) SDL_PauseAudioDevice(device_, 1);
}

void SdlSoundOutput::Restart() {
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

bool SdlSoundOutput::Write(int buffer, uint64_t ticket, const uint8_t* data, size_t length) {
    if (!device_ || length == 0) return false;
    SDL_LockAudioDevice(device_);
    chunks_.push_back({buffer, ticket, data, length, 0});
    SDL_UnlockAudioDevice(device_);
    return true;
}

void SdlSoundOutput::Reset() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    // Dropped chunks are reported too; the player gives refilled buffers new tickets and so
    // ignores these late events.
    for (const Chunk& c : chunks_) queue_->Post({c.buffer, c.ticket});
    chunks_.clear();
    SDL_UnlockAudioDevice(device_);
}

void SdlSoundOutput::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the device thread to end
    device_ = 0;
    // With the device thread gone no lock is needed, and unlike in Reset no events are posted.
    chunks_.clear();
    queue_ = nullptr;
}

void SdlSoundOutput::Callback(void* self, uint8_t* stream, int len) {
    static_cast<SdlSoundOutput*>(self)->Fill(stream, static_cast<size_t>(len));
}

void SdlSoundOutput::Fill(uint8_t* out, size_t len) {
    size_t off = 0;
    while (off < len && !chunks_.empty()) {
        Chunk& c = chunks_.front();
        size_t n = std::min(len - off, c.length - c.pos);
        std::memcpy(out + off, c.data + c.pos, n);
        off += n;
        c.pos += n;
        played_ += n;
        if (c.pos == c.length) {
            // Post comes before the pop, since c refers to the front element.
            queue_->Post({c.buffer, c.ticket});
            chunks_.pop_front();
            // A stream may end in the middle of a sample frame; what follows starts
            // on a whole frame again.
            size_t rem = off % frameSize_;
            // With 4-byte frames, 10 bytes written leave a remainder of 2, and 2 bytes of silence
            // bring the next chunk to byte 12.
            if (rem) {
                size_t pad = std::min(frameSize_ - rem, len - off);
                std::memset(out + off, silence_, pad);
                off += pad;
            }
        }
    }
    // An empty queue plays as silence, which played_ does not count.
    if (off < len) std::memset(out + off, silence_, len - off);
}

}  // namespace qv
