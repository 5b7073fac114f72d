#include "audio/player.h"

#include <algorithm>
#include <cstdio>

#include "common/handles.h"
#include "common/ui.h"

namespace qv {

SoundPlayer::SoundPlayer(UserInterface& ui, SoundOutput& output) : ui_(ui), output_(output) {}

SoundPlayer::~SoundPlayer() { Close(); }

bool SoundPlayer::Open(const std::string& wavPath, const StrokeTimes& times) {
    Close();
    FileHandle f = OpenFile(wavPath, "rb");
    if (!f) {
        ui_.Tell(kNoWaveFileCaption, kNoWaveFileText, Icon::Error);
        return false;
    }
    WavLayout layout;
    const bool riff = ReadWavLayout(f.get(), layout, &ui_);
    f.reset();
    if (!riff) return false;
    times_ = &times;
    mode_ = times.avsync.present() ? Mode::AvSync : Mode::TimeStamp;
    format_ = layout.format;
    device_ = DeviceFormatFor(format_);
    dataSize_ = layout.dataSize;
    dataOffset_ = layout.dataOffset;

    bool ok = false;
    if (mode_ == Mode::TimeStamp && !(layout.hasFormat && layout.hasData)) {
        // The recording cannot be parsed: offer to leave it alone for a backup.
        if (ui_.Ask(kCorruptWavCaption, kCorruptWavText, Buttons::YesNo, Answer::Yes, Icon::Error) == Answer::Yes)
            ui_.Tell(kDeviceMessageCaption, kInvalidFileText, Icon::Warning);
    } else if (layout.hasFormat || !layout.format.raw.empty()) {
        // A format chunk too short to describe anything is refused like any format that
        // cannot be read. Without a "data" chunk there is simply nothing to read.
        std::string error;
        if (!layout.hasFormat || device_.channels == 0 || (layout.hasData && !sound_.Open(wavPath, error)) ||
            (sound_.isOpen() && sound_.channels() != device_.channels))
            ok = RefuseFormat();
        else
            ok = OpenDevice();
    }
    if (!ok) {
        std::string deviceError = std::move(deviceError_);
        Close();
        deviceError_ = std::move(deviceError);  // Play tells it again
        return false;
    }
    // Two seconds of the recording, rounded down to whole blocks, in frames.
    bufferFrames_ = FrameOfDataByte(format_, format_.BufferSize());
    if (bufferFrames_ <= 0) bufferFrames_ = 2 * static_cast<int64_t>(device_.samplesPerSec);
    for (WaveHeader& h : headers_) {
        h.data.assign(static_cast<size_t>(bufferFrames_) * device_.blockAlign, 0);
        h.length = 0;
        h.queued = false;
    }
    open_ = true;
    hasSound_ = true;
    return true;
}

bool SoundPlayer::RefuseFormat() {
    // Told as the device's own errors are: a plain box while streaming ourselves, the
    // device message box in the time-stamp mode.
    if (mode_ == Mode::TimeStamp)
        ui_.Tell(kDeviceMessageCaption, UnplayableFormatText(format_), Icon::Warning);
    else
        ui_.Tell(kWaveErrorCaption, UnplayableFormatText(format_));
    return false;
}

bool SoundPlayer::OpenDevice() {
    // One attempt per device the system reports; with none reported (or an unknown
    // count) the default device is still tried once, so that a machine without sound
    // hears the device's own reason instead of nothing.
    int devices = output_.DeviceCount();
    int attempts = devices < 1 ? 1 : devices;
    for (int i = 0; i < attempts; ++i) {
        std::string error;
        if (output_.Open(device_, queue_, error)) return true;
        if (error.empty()) error = kNoDeviceReason;
        deviceError_ = error;
        if (mode_ == Mode::TimeStamp) {
            ui_.Tell(kDeviceMessageCaption, error, Icon::Warning);
            return false;
        }
        ui_.Tell(kWaveErrorCaption, error);
    }
    return false;
}

void SoundPlayer::Close() {
    output_.Close();
    BufferDoneEvent e;
    while (queue_.TryTake(e)) {
    }
    for (WaveHeader& h : headers_) {
        h.data.clear();
        h.data.shrink_to_fit();
        h.length = 0;
        h.queued = false;
    }
    sound_.Close();
    open_ = false;
    times_ = nullptr;
    mode_ = Mode::None;
    format_ = WaveFormat{};
    device_ = WaveFormat{};
    dataSize_ = dataOffset_ = 0;
    bufferFrames_ = 0;
    hasSound_ = playing_ = snippet_ = false;
    deviceError_.clear();
    start_ = end_ = 0;
    streamStart_ = streamEnd_ = 0;
    remainingFrames_ = 0;
    queued_ = 0;
}

int64_t SoundPlayer::TimeBaseSeconds() const {
    const uint8_t* first = times_->time.First();
    uint8_t headerLast = times_->time.HeaderLastByte();
    // Files of the older layout carry the first stroke's time one byte earlier.
    bool older = headerLast != ' ' && (first[1] != 'V' ? first[1] < 'V' : first[2] < '2');
    if (older) return headerLast * 3600 + first[0] * 60 + first[1];
    return first[0] * 3600 + first[1] * 60 + first[2];
}

void SoundPlayer::Play(int32_t stroke, bool snippet) {
    strokeIndex_ = stroke;
    snippet_ = snippet;
    if (!hasSound_ || !isOpen()) {
        // The files are there but the device is not: say so, not that files are missing.
        if (!deviceError_.empty())
            ui_.Tell(kCantPlayCaption, std::string(kNoDeviceText) + "\n\n" + deviceError_, Icon::Warning);
        else
            ui_.Tell(kCantPlayCaption, kCantPlayText, Icon::Information);
        return;
    }
    playing_ = false;
    const int64_t rate = format_.avgBytesPerSec;
    bool started = false;
    if (mode_ == Mode::AvSync) {
        const uint8_t* rec = times_->avsync.RecordOrLast(stroke);
        if (!rec) return;
        int64_t p = AvsyncValue(rec);
        if (snippet) {
            start_ = p < kSnippetHalfSeconds * rate ? 0 : p - kSnippetHalfSeconds * rate;
            end_ = std::min<int64_t>(p + kSnippetHalfSeconds * rate, dataSize_);
        } else {
            start_ = p;
            end_ = 0;
        }
        started = StartBytes(start_, end_);
    } else {
        const uint8_t* rec = times_->time.RecordOrLast(stroke);
        if (!rec) return;
        int64_t t = (RecordSeconds(rec) - TimeBaseSeconds()) * 1000;
        if (snippet) {
            start_ = t - kSnippetHalfSeconds * 1000;
            end_ = t + kSnippetHalfSeconds * 1000;
        } else {
            start_ = t;
            end_ = 0;
        }
        started = StartMilliseconds(start_, end_);
    }
    playing_ = started && !snippet;
}

uint32_t SoundPlayer::AlignDown(uint64_t bytes) const {
    uint64_t align = format_.blockAlign ? format_.blockAlign : 1;
    return static_cast<uint32_t>(bytes - bytes % align);
}

bool SoundPlayer::StartBytes(int64_t start, int64_t end) {
    if (end == 0) end = dataSize_;
    uint32_t s = AlignDown(static_cast<uint64_t>(std::max<int64_t>(start, 0)));
    uint32_t e = static_cast<uint32_t>(std::min<int64_t>(end, dataSize_));
    // A stroke written after the recording ended has nothing to play.
    if (s > e) s = e;
    if (s == e) {
        Silence();
        return false;
    }
    return Stream(s, e);
}

bool SoundPlayer::StartMilliseconds(int64_t startMs, int64_t endMs) {
    const uint64_t rate = format_.avgBytesPerSec;
    // Strokes before the first one (or a snippet reaching before it) start at the
    // beginning of the recording.
    uint64_t from = static_cast<uint64_t>(std::max<int64_t>(startMs, 0));
    uint32_t s = AlignDown(std::min<uint64_t>(from * rate / 1000, dataSize_));
    if (s >= dataSize_) {
        Silence();
        ui_.Tell(kDeviceMessageCaption, kPastEndText, Icon::Warning);
        return false;
    }
    uint32_t e = dataSize_;
    if (endMs != 0) {
        uint64_t to = static_cast<uint64_t>(std::max<int64_t>(endMs, 0));
        e = static_cast<uint32_t>(std::min<uint64_t>(to * rate / 1000, dataSize_));
    }
    if (e <= s) {
        Silence();
        return false;
    }
    return Stream(s, e);
}

bool SoundPlayer::Stream(uint32_t start, uint32_t end) {
    output_.Pause();
    output_.Reset();
    for (WaveHeader& h : headers_) h.queued = false;
    streamStart_ = start;
    streamEnd_ = end;
    queued_ = 0;
    // The data chunk's bytes as frames of sound; the end of the data is the end of the
    // sound (a last block may hold fewer frames).
    const int64_t total = sound_.frames();
    const int64_t first = std::min(FrameOfDataByte(format_, start), total);
    const int64_t last = end >= dataSize_ ? total : std::min(FrameOfDataByte(format_, end), total);
    remainingFrames_ = last - first;
    if (remainingFrames_ <= 0 || !sound_.Seek(first)) {
        remainingFrames_ = 0;
        return false;
    }
    for (int b = 0; b < kBufferCount && remainingFrames_ > 0; ++b) Fill(b);
    output_.Restart();
    return true;
}

void SoundPlayer::Silence() {
    remainingFrames_ = 0;
    output_.Reset();
    for (WaveHeader& h : headers_) h.queued = false;
}

void SoundPlayer::Fill(int buffer) {
    WaveHeader& h = headers_[buffer];
    const int64_t want = std::min(bufferFrames_, remainingFrames_);
    const int64_t got = sound_.Read(device_, h.data.data(), want);
    // A file that shrank under us ends the range where its sound ends.
    remainingFrames_ = got < want ? 0 : remainingFrames_ - want;
    h.length = static_cast<uint32_t>(got * device_.blockAlign);
    if (got == 0) return;
    h.ticket = ++nextTicket_;
    h.queued = output_.Write(buffer, h.ticket, h.data.data(), h.length);
    if (h.queued) queued_ += h.length;
}

void SoundPlayer::BufferDone(const BufferDoneEvent& event) {
    if (event.buffer < 0 || event.buffer >= kBufferCount) return;
    WaveHeader& h = headers_[event.buffer];
    // Buffers dropped by a restart or a stop come back with an old ticket.
    if (!h.queued || event.ticket != h.ticket) return;
    h.queued = false;
    if (remainingFrames_ == 0) return;
    Fill(event.buffer);
}

size_t SoundPlayer::ProcessBufferDone() {
    size_t n = 0;
    BufferDoneEvent e;
    while (queue_.TryTake(e)) {
        BufferDone(e);
        ++n;
    }
    return n;
}

void SoundPlayer::Stop() {
    if (!playing_) return;
    remainingFrames_ = 0;
    output_.Reset();
    for (WaveHeader& h : headers_) h.queued = false;
    playing_ = false;
}

bool SoundPlayer::Streaming() const {
    for (const WaveHeader& h : headers_)
        if (h.queued) return true;
    return false;
}

}  // namespace qv
