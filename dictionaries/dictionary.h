// Block dictionaries (.PER personal dictionaries and .JOB job dictionaries): a 1024-byte
// header, then 1024-byte blocks of entries sorted in descending order of their strokes.
// Loaded whole into memory and searched by a block binary search and a short scan.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "strokes/stroke.h"

namespace qv {

class UserInterface;

inline constexpr size_t kDictHeaderSize = 1024;
inline constexpr size_t kDictBlockSize = 1024;
// An entry goes into a block only when it ends at or before this offset.
inline constexpr size_t kDictBlockLimit = 1015;
inline constexpr size_t kOldDictHeaderSize = 256;
inline constexpr size_t kOldDictBlockSize = 256;
// Closes the entries of a block: an entry head with count 1 and stroke FF FF FF.
inline constexpr uint8_t kDictEndMarker[6] = {0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF};
inline constexpr const char* kConversionFileName = "NewDctFormat.dct";

// Days since 1 January 2000 (Julian Day Number minus 2451545; Gregorian calendar from
// 15 October 1582, Julian before).
int DayNumber(int year, int month, int day);
// Today's day number in local time.
int TodayDayNumber();

// One dictionary entry: 2 carried-over bytes, count n, 3n stroke bytes, first-used,
// last-used and usage (16-bit each), 4 reserved bytes, text length L, L text bytes.
struct DictEntry {
    uint8_t carried[2] = {0, 0};
    StenoOutline outline;
    uint16_t firstUsed = 0;
    uint16_t lastUsed = 0;
    uint16_t usage = 0;
    uint8_t reserved[4] = {0, 0, 0, 0};
    std::string text;  // as stored: escapes not decoded, at most 255 bytes

    size_t Size() const { return 14 + 3 * static_cast<size_t>(outline.count) + text.size(); }
};

// Where an entry lies in a dictionary image.
struct DictEntryView {
    size_t offset = 0;  // from the start of the image
    size_t size = 0;
    int count = 0;
    const uint8_t* strokes = nullptr;  // 3 * count bytes
    uint16_t firstUsed = 0, lastUsed = 0, usage = 0;
    int textLength = 0;
    const uint8_t* text = nullptr;

    StenoStroke Stroke(int i) const { return StenoStroke::FromBytes(strokes + 3 * i); }
    StenoOutline Outline() const;
    // The stored text with the writer's flag bit of the first byte cleared.
    std::string RawText() const;
    // The text with its escapes decoded.
    std::string DecodedText() const;
    DictEntry ToEntry() const;
};

// Reads the entry at `offset`, not past `blockEnd`. False at the end marker, at zeros,
// or where no whole entry fits.
[[nodiscard]] bool ReadDictEntry(const uint8_t* image, size_t offset, size_t blockEnd, DictEntryView& out);

// Packs entries into 1024-byte blocks by the 1015-byte rule, appending to `out`.
class BlockPacker {
public:
    explicit BlockPacker(std::string& out) : out_(out) {}
    void Add(const DictEntry& entry);
    // Writes the last block with its end marker. Without `evenIfEmpty`, a last block that
    // holds no entry is not written.
    void Finish(bool evenIfEmpty);
    size_t entries() const { return entries_; }

private:
    void CloseBlock();
    std::string& out_;
    std::string block_;
    size_t entries_ = 0;
};

// A fresh "V4" header: "V4", NUL, zeros.
std::string NewDictHeader();
// The bytes of an empty dictionary: a fresh header and one block holding only the end
// marker.
std::string EmptyDictionaryImage(std::string_view header);

// True when a header's text sorts before `version` ("V4" for dictionaries).
[[nodiscard]] bool HeaderSortsBefore(const uint8_t* header, size_t size, const char* version);

// The "_" rules of the old-format conversion.
std::string ConvertOldText(std::string_view text);
// Converts an old-format dictionary image into the new format. `isJob` carries the
// attorney and witness names over into the new header.
std::string ConvertOldDictionary(std::string_view oldImage, bool isJob);

// Where a dictionary image stops being readable: a block whose entries end neither in
// the end marker nor at a whole entry (a truncated file, or bytes changed on the way).
struct DictDamage {
    bool found = false;
    int64_t entriesRead = 0;  // the entries that can be read, in every block
    size_t offset = 0;        // the byte where the first damage starts
};

// A block dictionary held whole in memory.
class BlockDictionary {
public:
    std::string fileName;
    std::vector<uint8_t> image;
    size_t firstBlock = 0;
    int highestBlock = -1;
    bool loaded = false;
    // Set when the last load converted an older file; for a personal dictionary the
    // caller then runs the usage update over the note files.
    bool converted = false;
    // What the last load found unreadable (the readable entries stay in use).
    DictDamage damage;

    size_t size() const { return image.size(); }
    size_t BlockStart(int block) const { return firstBlock + kDictBlockSize * static_cast<size_t>(block); }
    size_t BlockEnd(int block) const { return std::min(BlockStart(block) + kDictBlockSize, image.size()); }
    // The first stroke of a block's first entry (FF FF FF for an empty block).
    StenoStroke BlockFirstStroke(int block) const;
    // Every entry in file order.
    void ForEachEntry(const std::function<void(const DictEntryView&)>& visit) const;
};

// The damage of a loaded image (nothing found for an empty dictionary of one header).
DictDamage FindDictionaryDamage(const BlockDictionary& dict);
// The same for the image of a dictionary in the current format.
DictDamage FindDictionaryDamage(const uint8_t* image, size_t size);

// The text that tells the user of a damaged dictionary (caption kDictDamageCaption).
inline constexpr const char* kDictDamageCaption = "Quorvanta - Dictionary Error";
std::string DictDamageText(const std::string& fileName, const DictDamage& damage);

// Loads `dict.fileName` (converting an older file, which is renamed to ".old"). Nothing
// is loaded when the file cannot be opened. A damaged file is loaded with the entries
// that can be read, and the user is told where the damage starts (`dict.damage`).
[[nodiscard]] bool LoadBlockDictionary(BlockDictionary& dict, UserInterface& ui);
void UnloadBlockDictionary(BlockDictionary& dict);

// One look-up: flags 0x40 ignore the number bar, 0x80 fill only; 1 to 8 strokes; the
// text of a match of k + 1 strokes lands in slot k and its entry's offset in entry[k].
struct LookupQuery {
    static constexpr uint8_t kIgnoreNumberBar = 0x40;
    static constexpr uint8_t kFillOnly = 0x80;
    static constexpr size_t kTextSlot = 128;
    static constexpr int64_t kNoEntry = -1;

    uint8_t flags = 0;
    int32_t count = 0;
    int64_t entry[8] = {kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry};
    StenoStroke strokes[8];
    char text[8][kTextSlot] = {};

    void Clear();
    std::string_view Text(int slot) const { return std::string_view(text[slot]); }
    // The number of strokes of the longest match: the highest slot with text.
    int MatchLength() const;
};

// Looks the query's strokes up (mark bit cleared; the number bar too when so flagged).
// Found: the entry's text is decoded into the slot of its length. A fill-only query
// reports not found after filling the slot.
bool Lookup(BlockDictionary& dict, LookupQuery& query);

// The job dictionary header (1024 bytes): the witness at 28 (NUL-terminated) and 14
// attorney slots of 41 bytes at 69. On disk the slots are length-prefixed; in memory
// they are NUL-terminated text.
struct JobHeader {
    static constexpr size_t kSize = 1024;
    static constexpr size_t kWitness = 28;
    static constexpr size_t kSlots = 69;
    static constexpr size_t kSlotSize = 41;
    static constexpr int kSlotCount = 14;
    std::array<uint8_t, kSize> bytes{};

    void Clear();  // zeros with "V4"
    std::string witness() const;
    void setWitness(const std::string& name);
    std::string attorney(int slot) const;
    void setAttorney(int slot, const std::string& name);
};

// Turns the 14 length-prefixed slots into text, and back (the on-disk form).
void SlotsToText(std::array<uint8_t, JobHeader::kSize>& bytes);
void SlotsToLengthPrefixed(std::array<uint8_t, JobHeader::kSize>& bytes);
// The 1024 bytes written to disk for an in-memory header ("V4", slots length-prefixed,
// the placeholder names LEFT1, LEFT2, RIGHT1, RIGHT2 of slots 0 to 3 written empty).
std::array<uint8_t, JobHeader::kSize> JobHeaderDiskImage(const JobHeader& header);

// A job dictionary's file: `name` with its extension replaced by ".JOB" (added when it
// has none), found case-insensitively.
std::string JobDictionaryPath(const std::string& name);
// Readies an in-memory header for writing: an older header's names are carried over,
// and a leading "A:" is stripped from every slot.
void PrepareJobHeaderForWrite(JobHeader& header);

// Reads the header of a job dictionary (`name` with its extension replaced by ".JOB";
// nothing for "" or "none"). False when it cannot be read.
bool ReadJobDictionaryHeader(const std::string& name, JobHeader& header, UserInterface& ui);
// Strips "A:" from the slots and writes the header into name + ".JOB" (created with an
// empty block when missing and a slot is filled). Nothing is written for "" or "none".
[[nodiscard]] bool WriteJobDictionaryHeader(const std::string& name, JobHeader& header, UserInterface& ui);

// The record of the job database and of the batch file (128 bytes).
struct JobRecord {
    static constexpr size_t kSize = 128;
    static constexpr size_t kMaxText = 94;
    static constexpr uint8_t kUpdatePersonal = 0x40;
    static constexpr uint8_t kRemove = 0x10;
    static constexpr uint8_t kProcessed = 0x88;
    std::array<uint8_t, kSize> bytes{};

    uint8_t flags() const { return bytes[0]; }
    void setFlags(uint8_t f) { bytes[0] = f; }
    uint8_t forPersonal() const { return bytes[1]; }
    void setForPersonal(uint8_t v) { bytes[1] = v; }
    int8_t batchSlot() const { return static_cast<int8_t>(bytes[3]); }
    void setBatchSlot(int v) { bytes[3] = static_cast<uint8_t>(v); }
    int count() const { return bytes[4]; }
    StenoStroke stroke(int i) const { return StenoStroke::FromBytes(&bytes[5 + 3 * i]); }
    const uint8_t* key() const { return &bytes[5]; }  // 24 bytes
    StenoOutline outline() const;
    // Count and strokes (zero-padded past the count).
    void setOutline(const StenoOutline& o);
    int textLength() const { return bytes[29]; }
    std::string text() const;
    // Stores at most 94 characters and their length.
    void setText(std::string_view text);
    uint16_t firstUsed() const;
    uint16_t lastUsed() const;
    void setFirstUsed(uint16_t d);
    void setLastUsed(uint16_t d);
};

// Outlines of the personal dictionary with a meaning for navigation.
struct SpecialOutlines {
    static constexpr size_t kMax = 10;
    std::vector<StenoOutline> flags;      // "FLAG", "RT-FLAG"
    std::vector<StenoOutline> jobBreaks;  // the all-zero stroke, then "JOB BRK", "RT-JOBBREAK"
    std::vector<StenoOutline> breaks;     // "RT-BREAK"

    SpecialOutlines() { Reset(); }
    // Empties the lists; the job break list keeps its built-in all-zero outline.
    void Reset();
    // Walks the personal dictionary in file order (after Reset).
    void Collect(const BlockDictionary& personal);
};

}  // namespace qv
