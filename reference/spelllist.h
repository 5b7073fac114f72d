// The spell-check word lists (name + ".dct" in the data directory: "master", "medical",
// "legal"): reading, building, and the case rules the list dialog applies.
//
// List file: a 108-byte index (for each letter a to z two 16-bit block numbers: where
// the words with a second letter below "m" begin and where those with a second letter
// from "m" on begin; the first number is also the first word block; then the total
// number of blocks at 104), then 128-byte blocks of sorted words, each ended by a
// newline, a word running across a block boundary where it falls. The dialog shows at
// most the blocks up to 2 before the total, so the total counts one empty block after
// the last block of words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr size_t kSpellIndexSize = 108;
inline constexpr size_t kSpellBlockSize = 128;
inline constexpr size_t kSpellListWindow = 512;

// A word list read whole.
class SpellList {
public:
    // Reads `path`; false when it cannot be read or is shorter than its index.
    [[nodiscard]] bool Load(const std::string& path);
    // The block where words starting with `lowerWord`'s first letter (and its second
    // letter below or from "m") begin; -1 when the first character is not a to z.
    int StartBlock(std::string_view lowerWord) const;
    int FirstWordBlock() const;
    int TotalBlocks() const;
    // The first complete word of a block (between its first and second newline, the
    // second possibly in a later block); false when the block has none.
    [[nodiscard]] bool FirstCompleteWord(int block, std::string& word) const;
    // Every complete word of the 512 bytes from `block` on. At the first word block the
    // start of the block counts as a word boundary.
    std::vector<std::string> WordsFrom(int block) const;
    // The block the list dialog shows words from for `lowerWord`: from the start block
    // the first block whose first complete word sorts after the word (or the end), then
    // 3 blocks back, not later than 5 blocks before the total and not before the first
    // word block. -1 when the word has no start block.
    int ShownBlock(std::string_view lowerWord) const;

private:
    std::string image_;
};

// A word the lists can hold: letters (code page 1252), apostrophes and hyphens, starting
// with a letter a to z once lower-cased, at most 60 bytes; possessives ("'s") are left out.
[[nodiscard]] bool IsSpellListWord(std::string_view cp1252);

// A list file image holding the acceptable words of `words` (code page 1252), sorted
// by their lower-cased bytes, each word once; `kept` receives the number of words held.
// Empty when the words need more blocks than 16-bit block numbers reach.
std::string BuildSpellList(std::vector<std::string> words, size_t* kept = nullptr);

// The bytes lower-cased as the lists sort them (code page 1252 letters included).
std::string SpellListLower(std::string_view s);

// "english" for "master", else the name, first letter upper-cased, then ": " and the word.
std::string SpellCheckCaption(const std::string& listName, const std::string& word);
// For each position where `typed` has an upper-case letter, that letter of `item` is
// upper-cased (code page 1252 letters included).
std::string CarryCapitals(std::string_view typed, std::string_view item);

}  // namespace qv
