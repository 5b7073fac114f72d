// Builders for the dictionary maintenance tests: spell-check list files, batch file
// records, personal dictionaries on disk.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/files.h"
#include "dictionaries/dictionary.h"
#include "tests/support/notesfixtures.h"

namespace dmtest {

// A spell-check list of `words` (sorted byte-wise here): block 0 holds the 108-byte
// index, words start at block 1, each ended by a newline and running on across block
// boundaries; one empty block follows the last block of words and counts in the total.
inline std::string MakeSpellList(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    std::string body;
    std::vector<size_t> starts;
    for (const auto& w : words) {
        starts.push_back(body.size());
        body += w + "\n";
    }
    const size_t blockSize = 128;
    size_t wordBlocks = (body.size() + blockSize - 1) / blockSize;
    size_t total = 1 + wordBlocks + 1;
    std::string image(total * blockSize, '\0');
    std::copy(body.begin(), body.end(), image.begin() + blockSize);
    auto blockOf = [&](size_t i) { return static_cast<int>(1 + starts[i] / blockSize); };
    // For each letter and half, the block of the first word at or after it.
    for (int letter = 0; letter < 26; ++letter)
        for (int half = 0; half < 2; ++half) {
            std::string from = std::string(1, static_cast<char>('a' + letter)) + (half ? "m" : "");
            auto it = std::lower_bound(words.begin(), words.end(), from);
            int block = it == words.end() ? static_cast<int>(wordBlocks)
                                          : blockOf(static_cast<size_t>(it - words.begin()));
            qv::PutI16(reinterpret_cast<uint8_t*>(image.data()) + 4 * letter + 2 * half, block);
        }
    qv::PutI16(reinterpret_cast<uint8_t*>(image.data()) + 104, static_cast<int>(total));
    return image;
}

// A batch file record.
inline qv::JobRecord BatchRecord(const qv::StenoOutline& o, const std::string& text, uint8_t flags = 0x40,
                                 int slot = 1) {
    qv::JobRecord r;
    r.setOutline(o);
    r.setText(text);
    r.setFlags(flags);
    r.setBatchSlot(slot);
    r.setForPersonal(1);
    return r;
}

// The entries of a dictionary file: outline (as steno hex) -> decoded text, plus a
// check that every block parses to its end marker.
struct DictContents {
    bool whole = false;
    std::map<std::string, std::string> texts;
    std::vector<qv::DictEntry> entries;
};

inline std::string OutlineHex(const qv::StenoOutline& o) {
    std::string s;
    for (int i = 0; i < o.count; ++i) s += (i ? "/" : "") + o.strokes[i].Hex();
    return s;
}

inline DictContents ReadDictionaryFile(const std::string& path) {
    DictContents c;
    std::string bytes;
    if (!qv::ReadWholeFile(path, bytes) || bytes.size() < qv::kDictHeaderSize + qv::kDictBlockSize ||
        (bytes.size() - qv::kDictHeaderSize) % qv::kDictBlockSize != 0 || bytes[0] != 'V' || bytes[1] != '4')
        return c;
    const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
    uint8_t previous[24];
    bool havePrevious = false;
    for (size_t b = qv::kDictHeaderSize; b < bytes.size(); b += qv::kDictBlockSize) {
        size_t o = b;
        qv::DictEntryView v;
        while (qv::ReadDictEntry(image, o, b + qv::kDictBlockSize, v)) {
            qv::DictEntry e = v.ToEntry();
            uint8_t key[24];
            e.outline.Key(key);
            if (havePrevious && std::memcmp(previous, key, 24) <= 0) return c;  // out of order
            std::memcpy(previous, key, 24);
            havePrevious = true;
            c.texts[OutlineHex(e.outline)] = v.DecodedText();
            c.entries.push_back(e);
            o += v.size;
        }
        // The block must end with its marker.
        if (o + 6 > b + qv::kDictBlockSize || std::memcmp(image + o, qv::kDictEndMarker, 6) != 0) return c;
    }
    c.whole = true;
    return c;
}

}  // namespace dmtest
