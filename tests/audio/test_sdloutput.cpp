// Plays through SDL's "disk" audio driver, which writes every byte the device plays to
// a file (about five times faster than real time, so a busy machine still refills the
// buffers before the device runs dry), and compares what was written with the
// recording. The device writes silence (zero bytes) whenever it has nothing to play, so
// the recordings here never hold a zero byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "audio/jobaudio.h"
#include "audio/sdloutput.h"
#include "common/ui.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

const Fmt kFmt{1, 1, 4000, 16};  // 8000 bytes a second; buffers of 16000

class DiskDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIODELAY", "12", 1);
        ::setenv("SDL_DISKAUDIOFILE", Written().c_str(), 1);
    }
    std::string Written() const { return dir / "played.raw"; }
    // What the device wrote, without the silence before and after.
    std::string Played() const {
        std::string s = qvtest::ReadFile(Written());
        size_t a = s.find_first_not_of('\0');
        if (a == std::string::npos) return "";
        size_t b = s.find_last_not_of('\0');
        return s.substr(a, b - a + 1);
    }
    // Hands done events to the player until nothing is with the device.
    void Drain(qv::JobAudio& job) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        qv::BufferDoneEvent e;
        while (job.player().Streaming() && std::chrono::steady_clock::now() < until)
            if (job.player().doneQueue().WaitTake(e, 200)) job.BufferDone(e);
        ASSERT_FALSE(job.player().Streaming());
    }

    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
};

TEST_F(DiskDevice, AvsyncPlaysExactlyTheRange) {
    const std::string data = Pattern(48000);
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(4000), Pos(44000)}));
    struct Case {
        int stroke;
        bool snippet;
        size_t start, end;
    };
    for (const Case& c : {Case{0, false, 4000, 48000}, Case{1, true, 4000, 48000}, Case{0, true, 0, 44000}}) {
        {
            qv::SdlSoundOutput output;
            qv::JobAudio job(ui, output);
            job.Load(dir / "JOB");
            ASSERT_TRUE(job.hasSound()) << (ui.shown.empty() ? "" : ui.shown[0].text);
            if (c.snippet)
                job.PlaySnippet(c.stroke);
            else
                job.PlayContinuously(c.stroke);
            Drain(job);
            EXPECT_EQ(job.player().queuedBytes(), c.end - c.start);
            EXPECT_EQ(job.player().playing(), !c.snippet);
            job.Close();
        }
        std::string played = Played();
        EXPECT_EQ(played.size(), c.end - c.start) << c.stroke << c.snippet;
        EXPECT_TRUE(played == data.substr(c.start, c.end - c.start)) << c.stroke << c.snippet;
    }
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(DiskDevice, PlayWhilePlayingStartsAgainFromTheNewStroke) {
    const std::string data = Pattern(48000);
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(0), Pos(40000)}));
    {
        qv::SdlSoundOutput output;
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        ASSERT_TRUE(job.hasSound());
        job.PlayContinuously(0);
        qv::BufferDoneEvent e;
        ASSERT_TRUE(job.player().doneQueue().WaitTake(e, 10000));
        job.BufferDone(e);
        job.PlayContinuously(1);
        Drain(job);
        job.Close();
    }
    std::string played = Played();
    const std::string tail = data.substr(40000);
    ASSERT_GE(played.size(), tail.size() + 16000);
    EXPECT_TRUE(played.substr(played.size() - tail.size()) == tail);
    // Before it: the first start's sound from its beginning (at least the buffer that
    // was reported done), then at most some silence.
    std::string before = played.substr(0, played.size() - tail.size());
    before.erase(before.find_last_not_of('\0') + 1);
    ASSERT_GE(before.size(), 16000u);
    EXPECT_TRUE(before == data.substr(0, before.size()));
}

TEST_F(DiskDevice, TimeStampModePlaysTheSameData) {
    const std::string data = Pattern(48000);
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.TIM", TimeFile({Hms(14, 0, 0), Hms(14, 0, 2), Hms(14, 0, 5)}));
    {
        qv::SdlSoundOutput output;
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        ASSERT_TRUE(job.hasSound());
        job.PlayContinuously(1);
        Drain(job);
        job.Close();
    }
    EXPECT_TRUE(Played() == data.substr(16000));
}

}  // namespace
