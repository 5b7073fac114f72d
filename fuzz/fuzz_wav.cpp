// The job's recording (RIFF WAVE): the chunk walk, the form the
// sound output gets, the buffer size, the mapping of AVSync byte positions to frames, and the sound
// itself read through libsndfile in that form from a few positions.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/soundfile.h"
#include "audio/wavfile.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        qvfuzz::WriteScratchFile("JOB.WAV", std::string_view(reinterpret_cast<const char*>(data), size));
    qvfuzz::QuietUserInterface ui;
    qv::WavLayout layout;
    if (!qv::ReadWavLayout(path, layout, &ui)) return 0;
    if (layout.hasData && static_cast<uint64_t>(layout.dataOffset) + layout.dataSize > size) std::abort();
    layout.format.BufferSize();
    qv::UnplayableFormatText(layout.format);
    const qv::WaveFormat device = qv::DeviceFormatFor(layout.format);
    qv::FramesPerBlock(layout.format);
    for (uint64_t byte : {uint64_t(0), uint64_t(layout.dataSize) / 2, uint64_t(layout.dataSize), uint64_t(UINT32_MAX)})
        qv::FrameOfDataByte(layout.format, byte);

    qv::SoundFile sound;
    std::string error;
    if (device.channels == 0 || device.blockAlign == 0 || !sound.Open(path, error)) return 0;
    constexpr int64_t kFrames = 256;
    std::vector<uint8_t> buffer(static_cast<size_t>(kFrames) * device.blockAlign);
    const int64_t frames = sound.frames();
    for (int64_t at : {int64_t(0), frames / 2, frames - 1}) {
        if (at < 0 || !sound.Seek(at)) continue;
        int64_t got = sound.Read(device, buffer.data(), kFrames);
        if (got < 0 || got > kFrames) std::abort();
    }
    return 0;
}
