// The job's two stroke-time files: the time-stamp file (.TIM, the wall-clock time each
// stroke was written) and the AVSync file (.AVS, the byte position in the recording at
// which each stroke was written). Both are a 128-byte header followed by one 4-byte
// record per stroke, in the note file's stroke order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

// One loaded stroke-time file. The image holds the file whole; the valid records run
// from index 0 to lastIndex() inclusive (trailing 0x1A padding is not a record).
class StrokeTimeFile {
public:
    static constexpr size_t kHeaderSize = 128;
    static constexpr size_t kRecordSize = 4;

    // Takes a whole file image. A file of 128 bytes or less, or one without a single
    // valid record, leaves the range empty (the job has no records of that kind).
    void Assign(std::string image);
    void Clear();

    [[nodiscard]] bool present() const { return count_ > 0; }
    // Number of valid records (0 when absent).
    size_t count() const { return count_; }
    int32_t lastIndex() const { return static_cast<int32_t>(count_) - 1; }

    // The record of stroke `index`, or nullptr when it does not exist (outside the
    // first..last valid range, or no file).
    const uint8_t* Record(int64_t index) const;
    // The record of stroke `index`, or the last valid record when the stroke lies
    // beyond it (nullptr only when absent).
    const uint8_t* RecordOrLast(int64_t index) const;
    const uint8_t* First() const { return Record(0); }
    const uint8_t* Last() const { return Record(lastIndex()); }
    // Index of a record pointer returned above.
    int64_t IndexOf(const uint8_t* record) const;

    // The header's last byte (used by the time-stamp base rule).
    uint8_t HeaderLastByte() const;
    const std::string& image() const { return image_; }

private:
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(image_.data()); }
    std::string image_;
    size_t count_ = 0;
};

// Reads `path` whole into `out`. Missing, unreadable or too short files leave `out`
// absent; that is not an error.
void LoadStrokeTimeFile(const std::string& path, StrokeTimeFile& out);

// The stroke times of one job.
struct StrokeTimes {
    StrokeTimeFile time;    // .TIM
    StrokeTimeFile avsync;  // .AVS
    void Clear() {
        time.Clear();
        avsync.Clear();
    }
};

// Loads job + ".TIM" and job + ".AVS" (found case-insensitively). `job` is the job's
// path without extension (directory and job name).
void LoadStrokeTimes(const std::string& job, StrokeTimes& out);

// Seconds of a time record: the time of day it holds, hours × 3600 + minutes × 60 +
// seconds from its bytes 0, 1 and 2.
int32_t RecordSeconds(const uint8_t* record);
// The difference `to` − `from` of two time records, in seconds. No correction is made
// for midnight: a job that runs past it gets negative differences.
int32_t RecordDifference(const uint8_t* from, const uint8_t* to);
// The unsigned 32-bit value of an AVSync record.
uint32_t AvsyncValue(const uint8_t* record);

}  // namespace qv
