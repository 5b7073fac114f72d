/*
 * Turns a stroke index into a byte range of the recording, then into frames, and keeps the
 * device's buffers filled from that range. After a successful open, Play works out the range for
 * the current mode, StartBytes or StartMilliseconds bounds and aligns it, and StreamFrames seeks
 * and fills the first buffers. From then on BufferDone refills a buffer each time one finishes,
 * until MoreToPlay says the range is used up. Restarting or stopping works by resetting the device
 * and clearing the queued flags, so late done events find no buffer to match.
 */
#include "audio/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/files.h"
#include "common/handles.h"
#include "common/ui.h"

namespace qv {

SoundPlayer::SoundPlayer(UserInterface& ui, SoundOutput& output) : ui_(ui), output_(output) {}

// The device is closed here while headers_ still exists; output_ is only a reference and has to
// outlive the player.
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
        // The sound file is opened only once the format has passed and there is data, so a
        // recording without data reaches OpenDevice with sound_ closed. The channel counts must
        // agree because the buffers are sized from device_ while the samples come from sound_.
        if (!layout.hasFormat || device_.channels == 0 || (layout.hasData && !sound_.Open(wavPath, error)) ||
            (sound_.isOpen() && sound_.channels() != device_.channels))
            ok = RefuseFormat();
        else
            ok = OpenDevice();
    }
    if (!ok) {
        // Close clears deviceError_, so the reason is carried across the call.
        std::string deviceError = std::move(deviceError_);
        Close();
        deviceError_ = std::move(deviceError);  // Play tells it again
        return false;
    }
    SetUpBuffers();
    open_ = true;
    hasSound_ = true;
    return true;
}

void SoundPlayer::SetUpBuffers() {
    // Two seconds of the recording, rounded down to whole blocks, in frames.
    bufferFrames_ = FrameOfDataByte(format_, format_.BufferSize());
    // Used when the format yields no whole frames: at 44100 samples a second this gives 88200
    // frames, or 352800 bytes a buffer for 16-bit stereo.
    if (bufferFrames_ <= 0) bufferFrames_ = 2 * static_cast<int64_t>(device_.samplesPerSec);
    for (WaveHeader& h : headers_) {
        h.data.assign(static_cast<size_t>(bufferFrames_) * device_.blockAlign, 0);
        h.length = 0;
        h.queued = false;
    }
}

bool SoundPlayer::OpenCompressed(const std::string& path, const StrokeTimes& times) {
    Close();
    std::string error;
    if (!sound_.Open(path, error)) {
        ui_.Tell(kDeviceMessageCaption, "The recording " + FileNameOf(path) + " cannot be played: " + error,
                 Icon::Warning);
        return false;
    }
    times_ = &times;
    mode_ = Mode::TimeStamp;
    compressed_ = true;
    // Positions are those of the decoded sound taken as 16-bit PCM.
    format_.formatTag = WaveFormat::kPcm;
    format_.channels = static_cast<uint16_t>(sound_.channels());
    format_.samplesPerSec = static_cast<uint32_t>(sound_.rate());
    format_.bitsPerSample = 16;
    format_.blockAlign = static_cast<uint16_t>(format_.channels * 2);
    // For 44100 Hz stereo this is 44100 * 4 = 176400. Time stamps and offsets are converted to
    // positions with this rate, so it has to describe the decoded sound and not the compressed
    // file.
    format_.avgBytesPerSec = format_.samplesPerSec * format_.blockAlign;
    device_ = DeviceFormatFor(format_);
    const uint64_t bytes = static_cast<uint64_t>(sound_.frames()) * format_.blockAlign;
    // dataSize_ has 32 bits, so the size is capped at 4294967288, a multiple of 8 and therefore of
    // blocks of 2, 4 or 8 bytes. Stream takes an end at dataSize_ as the end of the sound, so a
    // continuous play still runs on beyond the cap.
    const uint64_t most = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % 8;
    dataSize_ = static_cast<uint32_t>(std::min(bytes, most));
    dataOffset_ = 0;
    bool ok = device_.channels != 0 && format_.samplesPerSec != 0;
    if (!ok)
        ui_.Tell(kDeviceMessageCaption, UnplayableFormatText(format_), Icon::Warning);
    else
        ok = OpenDevice();
    if (!ok) {
        std::string deviceError = std::move(deviceError_);
        Close();
        deviceError_ = std::move(deviceError);
        return false;
    }
    SetUpBuffers();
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
        // Time-stamp mode gives up after one failure. AVSync mode tells each failure and tries
        // again, so three reported devices can mean three boxes, and deviceError_ keeps the last
        // reason.
        if (mode_ == Mode::TimeStamp) {
            ui_.Tell(kDeviceMessageCaption, error, Icon::Warning);
            return false;
        }
        ui_.Tell(kWaveErrorCaption, error);
    }
    return false;
}

// The speed and the sync offset are deliberately not reset: both may be set before a recording is
// opened. nextTicket_ also keeps counting, so a ticket from an earlier recording cannot match a
// new buffer.
void SoundPlayer::Close() {
    // Fill passes pointers into the buffers to the device, so the device is closed before their
    // memory is freed below.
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
    compressed_ = false;
    streamFirstFrame_ = streamLastFrame_ = 0;
    playedBase_ = 0;
    stopFrame_ = -1;
    stretching_ = flushed_ = stretchDone_ = false;
    stretchCap_ = stretchGiven_ = 0;
    stretch_.Clear();
}

// At 176400 bytes a second an offset of 250 ms is 44100 bytes, and -250 ms is -44100. The result
// need not fall on a block boundary; callers align the sum later.
int64_t SoundPlayer::OffsetBytes() const { return offsetMs_ * static_cast<int64_t>(format_.avgBytesPerSec) / 1000; }

// Gives the first stroke's time of day in seconds, the zero point for the others. Callers make
// sure that a record exists before they call it.
int64_t SoundPlayer::TimeBaseSeconds() const {
    const uint8_t* first = times_->time.First();
    uint8_t headerLast = times_->time.HeaderLastByte();
    // Files of the older layout carry the first stroke's time one byte earlier.
    bool older = headerLast != ' ' && (first[1] != 'V' ? first[1] < 'V' : first[2] < '2');
    // Here the hour sits in the header's last byte: 9 there, followed by 30 and 15, gives 32400 +
    // 1800 + 15 = 34215.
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
        // The sync offset moves where the stroke's sound lies in the recording.
        int64_t p = std::max<int64_t>(0, AvsyncValue(rec) + OffsetBytes());
        // With 176400 bytes a second, five seconds are 882000 bytes. A stroke at byte 1000000
        // gives 118000 to 1882000, and one at 500000 gives 0 to 1382000, so a snippet near the
        // beginning is shorter than ten seconds.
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
        // A stroke at 34275 seconds with a base of 34215 and an offset of 250 ms gives 60250 ms.
        // The value can be negative; StartMilliseconds clamps it.
        int64_t t = (RecordSeconds(rec) - TimeBaseSeconds()) * 1000 + offsetMs_;
        if (snippet) {
            start_ = t - kSnippetHalfSeconds * 1000;
            end_ = t + kSnippetHalfSeconds * 1000;
        } else {
            start_ = t;
            end_ = 0;
        }
        started = StartMilliseconds(start_, end_);
    }
    // A snippet leaves playing_ false, which is why Stop and Skip do nothing while one sounds.
    playing_ = started && !snippet;
}

// With 4-byte blocks, 44103 becomes 44100. A block size of 0 counts as 1, which avoids a division
// by zero.
uint32_t SoundPlayer::AlignDown(uint64_t bytes) const {
    uint64_t align = format_.blockAlign ? format_.blockAlign : 1;
    return static_cast<uint32_t>(bytes - bytes % align);
}

bool SoundPlayer::StartBytes(int64_t start, int64_t end) {
    // Play passes 0 for a continuous play, meaning up to the end of the data.
    if (end == 0) end = dataSize_;
    uint32_t s = AlignDown(static_cast<uint64_t>(std::max<int64_t>(start, 0)));
    uint32_t e = static_cast<uint32_t>(std::min<int64_t>(end, dataSize_));
    // A stroke written after the recording ended has nothing to play.
    if (s > e) s = e;
    // An empty range still silences the device, since the new request replaces whatever was
    // sounding. Unlike StartMilliseconds, this path tells the user nothing.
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
    // Multiplying before dividing keeps the fraction of a second: 60250 ms at 176400 bytes a
    // second is byte 10628100. The limit is applied before the value is narrowed to 32 bits.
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
    // Reached, for example, when a whole snippet lies before the recording: an end of -2000 ms
    // becomes byte 0, the same as the clamped start.
    if (e <= s) {
        Silence();
        return false;
    }
    return Stream(s, e);
}

bool SoundPlayer::Stream(uint32_t start, uint32_t end) {
    // The data chunk's bytes as frames of sound; the end of the data is the end of the
    // sound (a last block may hold fewer frames).
    const int64_t total = sound_.frames();
    // The byte range comes from the layout's data size, while total is what the sound file
    // reports, so both ends are held to the frames that exist.
    const int64_t first = std::min(FrameOfDataByte(format_, start), total);
    const int64_t last = end >= dataSize_ ? total : std::min(FrameOfDataByte(format_, end), total);
    const bool started = StreamFrames(first, last);
    // StreamFrames sets these from frames, rounded to whole blocks. The exact bytes that were
    // asked for replace them, also when nothing started.
    streamStart_ = start;
    streamEnd_ = end;
    return started;
}

bool SoundPlayer::StreamFrames(int64_t first, int64_t last) {
    // The device stays paused while the old buffers are dropped and the new ones filled, so that
    // playback begins with everything already queued.
    output_.Pause();
    output_.Reset();
    for (WaveHeader& h : headers_) h.queued = false;
    const uint64_t perBlock = FramesPerBlock(format_);
    // Formats with several frames to a block are rounded down to the block's start: with 505
    // frames in a 256-byte block, frame 1200 lies in block 2 and gives byte 512.
    streamStart_ = static_cast<uint32_t>(static_cast<uint64_t>(first) / perBlock * format_.blockAlign);
    streamEnd_ = last >= sound_.frames()
                     ? dataSize_
                     : static_cast<uint32_t>(static_cast<uint64_t>(last) / perBlock * format_.blockAlign);
    queued_ = 0;
    streamFirstFrame_ = first;
    streamLastFrame_ = std::max(first, last);
    // Read after Reset and before the first new Write, so that PositionFrame counts only what is
    // played of this range.
    playedBase_ = output_.PlayedBytes();
    remainingFrames_ = last - first;
    // Setting stretchDone_ as well makes MoreToPlay false whatever stretching_ was left at by the
    // previous range.
    if (remainingFrames_ <= 0 || !sound_.Seek(first)) {
        remainingFrames_ = 0;
        stretchDone_ = true;
        return false;
    }
    // At the recorded speed the samples go to the device untouched.
    stretching_ = speedTenths_ != kNormalSpeedTenths;
    flushed_ = stretchDone_ = false;
    stretchGiven_ = 0;
    if (stretching_) {
        stretch_.Configure(device_.channels, static_cast<int>(device_.samplesPerSec), speedTenths_ / 10.0);
        // Rounded up so that the last part of a frame is not lost: 1000 frames at 1.5 times the
        // speed give 10014 / 15 = 667 output frames.
        stretchCap_ = (remainingFrames_ * kNormalSpeedTenths + speedTenths_ - 1) / speedTenths_;
    }
    // A range that fits into the first buffer leaves the second one idle.
    for (int b = 0; b < kBufferCount && MoreToPlay(); ++b) Fill(b);
    output_.Restart();
    return true;
}

// While stretching, the input may be used up although the stretcher still holds sound to give, so
// remainingFrames_ alone does not decide.
bool SoundPlayer::MoreToPlay() const { return remainingFrames_ > 0 || (stretching_ && !stretchDone_); }

// Ends the range without touching playing_. Skip relies on this when it lands at the end of the
// recording.
void SoundPlayer::Silence() {
    remainingFrames_ = 0;
    stretchDone_ = true;
    output_.Reset();
    for (WaveHeader& h : headers_) h.queued = false;
}

void SoundPlayer::Fill(int buffer) {
    WaveHeader& h = headers_[buffer];
    if (stretching_) {
        FillStretched(h);
        if (h.length == 0) return;
    } else {
        // The last part of a range is usually shorter than a buffer; h.length then tells the
        // device how much of the data counts.
        const int64_t want = std::min(bufferFrames_, remainingFrames_);
        const int64_t got = sound_.Read(device_, h.data.data(), want);
        // A file that shrank under us ends the range where its sound ends.
        remainingFrames_ = got < want ? 0 : remainingFrames_ - want;
        h.length = static_cast<uint32_t>(got * device_.blockAlign);
        if (got == 0) return;
    }
    // Each filling gets a new number, because a buffer's index alone cannot tell a dropped filling
    // from the current one.
    h.ticket = ++nextTicket_;
    // If the device refuses the buffer it stays unqueued, and its bytes are not counted in
    // queued_.
    h.queued = output_.Write(buffer, h.ticket, h.data.data(), h.length);
    if (h.queued) queued_ += h.length;
}

void SoundPlayer::BufferDone(const BufferDoneEvent& event) {
    if (event.buffer < 0 || event.buffer >= kBufferCount) return;
    WaveHeader& h = headers_[event.buffer];
    // Buffers dropped by a restart or a stop come back with an old ticket.
    if (!h.queued || event.ticket != h.ticket) return;
    h.queued = false;
    // playing_ is not cleared here: a continuous play that has run out still counts as playing
    // until Stop or another request.
    if (!MoreToPlay()) return;
    Fill(event.buffer);
}

void SoundPlayer::FillStretched(WaveHeader& h) {
    const int ch = device_.channels;
    // Never more than what is left of the range's output length, so the last buffer can be short.
    const int64_t room = std::min(bufferFrames_, stretchCap_ - stretchGiven_);
    stretchOut_.resize(static_cast<size_t>(std::max<int64_t>(room, 0)) * ch);
    // Input goes in by eighths of a buffer, 11025 frames for a buffer of 88200, so that little is
    // read ahead of what the output needs.
    const int64_t chunk = std::max<int64_t>(256, bufferFrames_ / 8);
    stretchIn_.resize(static_cast<size_t>(chunk) * ch);
    int64_t out = 0;
    // Finished output is taken first, and input is fed only when there is none. When the input has
    // ended the stretcher is flushed once, and the next empty Take after that ends the loop.
    while (out < room) {
        const int64_t n = stretch_.Take(stretchOut_.data() + out * ch, room - out);
        out += n;
        if (n > 0) continue;
        if (remainingFrames_ > 0) {
            const int64_t want = std::min(chunk, remainingFrames_);
            const int64_t got = sound_.ReadFloat(stretchIn_.data(), want);
            remainingFrames_ = got < want ? 0 : remainingFrames_ - want;
            stretch_.Put(stretchIn_.data(), got);
        } else if (!flushed_) {
            stretch_.Flush();
            flushed_ = true;
        } else {
            break;
        }
    }
    stretchGiven_ += out;
    // The range is over once the stretcher ran dry or gave the range's length.
    if (out < room || room <= 0) stretchDone_ = true;
    // Once the range's length has been given, unread input is dropped, so the sound does not run
    // past the end of the range.
    if (stretchGiven_ >= stretchCap_) {
        remainingFrames_ = 0;
        stretchDone_ = true;
    }
    // Into the device's sample form.
    const size_t n = static_cast<size_t>(out) * ch;
    uint8_t* d = h.data.data();
    constexpr uint16_t kFloatTag = 3;
    for (size_t i = 0; i < n; ++i) {
        // Values beyond 1.0 in either direction would not fit the integer forms below.
        const float v = std::clamp(stretchOut_[i], -1.0f, 1.0f);
        if (device_.formatTag == kFloatTag) {
            std::memcpy(d + i * 4, &v, 4);
        } else if (device_.bitsPerSample == 32) {
            // The product is taken in double because a float cannot hold 2147483647: it would
            // round up to 2147483648, one more than int32_t can take.
            const int32_t x = static_cast<int32_t>(std::lround(static_cast<double>(v) * 2147483647.0));
            std::memcpy(d + i * 4, &x, 4);
        } else if (device_.bitsPerSample == 8) {
            // 8-bit samples are unsigned with silence at 128, so -1.0, 0 and 1.0 become 1, 128 and
            // 255.
            d[i] = static_cast<uint8_t>(std::lround(v * 127.0f) + 128);
        } else {
            const int16_t x = static_cast<int16_t>(std::lround(v * 32767.0f));
            std::memcpy(d + i * 2, &x, 2);
        }
    }
    h.length = static_cast<uint32_t>(out * device_.blockAlign);
}

void SoundPlayer::SetSpeedTenths(int tenths) {
    tenths = std::clamp(tenths, kMinSpeedTenths, kMaxSpeedTenths);
    if (tenths == speedTenths_) return;
    const bool sounding = open_ && Streaming();
    // The position must be read before speedTenths_ changes, since PositionFrame scales the frames
    // already played by the current speed.
    const int64_t at = sounding ? PositionFrame() : 0;
    const int64_t last = streamLastFrame_;
    speedTenths_ = tenths;
    // Goes on from what is heard now, at the new speed, to the same end.
    if (sounding && !StreamFrames(at, last)) playing_ = false;
}

int64_t SoundPlayer::PositionFrame() const {
    if (!open_ || device_.blockAlign == 0) return 0;
    const uint64_t now = output_.PlayedBytes();
    // A device counter below the base counts as nothing played; the unsigned subtraction would
    // otherwise wrap to a huge number.
    const uint64_t played = now > playedBase_ ? now - playedBase_ : 0;
    const int64_t frames = static_cast<int64_t>(played / device_.blockAlign);
    // Device frames are scaled back to recording frames: 88200 played at 15 tenths from frame 1000
    // put the position at 1000 + 132300 = 133300.
    const int64_t pos = streamFirstFrame_ + frames * speedTenths_ / kNormalSpeedTenths;
    return std::min(pos, streamLastFrame_);
}

bool SoundPlayer::PlayFromFrame(int64_t frame) {
    if (!open_ || !hasSound_) return false;
    snippet_ = false;
    const int64_t total = sound_.frames();
    // A frame at or past the end leaves an empty range, so the result is false and whatever
    // sounded before has been stopped.
    playing_ = StreamFrames(std::clamp<int64_t>(frame, 0, total), total);
    return playing_;
}

bool SoundPlayer::Skip(int64_t seconds) {
    if (!playing_ || !open_) return false;
    const int64_t total = sound_.frames();
    // Two seconds into the recording, a skip of -5 lands on frame 0.
    const int64_t at = std::clamp<int64_t>(PositionFrame() + seconds * rate(), 0, total);
    // Past the end nothing sounds, but the play goes on (as after the last buffer).
    if (!StreamFrames(at, total)) Silence();
    return true;
}

// Repeats the position arithmetic of Play without starting anything. The two must stay in step, or
// the stroke reported as heard would differ from the one played. The result is not limited to the
// recording's length.
int64_t SoundPlayer::StrokeFrame(int32_t stroke) const {
    if (!times_) return -1;
    if (mode_ == Mode::AvSync) {
        const uint8_t* rec = times_->avsync.RecordOrLast(stroke);
        if (!rec) return -1;
        const int64_t p = std::max<int64_t>(0, AvsyncValue(rec) + OffsetBytes());
        return FrameOfDataByte(format_, AlignDown(static_cast<uint64_t>(p)));
    }
    const uint8_t* rec = times_->time.RecordOrLast(stroke);
    if (!rec) return -1;
    const int64_t ms = std::max<int64_t>(0, (RecordSeconds(rec) - TimeBaseSeconds()) * 1000 + offsetMs_);
    return FrameOfDataByte(format_, AlignDown(static_cast<uint64_t>(ms) * format_.avgBytesPerSec / 1000));
}

int32_t SoundPlayer::StrokeAtFrame(int64_t frame) const {
    if (!times_) return -1;
    const StrokeTimeFile& f = mode_ == Mode::AvSync ? times_->avsync : times_->time;
    if (!f.present()) return -1;
    int32_t best = 0;
    // All records are examined and the last match wins, so when strokes 4, 5 and 6 share one
    // second the answer is 6. Each call therefore costs a pass over the whole file.
    for (int32_t k = 0; k <= f.lastIndex(); ++k)
        if (StrokeFrame(k) <= frame) best = k;
    return best;
}

size_t SoundPlayer::ProcessBufferDone() {
    size_t n = 0;
    BufferDoneEvent e;
    // Events with an old ticket are counted too, although BufferDone ignores them.
    while (queue_.TryTake(e)) {
        BufferDone(e);
        ++n;
    }
    return n;
}

void SoundPlayer::Stop() {
    if (!playing_) return;
    // Taken while the range is still running, before Reset drops the buffers. JobAudio starts its
    // rewind from this frame.
    stopFrame_ = PositionFrame();
    remainingFrames_ = 0;
    stretchDone_ = true;
    output_.Reset();
    for (WaveHeader& h : headers_) h.queued = false;
    playing_ = false;
}

// The flag falls only when BufferDone handles the event, so a buffer that has finished but whose
// event still waits in the queue counts as streaming.
bool SoundPlayer::Streaming() const {
    for (const WaveHeader& h : headers_)
        if (h.queued) return true;
    return false;
}

}  // namespace qv
