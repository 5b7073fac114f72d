/*
 * Chooses the sample form for the output device, maps positions in the recording's data to frames,
 * and reads frames through libsndfile. Read takes a format made by DeviceFormatFor and picks the
 * matching libsndfile call, while ReadFloat delivers float samples directly. Both continue from
 * the one position held by the open handle, which Seek moves. With nothing open, reads and sizes
 * give 0 and Seek gives false.
 */
#include "audio/soundfile.h"

#include <sndfile.h>

#include <cstdio>
#include <cstring>

#include "common/bytes.h"

namespace qv {

namespace {

constexpr uint16_t kFloatTag = 3;
constexpr uint16_t kALawTag = 6;
constexpr uint16_t kMuLawTag = 7;
constexpr uint16_t kExtensibleTag = 0xFFFE;
// Offsets in the format description: the size of the extension, the samples per
// block of block-coded formats, and the first bytes of an extensible format's subtype.
constexpr size_t kExtensionSizeOffset = 16;
constexpr size_t kSamplesPerBlockOffset = 18;
constexpr size_t kSubFormatOffset = 24;

// The format tag that says how the samples are coded (an extensible format's subtype).
uint16_t CodingTag(const WaveFormat& f) {
    // The subtype's tag takes bytes 24 and 25, so at least 26 bytes are needed; a shorter
    // description keeps the extensible tag.
    if (f.formatTag == kExtensibleTag && f.raw.size() >= kSubFormatOffset + 2) return GetU16(&f.raw[kSubFormatOffset]);
    return f.formatTag;
}

// Unknown tags count as block coded too, which makes FramesPerBlock look for a block size in the
// extension.
bool IsBlockCoded(uint16_t tag) {
    return tag != WaveFormat::kPcm && tag != kFloatTag && tag != kALawTag && tag != kMuLawTag;
}

}  // namespace

WaveFormat DeviceFormatFor(const WaveFormat& file) {
    WaveFormat d;
    if (file.channels < 1 || file.channels > 8 || file.samplesPerSec == 0 || file.blockAlign == 0) return d;
    const uint16_t tag = CodingTag(file);
    d.formatTag = WaveFormat::kPcm;
    if (tag == kFloatTag) {
        d.formatTag = kFloatTag;
        d.bitsPerSample = 32;
    } else if (tag == WaveFormat::kPcm && file.bitsPerSample <= 8) {
        d.bitsPerSample = 8;
    } else if (tag == WaveFormat::kPcm && file.bitsPerSample > 16) {
        // 24-bit samples are widened to 32 bits, so Read can fetch them as whole ints.
        d.bitsPerSample = 32;
    } else {
        d.bitsPerSample = 16;
    }
    d.channels = file.channels;
    d.samplesPerSec = file.samplesPerSec;
    // 24-bit stereo gives 2 * (32 / 8) = 8 bytes a frame. With at most 8 channels the result never
    // exceeds 32, so the cast loses nothing.
    d.blockAlign = static_cast<uint16_t>(d.channels * (d.bitsPerSample / 8));
    d.avgBytesPerSec = d.samplesPerSec * d.blockAlign;
    return d;
}

uint32_t FramesPerBlock(const WaveFormat& file) {
    if (!IsBlockCoded(CodingTag(file))) return 1;
    // The samples per block are read only if bytes 18 and 19 exist and the extension is at least 2
    // bytes long.
    if (file.raw.size() < kSamplesPerBlockOffset + 2 || GetU16(&file.raw[kExtensionSizeOffset]) < 2) return 1;
    uint16_t n = GetU16(&file.raw[kSamplesPerBlockOffset]);
    return n == 0 ? 1 : n;
}

int64_t FrameOfDataByte(const WaveFormat& file, uint64_t byte) {
    const uint64_t align = file.blockAlign ? file.blockAlign : 1;
    // The division comes first, to drop the part inside a block. With 256-byte blocks of 505
    // frames, byte 600 is in block 2 and gives frame 1010.
    return static_cast<int64_t>(byte / align * FramesPerBlock(file));
}

std::string UnplayableFormatText(const WaveFormat& f) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The sound file (WAV) is in a format that cannot be played (format %u, %u bits, %u channels).",
                  f.formatTag, f.bitsPerSample, f.channels);
    return text;
}

struct SoundFile::Impl {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    // Scratch space for Read, kept between calls so that repeated reads of the same size need no
    // new allocation.
    std::vector<short> shorts;
    std::vector<int> ints;
    std::vector<float> floats;
};

SoundFile::SoundFile() : impl_(std::make_unique<Impl>()) {}

SoundFile::~SoundFile() { Close(); }

bool SoundFile::Open(const std::string& path, std::string& error) {
    Close();
    impl_->info = SF_INFO{};
    impl_->file = sf_open(path.c_str(), SFM_READ, &impl_->info);
    if (!impl_->file) {
        // A failed open leaves no handle to ask, so the null argument fetches the library's
        // general error.
        error = sf_strerror(nullptr);
        return false;
    }
    if (impl_->info.channels < 1 || impl_->info.frames < 0) {
        error = "The recording holds no channels.";
        Close();
        return false;
    }
    return true;
}

void SoundFile::Close() {
    if (impl_->file) sf_close(impl_->file);
    // The null handle makes a second Close harmless and marks the object as closed for the other
    // methods.
    impl_->file = nullptr;
}

bool SoundFile::isOpen() const { return impl_->file != nullptr; }

// Close leaves info filled in, so the handle decides whether its values still count.
int64_t SoundFile::frames() const { return impl_->file ? impl_->info.frames : 0; }

int SoundFile::channels() const { return impl_->file ? impl_->info.channels : 0; }

int SoundFile::rate() const { return impl_->file ? impl_->info.samplerate : 0; }

int64_t SoundFile::ReadFloat(float* out, int64_t count) {
    if (!impl_->file || count <= 0) return 0;
    sf_count_t got = sf_readf_float(impl_->file, out, count);
    return got < 0 ? 0 : got;
}

bool SoundFile::Seek(int64_t frame) {
    if (!impl_->file) return false;
    return sf_seek(impl_->file, frame, SEEK_SET) == frame;
}

int64_t SoundFile::Read(const WaveFormat& device, uint8_t* out, int64_t count) {
    // The channel counts must agree: the buffers are sized from the device format, but libsndfile
    // writes the recording's own number of channels per frame.
    if (!impl_->file || count <= 0 || device.channels != impl_->info.channels) return 0;
    const size_t samples = static_cast<size_t>(count) * device.channels;
    sf_count_t got = 0;
    // Float is tested before the sample size because it also has 32 bits and would otherwise be
    // read as integers.
    if (device.formatTag == kFloatTag) {
        impl_->floats.resize(samples);
        got = sf_readf_float(impl_->file, impl_->floats.data(), count);
        std::memcpy(out, impl_->floats.data(), static_cast<size_t>(got) * device.channels * sizeof(float));
    } else if (device.bitsPerSample == 32) {
        impl_->ints.resize(samples);
        got = sf_readf_int(impl_->file, impl_->ints.data(), count);
        std::memcpy(out, impl_->ints.data(), static_cast<size_t>(got) * device.channels * sizeof(int));
    } else {
        impl_->shorts.resize(samples);
        got = sf_readf_short(impl_->file, impl_->shorts.data(), count);
        const size_t n = static_cast<size_t>(got) * device.channels;
        // Adding 0x80 moves the signed range up to the unsigned one: -32768 becomes 0, silence
        // becomes 128 and 32767 becomes 255.
        if (device.bitsPerSample == 8) {
            // Unsigned 8-bit: the library gives the sample shifted into the high byte.
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((impl_->shorts[i] >> 8) + 0x80);
        } else {
            std::memcpy(out, impl_->shorts.data(), n * sizeof(short));
        }
    }
    return got < 0 ? 0 : got;
}

}  // namespace qv
