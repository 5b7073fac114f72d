// The parts of a RIFF "WAVE" recording the player uses: the "fmt " chunk (the wave
// format description) and the position and size of the "data" chunk's contents.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qv {

class UserInterface;

// The standard wave format description, as stored in the "fmt " chunk.
struct WaveFormat {
    static constexpr uint16_t kPcm = 1;

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> raw;  // the chunk's contents as stored (its stated size)

    // Parses the chunk contents; false when they are too short to hold the fields.
    [[nodiscard]] bool Parse(const std::vector<uint8_t>& chunk);
    // Two seconds of sound rounded down to whole blocks (0 when the format is unusable).
    uint32_t BufferSize() const;
};

// Where the wave data lies in the file.
struct WavLayout {
    bool riffWave = false;   // a RIFF chunk of form type "WAVE" was found
    bool hasFormat = false;  // a "fmt " chunk was found and holds the format fields
    bool hasData = false;    // a "data" chunk was found
    WaveFormat format;
    uint32_t dataOffset = 0;  // file offset of the "data" chunk's contents
    uint32_t dataSize = 0;    // their size (never past the end of the file)
};

// The texts for chunks that cannot be found.
inline constexpr const char* kMissingFormatChunk = "The sound file (WAV) has no format description (\"fmt \" chunk).";
inline constexpr const char* kMissingDataChunk = "The sound file (WAV) has no sound data (\"data\" chunk).";
// Caption of the plain box these are shown in.
inline constexpr const char* kWaveErrorCaption = "Error";

// Walks the RIFF chunks of an open file. Without a RIFF "WAVE" chunk it returns
// false and says nothing. A missing "fmt " or "data" chunk is reported through `ui`
// (when given) and the walk goes on with what was read; the result is then true.
[[nodiscard]] bool ReadWavLayout(std::FILE* file, WavLayout& out, UserInterface* ui);
// Opens `path` and walks it as above; false also when it cannot be opened.
[[nodiscard]] bool ReadWavLayout(const std::string& path, WavLayout& out, UserInterface* ui);

}  // namespace qv
