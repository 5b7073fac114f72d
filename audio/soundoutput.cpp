/*
 * Hands done events from the posting thread to the owner in first-in, first-out order, with one
 * mutex guarding both the events and the wakeup function.
 */
#include "audio/soundoutput.h"

#include <chrono>

namespace qv {

void BufferDoneQueue::Post(const BufferDoneEvent& e) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(e);
        // Copied under the lock but called after its release, so the wakeup can use this queue
        // without deadlock.
        wake = wakeup_;
    }
    ready_.notify_one();
    if (wake) wake();
}

bool BufferDoneQueue::TryTake(BufferDoneEvent& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.empty()) return false;
    e = events_.front();
    events_.pop_front();
    return true;
}

bool BufferDoneQueue::WaitTake(BufferDoneEvent& e, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is checked before sleeping, so an event already queued returns at once.
    if (!ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !events_.empty(); })) return false;
    e = events_.front();
    events_.pop_front();
    return true;
}

size_t BufferDoneQueue::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

void BufferDoneQueue::SetWakeup(std::function<void()> wakeup) {
    std::lock_guard<std::mutex> lock(mutex_);
    wakeup_ = std::move(wakeup);
}

}  // namespace qv
