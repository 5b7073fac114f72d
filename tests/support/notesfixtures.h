// Small builders for steno test data: strokes from steno letters, note file images,
// block dictionaries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionaries/dictionary.h"
#include "strokes/notefile.h"
#include "strokes/stroke.h"

namespace notestest {

// A stroke from steno letters in steno order: "T-S", "KWR", "AO", "#ST", "*". Each
// letter takes the first key column after the previous one; "-" skips to the right
// bank; "#" is the number bar; "!" the mark key.
inline qv::StenoStroke St(std::string_view keys) {
    static constexpr std::string_view kKeys = " #STKPWHRAO*EUFRPBLGTSDZ";
    qv::StenoStroke s;
    size_t at = 1;
    for (char c : keys) {
        if (c == '!') {
            s.SetColumn(0);
            continue;
        }
        if (c == '-') {
            at = std::max<size_t>(at, 14);
            continue;
        }
        size_t col = kKeys.find(c, at);
        if (col == std::string_view::npos) throw std::runtime_error("bad steno in test: " + std::string(keys));
        s.SetColumn(static_cast<int>(col));
        at = col + 1;
    }
    return s;
}

inline qv::StenoOutline Outline(std::initializer_list<const char*> strokes) {
    qv::StenoOutline o;
    for (const char* k : strokes) o.strokes[o.count++] = St(k);
    return o;
}

inline qv::StenoOutline Outline(std::initializer_list<qv::StenoStroke> strokes) {
    qv::StenoOutline o;
    for (const auto& s : strokes) o.strokes[o.count++] = s;
    return o;
}

struct Rec {
    qv::StenoStroke stroke;
    uint8_t flags = 0;
};

inline std::string Raw(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t flags = 0) {
    return std::string{static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(flags)};
}

inline std::string NoteHeader(const std::string& code = "RJONES") {
    std::string h(qv::kNoteHeaderSize, '\0');
    std::memcpy(h.data(), code.data(), code.size());
    return h;
}

inline std::string NoteImage(const std::vector<qv::StenoStroke>& strokes, const std::string& code = "RJONES",
                             const std::string& tail = "") {
    std::string img = NoteHeader(code);
    for (const auto& s : strokes) img += Raw(s.bytes[0], s.bytes[1], s.bytes[2]);
    return img + tail;
}

inline qv::DictEntry Entry(const qv::StenoOutline& o, const std::string& text) {
    qv::DictEntry e;
    e.outline = o;
    e.text = text;
    return e;
}

// Sorts entries in the dictionary's descending key order and packs them.
inline std::string DictImage(std::vector<qv::DictEntry> entries, std::string header = qv::NewDictHeader()) {
    std::sort(entries.begin(), entries.end(), [](const qv::DictEntry& a, const qv::DictEntry& b) {
        uint8_t ka[24], kb[24];
        a.outline.Key(ka);
        b.outline.Key(kb);
        return std::memcmp(ka, kb, 24) > 0;
    });
    std::string out = std::move(header);
    qv::BlockPacker packer(out);
    for (const auto& e : entries) packer.Add(e);
    packer.Finish(true);
    return out;
}

}  // namespace notestest
