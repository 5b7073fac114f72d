/*
 * Builds the word-list image and answers the list dialog's questions from one held in memory.
 * BuildSpellList filters and sorts the words, packs them into blocks and writes the index;
 * SpellList finds words again through that index. Both sides must agree on the grouping by first
 * and second letter and on the lower-cased byte order. The index readers do not check the image
 * size, so Load must have returned true before they are called.
 */
#include "reference/spelllist.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/files.h"

namespace qv {

namespace {

// Code page 1252: accented capitals lie 32 below their small letters, so 0xC9 becomes 0xE9. 0xD7
// is the multiplication sign and stays, while 0x8A, 0x8C, 0x8E and 0x9F have partners at other
// distances.
unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

// The inverse of LowerByte. 0xF7 is the division sign, and 0xDF has no capital in this code page,
// so both stay as they are.
unsigned char UpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
    if (c == 0xFF) return 0x9F;
    return c;
}

bool IsUpperByte(unsigned char c) { return LowerByte(c) != c; }

std::string LowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string SpellListLower(std::string_view s) { return LowerText(s); }

// The previous list is dropped first, so a failed load does not bring it back.
bool SpellList::Load(const std::string& path) {
    image_.clear();
    if (!ReadWholeFile(path, image_)) return false;
    return image_.size() >= kSpellIndexSize;
}

int SpellList::StartBlock(std::string_view lowerWord) const {
    if (lowerWord.empty() || lowerWord[0] < 'a' || lowerWord[0] > 'z') return -1;
    size_t letter = static_cast<size_t>(lowerWord[0] - 'a');
    // Compared unsigned, so accented second letters count as "from m on". For "house" the letter
    // is 7 and "o" is past "m", giving index offset 4 * 7 + 2 = 30.
    bool second = lowerWord.size() > 1 && static_cast<unsigned char>(lowerWord[1]) >= 'm';
    return GetU16(reinterpret_cast<const uint8_t*>(image_.data()) + 4 * letter + (second ? 2 : 0));
}

int SpellList::FirstWordBlock() const { return GetU16(reinterpret_cast<const uint8_t*>(image_.data())); }

int SpellList::TotalBlocks() const { return GetU16(reinterpret_cast<const uint8_t*>(image_.data()) + 104); }

bool SpellList::FirstCompleteWord(int block, std::string& word) const {
    size_t start = static_cast<size_t>(block) * kSpellBlockSize;
    if (block < 0 || start >= image_.size()) return false;
    size_t end = std::min(start + kSpellBlockSize, image_.size());
    // The bytes up to the first newline may be the tail of a word begun in the block before, so
    // the word is taken after it.
    size_t first = image_.find('\n', start);
    if (first == std::string::npos || first >= end) return false;
    size_t second = image_.find('\n', first + 1);
    if (second == std::string::npos) return false;
    word = image_.substr(first + 1, second - first - 1);
    return true;
}

std::vector<std::string> SpellList::WordsFrom(int block) const {
    std::vector<std::string> words;
    if (block < 0) return words;
    size_t start = static_cast<size_t>(block) * kSpellBlockSize;
    if (start >= image_.size()) return words;
    size_t end = std::min(start + kSpellListWindow, image_.size());
    size_t at;
    // Elsewhere a block may open in the middle of a word, so reading begins after its first
    // newline; the first word block has no word running into it.
    if (block == FirstWordBlock()) {
        at = start;
    } else {
        size_t nl = image_.find('\n', start);
        if (nl == std::string::npos || nl >= end) return words;
        at = nl + 1;
    }
    while (at < end) {
        size_t nl = image_.find('\n', at);
        // A word whose newline lies outside the window is left out. The zero padding after the
        // last word holds no newline, so reading ends there too.
        if (nl == std::string::npos || nl >= end) break;
        if (nl > at) words.push_back(image_.substr(at, nl - at));
        at = nl + 1;
    }
    return words;
}

int SpellList::ShownBlock(std::string_view lowerWord) const {
    int block = StartBlock(lowerWord);
    if (block < 0) return -1;
    for (;; ++block) {
        if (static_cast<size_t>(block) * kSpellBlockSize >= image_.size()) break;
        std::string first;
        // Lists may hold capitalised names among lower-case words (sorted by their
        // lower-cased bytes), so the block's first word is compared lower-cased too.
        if (FirstCompleteWord(block, first) && LowerText(first) > lowerWord) break;
    }
    // With a total of 12, words fill blocks 1 to 10. A scan that ran to the end stops at 12, goes
    // back to 9 and is capped at 7, so the four-block window covers 7 to 10. The lower limit must
    // come last: in a short list the total minus 5 can be below the first word block or even
    // negative.
    block -= 3;
    block = std::min(block, TotalBlocks() - 5);
    block = std::max(block, FirstWordBlock());
    return block;
}

bool IsSpellListWord(std::string_view w) {
    if (w.empty() || w.size() > 60) return false;
    // The index has entries for a to z only, so a word starting with an accented letter could not
    // be found.
    unsigned char first = LowerByte(static_cast<unsigned char>(w[0]));
    if (first < 'a' || first > 'z') return false;
    if (w.size() >= 2 && w.substr(w.size() - 2) == "'s") return false;
    for (unsigned char c : w) {
        // A byte counts as a letter when either case mapping changes it; 0xDF is named because
        // neither does.
        bool letter = LowerByte(c) != c || UpperByte(c) != c || c == 0xDF;
        if (!letter && c != '\'' && c != '-') return false;
    }
    return true;
}

std::string BuildSpellList(std::vector<std::string> words, size_t* kept) {
    std::erase_if(words, [](const std::string& w) { return !IsSpellListWord(w); });
    // Sorting on the pair puts "Polish" before "polish" and keeps both; only identical spellings
    // are merged.
    std::vector<std::pair<std::string, std::string>> keyed;  // lower-cased, as written
    keyed.reserve(words.size());
    for (std::string& w : words) keyed.emplace_back(LowerText(w), std::move(w));
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    if (kept) *kept = keyed.size();

    // Words run on from the first block after the index; each of the 52 groups (first
    // letter, second letter below "m" or from "m" on) starts at the block holding its
    // first word, an empty group at the next group's start.
    std::string stream;
    constexpr int kGroups = 52;
    std::vector<size_t> groupStart(kGroups + 1, SIZE_MAX);
    for (const auto& [lower, word] : keyed) {
        // Must match StartBlock's choice: "apple" goes to group 1, "zebra" to group 50.
        int group = 2 * (lower[0] - 'a') + (lower.size() > 1 && static_cast<unsigned char>(lower[1]) >= 'm' ? 1 : 0);
        if (groupStart[static_cast<size_t>(group)] == SIZE_MAX) groupStart[static_cast<size_t>(group)] = stream.size();
        stream += word;
        stream += '\n';
    }
    // The end mark is the last byte, not one past it. With 256 bytes of words, 255 / 128 keeps
    // trailing empty groups in the second word block, where 256 / 128 would point them at the
    // empty block.
    groupStart[kGroups] = stream.empty() ? 0 : stream.size() - 1;
    // Runs downwards so that a row of empty groups passes the next filled group's start along.
    for (int g = kGroups - 1; g >= 0; --g)
        if (groupStart[static_cast<size_t>(g)] == SIZE_MAX)
            groupStart[static_cast<size_t>(g)] = groupStart[static_cast<size_t>(g) + 1];

    // Rounded up: 300 bytes take 3 blocks. An empty list still gets one, so the index has a block
    // to point to.
    const size_t wordBlocks = std::max<size_t>(1, (stream.size() + kSpellBlockSize - 1) / kSpellBlockSize);
    // The index block, the word blocks and one empty block the dialog never reads past.
    const size_t total = 1 + wordBlocks + 1;
    if (total > 0xFFFF) {  // block numbers are 16-bit
        if (kept) *kept = 0;
        return {};
    }
    std::string image(total * kSpellBlockSize, '\0');
    auto* index = reinterpret_cast<uint8_t*>(image.data());
    // The added 1 steps over the index block: a group starting at byte 300 is in block 1 + 2 = 3.
    for (int g = 0; g < kGroups; ++g)
        PutI16(index + 2 * g, static_cast<int>(1 + groupStart[static_cast<size_t>(g)] / kSpellBlockSize));
    PutI16(index + 104, static_cast<int>(total));
    // Overwrites zeros in place without changing the image's size; what is left of the last word
    // block stays zero.
    image.replace(kSpellBlockSize, stream.size(), stream);
    return image;
}

std::string SpellCheckCaption(const std::string& listName, const std::string& word) {
    std::string shown = listName == "master" ? "english" : listName;
    if (!shown.empty()) shown[0] = static_cast<char>(UpperByte(static_cast<unsigned char>(shown[0])));
    return shown + ": " + word;
}

// Letters are paired by byte position, and capitals already in the item stay: "McD" typed over
// "mcdonald" gives "McDonald".
std::string CarryCapitals(std::string_view typed, std::string_view item) {
    std::string out(item);
    for (size_t i = 0; i < typed.size() && i < out.size(); ++i)
        if (IsUpperByte(static_cast<unsigned char>(typed[i])))
            out[i] = static_cast<char>(UpperByte(static_cast<unsigned char>(out[i])));
    return out;
}

}  // namespace qv
