// The sound of a recording, read through libsndfile whatever its encoding (PCM of any
// size, floating point, A-law, mu-law, ADPCM...), as samples in the form the sound
// output is opened with. The RIFF chunk walk (wavfile.h) still says where the "data"
// chunk lies: stroke positions are bytes of that chunk, and they map to frames through
// the recording's block alignment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/wavfile.h"

namespace qv {

// The form the sound output gets for a recording described by `file`: the recording's
// channels and rate, as 8-bit unsigned PCM (8-bit recordings), 32-bit float (floating
// point recordings), 32-bit PCM (PCM of more than 16 bits) or 16-bit PCM (everything
// else, compressed encodings included). A format whose channels, rate or block
// alignment cannot describe sound gives a format with no channels.
WaveFormat DeviceFormatFor(const WaveFormat& file);

// How many frames one block of the recording's data holds: the samples per block of a
// block-coded format (ADPCM and the like, from the format's extension), else 1.
uint32_t FramesPerBlock(const WaveFormat& file);

// The frame at which a byte position of the "data" chunk lies (rounded down to the
// start of its block).
int64_t FrameOfDataByte(const WaveFormat& file, uint64_t byte);

// The text told when a recording's format cannot be played.
std::string UnplayableFormatText(const WaveFormat& file);

class SoundFile {
public:
    SoundFile();
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens the recording at `path`; false (with the library's reason in `error`) when
    // libsndfile cannot read it.
    [[nodiscard]] bool Open(const std::string& path, std::string& error);
    void Close();
    [[nodiscard]] bool isOpen() const;
    // Frames of sound in the recording.
    int64_t frames() const;
    int channels() const;
    // Frames a second.
    int rate() const;
    // Moves to `frame`; false when that fails.
    [[nodiscard]] bool Seek(int64_t frame);
    // Reads up to `count` frames converted to `device` (a DeviceFormatFor result) into
    // `out`, which holds at least count * device.blockAlign bytes. Returns the frames
    // read (fewer at the end of the sound).
    int64_t Read(const WaveFormat& device, uint8_t* out, int64_t count);
    // Reads up to `count` frames as 32-bit float samples (interleaved channels) into
    // `out`, which holds at least count * channels() floats. Returns the frames read.
    int64_t ReadFloat(float* out, int64_t count);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
