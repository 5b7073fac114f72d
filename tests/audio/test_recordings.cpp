// Recordings in the encodings real recorders write, made by sox at test time from one
// 16-bit reference tone, played through the player in AVSync mode from a stroke in
// the middle of the recording.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/player.h"
#include "audio/soundfile.h"
#include "common/ui.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

constexpr int kRate = 8000;

struct Encoding {
    const char* name;
    std::vector<std::string> soxArgs;  // the output encoding options
    uint16_t deviceBits;
    uint16_t deviceTag;
    uint32_t blockAlign;      // of the recording, as sox writes it
    uint32_t framesPerBlock;  // likewise
    int tolerance;            // largest difference from the reference, 16-bit units
};

// Reads a 16-bit mono PCM WAV's samples (the reference sox made).
std::vector<int16_t> ReferenceSamples(const std::string& bytes) {
    // The reference is a plain 44-byte-header PCM file.
    std::vector<int16_t> s((bytes.size() - 44) / 2);
    std::memcpy(s.data(), bytes.data() + 44, s.size() * 2);
    return s;
}

// The device bytes of one frame as a 16-bit value.
int DeviceSample(const std::string& played, size_t i, uint16_t bits, uint16_t tag) {
    if (bits == 8) return (static_cast<uint8_t>(played[i]) - 0x80) * 256;
    if (bits == 16) {
        int16_t v;
        std::memcpy(&v, played.data() + 2 * i, 2);
        return v;
    }
    if (tag == 3) {
        float f;
        std::memcpy(&f, played.data() + 4 * i, 4);
        return static_cast<int>(std::lround(f * 32768.0f));
    }
    int32_t v;
    std::memcpy(&v, played.data() + 4 * i, 4);
    return v / 65536;
}

TEST(SoundRecordings, EncodingsOfRealRecordersPlayFromTheStroke) {
    const Encoding encodings[] = {
        {"pcm8", {"-b", "8", "-e", "unsigned-integer"}, 8, 1, 1, 1, 256},
        {"pcm24", {"-b", "24", "-e", "signed-integer"}, 32, 1, 3, 1, 1},
        {"pcm32", {"-b", "32", "-e", "signed-integer"}, 32, 1, 4, 1, 1},
        {"float", {"-b", "32", "-e", "floating-point"}, 32, 3, 4, 1, 1},
        {"alaw", {"-e", "a-law"}, 16, 1, 1, 1, 600},
        {"ulaw", {"-e", "u-law"}, 16, 1, 1, 1, 600},
        {"ima-adpcm", {"-e", "ima-adpcm"}, 16, 1, 256, 505, 2500},
        {"ms-adpcm", {"-e", "ms-adpcm"}, 16, 1, 256, 500, 2500},
    };
    qvtest::TempDir dir;
    std::string out, err;
    const std::string ref = dir / "REF.WAV";
    ASSERT_EQ(qvtest::RunProgram("sox",
                                 {"-n", "-r", std::to_string(kRate), "-c", "1", "-b", "16", ref, "synth", "3", "sine",
                                  "440", "vol", "0.5"},
                                 out, err),
              0)
        << err;
    const std::vector<int16_t> reference = ReferenceSamples(qvtest::ReadFile(ref));
    ASSERT_EQ(reference.size(), 3u * kRate);

    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.name);
        qvtest::TempDir job;
        // No dither: the conversions keep the reference as exactly as the encoding can.
        std::vector<std::string> args{"-D", ref};
        args.insert(args.end(), e.soxArgs.begin(), e.soxArgs.end());
        args.push_back(job / "JOB.WAV");
        ASSERT_EQ(qvtest::RunProgram("sox", args, out, err), 0) << err;
        // The stroke lies inside a block 1.2 s in: play starts at that block's first frame.
        const uint32_t byte = (9600 / e.framesPerBlock) * e.blockAlign + e.blockAlign / 2;
        const size_t firstFrame = (byte / e.blockAlign) * e.framesPerBlock;
        job.Write("JOB.AVS", TimeFile({Pos(byte)}));

        qv::ScriptedUserInterface ui;
        ScriptedOutput device;
        qv::StrokeTimes times;
        qv::LoadStrokeTimes(job / "JOB", times);
        qv::SoundPlayer player(ui, device);
        ASSERT_TRUE(player.Open(job / "JOB.WAV", times));
        EXPECT_TRUE(ui.shown.empty()) << (ui.shown.empty() ? "" : ui.shown[0].text);
        EXPECT_EQ(device.openedFormat.bitsPerSample, e.deviceBits);
        EXPECT_EQ(device.openedFormat.formatTag, e.deviceTag);
        EXPECT_EQ(device.openedFormat.samplesPerSec, static_cast<uint32_t>(kRate));
        EXPECT_EQ(device.openedFormat.channels, 1u);

        player.Play(0, false);
        while (device.PlayOne()) player.ProcessBufferDone();
        const size_t bytesPerFrame = e.deviceBits / 8;
        const size_t frames = device.played.size() / bytesPerFrame;
        // Block-coded recordings fill their last block up.
        ASSERT_GE(frames, reference.size() - firstFrame);
        EXPECT_LT(frames, reference.size() - firstFrame + e.framesPerBlock);
        EXPECT_EQ(player.queuedBytes(), device.played.size());
        int worst = 0;
        for (size_t i = 0; i < reference.size() - firstFrame; ++i) {
            int d = std::abs(DeviceSample(device.played, i, e.deviceBits, e.deviceTag) - reference[firstFrame + i]);
            worst = std::max(worst, d);
        }
        EXPECT_LE(worst, e.tolerance);
    }
}

TEST(SoundRecordings, StereoTwentyFourBitSnippetKeepsItsChannelsAndFrames) {
    qvtest::TempDir job;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("sox",
                                 {"-D", "-n", "-r", "8000", "-c", "2", "-b", "24", job / "JOB.WAV", "synth", "20",
                                  "sine", "300", "sine", "500"},
                                 out, err),
              0)
        << err;
    // Six bytes a frame, 48000 bytes a second: a stroke 3 bytes past 10 s plays from the
    // start of its frame 5 s earlier to 5 s after it.
    job.Write("JOB.AVS", TimeFile({Pos(480000 + 3)}));
    qv::ScriptedUserInterface ui;
    ScriptedOutput device;
    qv::StrokeTimes times;
    qv::LoadStrokeTimes(job / "JOB", times);
    qv::SoundPlayer player(ui, device);
    ASSERT_TRUE(player.Open(job / "JOB.WAV", times));
    EXPECT_EQ(device.openedFormat.channels, 2u);
    EXPECT_EQ(device.openedFormat.blockAlign, 8u);
    player.Play(0, true);
    EXPECT_EQ(player.streamStart(), 240000u);
    EXPECT_EQ(player.streamEnd(), 720003u);
    while (device.PlayOne()) player.ProcessBufferDone();
    EXPECT_EQ(device.played.size(), 80000u * 8u);
}

TEST(SoundRecordings, AFormatNoLibraryReadsIsRefusedWithTheFormatMessage) {
    const std::string tim = TimeFile({Hms(9, 0, 0)});
    const std::string avs = TimeFile({Pos(0)});
    for (bool avsync : {true, false}) {
        SCOPED_TRACE(avsync);
        qvtest::TempDir job;
        // Format tag 0x1234 is no coding anybody knows.
        job.Write("JOB.WAV", Wav(Fmt{0x1234, 1, 8000, 16}, Pattern(1000)));
        job.Write(avsync ? "JOB.AVS" : "JOB.TIM", avsync ? avs : tim);
        qv::ScriptedUserInterface ui;
        ScriptedOutput device;
        qv::StrokeTimes times;
        qv::LoadStrokeTimes(job / "JOB", times);
        qv::SoundPlayer player(ui, device);
        EXPECT_FALSE(player.Open(job / "JOB.WAV", times));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, avsync ? qv::kWaveErrorCaption : qv::kDeviceMessageCaption);
        EXPECT_NE(ui.shown[0].text.find("format that cannot be played (format 4660, 16 bits, 1 channels)"),
                  std::string::npos)
            << ui.shown[0].text;
        EXPECT_EQ(device.opens, 0);
        EXPECT_FALSE(player.hasSound());
    }
}

TEST(SoundRecordings, DeviceFormsAndBlocks) {
    struct Case {
        uint16_t tag, bits, channels, blockAlign;
        std::vector<uint8_t> extension;  // bytes after the 16 standard ones
        uint16_t deviceTag, deviceBits;
        uint32_t framesPerBlock;
    };
    const Case cases[] = {
        {1, 8, 2, 2, {}, 1, 8, 1},
        {1, 16, 1, 2, {}, 1, 16, 1},
        {1, 24, 2, 6, {}, 1, 32, 1},
        {3, 64, 1, 8, {}, 3, 32, 1},
        {6, 8, 1, 1, {0, 0}, 1, 16, 1},
        {0x11, 4, 1, 256, {2, 0, 0xF9, 0x01}, 1, 16, 505},
        {2, 4, 2, 512, {32, 0, 0xF4, 0x01}, 1, 16, 500},
        // Extensible: the subtype's first bytes say float.
        {0xFFFE,
         32,
         2,
         8,
         {22, 0, 32, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71},
         3,
         32,
         1},
        {1, 16, 0, 2, {}, 0, 0, 1},  // no channels: nothing to play
        {1, 16, 9, 18, {}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::string body = FmtBody(Fmt{c.tag, c.channels, 8000, c.bits});
        body[12] = static_cast<char>(c.blockAlign & 0xFF);
        body[13] = static_cast<char>(c.blockAlign >> 8);
        body.append(c.extension.begin(), c.extension.end());
        qv::WaveFormat f;
        ASSERT_TRUE(f.Parse(std::vector<uint8_t>(body.begin(), body.end())));
        qv::WaveFormat d = qv::DeviceFormatFor(f);
        EXPECT_EQ(d.formatTag, c.deviceTag);
        EXPECT_EQ(d.bitsPerSample, c.deviceBits);
        EXPECT_EQ(d.blockAlign, d.channels * c.deviceBits / 8);
        EXPECT_EQ(qv::FramesPerBlock(f), c.framesPerBlock);
        EXPECT_EQ(qv::FrameOfDataByte(f, 3u * c.blockAlign + c.blockAlign / 2),
                  3 * static_cast<int64_t>(c.framesPerBlock));
    }
}

}  // namespace
