/*
 * Cuts text lines into tokens, drops those on a common-word list and threads the rest, with their
 * references, into sorted linked lists held as packed bytes inside large blocks. A token passes
 * from ForEachToken through Normalise and a common-word check in Find to AddWord, which either
 * links a new node or extends the reference chain of a known one. Records name each other by block
 * number and offset, where offset 0 means none. The lists are sorted on lower-case bytes, so
 * FinishWordIndex, which raises letters in place, must come after the last line and ends further
 * indexing. Iteration then runs on one shared pair of cursors, so only one walk can be in progress
 * at a time.
 */
#include "wordindex/wordindex.h"

#include <array>
#include <cstring>
#include <iterator>
#include <new>

#include "common/bytes.h"
#include "common/files.h"
#include "common/ui.h"

namespace qv {

namespace {

// The accented letters that count as letters (code page 1252): each lower-case letter
// and its capital, in the order of the product's accent table.
constexpr unsigned char kAccentLower[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
                                          0xEF, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF9, 0xFA, 0xFB, 0xFC};
constexpr unsigned char kAccentUpper[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
                                          0xCF, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC};
// The two arrays are paired by position, so an accent added to one needs its partner at the same
// place in the other.
static_assert(sizeof kAccentLower == 23 && sizeof kAccentUpper == 23);

// A kind of 0 marks a character that is not a word character; IsWordChar tests for nothing else.
enum : uint8_t { kLower = 1, kUpper = 2, kDigitOrDollar = 4 };

struct CharTables {
    std::array<uint8_t, 256> kind{};     // kLower / kUpper / kDigitOrDollar
    std::array<uint8_t, 256> toLower{};  // A-Z and accented capitals lowered, the rest unchanged
    std::array<uint8_t, 256> toUpper{};  // a-z and accented lower case raised, the rest unchanged
    constexpr CharTables() {
        for (int c = 0; c < 256; ++c) {
            toLower[c] = static_cast<uint8_t>(c);
            toUpper[c] = static_cast<uint8_t>(c);
        }
        for (int c = 'a'; c <= 'z'; ++c) {
            kind[c] = kLower;
            toUpper[c] = static_cast<uint8_t>(c - 'a' + 'A');
        }
        for (int c = 'A'; c <= 'Z'; ++c) {
            kind[c] = kUpper;
            toLower[c] = static_cast<uint8_t>(c - 'A' + 'a');
        }
        for (int c = '0'; c <= '9'; ++c) kind[c] = kDigitOrDollar;
        kind['$'] = kDigitOrDollar;
        for (size_t k = 0; k < sizeof kAccentLower; ++k) {
            kind[kAccentLower[k]] = kLower;
            kind[kAccentUpper[k]] = kUpper;
            toUpper[kAccentLower[k]] = kAccentUpper[k];
            toLower[kAccentUpper[k]] = kAccentLower[k];
        }
    }
};

constexpr CharTables kChars;

// Bit 0 of the case flags. The per-letter bits 0x80 >> i stop at i = 5 (0x04), so they never run
// into it.
constexpr uint8_t kAllCapitals = 0x01;
constexpr unsigned char kSentinelByte = 0xFF;
// The sentinel sits at offset 1 because offset 0 has to stay free to mean "no record".
constexpr uint32_t kSentinelOffset = 1;

// Node field offsets.
constexpr uint32_t kNodeNext = 0;
constexpr uint32_t kNodeNextBlock = 4;
constexpr uint32_t kNodeFirstReference = 8;
constexpr uint32_t kNodeCount = 12;
constexpr uint32_t kNodeFlags = 16;
// The word follows the one-byte flags directly, so nodes and references have no padding and can
// start at odd addresses. Their multi-byte fields are therefore reached through the Get and Put
// helpers, not through a struct.
constexpr uint32_t kNodeWord = 17;
// Reference field offsets.
constexpr uint32_t kRefNext = 0;
constexpr uint32_t kRefNextBlock = 4;
constexpr uint32_t kRefVolume = 8;
constexpr uint32_t kRefPage = 10;
constexpr uint32_t kRefLine = 14;

// Room a new word needs: its node (header, word, NUL) and its first reference.
constexpr uint32_t kNewWordRoom = WordIndex::kNodeHeader + 1 + WordIndex::kReferenceSize;  // + word length

// The trailing () zero-fills the block, and AddWord depends on that: it never writes the
// first-reference field of a word without a reference, nor the next field of a word's first
// reference. Memory shortage gives null instead of an exception, which NewBlock and Start test
// for.
std::unique_ptr<uint8_t[]> DefaultAllocate(size_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

}  // namespace

WordIndex::WordIndex(UserInterface& ui, WordIndexLimits limits, WordIndexLookup lookup,
                     WordIndexBlockAllocator allocator)
    : ui_(ui), limits_(limits), lookup_(lookup), allocator_(allocator ? std::move(allocator) : DefaultAllocate) {}

WordIndex::~WordIndex() = default;

bool WordIndex::IsWordChar(unsigned char c) { return kChars.kind[c] != 0; }

// Expects the first byte after Normalise: a capital A-Z would land in 37 together with the
// accented letters. Otherwise '7' gives 8 and 'c' gives 13.
int WordIndex::BucketOf(unsigned char first) {
    if (first == '$') return 0;
    if (first >= '0' && first <= '9') return 1 + (first - '0');
    if (first >= 'a' && first <= 'z') return 11 + (first - 'a');
    return 37;
}

// Starts from "all capitals" and lets the first lower-case letter withdraw it; digits and
// punctuation have no say, so "1995" keeps 0x01. "McDonald" has capitals at 0 and 2 and gives 0x80
// | 0x20 = 0xA0, while "USA" gives 0xE0 | 0x01 = 0xE1.
uint8_t WordIndex::Normalise(std::string& token) {
    uint8_t flags = kAllCapitals;
    for (size_t i = 0; i < token.size(); ++i) {
        auto c = static_cast<unsigned char>(token[i]);
        uint8_t kind = kChars.kind[c];
        if (kind == kUpper) {
            if (i < 6) flags |= static_cast<uint8_t>(0x80 >> i);
            token[i] = static_cast<char>(kChars.toLower[c]);
        } else if (kind == kLower) {
            flags &= static_cast<uint8_t>(~kAllCapitals);
        }
    }
    return flags;
}

// Reverses Normalise as far as the flags reach: a capital after the sixth character comes back
// only when the whole word was in capitals. With 0xA0, "mcdonald" becomes "McDonald".
std::string WordIndex::Capitalise(std::string_view word, uint8_t caseFlags) {
    std::string out(word);
    for (size_t i = 0; i < out.size(); ++i) {
        bool up = (caseFlags & kAllCapitals) || (i < 6 && (caseFlags & (0x80 >> i)));
        if (up) out[i] = static_cast<char>(kChars.toUpper[static_cast<unsigned char>(out[i])]);
    }
    return out;
}

namespace {

// Calls `take(begin, length)` for every token of the line; stops when it returns false.
template <typename Take>
bool ForEachToken(std::string_view text, Take&& take) {
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        while (i < n && !WordIndex::IsWordChar(t[i])) ++i;
        if (i >= n) break;
        // Only a blank ends a token, so punctuation inside it stays while that at both ends is
        // trimmed. In "(don't), 5" the first token begins at 1, the blank is at 8, and the end
        // moves back from 8 to 6, leaving "don't". The trimming always stops, because the
        // character at i is a word character.
        size_t j = i;
        while (j < n && t[j] != ' ') ++j;
        size_t end = j;
        while (end > i && !WordIndex::IsWordChar(t[end - 1])) --end;
        // An over-long token is cut to its first kMaxWordLength characters and the rest
        // of it is skipped: its tail is no word of its own.
        if (end - i > WordIndex::kMaxWordLength) end = i + WordIndex::kMaxWordLength;
        if (!take(i, end - i)) return false;
        i = j;
    }
    return true;
}

// Words are stored NUL-terminated, so a NUL inside a token would cut it short in its node and
// break comparisons with it.
std::string_view UpToNul(std::string_view text) {
    size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

std::vector<std::string> WordIndex::Tokenise(std::string_view text) {
    text = UpToNul(text);
    std::vector<std::string> out;
    ForEachToken(text, [&](size_t at, size_t length) {
        out.emplace_back(text.substr(at, length));
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------------------
// Blocks

bool WordIndex::NewBlock() {
    if (limits_.maxBlocks > 0 && static_cast<int>(blocks_.size()) >= limits_.maxBlocks) {
        ui_.Tell(kNoEntriesCaption, kOutOfMemoryText, Icon::Warning);
        // Turning the index off makes later IndexLine calls return at once, so the message is not
        // repeated for each further word. The blocks already filled stay readable.
        enabled_ = false;
        return false;
    }
    std::unique_ptr<uint8_t[]> block = allocator_(limits_.blockSize);
    if (!block) {
        ui_.Tell(kAllocationCaption, kOutOfMemoryText, Icon::Warning);
        enabled_ = false;
        return false;
    }
    blocks_.push_back(std::move(block));
    // Offset 0 is skipped here too, since it means "none" in every link. Whatever was left at the
    // end of the previous block stays unused; a record never spans two blocks.
    freeOffset_ = 1;
    return true;
}

// Makes sure the newest block can take `bytes` more, starting a block when it cannot.
bool WordIndex::Room(uint32_t bytes) {
    // The sum is taken in 64 bits so that it cannot wrap. A fresh block is not measured again, so
    // blockSize must hold the largest request from offset 1: 30 characters plus kNewWordRoom (33)
    // ends at 64, which needs at least 65 bytes.
    if (static_cast<uint64_t>(freeOffset_) + bytes > limits_.blockSize - 1) return NewBlock();
    return true;
}

WordIndex::Addr WordIndex::NextOf(Addr node) const {
    const uint8_t* p = At(node);
    return Addr{GetI32(p + kNodeNextBlock), GetU32(p + kNodeNext)};
}

// The view points into the block itself: it lasts until the blocks are released, and its letters
// change when FinishWordIndex rewrites them.
std::string_view WordIndex::WordOf(Addr node) const {
    return std::string_view(reinterpret_cast<const char*>(At(node) + kNodeWord));
}

// ---------------------------------------------------------------------------------------
// Start and common words

bool WordIndex::Start() {
    // Clearing first allows the index to be started again after an earlier run, and leaves it
    // disabled if block 0 cannot be had.
    FreeWordIndex();
    std::unique_ptr<uint8_t[]> block0 = allocator_(limits_.blockSize);
    if (!block0) return false;
    blocks_.push_back(std::move(block0));
    enabled_ = true;
    finished_ = false;
    // The sentinel: a word of the single byte 0xFF, which sorts after every word.
    uint8_t* s = blocks_[0].get() + kSentinelOffset;
    s[kNodeWord] = kSentinelByte;
    s[kNodeWord + 1] = 0;
    // The sentinel takes its header, one byte and a NUL, so the first real record starts at 1 + 17
    // + 2 = 20.
    freeOffset_ = kSentinelOffset + kNodeHeader + 2;
    // Every list of both tables starts out empty by pointing at the one shared sentinel.
    for (auto& table : heads_)
        for (auto& head : table) head = Addr{0, kSentinelOffset};
    return true;
}

bool WordIndex::InitWordIndex(const std::string& installDir) {
    std::string path;
    std::string here = ResolveFileName("common.wds");
    if (FileExists(here)) {
        path = here;
    } else {
        if (!installDir.empty()) {
            std::string there = ResolveFileName(JoinPath(installDir, "common.wds"));
            if (FileExists(there)) path = there;
        }
        if (path.empty()) path = FindInstalledFile("common.wds");
    }
    return InitWordIndexWithCommonFile(path);
}

bool WordIndex::InitWordIndexWithCommonFile(const std::string& commonFile) {
    // Only a failure to get block 0 is reported as false. If memory runs out while the common
    // words load, the result is still true and enabled() tells the difference.
    if (!Start()) return false;
    if (!commonFile.empty()) LoadCommonWords(commonFile);
    return true;
}

// common.wds holds one word a line. A line is taken up to 29 characters including its
// line feed (so words of up to 28 characters); the rest of a longer line is passed over.
void WordIndex::LoadCommonWords(const std::string& path) {
    std::string data;
    if (!ReadWholeFile(path, data)) return;
    std::string_view all(data);
    size_t pos = 0;
    while (pos < all.size() && enabled_) {
        size_t lf = all.find('\n', pos);
        size_t end = lf == std::string_view::npos ? all.size() : lf;
        std::string_view line = all.substr(pos, end - pos);
        pos = lf == std::string_view::npos ? all.size() : lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = UpToNul(line.substr(0, 29));
        if (line.empty()) continue;
        std::string word(line);
        // The same lower-casing as for transcript tokens, so the list's own capitals do not
        // matter. The line is not tokenised, however: an entry containing a blank can never equal
        // a token.
        uint8_t flags = Normalise(word);
        if (!AddWord(kCommon, word, flags, nullptr)) break;
    }
}

// ---------------------------------------------------------------------------------------
// Lookup and insertion

uint32_t WordIndex::HashOf(Table table, std::string_view word) {
    // An FNV-1a hash seeded with the table number, so the same word in the two tables starts from
    // different values. The last step folds high bits into the low ones, which are the ones the
    // slot mask uses.
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(table);
    for (unsigned char c : word) h = (h ^ c) * 16777619u;
    return h ^ (h >> 15);
}

WordIndex::KnownWord* WordIndex::Lookup(Table table, std::string_view word, uint32_t hash) {
    if (known_.empty()) return nullptr;
    size_t mask = known_.size() - 1;
    // Linear probing: the mask works because the table size is a power of two, and the loop ends
    // because Remember always keeps free slots. The pointer returned is good only until the next
    // Remember, which may move the entries.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        KnownWord& k = known_[i];
        if (!k.used) return nullptr;
        if (k.hash == hash && k.table == table) {
            const uint8_t* stored = At(k.node) + kNodeWord;
            // The NUL test rejects a stored word that merely begins with the one sought, such as
            // "cannot" for "can".
            if (std::memcmp(stored, word.data(), word.size()) == 0 && stored[word.size()] == 0) return &k;
        }
    }
}

void WordIndex::Remember(Table table, std::string_view word, Addr node, Addr lastReference) {
    // Keeps the table at most three quarters full. An empty table grows to 1024 slots at the first
    // word; 768 words fit in it and the 769th doubles it to 2048.
    if ((knownCount_ + 1) * 4 > known_.size() * 3) {
        std::vector<KnownWord> old(known_.empty() ? 1024 : known_.size() * 2);
        old.swap(known_);  // known_ is now the larger, empty table
        size_t mask = known_.size() - 1;
        for (const KnownWord& k : old) {
            if (!k.used) continue;
            // Old entries are placed by their saved hash, so no word has to be read from the
            // blocks. There is no check for duplicates here or below: the caller must know that
            // the word is absent.
            size_t i = k.hash & mask;
            while (known_[i].used) i = (i + 1) & mask;
            known_[i] = k;
        }
    }
    uint32_t hash = HashOf(table, word);
    size_t mask = known_.size() - 1;
    size_t i = hash & mask;
    while (known_[i].used) i = (i + 1) & mask;
    known_[i] = KnownWord{hash, 1, static_cast<uint8_t>(table), node, lastReference};
    ++knownCount_;
}

// For an absent word, node and previous are the neighbours it belongs between: with "an" and "at"
// listed, "as" gets previous "an" and node "at". With Tables, a word that is present comes back
// without previous, and wantPosition false skips the ordered search when only presence matters.
WordIndex::Found WordIndex::Find(Table table, int bucket, const std::string& word, bool wantPosition) {
    Found f;
    if (lookup_ == WordIndexLookup::Tables) {
        if (KnownWord* hit = Lookup(table, word, HashOf(table, word))) {
            f.present = true;
            f.node = hit->node;
            f.known = hit;
            return f;
        }
        if (!wantPosition) return f;
        auto& ordered = ordered_[table][bucket];
        auto it = ordered.lower_bound(word);
        // The word is known to be absent, so lower_bound gives the first greater word; without
        // one, the new node goes in front of the sentinel.
        f.node = it == ordered.end() ? Addr{0, kSentinelOffset} : it->second;
        if (it != ordered.begin()) f.previous = std::prev(it)->second;
        return f;
    }
    // Walk the sorted list; it always ends at the sentinel.
    Addr cur = heads_[table][bucket];
    while (!IsSentinel(cur) && WordOf(cur) < std::string_view(word)) {
        f.previous = cur;
        cur = NextOf(cur);
    }
    f.node = cur;
    f.present = !IsSentinel(cur) && WordOf(cur) == std::string_view(word);
    return f;
}

// False means that no room could be had and the caller should stop. A null reference adds the word
// without any reference, as the common words need.
bool WordIndex::AddWord(Table table, const std::string& word, uint8_t flags, const WordReference* reference) {
    int bucket = BucketOf(word.empty() ? 0 : static_cast<unsigned char>(word[0]));
    Found f = Find(table, bucket, word);
    auto length = static_cast<uint32_t>(word.size());

    if (!f.present) {
        // Room is asked for the node and its first reference together because the node stores only
        // an offset for that reference, with no block number. It must also come before the address
        // is taken, as it may start a new block.
        if (!Room(length + kNewWordRoom)) return false;
        Addr node{static_cast<int32_t>(blocks_.size() - 1), freeOffset_};
        uint8_t* p = At(node);
        PutI32(p + kNodeNext, f.node.offset);
        PutI32(p + kNodeNextBlock, f.node.block);
        PutI32(p + kNodeCount, 1);
        p[kNodeFlags] = flags;
        std::memcpy(p + kNodeWord, word.data(), length);
        p[kNodeWord + length] = 0;
        if (f.previous.offset == 0) {
            heads_[table][bucket] = node;
        } else {
            uint8_t* prev = At(f.previous);
            PutI32(prev + kNodeNext, node.offset);
            PutI32(prev + kNodeNextBlock, node.block);
        }
        // "smith" takes 17 + 5 + 1 = 23 bytes, and its first reference the next 15.
        freeOffset_ += length + kNodeHeader + 1;
        Addr ref;
        if (reference) {
            ref = Addr{node.block, freeOffset_};
            uint8_t* r = At(ref);
            // The volume is kept in 16 bits and the line in one byte, so a line number must lie
            // within 0 to 255 to be read back unchanged.
            PutI16(r + kRefVolume, reference->volume);
            PutI32(r + kRefPage, reference->page);
            r[kRefLine] = static_cast<uint8_t>(reference->line);
            PutI32(p + kNodeFirstReference, ref.offset);
            freeOffset_ += kReferenceSize;
        }
        if (lookup_ == WordIndexLookup::Tables) {
            // The key must view the word in its node, not the caller's string, because the ordered
            // map keeps the view after this call returns.
            std::string_view key = WordOf(node);
            Remember(table, key, node, ref);
            ordered_[table][bucket].emplace(key, node);
        }
        if (table == kIndex)
            ++wordsAdded_;
        else
            ++commonWords_;
        return true;
    }

    uint8_t* p = At(f.node);
    PutI32(p + kNodeCount, GetI32(p + kNodeCount) + 1);
    // A capital survives only if every occurrence had it: "SMITH" (0xF9) and "Smith" (0x80) leave
    // 0x80, shown as "Smith", and a single "smith" clears that too.
    p[kNodeFlags] &= flags;
    uint32_t firstRef = GetU32(p + kNodeFirstReference);
    if (firstRef == 0 || !reference) return true;

    // This may start a new block, but p and f.node stay valid, since blocks are never moved. An
    // added reference may thus lie in another block than its word, which is why reference links
    // carry a block number.
    if (!Room(kReferenceSize)) return false;
    Addr last;
    KnownWord* known = nullptr;
    if (lookup_ == WordIndexLookup::Tables) {
        known = f.known;
        last = known->lastReference;
    } else {
        // The first reference shares its node's block; from there the chain is followed to the
        // record whose next offset is 0.
        last = Addr{f.node.block, firstRef};
        for (;;) {
            const uint8_t* r = At(last);
            uint32_t next = GetU32(r + kRefNext);
            if (next == 0) break;
            last = Addr{GetI32(r + kRefNextBlock), next};
        }
    }
    Addr ref{static_cast<int32_t>(blocks_.size() - 1), freeOffset_};
    uint8_t* r = At(ref);
    PutI32(r + kRefNext, 0);
    PutI32(r + kRefNextBlock, -1);
    PutI16(r + kRefVolume, reference->volume);
    PutI32(r + kRefPage, reference->page);
    r[kRefLine] = static_cast<uint8_t>(reference->line);
    uint8_t* l = At(last);
    PutI32(l + kRefNext, ref.offset);
    PutI32(l + kRefNextBlock, ref.block);
    freeOffset_ += kReferenceSize;
    // Without this the next occurrence would be linked to the old tail, dropping this reference
    // from the chain.
    if (known) known->lastReference = ref;
    ++extraReferences_;
    return true;
}

// ---------------------------------------------------------------------------------------
// Indexing

void WordIndex::IndexLine(std::string_view text, int volume, int32_t page, int line) {
    if (!enabled_ || finished_) return;
    text = UpToNul(text);
    WordReference ref{volume, page, line};
    std::string token;
    ForEachToken(text, [&](size_t at, size_t length) {
        token.assign(text.data() + at, length);
        uint8_t flags = Normalise(token);
        int bucket = BucketOf(static_cast<unsigned char>(token[0]));
        // Returning true moves on to the next token; a false from AddWord abandons the rest of the
        // line.
        if (Find(kCommon, bucket, token, false).present) return true;
        return AddWord(kIndex, token, flags, &ref);
    });
}

void WordIndex::FinishWordIndex() {
    if (blocks_.empty()) return;
    finished_ = true;
    for (int b = 0; b < kBucketCount; ++b) {
        for (Addr cur = heads_[kIndex][b]; !IsSentinel(cur); cur = NextOf(cur)) {
            uint8_t* p = At(cur);
            uint8_t flags = p[kNodeFlags];
            auto* w = reinterpret_cast<char*>(p + kNodeWord);
            std::string shown = Capitalise(w, flags);
            // Raising letters maps byte for byte, so the word keeps its length and fits its place.
            // The nodes are not sorted again: the order stays that of the lower-case forms.
            std::memcpy(w, shown.data(), shown.size());
        }
    }
    // The words changed their bytes; the lookup tables are no longer valid.
    known_.clear();
    knownCount_ = 0;
    for (auto& table : ordered_)
        for (auto& bucket : table) bucket.clear();
}

// ---------------------------------------------------------------------------------------
// Iteration

const WordEntry* WordIndex::Enter(Addr node, int bucket) {
    // The cursor is also left on the sentinel at the end of a bucket, so further NextWord calls
    // keep returning null.
    wordCursor_ = node;
    if (IsSentinel(node)) {
        referenceCursor_ = Addr{};
        return nullptr;
    }
    const uint8_t* p = At(node);
    entry_.word = WordOf(node);
    entry_.count = GetU32(p + kNodeCount);
    entry_.caseFlags = p[kNodeFlags];
    entry_.bucket = bucket;
    uint32_t first = GetU32(p + kNodeFirstReference);
    referenceCursor_ = first ? Addr{node.block, first} : Addr{};
    return &entry_;
}

const WordEntry* WordIndex::FirstWord(int bucket) {
    if (blocks_.empty() || bucket < 0 || bucket >= kBucketCount) return nullptr;
    return Enter(heads_[kIndex][bucket], bucket);
}

// The step follows the cursor; the bucket is only checked and copied into the entry, so pass the
// one given to FirstWord.
const WordEntry* WordIndex::NextWord(int bucket) {
    if (blocks_.empty() || bucket < 0 || bucket >= kBucketCount || wordCursor_.offset == 0 || IsSentinel(wordCursor_))
        return nullptr;
    return Enter(NextOf(wordCursor_), bucket);
}

// References come in the order in which they were indexed, and a word that stands twice in a line
// yields two. The result is a single shared record that the next call overwrites. Moving to
// another word drops the references not yet read.
const WordReference* WordIndex::NextReference() {
    if (blocks_.empty() || referenceCursor_.offset == 0) return nullptr;
    const uint8_t* r = At(referenceCursor_);
    reference_.volume = GetI16(r + kRefVolume);
    reference_.page = GetI32(r + kRefPage);
    reference_.line = r[kRefLine];
    uint32_t next = GetU32(r + kRefNext);
    referenceCursor_ = next ? Addr{GetI32(r + kRefNextBlock), next} : Addr{};
    return &reference_;
}

// The list heads keep their old addresses, which is why the iteration methods test for an empty
// block list first; Start resets them. The lookup tables must go together with the blocks their
// keys and nodes refer to.
void WordIndex::FreeWordIndex() {
    blocks_.clear();
    freeOffset_ = 0;
    enabled_ = false;
    finished_ = false;
    wordsAdded_ = 0;
    extraReferences_ = 0;
    commonWords_ = 0;
    known_.clear();
    knownCount_ = 0;
    for (auto& table : ordered_)
        for (auto& bucket : table) bucket.clear();
    wordCursor_ = Addr{};
    referenceCursor_ = Addr{};
}

}  // namespace qv
