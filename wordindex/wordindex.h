// The word index (concordance) of a printed transcript: every word of the printed text
// lines except the common words of common.wds, with the volume, page and line of each
// occurrence.
//
// The index is kept in large memory blocks of 256000 bytes as 38 sorted singly linked
// lists, one per first character, so that no allocation is made per word. Records inside
// a block are addressed by offset; a record in another block by (block, offset). The
// index takes as many blocks as the transcript needs; when a block cannot be had (or a
// block limit given for a test is reached), the reporter is told once and the index
// keeps what it gathered so far.
//
// Life of an index: InitWordIndex -> IndexLine for every printed text line of the first
// copy -> FinishWordIndex -> FirstWord/NextWord/NextReference for the index pages ->
// FreeWordIndex.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class UserInterface;

// Memory limits of the index. The defaults are the product's: blocks of 256000 bytes,
// as many as the transcript needs (maxBlocks 0), so a trial of any length is indexed
// whole. Tests use smaller blocks and a block limit.
struct WordIndexLimits {
    uint32_t blockSize = 256000;
    int maxBlocks = 0;  // 0: no limit
};

// Gives a zero-filled block of the requested size, or null when memory is short.
using WordIndexBlockAllocator = std::function<std::unique_ptr<uint8_t[]>(size_t)>;

// How a token is found in its sorted list. `Tables` keeps lookup tables beside the
// lists (the lists and every byte of the blocks stay the same); `ListWalk` walks the
// list from its head for every token. Both give identical indexes.
enum class WordIndexLookup { Tables, ListWalk };

// One word of the index as the iteration hands it out.
struct WordEntry {
    std::string_view word;  // lower case while indexing; display form after FinishWordIndex
    uint32_t count = 0;     // occurrences
    uint8_t caseFlags = 0;  // bit 0: every letter a capital; 0x80 >> i: letter i a capital
    int bucket = 0;
};

// Where one occurrence stands.
struct WordReference {
    int volume = 0;
    int32_t page = 0;
    int line = 0;
};

class WordIndex {
public:
    static constexpr int kBucketCount = 38;
    static constexpr size_t kMaxWordLength = 30;
    // Node: next offset, next block, first reference, count (32 bits each), case flags,
    // then the word and its NUL.
    static constexpr uint32_t kNodeHeader = 17;
    // Reference: next offset, next block (32 bits), volume (16), page (32), line (8).
    static constexpr uint32_t kReferenceSize = 15;

    static constexpr const char* kOutOfMemoryText = " Out of memory - additional words \n will not be added to index.";
    static constexpr const char* kNoEntriesCaption = " Error - NoEntries ";
    static constexpr const char* kAllocationCaption = " Error - Allocation ";

    explicit WordIndex(UserInterface& ui, WordIndexLimits limits = {}, WordIndexLookup lookup = WordIndexLookup::Tables,
                       WordIndexBlockAllocator allocator = {});
    ~WordIndex();
    WordIndex(const WordIndex&) = delete;
    WordIndex& operator=(const WordIndex&) = delete;

    // Enables the index, allocates block 0 and loads the common words: common.wds from
    // the current directory, else from `installDir`, else the copy the suite ships
    // (FindInstalledFile). A missing list excludes nothing. False when block 0 cannot
    // be had (no message: the print programs ask the user what to do).
    [[nodiscard]] bool InitWordIndex(const std::string& installDir);
    // The same with a named common-word list ("" = no list at all).
    [[nodiscard]] bool InitWordIndexWithCommonFile(const std::string& commonFile);

    // Adds every indexable word of one printed text line. Does nothing while the index
    // is disabled or after FinishWordIndex.
    void IndexLine(std::string_view text, int volume, int32_t page, int line);

    // Gives every indexed word its display capitalisation. Call once after the last line.
    void FinishWordIndex();

    // Iterates one bucket of the index in sort order: the next word (null at the end of
    // the bucket); the reference cursor moves to the word's first reference. The entry
    // stays valid until the next FirstWord/NextWord call.
    const WordEntry* FirstWord(int bucket);
    const WordEntry* NextWord(int bucket);
    // The reference under the cursor, and the cursor moves on; null after the last.
    const WordReference* NextReference();

    // Releases all blocks; the index is disabled until InitWordIndex.
    void FreeWordIndex();

    [[nodiscard]] bool enabled() const { return enabled_; }
    int blockCount() const { return static_cast<int>(blocks_.size()); }
    uint32_t freeOffset() const { return freeOffset_; }
    // Distinct words added to the index and references added after the first of a word.
    uint32_t wordsAdded() const { return wordsAdded_; }
    uint32_t extraReferences() const { return extraReferences_; }
    uint32_t commonWordCount() const { return commonWords_; }

    // The bucket of a normalised word: '$' 0, digits 1-10, a-z 11-36, anything else 37.
    static int BucketOf(unsigned char first);
    // Word characters: A-Z, a-z, 0-9, '$' and the 46 accented letters.
    [[nodiscard]] static bool IsWordChar(unsigned char c);
    // Lower-cases a token (A-Z and the accented capitals) and returns its case flags.
    static uint8_t Normalise(std::string& token);
    // The display form of a lower-case word with these case flags.
    static std::string Capitalise(std::string_view word, uint8_t caseFlags);
    // The tokens IndexLine takes from a line, as written (before normalising).
    static std::vector<std::string> Tokenise(std::string_view text);

private:
    struct Addr {
        int32_t block = 0;
        uint32_t offset = 0;
        bool operator==(const Addr&) const = default;
    };
    enum Table { kCommon = 0, kIndex = 1 };
    // One word of the lookup table: which list it is in, its node and its last
    // reference (so that adding a reference needs no walk of the chain).
    struct KnownWord {
        uint32_t hash = 0;
        uint8_t used = 0;
        uint8_t table = 0;
        Addr node;
        Addr lastReference;
    };
    struct Found {
        bool present = false;
        Addr node;                   // the node found, or the stopping node when absent
        Addr previous;               // the node before the stopping point; offset 0 = none
        KnownWord* known = nullptr;  // the word's lookup-table entry (Tables only)
    };

    [[nodiscard]] bool Start();
    void LoadCommonWords(const std::string& path);
    [[nodiscard]] bool AddWord(Table table, const std::string& word, uint8_t flags, const WordReference* reference);
    Found Find(Table table, int bucket, const std::string& word, bool wantPosition = true);
    static uint32_t HashOf(Table table, std::string_view word);
    KnownWord* Lookup(Table table, std::string_view word, uint32_t hash);
    void Remember(Table table, std::string_view word, Addr node, Addr lastReference);
    [[nodiscard]] bool NewBlock();
    [[nodiscard]] bool Room(uint32_t bytes);

    uint8_t* At(Addr a) { return blocks_[static_cast<size_t>(a.block)].get() + a.offset; }
    const uint8_t* At(Addr a) const { return blocks_[static_cast<size_t>(a.block)].get() + a.offset; }
    Addr NextOf(Addr node) const;
    std::string_view WordOf(Addr node) const;
    [[nodiscard]] bool IsSentinel(Addr node) const { return node.block == 0 && node.offset == 1; }
    const WordEntry* Enter(Addr node, int bucket);

    UserInterface& ui_;
    WordIndexLimits limits_;
    WordIndexLookup lookup_;
    WordIndexBlockAllocator allocator_;

    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    uint32_t freeOffset_ = 0;
    Addr heads_[2][kBucketCount];
    bool enabled_ = false;
    bool finished_ = false;
    uint32_t wordsAdded_ = 0;
    uint32_t extraReferences_ = 0;
    uint32_t commonWords_ = 0;

    // Lookup tables (WordIndexLookup::Tables): every word of both lists in one open
    // hash table (the words themselves are read from their nodes), and each bucket's
    // words in order to find where a new word goes (the keys point into the blocks,
    // which never move; string_view compares bytes as unsigned, the lists' order).
    std::vector<KnownWord> known_;
    size_t knownCount_ = 0;
    std::map<std::string_view, Addr> ordered_[2][kBucketCount];

    // Iteration cursors.
    Addr wordCursor_;
    Addr referenceCursor_;
    WordEntry entry_;
    WordReference reference_;
};

}  // namespace qv
