/*
 * Locates the format and sound data of a RIFF "WAVE" file without loading the sound. ReadWavLayout
 * finds the outer RIFF chunk, then calls FindChunk inside it for "fmt " and, from the end of that,
 * for "data". Stated sizes are cut to the file's real length, so a truncated recording still
 * yields a usable layout.
 */
#include "audio/wavfile.h"

#include <cstring>

#include "common/bytes.h"
#include "common/handles.h"
#include "common/ui.h"

namespace qv {

namespace {

// FindChunk overwrites this for the chunks it passes, so the contents mean something only after it
// returned true.
struct ChunkHead {
    char id[4];
    uint32_t size = 0;
    uint64_t contents = 0;  // file offset of the contents
};

// Seeks from the start of the file, so callers need not keep track of the position; a short read
// counts as failure.
bool ReadAt(std::FILE* f, uint64_t offset, void* buf, size_t n) {
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(buf, 1, n, f) == n;
}

// Looks for a chunk with `id` among the chunks from `from` up to `limit`, skipping
// others (each padded to an even size). For "RIFF" the form type must match too.
bool FindChunk(std::FILE* f, uint64_t from, uint64_t limit, const char* id, const char* formType, ChunkHead& out) {
    uint64_t pos = from;
    while (pos + 8 <= limit) {
        uint8_t head[8];
        if (!ReadAt(f, pos, head, 8)) return false;
        std::memcpy(out.id, head, 4);
        out.size = GetU32(head + 4);
        out.contents = pos + 8;
        if (std::memcmp(out.id, id, 4) == 0) {
            if (!formType) return true;
            uint8_t form[4];
            if (out.size >= 4 && ReadAt(f, out.contents, form, 4) && std::memcmp(form, formType, 4) == 0) return true;
        }
        // An odd size is followed by one pad byte: contents at 20 with size 5 put the next head at
        // 26. The 64-bit position cannot wrap on a 32-bit size, and it grows by at least 8, so the
        // loop ends.
        pos = out.contents + out.size + (out.size & 1);
    }
    return false;
}

// A failure gives 0, which leaves FindChunk no room for a chunk head, so the file is treated as
// not being a WAVE file.
uint64_t FileLength(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    long n = std::ftell(f);
    return n < 0 ? 0 : static_cast<uint64_t>(n);
}

}  // namespace

bool WaveFormat::Parse(const std::vector<uint8_t>& chunk) {
    // Stored before the length test, so the bytes are kept even when the fields cannot be parsed.
    raw = chunk;
    if (chunk.size() < 16) return false;
    const uint8_t* p = chunk.data();
    formatTag = GetU16(p);
    channels = GetU16(p + 2);
    samplesPerSec = GetU32(p + 4);
    avgBytesPerSec = GetU32(p + 8);
    blockAlign = GetU16(p + 12);
    bitsPerSample = GetU16(p + 14);
    return true;
}

uint32_t WaveFormat::BufferSize() const {
    if (blockAlign == 0) return 0;
    // Doubled in 64 bits so that a high rate cannot overflow. With 8000 bytes a second and blocks
    // of 256, 16000 holds 62 whole blocks, giving 15872.
    uint64_t twoSeconds = 2ull * avgBytesPerSec;
    return static_cast<uint32_t>(blockAlign * (twoSeconds / blockAlign));
}

bool ReadWavLayout(std::FILE* f, WavLayout& out, UserInterface* ui) {
    out = WavLayout{};
    uint64_t length = FileLength(f);
    ChunkHead riff;
    if (!FindChunk(f, 0, length, "RIFF", "WAVE", riff)) return false;
    out.riffWave = true;
    uint64_t inside = riff.contents + 4;
    uint64_t riffEnd = riff.contents + riff.size;
    if (riffEnd > length) riffEnd = length;

    uint64_t dataSearchFrom = inside;
    ChunkHead fmt;
    if (FindChunk(f, inside, riffEnd, "fmt ", nullptr, fmt)) {
        uint64_t n = fmt.size;
        // The chunk head was read below riffEnd, which is at most length, so this subtraction
        // cannot go below zero.
        if (fmt.contents + n > length) n = length - fmt.contents;
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        // An empty chunk skips the read; Parse then rejects it and hasFormat stays false, without
        // a message.
        if (n == 0 || ReadAt(f, fmt.contents, bytes.data(), bytes.size())) out.hasFormat = out.format.Parse(bytes);
        dataSearchFrom = fmt.contents + fmt.size + (fmt.size & 1);
    } else if (ui) {
        ui->Tell(kWaveErrorCaption, kMissingFormatChunk);
    }

    ChunkHead data;
    if (FindChunk(f, dataSearchFrom, riffEnd, "data", nullptr, data)) {
        out.hasData = true;
        out.dataOffset = static_cast<uint32_t>(data.contents);
        uint64_t size = data.size;
        // A recording cut short states more data than the file holds.
        if (data.contents + size > length) size = length - data.contents;
        out.dataSize = static_cast<uint32_t>(size);
    } else if (ui) {
        ui->Tell(kWaveErrorCaption, kMissingDataChunk);
    }
    return true;
}

bool ReadWavLayout(const std::string& path, WavLayout& out, UserInterface* ui) {
    FileHandle f = OpenFile(path, "rb");
    if (!f) {
        out = WavLayout{};
        return false;
    }
    return ReadWavLayout(f.get(), out, ui);
}

}  // namespace qv
