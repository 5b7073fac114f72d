/*
 * Keeps the phonetic shortcuts as one fixed-size image and derives the left and right lists from
 * it. Both ways of building a table, from the built-in pairs or from file bytes, fill the image
 * first and call ReadLists last, so the lists mirror the image. Older files are converted entry by
 * entry into the same layout, so ReadLists knows just one format.
 */
#include "strokes/phonetic.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/files.h"
#include "common/text.h"

namespace qv {

namespace {

struct DefaultPair {
    const char* keys;
    const char* letters;
};

// Longer key groups stand before the shorter ones they begin with ("TPHR", "TPH", "TP"), and this
// order carries over into the lists.
constexpr DefaultPair kDefaultLeft[] = {
    {"SKWR", "J"}, {"SR", "V"},   {"TKPW", "G"}, {"TPHR", "FL"}, {"TPH", "N"}, {"TK", "D"}, {"TP", "F"}, {"KWR", "Y"},
    {"PW", "B"},   {"PHR", "PL"}, {"PH", "M"},   {"HR", "L"},    {"KR", "C"},  {"KW", "Q"}, {"KP", "X"},
};
constexpr DefaultPair kDefaultRight[] = {
    {"EU", "I"}, {"PBLG", "J"}, {"PL", "M"}, {"PB", "N"}, {"BGS", "X"}, {"BG", "K"},
};

// Older phonetic.dat: 30 left then 30 right entries of 12 bytes each: a length byte and
// up to 7 steno characters, a length byte and up to 3 letters.
constexpr size_t kOldEntries = 30;
constexpr size_t kOldEntrySize = 12;

void PutEntry(std::vector<uint8_t>& image, size_t listOffset, size_t index, std::string_view keys,
              std::string_view letters) {
    // The index is not checked and must stay below kEntries. Right entry 1 starts at 13802 + 46 =
    // 13848.
    uint8_t* p = image.data() + listOffset + index * PhoneticTable::kEntrySize;
    PutText(p, 23, keys);
    PutText(p + 23, 23, letters);
}


}  // namespace

PhoneticTable::PhoneticTable() : image_(kImageSize, 0) {
    image_[0] = 'V';
    image_[1] = '2';
    size_t i = 0;
    for (const auto& e : kDefaultLeft) PutEntry(image_, kLeftOffset, i++, e.keys, e.letters);
    i = 0;
    for (const auto& e : kDefaultRight) PutEntry(image_, kRightOffset, i++, e.keys, e.letters);
    ReadLists();
}

PhoneticTable PhoneticTable::FromFileBytes(std::string_view bytes) {
    PhoneticTable t;
    // The constructor has already put the built-in pairs in the image; without this wipe they
    // would show through behind a short file.
    std::fill(t.image_.begin(), t.image_.end(), 0);
    if (bytes.size() >= 2 && bytes[0] == 'V' && bytes[1] == '2') {
        std::memcpy(t.image_.data(), bytes.data(), std::min(bytes.size(), kImageSize));
    } else {
        std::string old(bytes.substr(0, std::min(bytes.size(), kImageSize)));
        // Cuts or zero-pads to 720 bytes, so the loops below can read all 60 entries; the right
        // list starts at byte 360.
        old.resize(2 * kOldEntries * kOldEntrySize, '\0');
        t.image_[0] = 'V';
        t.image_[1] = '2';
        for (size_t list = 0; list < 2; ++list) {
            for (size_t i = 0; i < kOldEntries; ++i) {
                const char* p = old.data() + (list * kOldEntries + i) * kOldEntrySize;
                // The cast keeps length bytes above 127 from turning negative, and the caps keep
                // both views inside their 12-byte entry.
                size_t keyLen = std::min<size_t>(static_cast<uint8_t>(p[0]), 7);
                size_t letterLen = std::min<size_t>(static_cast<uint8_t>(p[8]), 3);
                PutEntry(t.image_, list == 0 ? kLeftOffset : kRightOffset, i, std::string_view(p + 1, keyLen),
                         std::string_view(p + 9, letterLen));
            }
        }
    }
    t.ReadLists();
    return t;
}

PhoneticTable PhoneticTable::Load(const std::string& path) {
    std::string bytes;
    if (!ReadFilePrefix(ResolveFileName(path), bytes, kImageSize)) return PhoneticTable();
    return FromFileBytes(bytes);
}

void PhoneticTable::ReadLists() {
    auto read = [&](size_t offset, std::vector<Entry>& out) {
        out.clear();
        for (size_t i = 0; i < kEntries; ++i) {
            const uint8_t* p = image_.data() + offset + i * kEntrySize;
            std::string keys = GetText(p, 23);
            // The first entry without keys ends the list; later ones stay in the image but are not
            // listed.
            if (keys.empty()) break;
            out.push_back({keys, GetText(p + 23, 23)});
        }
    };
    read(kLeftOffset, left_);
    read(kRightOffset, right_);
}

}  // namespace qv
