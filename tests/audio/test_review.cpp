// Reviewing the recording: speed without a change of pitch, skip, rewind on resume,
// the job's sync offset and compressed recordings. The speed is heard through SDL's
// file-writing "disk" driver (what the device played is analysed for its dominant
// frequency); the exact positions are checked on the scripted device, which plays one
// buffer when told.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "audio/jobaudio.h"
#include "audio/sdloutput.h"
#include "audio/syncoffset.h"
#include "common/files.h"
#include "common/ui.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

constexpr uint32_t kRate = 8000;
const Fmt kFmt{1, 1, kRate, 16};  // 16000 bytes a second; buffers of two seconds
constexpr double kPi = 3.14159265358979323846;

// 16-bit mono samples of a tone whose frequency is `freq(second)` in each second, with
// a continuous phase and never a zero sample (the disk device's silence is zero).
template <typename F>
std::string Tones(int seconds, F freq) {
    std::string s;
    double phase = 0.25;  // a quarter turn: no sample lands on zero at the start
    for (int i = 0; i < seconds * static_cast<int>(kRate); ++i) {
        phase += freq(i / static_cast<int>(kRate)) / kRate;
        int v = static_cast<int>(std::lround(12000 * std::sin(2 * kPi * phase)));
        if (v == 0) v = 1;
        Put16(s, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return s;
}

std::vector<int16_t> Samples(const std::string& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return out;
}

// The strongest frequency (100 to 2000 Hz, 10 Hz steps) of `n` samples from `at`.
int DominantFrequency(const std::vector<int16_t>& s, size_t at, size_t n) {
    int best = 0;
    double bestPower = -1;
    for (int f = 100; f <= 2000; f += 10) {
        const double w = 2 * kPi * f / kRate, c = 2 * std::cos(w);
        double q1 = 0, q2 = 0;
        for (size_t i = 0; i < n && at + i < s.size(); ++i) {
            double q0 = c * q1 - q2 + s[at + i];
            q2 = q1;
            q1 = q0;
        }
        double power = q1 * q1 + q2 * q2 - c * q1 * q2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

class Review : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIODELAY", "12", 1);
        ::setenv("SDL_DISKAUDIOFILE", Written().c_str(), 1);
    }
    std::string Written() const { return dir / "played.raw"; }
    // What the device played, without the silence it wrote before, after and (on a
    // machine too busy to refill in time) between the buffers: runs of eight or more
    // zero samples, which the tones here never hold.
    std::vector<int16_t> Played() const {
        std::vector<int16_t> s = Samples(qvtest::ReadFile(Written()));
        std::vector<int16_t> out;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] != 0) {
                out.push_back(s[i++]);
                continue;
            }
            size_t j = i;
            while (j < s.size() && s[j] == 0) ++j;
            const bool edge = i == 0 || j == s.size();
            if (!edge && j - i < 8)
                out.insert(out.end(), s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(j));
            i = j;
        }
        return out;
    }
    // Hands done events to the player until nothing is with the device (or `until`
    // says stop), within a deadline.
    template <typename Stop>
    void Pump(qv::JobAudio& job, Stop stop) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        qv::BufferDoneEvent e;
        while (job.player().Streaming() && !stop() && std::chrono::steady_clock::now() < deadline)
            if (job.player().doneQueue().WaitTake(e, 20)) job.BufferDone(e);
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    }
    void Drain(qv::JobAudio& job) {
        Pump(job, [] { return false; });
    }

    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
};

TEST_F(Review, OneAndAHalfTimesAsFastKeepsThePitchAndTheStrokePositions) {
    // Twelve seconds: 500 Hz for six, then 1000 Hz. At 1.5x the change is heard after
    // four seconds of output, the whole after eight, and both tones keep their pitch.
    dir.Write("JOB.WAV", Wav(kFmt, Tones(12, [](int s) { return s < 6 ? 500.0 : 1000.0; })));
    dir.Write("JOB.AVS", TimeFile({Pos(0), Pos(6 * kFmt.AvgBytes())}));
    int64_t positionAt3s = -1;
    {
        qv::SdlSoundOutput output;
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        ASSERT_TRUE(job.hasSound());
        job.SetSpeedTenths(15);
        job.PlayContinuously(0);
        // After T seconds of output (about three) the position is 1.5 T seconds in
        // (one buffer of tolerance); it maps back to the first stroke before six
        // seconds of the recording, to the second from there on.
        const uint64_t threeSeconds = 3 * kFmt.AvgBytes();
        Pump(job, [&] { return output.PlayedBytes() >= threeSeconds; });
        const double outputSeconds = static_cast<double>(output.PlayedBytes()) / kFmt.AvgBytes();
        positionAt3s = job.player().PositionFrame();
        EXPECT_NEAR(static_cast<double>(positionAt3s), 1.5 * outputSeconds * kRate, 2 * kRate);
        EXPECT_EQ(job.PlayingStroke(), positionAt3s < 6 * static_cast<int64_t>(kRate) ? 0 : 1);
        Pump(job, [&] { return output.PlayedBytes() >= threeSeconds + 2 * kFmt.AvgBytes(); });
        EXPECT_EQ(job.PlayingStroke(), 1);
        Drain(job);
        job.Close();
    }
    EXPECT_GE(positionAt3s, static_cast<int64_t>(2.5 * kRate));
    std::vector<int16_t> played = Played();
    EXPECT_NEAR(static_cast<double>(played.size()), 8.0 * kRate, 0.25 * kRate);
    // The dominant frequency in tenths of a second: 500 Hz, then 1000 Hz from about
    // four seconds on; never the 750 or 1500 Hz that playing the samples faster gives.
    const size_t window = kRate / 10;
    size_t change = 0;
    for (size_t at = 0; at + window <= played.size(); at += window) {
        int f = DominantFrequency(played, at, window);
        if (f != 500 && f != 1000) {
            // The window that holds the change itself may mix both.
            EXPECT_NE(change, 0u) << "at " << at << ": " << f << " Hz";
            continue;
        }
        if (f == 1000 && change == 0) change = at;
        if (change) {
            if (at > change + window) {
                EXPECT_EQ(f, 1000) << "at " << at;
            }
        } else {
            EXPECT_EQ(f, 500) << "at " << at;
        }
    }
    EXPECT_NEAR(static_cast<double>(change), 4.0 * kRate, 0.25 * kRate);
}

TEST_F(Review, SpeedOneLeavesTheSamplesUntouched) {
    const std::string data = Tones(4, [](int) { return 440.0; });
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(0)}));
    {
        qv::SdlSoundOutput output;
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        job.SetSpeedTenths(7);
        job.SetSpeedTenths(10);
        job.PlayContinuously(0);
        Drain(job);
        job.Close();
    }
    EXPECT_TRUE(Played() == Samples(data));
}

TEST_F(Review, BackFiveSecondsWhilePlayingResumesFiveSecondsEarlier) {
    // Each second of the recording has its own tone (200, 250, 300 ... Hz), so what
    // is heard tells which second of the recording it is.
    dir.Write("JOB.WAV", Wav(kFmt, Tones(20, [](int s) { return 200.0 + 50.0 * s; })));
    dir.Write("JOB.AVS", TimeFile({Pos(0)}));
    int64_t before = -1;
    {
        qv::SdlSoundOutput output;
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        job.PlayContinuously(0);
        Pump(job, [&] { return output.PlayedBytes() >= 8 * kFmt.AvgBytes(); });
        before = job.player().PositionFrame();
        ASSERT_TRUE(job.Skip(-5));
        // (The device goes on playing while the test looks: up to a second of slack.)
        EXPECT_NEAR(job.player().PositionFrame(), before - 5 * kRate, kRate);
        Pump(job, [&] { return output.PlayedBytes() >= 12 * kFmt.AvgBytes(); });
        job.Stop();
        EXPECT_FALSE(job.Skip(-5)) << "skipping needs a continuous play";
        job.Close();
    }
    std::vector<int16_t> played = Played();
    const size_t window = kRate / 10;
    int last = 0, resumedAt = -1;
    for (size_t at = 0; at + window <= played.size(); at += window) {
        int f = DominantFrequency(played, at, window);
        if (last && f < last - 100) {
            resumedAt = static_cast<int>(at);
            // The first whole window after the jump.
            int g = DominantFrequency(played, at + window, window);
            double second = (g - 200) / 50.0;
            EXPECT_NEAR(second, static_cast<double>(before) / kRate - 5, 2.0);
            break;
        }
        last = f;
    }
    ASSERT_GE(resumedAt, 0) << "no jump back was heard";
    EXPECT_NEAR(resumedAt, static_cast<double>(before), 2.0 * kRate);
}

// --- exact positions on the scripted device

struct Scripted : ::testing::Test {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    ScriptedOutput output;
    const std::string data = Pattern(20 * kFmt.AvgBytes());

    // Plays `n` buffers, refilling as the window would.
    void PlayBuffers(qv::JobAudio& job, int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(output.PlayOne());
            job.ProcessBufferDone();
        }
    }
    // What the device plays from now on (up to `bytes`).
    std::string Next(qv::JobAudio& job, size_t bytes) {
        size_t from = output.played.size();
        while (output.played.size() - from < bytes && output.PlayOne()) job.ProcessBufferDone();
        return output.played.substr(from, bytes);
    }
};

TEST_F(Scripted, SkipBackAndForwardMoveFromThePositionHeard) {
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(0)}));
    qv::JobAudio job(ui, output);
    job.Load(dir / "JOB");
    job.PlayContinuously(0);
    PlayBuffers(job, 4);  // eight seconds heard
    ASSERT_TRUE(job.Skip(-5));
    const uint32_t sec = kFmt.AvgBytes();
    EXPECT_TRUE(Next(job, sec) == data.substr(3 * sec, sec));
    // One buffer (two seconds) heard since the jump: at 5 s; forward 5 s goes to 10 s.
    ASSERT_TRUE(job.Skip(5));
    EXPECT_TRUE(Next(job, sec) == data.substr(10 * sec, sec)) << job.player().streamStart();
    // Back past the start plays from the start.
    ASSERT_TRUE(job.Skip(-60));
    EXPECT_TRUE(Next(job, sec) == data.substr(0, sec));
    EXPECT_TRUE(job.player().playing());
}

TEST_F(Scripted, ASpeedChangeWhilePlayingGoesOnFromThePositionHeard) {
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(0)}));
    const uint32_t sec = kFmt.AvgBytes();
    qv::JobAudio job(ui, output);
    job.Load(dir / "JOB");
    job.PlayContinuously(0);
    PlayBuffers(job, 2);  // four seconds heard
    job.SetSpeedTenths(15);
    EXPECT_TRUE(job.player().playing());
    EXPECT_EQ(job.player().streamStart(), 4 * sec);
    // Stretched: not the recording's bytes, and 1.5 seconds of it per second heard.
    std::string next = Next(job, 2 * sec);
    EXPECT_FALSE(next == data.substr(4 * sec, 2 * sec));
    EXPECT_EQ(job.player().PositionFrame(), 4 * static_cast<int64_t>(kRate) + 3 * static_cast<int64_t>(kRate));
    // Back to the recorded speed: the bytes themselves again, from where it was.
    job.SetSpeedTenths(10);
    EXPECT_EQ(job.player().streamStart(), 7 * sec);
    EXPECT_TRUE(Next(job, sec) == data.substr(7 * sec, sec));
    // Out of range is held at the ends.
    job.SetSpeedTenths(1);
    EXPECT_EQ(job.speedTenths(), 5);
    job.SetSpeedTenths(99);
    EXPECT_EQ(job.speedTenths(), 20);
}

TEST_F(Scripted, RewindOnResumeStartsBeforeWhereStopLeftOnlyWhenTheCaretStayed) {
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(0), Pos(kFmt.AvgBytes())}));
    const uint32_t sec = kFmt.AvgBytes();
    struct Case {
        int rewind;
        int resumeFrom;  // the caret at the second Play
        uint32_t expected;
    };
    // Stopped after six seconds heard, with the caret on stroke 0.
    for (const Case& c : {Case{0, 0, 0}, Case{3, 0, 3 * sec}, Case{3, 1, sec}, Case{10, 0, 0}}) {
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        job.SetRewindSeconds(c.rewind);
        job.PlayContinuously(0);
        PlayBuffers(job, 3);
        job.Stop(0);
        job.PlayContinuously(c.resumeFrom);
        EXPECT_EQ(job.player().streamStart(), c.expected) << c.rewind << " " << c.resumeFrom;
        EXPECT_TRUE(Next(job, sec) == data.substr(c.expected, sec));
        // A second Play without a Stop starts from the stroke again.
        job.PlayContinuously(c.resumeFrom);
        EXPECT_EQ(job.player().streamStart(), static_cast<uint32_t>(c.resumeFrom) * sec);
        job.Close();
    }
}

TEST_F(Scripted, TheJobsSyncOffsetMovesTheStartInBothModes) {
    dir.Write("JOB.WAV", Wav(kFmt, data));
    const uint32_t sec = kFmt.AvgBytes();
    struct Case {
        bool avsync;
        int64_t offsetMs;
        uint32_t expected;
    };
    // The stroke lies two seconds in; the offset moves it, never before the start.
    for (const Case& c : {Case{true, 0, 2 * sec}, Case{true, 500, 2 * sec + sec / 2}, Case{true, -3000, 0},
                          Case{false, 1250, 3 * sec + sec / 4}, Case{false, -1000, sec}}) {
        std::remove((dir / "JOB.AVS").c_str());
        std::remove((dir / "JOB.TIM").c_str());
        if (c.avsync)
            dir.Write("JOB.AVS", TimeFile({Pos(0), Pos(2 * sec)}));
        else
            dir.Write("JOB.TIM", TimeFile({Hms(9, 0, 0), Hms(9, 0, 2)}));
        ASSERT_TRUE(qv::SaveSyncOffset(dir / "JOB", c.offsetMs, ui));
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        EXPECT_EQ(job.syncOffsetMs(), c.offsetMs);
        job.PlayContinuously(1);
        EXPECT_EQ(job.player().streamStart(), c.expected) << c.avsync << " " << c.offsetMs;
        EXPECT_TRUE(Next(job, 100) == data.substr(c.expected, 100));
        job.Close();
    }
    // The offset lives in a file of its own; the stroke-time files are untouched.
    EXPECT_NE(qvtest::ReadFile(dir / "JOB.qvsync").find("sync_offset_ms = -1000"), std::string::npos);
    EXPECT_EQ(qvtest::ReadFile(dir / "JOB.TIM"), TimeFile({Hms(9, 0, 0), Hms(9, 0, 2)}));
}

TEST_F(Scripted, SetSyncOffsetStoresItBesideTheJob) {
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.AVS", TimeFile({Pos(0), Pos(2 * kFmt.AvgBytes())}));
    {
        qv::JobAudio job(ui, output);
        job.Load(dir / "JOB");
        EXPECT_EQ(job.syncOffsetMs(), 0);
        EXPECT_FALSE(qv::FileExists(dir / "JOB.qvsync"));
        EXPECT_TRUE(job.SetSyncOffset(-250));
        EXPECT_FALSE(job.SetSyncOffset(qv::kMaxSyncOffsetMs + 1));
        EXPECT_EQ(job.syncOffsetMs(), -250);
    }
    qv::JobAudio again(ui, output);
    again.Load(dir / "JOB");
    EXPECT_EQ(again.syncOffsetMs(), -250);
}

TEST_F(Scripted, StrokeAtAPositionIsTheLastStrokeStartedByThen) {
    dir.Write("JOB.WAV", Wav(kFmt, data));
    dir.Write("JOB.TIM", TimeFile({Hms(9, 0, 0), Hms(9, 0, 2), Hms(9, 0, 2), Hms(9, 0, 7)}));
    qv::JobAudio job(ui, output);
    job.Load(dir / "JOB");
    const qv::SoundPlayer& p = job.player();
    EXPECT_EQ(p.StrokeAtFrame(0), 0);
    EXPECT_EQ(p.StrokeAtFrame(2 * kRate - 1), 0);
    EXPECT_EQ(p.StrokeAtFrame(2 * kRate), 2);  // two strokes in the same second: the later
    EXPECT_EQ(p.StrokeAtFrame(6 * kRate), 2);
    EXPECT_EQ(p.StrokeAtFrame(19 * kRate), 3);
    for (int32_t k = 0; k < 4; ++k) EXPECT_LE(p.StrokeFrame(k), p.StrokeFrame(k + 1));
}

// --- compressed recordings made from the sample job's

struct Compressed : ::testing::Test {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    ScriptedOutput output;

    void SetUp() override {
        std::string out, err;
        ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    }
    bool Convert(const std::string& program, const std::vector<std::string>& args) {
        std::string out, err;
        int rc = qvtest::RunProgram(program, args, out, err);
        EXPECT_EQ(rc, 0) << program << ": " << err;
        return rc == 0;
    }
    // The sample recording's 16-bit samples.
    std::vector<int16_t> WavSamples() {
        std::string wav = qvtest::ReadFile(dir / "SMITH.WAV");
        size_t at = wav.find("data");
        return Samples(wav.substr(at + 8));
    }
    // Plays `stroke` and gives the first buffer's samples; `startMs` gets where it
    // started.
    std::vector<int16_t> PlayStroke(int stroke, int64_t& startMs) {
        qv::JobAudio job(ui, output);
        job.Load(dir / "SMITH");
        EXPECT_TRUE(job.hasSound());
        EXPECT_TRUE(job.player().compressed());
        job.PlayContinuously(stroke);
        startMs = static_cast<int64_t>(job.player().streamStart()) * 1000 / job.player().format().avgBytesPerSec;
        std::string first;
        if (!output.queued.empty())
            first.assign(reinterpret_cast<const char*>(output.queued.front().data), output.queued.front().length);
        job.Close();
        return Samples(first);
    }
    int64_t StrokeMs(int stroke) {
        std::string tim = qvtest::ReadFile(dir / "SMITH.TIM");
        auto sec = [&](int k) {
            const unsigned char* r = reinterpret_cast<const unsigned char*>(tim.data()) + 128 + 4 * k;
            return r[0] * 3600 + r[1] * 60 + r[2];
        };
        return (sec(stroke) - sec(0)) * 1000LL;
    }
};

TEST_F(Compressed, FlacPlaysTheSameSoundFromTheStrokesTime) {
    ASSERT_TRUE(Convert("sox", {dir / "SMITH.WAV", dir / "SMITH.FLAC"}));
    const std::vector<int16_t> wav = WavSamples();
    ASSERT_EQ(std::remove((dir / "SMITH.WAV").c_str()), 0);
    int64_t startMs = -1;
    const int stroke = 30;
    std::vector<int16_t> got = PlayStroke(stroke, startMs);
    EXPECT_EQ(startMs, StrokeMs(stroke));
    ASSERT_FALSE(got.empty());
    const size_t at = static_cast<size_t>(startMs * 8);  // 8000 frames a second
    ASSERT_LE(at + got.size(), wav.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), wav.begin() + static_cast<long>(at)));
    // The job has AVSync times too: the first play says they cannot place strokes in
    // this recording.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("SMITH.FLAC"), std::string::npos);
    EXPECT_NE(ui.shown[0].text.find("time stamps only"), std::string::npos);
}

TEST_F(Compressed, Mp3PlaysFromTheStrokesTime) {
    ASSERT_TRUE(Convert("lame", {"--quiet", "-b", "128", dir / "SMITH.WAV", dir / "SMITH.MP3"}));
    const std::vector<int16_t> wav = WavSamples();
    ASSERT_EQ(std::remove((dir / "SMITH.WAV").c_str()), 0);
    int64_t startMs = -1;
    const int stroke = 30;
    std::vector<int16_t> got = PlayStroke(stroke, startMs);
    EXPECT_EQ(startMs, StrokeMs(stroke));
    ASSERT_GE(got.size(), 4000u);
    // Lossy: the decoded sound matches the recording there closely, within the
    // coder's delay of a few milliseconds.
    const size_t at = static_cast<size_t>(startMs * 8);
    double best = 0;
    for (int lag = -2000; lag <= 2000; lag += 1) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 2000; i < 4000; ++i) {
            double x = got[i], y = wav[static_cast<size_t>(static_cast<long>(at + i) + lag)];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
    }
    EXPECT_GT(best, 0.9);
}

TEST_F(Compressed, WithoutTimeStampsACompressedRecordingSaysWhyItCannotPlay) {
    ASSERT_TRUE(Convert("sox", {dir / "SMITH.WAV", dir / "SMITH.FLAC"}));
    ASSERT_EQ(std::remove((dir / "SMITH.WAV").c_str()), 0);
    ASSERT_EQ(std::remove((dir / "SMITH.TIM").c_str()), 0);
    qv::JobAudio job(ui, output);
    job.Load(dir / "SMITH");
    EXPECT_FALSE(job.hasSound());
    job.PlayContinuously(3);
    EXPECT_TRUE(output.queued.empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, qv::kCantPlayCaption);
    EXPECT_NE(ui.shown[0].text.find("AVSync times are positions in a WAV recording"), std::string::npos);
    // Every play says so (not that the job has no sound file).
    job.PlaySnippet(3);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, ui.shown[0].text);
}

// A sync offset file that is there but cannot be read (here a link to a file every read
// of which fails) is not written over: its other lines would be lost.
TEST(SyncOffset, AnUnreadableFileIsNotWrittenOver) {
    qvtest::TempDir dir;
    const std::string path = dir / "JOB.qvsync";
    ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::SaveSyncOffset(dir / "JOB", 250, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("Unable to read JOB.qvsync: ", 0), 0u) << ui.shown[0].text;
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_TRUE(S_ISLNK(after.st_mode)) << "the file was replaced";
}

}  // namespace
