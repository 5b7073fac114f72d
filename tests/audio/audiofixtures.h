// Small hand-made recordings, stroke-time files and a scripted sound device.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "audio/soundoutput.h"

namespace audiotest {

inline void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

struct Fmt {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 4000;
    uint16_t bits = 16;
    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bits / 8); }
    uint32_t AvgBytes() const { return rate * BlockAlign(); }
};

inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    Put32(c, static_cast<uint32_t>(body.size()));
    c += body;
    if (body.size() & 1) c += '\0';
    return c;
}

inline std::string FmtBody(const Fmt& f) {
    std::string b;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.AvgBytes());
    Put16(b, f.BlockAlign());
    Put16(b, f.bits);
    return b;
}

inline std::string Riff(const std::string& chunks) {
    std::string r = "RIFF";
    Put32(r, static_cast<uint32_t>(4 + chunks.size()));
    return r + "WAVE" + chunks;
}

inline std::string Wav(const Fmt& f, const std::string& data) {
    return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", data));
}

// Sound data whose every byte is non-zero and which never repeats within a short
// stretch, so a misplaced byte shows and device silence (zero) can be told apart.
inline std::string Pattern(size_t n, unsigned seed = 0) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(1 + (i * 7 + i / 251 + seed) % 255);
    return s;
}

// A stroke-time file: a 128-byte header whose last byte is `headerLast`, then the
// records.
inline std::string TimeFile(const std::vector<std::vector<uint8_t>>& records, char headerLast = ' ') {
    std::string s(127, ' ');
    s += headerLast;
    for (const auto& r : records) {
        std::vector<uint8_t> rec = r;
        rec.resize(4, 0);
        s.append(reinterpret_cast<const char*>(rec.data()), 4);
    }
    return s;
}

inline std::vector<uint8_t> Hms(int h, int m, int s) {
    return {static_cast<uint8_t>(h), static_cast<uint8_t>(m), static_cast<uint8_t>(s), 0};
}

inline std::vector<uint8_t> Pos(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// A device that plays only when told: PlayOne takes the first queued buffer, reads
// its bytes at that moment (so a buffer overwritten while queued shows) and posts its
// done event.
class ScriptedOutput : public qv::SoundOutput {
public:
    struct Queued {
        int buffer;
        uint64_t ticket;
        const uint8_t* data;
        size_t length;
    };
    int devices = 1;
    int failOpens = 0;  // how many opens fail before one succeeds
    std::string openError = "The device is busy.";
    bool open = false;
    bool paused = true;
    int opens = 0, resets = 0;
    qv::WaveFormat openedFormat;
    std::deque<Queued> queued;
    std::string played;
    uint64_t playedBytes = 0;
    qv::BufferDoneQueue* queue = nullptr;

    int DeviceCount() override { return devices; }
    bool Open(const qv::WaveFormat& f, qv::BufferDoneQueue& q, std::string& error) override {
        ++opens;
        if (failOpens > 0) {
            --failOpens;
            error = openError;
            return false;
        }
        open = true;
        paused = true;
        openedFormat = f;
        queue = &q;
        return true;
    }
    bool IsOpen() const override { return open; }
    void Pause() override { paused = true; }
    void Restart() override { paused = false; }
    bool Write(int buffer, uint64_t ticket, const uint8_t* data, size_t length) override {
        if (!open) return false;
        queued.push_back({buffer, ticket, data, length});
        return true;
    }
    void Reset() override {
        ++resets;
        for (const Queued& q : queued) queue->Post({q.buffer, q.ticket});
        queued.clear();
    }
    void Close() override {
        open = false;
        queued.clear();
    }
    uint64_t PlayedBytes() const override { return playedBytes; }

    bool PlayOne() {
        if (queued.empty() || paused) return false;
        Queued q = queued.front();
        queued.pop_front();
        played.append(reinterpret_cast<const char*>(q.data), q.length);
        playedBytes += q.length;
        queue->Post({q.buffer, q.ticket});
        return true;
    }
};

}  // namespace audiotest
