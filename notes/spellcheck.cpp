/*
 * Looks up a typed word in an installed word list and offers the words around it. SpellList keeps
 * the file in memory: an index of 16-bit block numbers, then words separated by line feeds and cut
 * into blocks without regard to word ends. SpellCheckDialog::Open loads the list, has ShownBlock
 * pick a starting block and WordsFrom read the words from there, then marks the match; Choose
 * returns the picked word with the typed capitals.
 */
#include "notes/spellcheck.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/files.h"
#include "common/ui.h"

namespace qv {

namespace {

// Lower case for code page 1252. The accented letters also lie 32 apart, except D7, which is the
// multiplication sign; 8A, 8C and 8E lie 16 apart, and 9F pairs with FF.
unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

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

// The other methods read the index without a size check, so they may be called only after this has
// returned true.
bool SpellList::Load(const std::string& path) {
    image_.clear();
    if (!ReadWholeFile(path, image_)) return false;
    return image_.size() >= kSpellIndexSize;
}

// The index holds two numbers per letter, for second letters below "m" and from "m" on: "cotton"
// reads offset 4 * 2 + 2 = 10. A word that does not start with a to z gives -1.
int SpellList::StartBlock(std::string_view lowerWord) const {
    if (lowerWord.empty() || lowerWord[0] < 'a' || lowerWord[0] > 'z') return -1;
    size_t letter = static_cast<size_t>(lowerWord[0] - 'a');
    bool second = lowerWord.size() > 1 && static_cast<unsigned char>(lowerWord[1]) >= 'm';
    return GetU16(reinterpret_cast<const uint8_t*>(image_.data()) + 4 * letter + (second ? 2 : 0));
}

int SpellList::FirstWordBlock() const { return GetU16(reinterpret_cast<const uint8_t*>(image_.data())); }

// The total stands behind the 26 letters of 4 bytes each, at offset 104.
int SpellList::TotalBlocks() const { return GetU16(reinterpret_cast<const uint8_t*>(image_.data()) + 104); }

// A block can begin inside a word, so the first word taken is the one after the first line feed.
// It may run on into the next block.
bool SpellList::FirstCompleteWord(int block, std::string& word) const {
    size_t start = static_cast<size_t>(block) * kSpellBlockSize;
    if (block < 0 || start >= image_.size()) return false;
    size_t end = std::min(start + kSpellBlockSize, image_.size());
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
    // The first word block begins with a whole word, so nothing is skipped there.
    if (block == FirstWordBlock()) {
        at = start;
    } else {
        size_t nl = image_.find('\n', start);
        if (nl == std::string::npos || nl >= end) return words;
        at = nl + 1;
    }
    while (at < end) {
        size_t nl = image_.find('\n', at);
        // A word that does not end within the window is left out rather than shown in part.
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
        // This block already starts beyond the word, so the word belongs before this point.
        if (FirstCompleteWord(block, first) && std::string_view(first) > lowerWord) break;
    }
    // Steps back to show words ahead of the typed one. Stopping at block 40 gives 37; with 41
    // blocks in total the next line makes it 36. The lower limit comes last and so wins in a short
    // list.
    block -= 3;
    block = std::min(block, TotalBlocks() - 5);
    block = std::max(block, FirstWordBlock());
    return block;
}

bool SpellCheckDialog::Open(const std::string& name, const std::string& typedWord, UserInterface& ui) {
    listName = name;
    word = typedWord;
    items.clear();
    selected = -1;
    top = 0;
    caption = SpellCheckCaption(name, typedWord);
    std::string path = FindInstalledFile(name + ".dct");
    SpellList list;
    if (path.empty() || !list.Load(path)) {
        ui.Tell("Quorvanta - Master", "Dictionary not Found");
        return false;
    }
    const std::string lower = LowerText(typedWord);
    int block = list.ShownBlock(lower);
    if (block < 0) return false;
    items = list.WordsFrom(block);
    for (size_t i = 0; i < items.size(); ++i) {
        std::string item = LowerText(items[i]);
        if (item == lower) {
            selected = top = static_cast<int>(i);
            break;
        }
        // No exact match: the list opens at the first greater word, and selected stays -1.
        if (item > lower) {
            top = static_cast<int>(i);
            break;
        }
    }
    return true;
}

std::string SpellCheckDialog::Choose(int item) const {
    // An index outside the list, such as -1 for no selection, gives back the typed word.
    if (item < 0 || static_cast<size_t>(item) >= items.size()) return word;
    return CarryCapitals(word, items[static_cast<size_t>(item)]);
}

std::string SpellCheckCaption(const std::string& listName, const std::string& word) {
    std::string shown = listName == "master" ? "english" : listName;
    if (!shown.empty()) shown[0] = static_cast<char>(UpperByte(static_cast<unsigned char>(shown[0])));
    return shown + ": " + word;
}

// Works by position: typed "TEH" and item "their" give "THEir". Capitals the item already has are
// kept.
std::string CarryCapitals(std::string_view typed, std::string_view item) {
    std::string out(item);
    for (size_t i = 0; i < typed.size() && i < out.size(); ++i)
        if (IsUpperByte(static_cast<unsigned char>(typed[i])))
            out[i] = static_cast<char>(UpperByte(static_cast<unsigned char>(out[i])));
    return out;
}

}  // namespace qv
