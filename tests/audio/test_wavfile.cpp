/*
 * Feeds hand-built RIFF files to ReadWavLayout and checks the format, the place and size of the
 * sound data, and the messages shown. Walk writes the bytes to a temporary file and returns the
 * layout, while the scripted user interface collects messages for the test to inspect. Refusal
 * shows in the result, whereas a missing chunk shows only as a message.
 */
#include <gtest/gtest.h>

#include "audio/wavfile.h"
#include "common/ui.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

// The temporary folder lives only for this call. The layout stays usable because the tests apply
// its offset and size to their own copy of the bytes.
qv::WavLayout Walk(const std::string& bytes, qv::ScriptedUserInterface& ui, bool* ok = nullptr) {
    qvtest::TempDir dir;
    std::string path = dir.Write("a.wav", bytes);
    qv::WavLayout l;
    bool r = qv::ReadWavLayout(path, l, &ui);
    if (ok) *ok = r;
    return l;
}

TEST(WavFile, FindsFormatAndDataPastOtherChunks) {
    Fmt f{1, 2, 8000, 16};
    std::string data = Pattern(1000);
    // An odd-sized chunk before "fmt " (padded to even) and one between the two.
    std::string bytes =
        Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(f)) + Chunk("fact", "1234") + Chunk("data", data));
    qv::ScriptedUserInterface ui;
    bool ok = false;
    qv::WavLayout l = Walk(bytes, ui, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(l.hasFormat);
    EXPECT_EQ(l.format.channels, 2);
    EXPECT_EQ(l.format.samplesPerSec, 8000u);
    // 8000 samples of 2 channels at 2 bytes each make 32000 bytes a second, and two seconds of
    // that the 64000 of the buffer.
    EXPECT_EQ(l.format.avgBytesPerSec, 32000u);
    EXPECT_EQ(l.format.blockAlign, 4);
    EXPECT_EQ(l.format.BufferSize(), 64000u);
    EXPECT_EQ(l.dataSize, 1000u);
    EXPECT_EQ(bytes.substr(l.dataOffset, l.dataSize), data);
}

TEST(WavFile, BufferSizeIsTwoSecondsInWholeBlocks) {
    qv::WaveFormat f;
    f.avgBytesPerSec = 11025;
    f.blockAlign = 4;
    // Two seconds are 22050 bytes, cut down to 5512 whole blocks of 4. A block size of zero gives
    // 0 instead of a division by zero.
    EXPECT_EQ(f.BufferSize(), 22048u);
    f.blockAlign = 0;
    EXPECT_EQ(f.BufferSize(), 0u);
}

TEST(WavFile, NotARiffWaveFileIsRefusedSilently) {
    qv::ScriptedUserInterface ui;
    bool ok = true;
    // The length is given because the text holds NUL bytes, at which a plain literal would end.
    Walk(std::string("RIFF\x04\x00\x00\x00"
                     "AVI ",
                     12),
         ui, &ok);
    EXPECT_FALSE(ok);
    Walk("just some text", ui, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ui.shown.empty());
}

TEST(WavFile, MissingChunksAreReportedAndTheWalkGoesOn) {
    Fmt f;
    {
        qv::ScriptedUserInterface ui;
        bool ok = false;
        // With no format found, the data chunk is still located, so the result is true despite the
        // message.
        qv::WavLayout l = Walk(Riff(Chunk("data", Pattern(10))), ui, &ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(l.hasFormat);
        EXPECT_TRUE(l.hasData);
        EXPECT_EQ(l.dataSize, 10u);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, qv::kMissingFormatChunk);
        EXPECT_EQ(ui.shown[0].caption, qv::kWaveErrorCaption);
    }
    {
        qv::ScriptedUserInterface ui;
        qv::WavLayout l = Walk(Riff(Chunk("fmt ", FmtBody(f))), ui);
        EXPECT_TRUE(l.hasFormat);
        EXPECT_FALSE(l.hasData);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, qv::kMissingDataChunk);
    }
    {
        // "data" before "fmt " is not found: it is looked for after the format.
        qv::ScriptedUserInterface ui;
        qv::WavLayout l = Walk(Riff(Chunk("data", Pattern(10)) + Chunk("fmt ", FmtBody(f))), ui);
        EXPECT_FALSE(l.hasData);
        EXPECT_TRUE(ui.Saw(qv::kMissingDataChunk));
    }
}

TEST(WavFile, DataStatedBeyondTheFileIsCutToWhatIsThere) {
    std::string bytes = Wav(Fmt{}, Pattern(400));
    // Cuts 100 bytes off the sound while the header still states 400.
    bytes.resize(bytes.size() - 100);
    qv::ScriptedUserInterface ui;
    qv::WavLayout l = Walk(bytes, ui);
    EXPECT_EQ(l.dataSize, 300u);
}

}  // namespace
