// The job's recording (RIFF WAVE): the chunk walk, the format check and the buffer
// size the player takes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/wavfile.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        qvfuzz::WriteScratchFile("JOB.WAV", std::string_view(reinterpret_cast<const char*>(data), size));
    qvfuzz::QuietUserInterface ui;
    qv::WavLayout layout;
    if (!qv::ReadWavLayout(path, layout, &ui)) return 0;
    if (layout.hasData && static_cast<uint64_t>(layout.dataOffset) + layout.dataSize > size) std::abort();
    std::string why;
    if (qv::IsPlayableFormat(layout.format, why)) layout.format.BufferSize();
    return 0;
}
