// Sound output through SDL2 audio. The device thread copies queued buffers into the
// device and posts a done event for each finished one; nothing else runs there.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "audio/soundoutput.h"

namespace qv {

class SdlSoundOutput : public SoundOutput {
public:
    SdlSoundOutput() = default;
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    int DeviceCount() override;
    [[nodiscard]] bool Open(const WaveFormat& format, BufferDoneQueue& queue, std::string& error) override;
    [[nodiscard]] bool IsOpen() const override { return device_ != 0; }
    void Pause() override;
    void Restart() override;
    [[nodiscard]] bool Write(int buffer, uint64_t ticket, const uint8_t* data, size_t length) override;
    void Reset() override;
    void Close() override;
    uint64_t PlayedBytes() const override { return played_.load(); }

private:
    struct Chunk {
        int buffer;
        uint64_t ticket;
        const uint8_t* data;
        size_t length;
        size_t pos;
    };
    static void Callback(void* self, uint8_t* stream, int len);
    void Fill(uint8_t* stream, size_t len);
    [[nodiscard]] bool InitAudio();

    bool initialised_ = false;
    uint32_t device_ = 0;
    BufferDoneQueue* queue_ = nullptr;
    size_t frameSize_ = 1;
    uint8_t silence_ = 0;
    std::deque<Chunk> chunks_;  // guarded by the device lock
    std::atomic<uint64_t> played_{0};
};

}  // namespace qv
