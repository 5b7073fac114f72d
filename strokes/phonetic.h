// The phonetic shortcuts for typing steno (phonetic.dat): which letters a typed
// character stands for, on the left and on the right of the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Letter shortcuts for typing steno: a left-hand and a right-hand list of (steno keys,
// letters) pairs, kept in the "V2" image of phonetic.dat.
class PhoneticTable {
public:
    static constexpr size_t kImageSize = 41402;
    static constexpr size_t kEntrySize = 46;
    static constexpr size_t kEntries = 300;
    static constexpr size_t kLeftOffset = 2;
    static constexpr size_t kRightOffset = 2 + kEntries * kEntrySize;
    static constexpr size_t kThirdOffset = 2 + 2 * kEntries * kEntrySize;
    static constexpr const char* kFileName = "phonetic.dat";

    struct Entry {
        std::string keys;     // steno keys, e.g. "TP"
        std::string letters;  // what is typed, e.g. "F"
    };

    PhoneticTable();  // the built-in table
    static PhoneticTable Defaults() { return PhoneticTable(); }
    // From the bytes of phonetic.dat: a "V2" image (shorter files zero-padded), or the
    // older layout of 30 + 30 entries of 12 bytes, converted.
    static PhoneticTable FromFileBytes(std::string_view bytes);
    // Reads `path` (phonetic.dat of the current directory); a missing file gives the
    // built-in table.
    static PhoneticTable Load(const std::string& path = kFileName);

    const std::vector<Entry>& Left() const { return left_; }
    const std::vector<Entry>& Right() const { return right_; }
    const std::vector<uint8_t>& Image() const { return image_; }

private:
    void ReadLists();
    std::vector<uint8_t> image_;
    std::vector<Entry> left_, right_;
};

}  // namespace qv
