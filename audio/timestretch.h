// Playing faster or slower without changing the pitch: a recording's samples (as
// 32-bit float frames) go in, the same speech stretched or compressed in time comes
// out at the same sample rate. Backed by SoundTouch (linked dynamically), tuned for
// speech.
#pragma once

#include <cstdint>
#include <memory>

namespace qv {

class TimeStretcher {
public:
    TimeStretcher();
    ~TimeStretcher();
    TimeStretcher(const TimeStretcher&) = delete;
    TimeStretcher& operator=(const TimeStretcher&) = delete;

    // Starts afresh for `channels` channels at `rate` frames a second, playing `tempo`
    // times as fast as recorded (1.5: one and a half seconds of the recording in each
    // second of output).
    void Configure(int channels, int rate, double tempo);
    // Forgets everything put in and not yet taken.
    void Clear();
    // Hands over `count` frames (interleaved channels).
    void Put(const float* frames, int64_t count);
    // Takes up to `max` stretched frames into `out`; returns how many.
    int64_t Take(float* out, int64_t max);
    // The input has ended: what is still inside comes out (Take) padded to whole
    // processing steps.
    void Flush();
    // Frames ready to take.
    int64_t Available() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
