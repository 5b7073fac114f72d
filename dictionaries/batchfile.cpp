/*
 * Keeps a queue of 128-byte job records in one file whose first 128 bytes are the header. Open
 * leaves the header fields read from disk and clamped to the file's size. Append reads them again,
 * writes the record and then stores the advanced slot number. The read and write methods return
 * false while no file is open.
 */
#include "dictionaries/batchfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/files.h"

namespace qv {

BatchFile::~BatchFile() { Close(); }

std::array<uint8_t, BatchFile::kHeaderSize> BatchFile::HeaderImage() const {
    std::array<uint8_t, kHeaderSize> h{};
    h[0] = 'V';
    h[1] = '2';
    PutI32(&h[3], nextSlot);
    PutI32(&h[7], secondSlot);
    // Four names of 25 bytes from offset 28 end exactly at 128, the header's size.
    for (int k = 0; k < kJobNames; ++k) PutText(&h[28 + kJobNameSize * k], kJobNameSize, jobNames[k]);
    return h;
}

bool BatchFile::ParseHeader(const std::array<uint8_t, kHeaderSize>& h) {
    if (HeaderSortsBefore(h.data(), h.size(), "V2")) {
        // The older 84-byte header: 16-bit slot numbers at 0 and 4, four 11-byte
        // length-prefixed job names from 40.
        nextSlot = GetI16(&h[0]);
        secondSlot = GetI16(&h[4]);
        for (int k = 0; k < kJobNames; ++k) {
            const uint8_t* p = &h[40 + 11 * k];
            // Byte 0 of the 11 is the length, so at most 10 text bytes follow; the cap keeps a
            // larger length from running into the next name.
            size_t len = std::min<size_t>(p[0], 10);
            jobNames[k] = GetText(p + 1, len);
        }
        return true;
    }
    nextSlot = GetI32(&h[3]);
    secondSlot = GetI32(&h[7]);
    for (int k = 0; k < kJobNames; ++k) jobNames[k] = GetText(&h[28 + kJobNameSize * k], kJobNameSize);
    return false;
}

int64_t BatchFile::FileSize() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return st.st_size;
}

void BatchFile::Clamp() {
    int64_t slots = FileSize() / static_cast<int64_t>(kHeaderSize);
    // A file of 384 bytes has 3 slots, header included, so nextSlot may be at most 3, which is the
    // end of the file; more would leave a gap.
    if (nextSlot > slots) nextSlot = static_cast<int32_t>(slots);
    // Slot 0 is the header: records never go there.
    if (nextSlot < 1) nextSlot = 1;
    if (secondSlot > nextSlot) secondSlot = nextSlot - 1;
    // Also catches the 0 that the line above yields when nextSlot is 1.
    if (secondSlot <= 0 || secondSlot > slots) secondSlot = 1;
}

bool BatchFile::Open(const std::string& path) {
    Close();
    std::string resolved = ResolveFileName(path);
    fd_ = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_DSYNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    if (FileSize() == 0) {
        nextSlot = 1;
        secondSlot = 1;
        jobNames = {};
        if (!WriteHeader()) {
            Close();
            return false;
        }
    }
    if (!ReadHeader()) {
        Close();
        return false;
    }
    return true;
}

void BatchFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool BatchFile::ReadHeader() {
    if (fd_ < 0) return false;
    std::array<uint8_t, kHeaderSize> h{};
    ssize_t r = ::pread(fd_, h.data(), h.size(), 0);
    if (r < 0) return false;
    // A short read is accepted: the bytes beyond it stay zero in `h`, so an 84-byte older header
    // can still be parsed.
    bool old = ParseHeader(h);
    Clamp();
    if (old) return WriteHeader();
    return true;
}

bool BatchFile::WriteHeader() {
    if (fd_ < 0) return false;
    auto h = HeaderImage();
    return WriteFullyAt(fd_, h.data(), h.size(), 0);
}

bool BatchFile::ReadRecord(int64_t slot, JobRecord& record) const {
    if (fd_ < 0 || slot < 1) return false;
    return ReadFullyAt(fd_, record.bytes.data(), JobRecord::kSize, static_cast<off_t>(slot * JobRecord::kSize));
}

bool BatchFile::WriteRecord(int64_t slot, const JobRecord& record) {
    if (fd_ < 0 || slot < 1) return false;
    return WriteFullyAt(fd_, record.bytes.data(), JobRecord::kSize, static_cast<off_t>(slot * JobRecord::kSize));
}

bool BatchFile::Append(const JobRecord& record) {
    if (!ReadHeader()) return false;
    // The record goes out before the header. If the header write then fails, the slot number on
    // disk is still the old one, and the next Append reads it back and reuses the slot.
    if (!WriteRecord(nextSlot, record)) return false;
    ++nextSlot;
    return WriteHeader();
}

}  // namespace qv
