// The personal dictionary's batch file (name + ".BTH"): entries queued while reading
// notes for the personal dictionary update at Close. Open from Open to Close; records
// are written in place, straight through to the disk.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dictionaries/dictionary.h"

namespace qv {

class BatchFile {
public:
    static constexpr size_t kHeaderSize = 128;
    static constexpr size_t kJobNameSize = 25;
    static constexpr int kJobNames = 4;

    BatchFile() = default;
    ~BatchFile();
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;

    // Opens (creating it with a fresh header when missing) the batch file; an older
    // header is converted and rewritten; the slot numbers are then clamped.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }

    // The header fields: next record slot (slot s lies at s * 128), a second slot
    // number and four job names.
    int32_t nextSlot = 1;
    int32_t secondSlot = 1;
    std::array<std::string, kJobNames> jobNames;

    [[nodiscard]] bool ReadHeader();
    [[nodiscard]] bool WriteHeader();
    int64_t FileSize() const;
    [[nodiscard]] bool ReadRecord(int64_t slot, JobRecord& record) const;
    [[nodiscard]] bool WriteRecord(int64_t slot, const JobRecord& record);
    // Reads the header, writes the record at the next slot, moves the next slot on and
    // rewrites the header.
    [[nodiscard]] bool Append(const JobRecord& record);

    // The header bytes for the fields above.
    std::array<uint8_t, kHeaderSize> HeaderImage() const;
    // Reads the fields from header bytes (either layout); true when it was the older one.
    [[nodiscard]] bool ParseHeader(const std::array<uint8_t, kHeaderSize>& bytes);

private:
    void Clamp();
    int fd_ = -1;
};

}  // namespace qv
