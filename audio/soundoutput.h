// The sound device as the player sees it: open for a wave format, queue buffers, pause,
// restart, reset, close. The device plays queued buffers in order on its own thread and
// reports each finished buffer by posting a BufferDoneEvent into the owner's queue; it
// never calls back into the player. The owner drains the queue on its own (main)
// thread and hands each event to SoundPlayer::BufferDone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "audio/wavfile.h"

namespace qv {

// "This buffer is done": which of the player's buffers, and the ticket it was queued
// with (so an event for a buffer that has since been queued again can be told apart).
struct BufferDoneEvent {
    int buffer = 0;
    uint64_t ticket = 0;
};

// A thread-safe queue of done events. Posting is the only thing the device thread
// does with it; everything else happens on the owner's thread.
class BufferDoneQueue {
public:
    void Post(const BufferDoneEvent& e);
    [[nodiscard]] bool TryTake(BufferDoneEvent& e);
    // Waits up to `timeoutMs` for an event.
    [[nodiscard]] bool WaitTake(BufferDoneEvent& e, int timeoutMs);
    size_t Size() const;
    // Called (on the device thread) after every post: lets a window wake its own event
    // loop. It must only post, never touch the player.
    void SetWakeup(std::function<void()> wakeup);

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<BufferDoneEvent> events_;
    std::function<void()> wakeup_;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // How many output devices the system reports; 0 (none, or the sound system did
    // not start) and a negative count ("unknown") both mean: try the default device
    // once, and tell its reason when it fails.
    virtual int DeviceCount() = 0;
    // Opens the default device for `format`, paused. Done events go to `queue`. On
    // failure `error` holds the system's text.
    [[nodiscard]] virtual bool Open(const WaveFormat& format, BufferDoneQueue& queue, std::string& error) = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Queues `length` bytes at `data`; the memory must stay untouched until the buffer
    // is reported done. False when nothing was queued.
    [[nodiscard]] virtual bool Write(int buffer, uint64_t ticket, const uint8_t* data, size_t length) = 0;
    // Drops every queued buffer; each is reported done. When it returns the device no
    // longer reads any of them.
    virtual void Reset() = 0;
    virtual void Close() = 0;
    // Bytes of queued sound the device has played since it was opened.
    virtual uint64_t PlayedBytes() const = 0;
};

// A device that opens for any format and never sounds: for tools that want the
// player's view of a recording (its format and rate) without playing it.
class SilentSoundOutput : public SoundOutput {
public:
    int DeviceCount() override { return 1; }
    [[nodiscard]] bool Open(const WaveFormat&, BufferDoneQueue&, std::string&) override { return open_ = true; }
    [[nodiscard]] bool IsOpen() const override { return open_; }
    void Pause() override {}
    void Restart() override {}
    [[nodiscard]] bool Write(int, uint64_t, const uint8_t*, size_t) override { return false; }
    void Reset() override {}
    void Close() override { open_ = false; }
    uint64_t PlayedBytes() const override { return 0; }

private:
    bool open_ = false;
};

}  // namespace qv
