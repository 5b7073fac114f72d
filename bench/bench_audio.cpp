// Playing a minute of speech-like sound (a voiced signal: harmonics of a gliding
// fundamental, syllable-rate loudness, a little breath noise; 16 kHz mono 16-bit)
// through the sound player to a device that takes every buffer at once:
// - at 1.5x, time-stretched without a change of pitch;
// - its peer, in the same run: the same recording at the recorded speed (read and
//   handed to the device untouched).
// "core_percent" is the processor time per second of sound heard, as a share of one
// core: what playback at that speed costs while the reporter listens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "audio/jobaudio.h"
#include "audio/soundoutput.h"
#include "bench/benchrequire.h"
#include "common/files.h"
#include "common/ui.h"

namespace {

constexpr uint32_t kRate = 16000;
constexpr int kSeconds = 60;

void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string SpeechWav() {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 300);
    std::string data;
    double phase = 0;
    const double pi = 3.14159265358979323846;
    for (uint32_t i = 0; i < kRate * kSeconds; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f0 = 140 + 40 * std::sin(2 * pi * 0.7 * t);  // intonation
        phase += f0 / kRate;
        double v = 0;
        for (int h = 1; h <= 12; ++h) v += std::sin(2 * pi * h * phase) / h;
        double syllable = 0.5 + 0.5 * std::sin(2 * pi * 4.0 * t);  // four syllables a second
        double pause = std::fmod(t, 3.0) < 0.4 ? 0.05 : 1.0;       // a short pause every three seconds
        int s = static_cast<int>(4000 * v * syllable * pause + noise(rng));
        Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -32767, 32767))));
    }
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, kRate);
    Put32(fmt, kRate * 2);
    Put16(fmt, 2);
    Put16(fmt, 16);
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string riff = "RIFF";
    Put32(riff, static_cast<uint32_t>(body.size()));
    return riff + body;
}

// Takes every buffer at once and reports it done.
class Sink : public qv::SoundOutput {
public:
    int DeviceCount() override { return 1; }
    bool Open(const qv::WaveFormat&, qv::BufferDoneQueue& q, std::string&) override {
        queue_ = &q;
        return true;
    }
    bool IsOpen() const override { return queue_ != nullptr; }
    void Pause() override {}
    void Restart() override {}
    bool Write(int buffer, uint64_t ticket, const uint8_t*, size_t length) override {
        played_ += length;
        queue_->Post({buffer, ticket});
        return true;
    }
    void Reset() override {}
    void Close() override { queue_ = nullptr; }
    uint64_t PlayedBytes() const override { return played_; }

private:
    qv::BufferDoneQueue* queue_ = nullptr;
    uint64_t played_ = 0;
};

struct Job {
    std::string dir;
    Job() {
        dir = (std::filesystem::temp_directory_path() / ("qv_bench_audio_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        qvbench::Require(qv::ReplaceFile(dir + "/JOB.WAV", SpeechWav()), "ReplaceFile JOB.WAV");
        std::string avs(128, ' ');
        avs.append(4, '\0');
        qvbench::Require(qv::ReplaceFile(dir + "/JOB.AVS", avs), "ReplaceFile JOB.AVS");
    }
    ~Job() { std::filesystem::remove_all(dir); }
};

const Job& TheJob() {
    static Job job;
    return job;
}

void Play(benchmark::State& state, int tenths) {
    const Job& job = TheJob();
    qv::ScriptedUserInterface ui;
    Sink sink;
    qv::JobAudio audio(ui, sink);
    audio.Load(job.dir + "/JOB");
    if (!audio.hasSound()) {
        state.SkipWithError("the recording did not open");
        return;
    }
    audio.SetSpeedTenths(tenths);
    double cpu = 0, heard = 0;
    for (auto _ : state) {
        const uint64_t before = sink.PlayedBytes();
        const std::clock_t c0 = std::clock();
        audio.PlayContinuously(0);
        while (audio.player().Streaming()) audio.ProcessBufferDone();
        cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        heard += static_cast<double>(sink.PlayedBytes() - before) / (2.0 * kRate);
        audio.Stop();
    }
    state.counters["seconds_heard"] = heard / static_cast<double>(state.iterations());
    state.counters["core_percent"] = heard > 0 ? 100.0 * cpu / heard : 0;
}

void BM_PlayStretched_1_5x(benchmark::State& state) { Play(state, 15); }
void BM_PlayRecordedSpeed_Peer(benchmark::State& state) { Play(state, 10); }

BENCHMARK(BM_PlayStretched_1_5x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayRecordedSpeed_Peer)->Unit(benchmark::kMillisecond);

}  // namespace
