// The sound player: plays the job's recording from the stroke under the cursor,
// continuously or as a ten-second snippet around it.
//
// With an AVSync file the stroke's record is a byte position in the recording; with
// only a time-stamp file it is a time of day, turned into milliseconds from the first
// stroke and from there into a byte position. Either way the byte range of the "data"
// chunk maps to frames through the recording's block alignment, and the sound is read
// through libsndfile (any encoding it knows) and streamed to the device, in the
// device's sample form, through two rotating buffers of two seconds each: the device
// reports each finished buffer through the done queue, and BufferDone (on the owner's
// thread) refills it with the next part of the range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/soundfile.h"
#include "audio/soundoutput.h"
#include "audio/stroketimes.h"
#include "audio/timestretch.h"
#include "audio/wavfile.h"

namespace qv {

class UserInterface;

inline constexpr const char* kNoWaveFileCaption = "Quorvanta - No Wave File";
inline constexpr const char* kNoWaveFileText = "I cannot find the .WAV file.";
inline constexpr const char* kCantPlayCaption = "Quorvanta - Can't Play Sound";
inline constexpr const char* kCantPlayText = "There is no sound file (.WAV) or\ntime file (.TIM or .AVS) for this job.";
inline constexpr const char* kCorruptWavCaption = "Corrupt WAV File";
inline constexpr const char* kCorruptWavText =
    "The sound file (WAV) appears to be corrupted.\nIf this is a very important file, it is recommended\n that "
    "you back up the file before attempting to\nrepair it.\n\nIf you want to back it up, click No.  If you "
    "want\nto attempt the repair, click Yes";
// Caption of the box for errors of the time-stamp mode device.
inline constexpr const char* kDeviceMessageCaption = "Quorvanta - AVSync Message";
inline constexpr const char* kInvalidFileText =
    "The sound file cannot be played. It may be corrupt or not in a format this system can play.";
inline constexpr const char* kPastEndText = "The position to play from lies past the end of the sound file.";
// Play when the recording is there but no sound device could be opened for it (the
// device's own reason follows).
inline constexpr const char* kNoDeviceText = "The sound device could not be opened, so the recording cannot be played.";
// The device's reason when it gave none.
inline constexpr const char* kNoDeviceReason = "No sound output device is available.";

// Playback speeds: tenths of the recorded speed, 0.5x to 2.0x in steps of 0.1.
inline constexpr int kMinSpeedTenths = 5;
inline constexpr int kMaxSpeedTenths = 20;
inline constexpr int kNormalSpeedTenths = 10;

class SoundPlayer {
public:
    enum class Mode { None, AvSync, TimeStamp };
    static constexpr int kBufferCount = 2;
    static constexpr int64_t kSnippetHalfSeconds = 5;

    SoundPlayer(UserInterface& ui, SoundOutput& output);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the recording for the job whose stroke times are `times` (already loaded;
    // they must stay in place until Close). The mode follows from them: AVSync when
    // there is an AVSync file, else time stamps. False (after telling the user where
    // that is due) when the recording cannot be played.
    [[nodiscard]] bool Open(const std::string& wavPath, const StrokeTimes& times);
    // Opens a compressed recording (MP3, FLAC, Ogg Vorbis or Opus) for a job with time
    // stamps: strokes are placed by their time stamps only (AVSync positions are bytes
    // of a WAV file's data). Positions are then those of the decoded sound as 16-bit
    // PCM. False (after telling the user) when it cannot be played.
    [[nodiscard]] bool OpenCompressed(const std::string& path, const StrokeTimes& times);
    // True when the open recording is a compressed one.
    [[nodiscard]] bool compressed() const { return compressed_; }
    // Plays from stroke `stroke` (its index in the note file), continuously or as a
    // snippet. Every request starts again from that stroke, also while sounding.
    void Play(int32_t stroke, bool snippet);
    // Ends a continuous play (does nothing otherwise). The position reached is kept
    // (stopFrame).
    void Stop();

    // Playback speed in tenths (kMinSpeedTenths to kMaxSpeedTenths; 10 plays the
    // recording untouched). A change while sounding goes on from the position heard at
    // the new speed.
    void SetSpeedTenths(int tenths);
    int speedTenths() const { return speedTenths_; }
    // The job's sync offset: playback for a stroke starts this many milliseconds later
    // in the recording (earlier when negative).
    void SetOffsetMs(int64_t ms) { offsetMs_ = ms; }
    int64_t offsetMs() const { return offsetMs_; }

    // Frames a second of the recording, and its length in frames.
    int64_t rate() const { return format_.samplesPerSec; }
    int64_t totalFrames() const { return sound_.frames(); }
    // The frame of the recording being heard: while streaming, where the device is in
    // the range (at any speed); otherwise where the last range was left.
    int64_t PositionFrame() const;
    // Where the last Stop left a continuous play (-1 when none since Open).
    int64_t stopFrame() const { return stopFrame_; }
    // Plays continuously from `frame` of the recording to its end.
    [[nodiscard]] bool PlayFromFrame(int64_t frame);
    // Moves a continuous play `seconds` back (negative) or forward from the position
    // heard; false (nothing done) when no continuous play is going on.
    [[nodiscard]] bool Skip(int64_t seconds);
    // The frame at which stroke `stroke`'s sound starts (its stroke time with the sync
    // offset; the last record's for a stroke beyond it); -1 without records.
    int64_t StrokeFrame(int32_t stroke) const;
    // The stroke whose sound is heard at `frame`: the last stroke whose sound starts
    // at or before it (0 before the first one); -1 without records.
    int32_t StrokeAtFrame(int64_t frame) const;
    // A buffer finished playing: refill it with the next part of the range.
    void BufferDone(const BufferDoneEvent& event);
    // Handles every done event waiting in the queue; returns how many there were.
    size_t ProcessBufferDone();
    // Releases the device, the buffers and the file.
    void Close();

    BufferDoneQueue& doneQueue() { return queue_; }

    [[nodiscard]] bool isOpen() const { return open_; }
    // The sound device's reason when the last Open found the recording playable but
    // could not open a device for it; empty otherwise.
    const std::string& deviceError() const { return deviceError_; }
    [[nodiscard]] bool hasSound() const { return hasSound_; }
    void setHasSound(bool on) { hasSound_ = on; }
    Mode mode() const { return mode_; }
    // The recording's own format, and the form its samples are handed to the device in.
    const WaveFormat& format() const { return format_; }
    const WaveFormat& deviceFormat() const { return device_; }
    uint32_t dataSize() const { return dataSize_; }
    uint32_t dataOffset() const { return dataOffset_; }
    // Bytes of one buffer as the device gets it (two seconds of sound).
    uint32_t bufferSize() const { return static_cast<uint32_t>(bufferFrames_) * device_.blockAlign; }
    int32_t strokeIndex() const { return strokeIndex_; }
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] bool snippet() const { return snippet_; }
    // The play range as the mode defines it: bytes of the data (AVSync) or
    // milliseconds (time stamps); end 0 means to the end.
    int64_t rangeStart() const { return start_; }
    int64_t rangeEnd() const { return end_; }
    // The bytes of the data chunk the last started range streams: [streamStart,
    // streamEnd). Both modes.
    uint32_t streamStart() const { return streamStart_; }
    uint32_t streamEnd() const { return streamEnd_; }
    // Bytes (in the device's form) handed to the device for that range so far, and
    // bytes still to read.
    uint64_t queuedBytes() const { return queued_; }
    uint32_t remaining() const { return static_cast<uint32_t>(remainingFrames_ * device_.blockAlign); }
    // True while a buffer is with the device.
    [[nodiscard]] bool Streaming() const;

private:
    struct WaveHeader {
        std::vector<uint8_t> data;
        uint32_t length = 0;
        uint64_t ticket = 0;
        bool queued = false;
    };

    [[nodiscard]] bool RefuseFormat();
    [[nodiscard]] bool OpenDevice();
    [[nodiscard]] bool StartBytes(int64_t start, int64_t end);
    [[nodiscard]] bool StartMilliseconds(int64_t startMs, int64_t endMs);
    [[nodiscard]] bool Stream(uint32_t start, uint32_t end);
    [[nodiscard]] bool StreamFrames(int64_t first, int64_t last);
    [[nodiscard]] bool OpenDeviceAndBuffers();
    [[nodiscard]] bool MoreToPlay() const;
    void FillStretched(WaveHeader& h);
    void Silence();
    void Fill(int buffer);
    uint32_t AlignDown(uint64_t bytes) const;
    int64_t TimeBaseSeconds() const;
    int64_t OffsetBytes() const;
    void SetUpBuffers();

    UserInterface& ui_;
    SoundOutput& output_;
    BufferDoneQueue queue_;
    SoundFile sound_;
    bool open_ = false;
    const StrokeTimes* times_ = nullptr;
    Mode mode_ = Mode::None;
    WaveFormat format_;
    WaveFormat device_;
    uint32_t dataSize_ = 0;
    uint32_t dataOffset_ = 0;
    int64_t bufferFrames_ = 0;
    WaveHeader headers_[kBufferCount];
    uint64_t nextTicket_ = 0;
    int32_t strokeIndex_ = 0;
    bool hasSound_ = false;
    bool playing_ = false;
    bool snippet_ = false;
    int64_t start_ = 0;
    int64_t end_ = 0;
    uint32_t streamStart_ = 0;
    uint32_t streamEnd_ = 0;
    int64_t remainingFrames_ = 0;
    uint64_t queued_ = 0;
    std::string deviceError_;
    bool compressed_ = false;
    int speedTenths_ = kNormalSpeedTenths;
    int64_t offsetMs_ = 0;
    // The range streamed, in frames, and the device's count of played bytes when it
    // started.
    int64_t streamFirstFrame_ = 0;
    int64_t streamLastFrame_ = 0;
    uint64_t playedBase_ = 0;
    int64_t stopFrame_ = -1;
    // Time-stretching (speeds other than 1.0).
    TimeStretcher stretch_;
    bool stretching_ = false;
    bool flushed_ = false;
    bool stretchDone_ = false;
    // Output frames the stretched range gives at most, and those given so far.
    int64_t stretchCap_ = 0;
    int64_t stretchGiven_ = 0;
    std::vector<float> stretchIn_;
    std::vector<float> stretchOut_;
};

}  // namespace qv
