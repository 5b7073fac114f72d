// The sample job's recording: SMITH.WAV made with sox (a voiced, syllable-rate
// modulated tone standing in for speech), with the stroke-time files the recording
// equipment would have written beside it, SMITH.TIM and SMITH.AVS, one record per
// stroke of SMITH.NOT. Two strokes a second; after the 40th stroke the reporter took a
// six-minute break, during which the recorder was paused.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qvtool/samplejob.h"

#include "common/bytes.h"
#include "common/files.h"

extern char** environ;

namespace {

constexpr int kDefaultStrokes = 64;
constexpr int kBreakAfter = 40;
constexpr int kBreakSeconds = 6 * 60;
constexpr int kSampleRate = 8000;  // 16-bit mono
constexpr uint32_t kBytesPerSecond = kSampleRate * 2;

// Strokes of the note file already written there (trailing filler is not a stroke).
int StrokeCount(const std::string& dir) {
    std::string image;
    if (!qv::ReadWholeFile(qv::JoinPath(dir, "SMITH.NOT"), image) || image.size() <= 128) return kDefaultStrokes;
    size_t n = (image.size() - 128) / 4;
    while (n > 0) {
        const char* r = image.data() + 128 + (n - 1) * 4;
        bool filler = (r[0] == '\x1A' && r[1] == '\x1A' && r[2] == '\x1A') || (!r[0] && !r[1] && !r[2]);
        if (!filler) break;
        --n;
    }
    return n > 0 ? static_cast<int>(n) : kDefaultStrokes;
}

std::string Header(const std::string& title) {
    std::string h = title;
    h.resize(128, ' ');
    return h;
}

bool RunSox(const std::vector<std::string>& args) {
    std::vector<std::string> all{"sox"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool qvtool::WriteSampleRecording(const std::string& dir) {
    const int strokes = StrokeCount(dir);
    const int seconds = (strokes + 1) / 2 + 2;
    const std::string len = std::to_string(seconds);
    // No dither: the same sox makes the same bytes every time.
    // clang-format off
    if (!RunSox({"-D", "-n", "-r", std::to_string(kSampleRate), "-b", "16", "-c", "1", "-e", "signed-integer",
                 qv::JoinPath(dir, "SMITH.WAV"), "synth", len, "sawtooth", "130-190", "synth", len, "sine",
                 "amod", "3.3", "synth", len, "sine", "amod", "0.7", "70", "lowpass", "900", "gain", "-n",
                 // clang-format on
                 "-3"}))
        return false;
    std::string tim = Header("Quorvanta sample job SMITH: time stamps");
    std::string avs = Header("Quorvanta sample job SMITH: AVSync");
    const int start = 10 * 3600 + 15 * 60;  // 10:15:00
    for (int i = 0; i < strokes; ++i) {
        int t = start + i / 2 + (i >= kBreakAfter ? kBreakSeconds : 0);
        tim += static_cast<char>(t / 3600);
        tim += static_cast<char>(t / 60 % 60);
        tim += static_cast<char>(t % 60);
        tim += '\0';
        uint8_t pos[4];
        qv::PutI32(pos, static_cast<int64_t>(i) * kBytesPerSecond / 2);
        avs.append(reinterpret_cast<const char*>(pos), 4);
    }
    // The recorder pads its files to the end of the last block.
    tim += "\x1A\x1A\x1A\x1A";
    avs += "\x1A\x1A\x1A\x1A";
    return qv::ReplaceFile(qv::JoinPath(dir, "SMITH.TIM"), tim) && qv::ReplaceFile(qv::JoinPath(dir, "SMITH.AVS"), avs);
}
