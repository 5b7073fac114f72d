/*
 * Loads the two stroke-time files into memory and gives access to their records by stroke index.
 * Assign settles the number of valid records once, and the lookups check against that count.
 * Record pointers point into the stored image, so they are valid only until the next Assign or
 * Clear.
 */
#include "audio/stroketimes.h"

#include "common/bytes.h"
#include "common/files.h"

namespace qv {

namespace {

bool IsPadding(const uint8_t* r) { return r[0] == 0x1A && r[1] == 0x1A && r[2] == 0x1A; }

}  // namespace

void StrokeTimeFile::Assign(std::string image) {
    image_ = std::move(image);
    count_ = 0;
    if (image_.size() <= kHeaderSize) {
        image_.clear();
        return;
    }
    // The division drops an incomplete last record: 138 bytes leave 10 after the header, which
    // makes 2 records.
    size_t records = (image_.size() - kHeaderSize) / kRecordSize;
    // Trailing end-of-file padding is not part of the records.
    while (records > 0 && IsPadding(Bytes() + kHeaderSize + (records - 1) * kRecordSize)) --records;
    count_ = records;
    if (count_ == 0) image_.clear();
}

void StrokeTimeFile::Clear() {
    image_.clear();
    count_ = 0;
}

const uint8_t* StrokeTimeFile::Record(int64_t index) const {
    // Negative values are rejected before the cast, which would turn them into huge unsigned
    // numbers.
    if (index < 0 || static_cast<uint64_t>(index) >= count_) return nullptr;
    return Bytes() + kHeaderSize + static_cast<size_t>(index) * kRecordSize;
}

const uint8_t* StrokeTimeFile::RecordOrLast(int64_t index) const {
    if (count_ == 0) return nullptr;
    if (index < 0) index = 0;
    if (static_cast<uint64_t>(index) >= count_) index = lastIndex();
    return Record(index);
}

int64_t StrokeTimeFile::IndexOf(const uint8_t* record) const {
    return (record - (Bytes() + kHeaderSize)) / static_cast<int64_t>(kRecordSize);
}

uint8_t StrokeTimeFile::HeaderLastByte() const { return present() ? Bytes()[kHeaderSize - 1] : 0; }

void LoadStrokeTimeFile(const std::string& path, StrokeTimeFile& out) {
    // Cleared first, so a failed read cannot leave the previous file's records behind.
    out.Clear();
    std::string image;
    if (!ReadWholeFile(ResolveFileName(path), image)) return;
    out.Assign(std::move(image));
}

void LoadStrokeTimes(const std::string& job, StrokeTimes& out) {
    LoadStrokeTimeFile(job + ".TIM", out.time);
    LoadStrokeTimeFile(job + ".AVS", out.avsync);
}

int32_t RecordSeconds(const uint8_t* r) { return r[0] * 3600 + r[1] * 60 + r[2]; }

int32_t RecordDifference(const uint8_t* from, const uint8_t* to) {
    int32_t h = static_cast<int32_t>(to[0]) - from[0];
    int32_t m = static_cast<int32_t>(to[1]) - from[1];
    int32_t s = static_cast<int32_t>(to[2]) - from[2];
    // Negative parts balance out in the sum: from 1:59:50 to 2:00:10 the parts are 1, -59 and -40,
    // giving (60 - 59) * 60 - 40 = 20.
    return (h * 60 + m) * 60 + s;
}

uint32_t AvsyncValue(const uint8_t* record) { return GetU32(record); }

}  // namespace qv
