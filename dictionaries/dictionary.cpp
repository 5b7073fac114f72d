/*
 * Loads, checks, converts, searches and writes block dictionaries: a header, then blocks of
 * entries in descending order, each closed by an end marker. LoadBlockDictionary brings a file
 * into memory, first rewriting an older one through ConvertOldDictionary and BlockPacker.
 * ReadDictEntry does the bounds checks for the entry walks, the damage search and Lookup, and its
 * views point into the loaded image. The job header functions keep attorney slots as text in
 * memory and length-prefixed on disk.
 */
#include "dictionaries/dictionary.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "common/bytes.h"
#include "common/files.h"
#include "common/text.h"
#include "common/ui.h"
#include "transcript/codetags.h"

namespace qv {

namespace {

constexpr const char* kLoadCaption = "Quorvanta - LDDCT Error ";
// No packed entry can hold this stroke: BlockPacker clears the top bit of each stroke's first
// byte.
const StenoStroke kEndStroke = StenoStroke::Of(0xFF, 0xFF, 0xFF);

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiLower(text.substr(0, prefix.size())) == prefix;
}

bool IsNoneName(const std::string& name) { return name.empty() || AsciiLower(name) == "none"; }

// The header of an old job dictionary carried over into a new one: the four attorney
// slots (32 bytes each from 64) and the witness (from 215).
void CarryOldJobHeader(const uint8_t* old256, uint8_t* header1024) {
    // Slot k comes from byte 64 + 32k and the witness ends at byte 255, so `old256` must hold 256
    // bytes. Slots keep their length byte; SlotsToText turns them into text afterwards.
    for (int k = 0; k < 4; ++k)
        std::memcpy(header1024 + JobHeader::kSlots + JobHeader::kSlotSize * k, old256 + 64 + 32 * k, 32);
    std::memcpy(header1024 + JobHeader::kWitness, old256 + 215, 41);
}

void PutSlotText(uint8_t* slot, std::string_view text) { PutText(slot, JobHeader::kSlotSize, text.substr(0, 40)); }

}  // namespace

// Julian day arithmetic, with 1 January 2000 as day 0. The year is taken to begin in March, which
// puts the leap day at its end: for that date a is 1, y 6799 and m 10, the sum is 2451545 and the
// result 0. Earlier dates come out negative.
int DayNumber(int year, int month, int day) {
    int a = (14 - month) / 12;
    long y = year + 4800L - a;
    long m = month + 12L * a - 3;
    long jdn;
    bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
    if (gregorian)
        jdn = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    else
        jdn = day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
    return static_cast<int>(jdn - 2451545L);
}

int TodayDayNumber() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

StenoOutline DictEntryView::Outline() const {
    StenoOutline o;
    o.count = static_cast<int8_t>(count);
    for (int i = 0; i < count; ++i) o.strokes[i] = Stroke(i);
    return o;
}

// The top bit of the first byte is not part of the text. Clearing it loses no letter, because
// characters of 128 and more are stored as code tags.
std::string DictEntryView::RawText() const {
    std::string t(reinterpret_cast<const char*>(text), static_cast<size_t>(textLength));
    if (!t.empty()) t[0] = static_cast<char>(static_cast<uint8_t>(t[0]) & 0x7F);
    return t;
}

std::string DictEntryView::DecodedText() const { return DecodeCodeTags(RawText()); }

// The carried bytes stand just ahead of the count, hence strokes[-3] and strokes[-2]. Unlike
// RawText, the text copied here keeps the top bit of its first byte.
DictEntry DictEntryView::ToEntry() const {
    DictEntry e;
    e.carried[0] = strokes[-3];
    e.carried[1] = strokes[-2];
    e.outline = Outline();
    e.firstUsed = firstUsed;
    e.lastUsed = lastUsed;
    e.usage = usage;
    std::memcpy(e.reserved, strokes + 3 * count + 6, 4);
    e.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(textLength));
    return e;
}

// An entry is 2 carried bytes, the count n, 3n stroke bytes, first use, last use and usage at 2
// bytes each, 4 reserved, the text length and the text. Two strokes and five characters make a
// head of 20 bytes and 25 in all. False means the end marker as well as damage, and `out` is then
// untouched.
bool ReadDictEntry(const uint8_t* image, size_t offset, size_t blockEnd, DictEntryView& out) {
    if (offset + 3 > blockEnd) return false;
    const uint8_t* p = image + offset;
    int n = p[2];
    if (n == 0 || n > StenoOutline::kMaxStrokes) return false;
    size_t head = 14 + 3 * static_cast<size_t>(n);
    if (offset + head > blockEnd) return false;
    if (n == 1 && StenoStroke::FromBytes(p + 3) == kEndStroke) return false;
    size_t len = p[13 + 3 * n];
    if (offset + head + len > blockEnd) return false;
    out.offset = offset;
    out.size = head + len;
    out.count = n;
    out.strokes = p + 3;
    out.firstUsed = GetU16(p + 3 + 3 * n);
    out.lastUsed = GetU16(p + 5 + 3 * n);
    out.usage = GetU16(p + 7 + 3 * n);
    out.textLength = static_cast<int>(len);
    out.text = p + head;
    return true;
}

// Entries go out in the order they come in, so the caller must add them in descending order for
// Lookup to work. A count outside 1 to 8 is clamped, and a text is cut to 255 bytes, the most its
// length byte can state.
void BlockPacker::Add(const DictEntry& e) {
    size_t n = static_cast<size_t>(std::clamp<int>(e.outline.count, 1, StenoOutline::kMaxStrokes));
    size_t len = std::min<size_t>(e.text.size(), 255);
    // An entry is not split across blocks: one that does not fit closes the current block and
    // opens the next.
    if (block_.size() + 14 + 3 * n + len > kDictBlockLimit) CloseBlock();
    uint8_t head[14 + 24];
    std::memset(head, 0, sizeof head);
    head[0] = e.carried[0];
    head[1] = e.carried[1];
    head[2] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) {
        e.outline.strokes[i].Store(head + 3 + 3 * i);
        head[3 + 3 * i] &= 0x7F;
    }
    PutI16(head + 3 + 3 * n, e.firstUsed);
    PutI16(head + 5 + 3 * n, e.lastUsed);
    PutI16(head + 7 + 3 * n, e.usage);
    std::memcpy(head + 9 + 3 * n, e.reserved, 4);
    head[13 + 3 * n] = static_cast<uint8_t>(len);
    block_.append(reinterpret_cast<const char*>(head), 14 + 3 * n);
    block_.append(e.text.data(), len);
    ++entries_;
}

// Padding to the full size lets a block's position follow from its number. The limit in Add has to
// leave room for the marker, because resize would cut what goes past.
void BlockPacker::CloseBlock() {
    block_.append(reinterpret_cast<const char*>(kDictEndMarker), sizeof kDictEndMarker);
    block_.resize(kDictBlockSize, '\0');
    out_ += block_;
    block_.clear();
}

// Needed after the last Add, or the open block is lost. `evenIfEmpty` gives a dictionary without
// entries one block with just the marker.
void BlockPacker::Finish(bool evenIfEmpty) {
    if (!block_.empty() || evenIfEmpty) CloseBlock();
}

std::string NewDictHeader() {
    std::string h(kDictHeaderSize, '\0');
    h[0] = 'V';
    h[1] = '4';
    return h;
}

std::string EmptyDictionaryImage(std::string_view header) {
    std::string out(header);
    out.resize(kDictHeaderSize, '\0');
    BlockPacker packer(out);
    packer.Finish(true);
    return out;
}

// Compares like strcmp, as unsigned bytes, with those past `size` counting as zero. "V3" sorts
// before "V4" at the second byte, "V4" itself does not, and an empty header does.
bool HeaderSortsBefore(const uint8_t* header, size_t size, const char* version) {
    size_t vlen = std::strlen(version);
    for (size_t i = 0; i <= vlen; ++i) {
        uint8_t h = i < size ? header[i] : 0;
        auto v = static_cast<uint8_t>(version[i]);
        if (h != v) return h < v;
        if (h == 0) return false;
    }
    return false;
}

// Turns single underscores into "~", so "New_York" becomes "New~York". A text beginning with a
// title such as "mr._" has each one turned, one beginning with ".df" none.
std::string ConvertOldText(std::string_view text) {
    std::string out(text);
    bool df = StartsWithNoCase(text, ".df");
    bool title = text.size() > 3 && (StartsWithNoCase(text, "mr._") || StartsWithNoCase(text, "ms._") ||
                                     StartsWithNoCase(text, "mrs._") || StartsWithNoCase(text, "dr._"));
    size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != '_') continue;
        if (title) {
            out[i] = '~';
            continue;
        }
        if (df) continue;
        // Both underscores of "a__b" stay, each because of the other. The tests read `text`, not
        // `out`, so earlier replacements do not affect them.
        if (i + 1 < n && text[i + 1] == '_') continue;
        if (i > 0 && (text[i - 1] == '_' || text[i - 1] == 'Q' || text[i - 1] == 'A')) continue;
        // Finds the blank-separated word around this position; with an "@" in it, as in "a_b@c",
        // the underscore stays.
        size_t left = text.rfind(' ', i);
        left = left == std::string_view::npos ? 0 : left + 1;
        size_t right = text.find(' ', i);
        if (right == std::string_view::npos) right = n;
        if (text.substr(left, right - left).find('@') != std::string_view::npos) continue;
        out[i] = '~';
    }
    return out;
}

// An old entry is the count, one carried byte, the strokes, the length and the text. Two strokes
// and five characters take 14 bytes there and 25 in the new layout, so entries are packed into
// blocks afresh, in the same order. Dates and usage have no old counterpart.
std::string ConvertOldDictionary(std::string_view oldImage, bool isJob) {
    std::string out = NewDictHeader();
    const auto* old = reinterpret_cast<const uint8_t*>(oldImage.data());
    if (isJob && oldImage.size() >= kOldDictHeaderSize) CarryOldJobHeader(old, reinterpret_cast<uint8_t*>(out.data()));
    BlockPacker packer(out);
    for (size_t start = kOldDictHeaderSize; start < oldImage.size(); start += kOldDictBlockSize) {
        size_t end = std::min(start + kOldDictBlockSize, oldImage.size());
        size_t o = start;
        while (o < end) {
            size_t n = old[o];
            // Each break gives up the rest of this block alone; the outer loop goes on with the
            // next.
            if (n == 0 || n > static_cast<size_t>(StenoOutline::kMaxStrokes)) break;
            if (o + 3 + 3 * n > end) break;
            if (StenoStroke::FromBytes(old + o + 2) == kEndStroke) break;
            size_t len = old[o + 2 + 3 * n];
            if (o + 3 + 3 * n + len > end) break;
            DictEntry e;
            e.carried[0] = old[o + 1];
            e.outline.count = static_cast<int8_t>(n);
            for (size_t i = 0; i < n; ++i) e.outline.strokes[i] = StenoStroke::FromBytes(old + o + 2 + 3 * i);
            std::string text(reinterpret_cast<const char*>(old + o + 3 + 3 * n), len);
            if (!text.empty()) text[0] = static_cast<char>(static_cast<uint8_t>(text[0]) & 0x7F);
            e.text = ConvertOldText(text);
            packer.Add(e);
            o += 3 + 3 * n + len;
        }
    }
    packer.Finish(true);
    return out;
}

// The first stroke follows two carried bytes and the count. A position past the image gives the
// end stroke, just as a block holding nothing but its marker does.
StenoStroke BlockDictionary::BlockFirstStroke(int block) const {
    size_t s = BlockStart(block);
    if (s + 6 > image.size()) return kEndStroke;
    return StenoStroke::FromBytes(image.data() + s + 3);
}

// Goes in file order and, from a place that does not read, on to the next block. The view is
// reused and points into the image, so `visit` has to copy what it keeps.
void BlockDictionary::ForEachEntry(const std::function<void(const DictEntryView&)>& visit) const {
    if (!loaded) return;
    for (int b = 0; BlockStart(b) < image.size(); ++b) {
        size_t o = BlockStart(b), end = BlockEnd(b);
        DictEntryView v;
        while (ReadDictEntry(image.data(), o, end, v)) {
            visit(v);
            o += v.size;
        }
    }
}

// The walk goes on after damage is found, so `entriesRead` covers the whole file while `offset`
// stays at the first bad place.
DictDamage FindDictionaryDamage(const uint8_t* image, size_t size) {
    DictDamage d;
    if (size < kDictHeaderSize) {
        // The header itself is cut short.
        d.found = true;
        d.offset = size;
        return d;
    }
    for (size_t start = kDictHeaderSize; start < size; start += kDictBlockSize) {
        size_t o = start, end = std::min(start + kDictBlockSize, size);
        DictEntryView v;
        while (ReadDictEntry(image, o, end, v)) {
            ++d.entriesRead;
            o += v.size;
        }
        // A block's entries end in the end marker (count 1, stroke FF FF FF).
        const uint8_t* p = image + o;
        // The size test comes first and keeps the marker from being read past a block that was cut
        // short.
        bool marker = o + sizeof kDictEndMarker <= end && p[2] == 1 && StenoStroke::FromBytes(p + 3) == kEndStroke;
        if (!marker && !d.found) {
            d.found = true;
            d.offset = o;
        }
    }
    return d;
}

DictDamage FindDictionaryDamage(const BlockDictionary& dict) {
    if (!dict.loaded || dict.firstBlock != kDictHeaderSize) return DictDamage{};
    return FindDictionaryDamage(dict.image.data(), dict.image.size());
}

std::string DictDamageText(const std::string& fileName, const DictDamage& damage) {
    return "The dictionary " + fileName + " is damaged from byte " + std::to_string(damage.offset) + " on.\n" +
           std::to_string(damage.entriesRead) + (damage.entriesRead == 1 ? " entry" : " entries") +
           " could be read; the damaged part cannot be used.";
}

// Leaves `fileName` and `converted` alone, since LoadBlockDictionary calls this in each attempt
// and still needs both.
void UnloadBlockDictionary(BlockDictionary& dict) {
    dict.image.clear();
    dict.image.shrink_to_fit();
    dict.loaded = false;
    dict.damage = DictDamage{};
    dict.firstBlock = 0;
    dict.highestBlock = -1;
}

namespace {

// Puts a converted dictionary in place of the original at `path` (whose bytes are
// `original`). The original is kept as ".old" first (a second name for the same file,
// or a copy), then the new file replaces it in one rename, so the dictionary's name
// always holds a whole dictionary, the old one until the new one is in place.
bool InstallConvertedDictionary(const std::string& path, const std::string& original, const std::string& converted) {
    std::string dir = DirectoryOf(path);
    // In the dictionary's own directory, so that the final step can be a rename within one file
    // system.
    std::string temp = JoinPath(dir, kConversionFileName);
    std::string oldName = JoinPath(dir, StemOf(path) + ".old");
    if (!ReplaceFile(temp, converted)) return false;
    // link does not replace an existing name, so an earlier ".old" has to go first.
    std::string existingOld = ResolveFileName(oldName);
    if (FileExists(existingOld)) ::unlink(existingOld.c_str());
    if (::link(path.c_str(), oldName.c_str()) != 0 && !ReplaceFile(oldName, original)) {
        ::unlink(temp.c_str());
        return false;
    }
    // Under the replacement's rules: the dictionary keeps its mode.
    return ReplaceFileFrom(path, temp);
}

}  // namespace

// A current dictionary loads in the first attempt; an older one is converted on disk by the first
// and loaded by the second. A file that does not open gives false without a message, while the
// other failures are told to the user.
bool LoadBlockDictionary(BlockDictionary& dict, UserInterface& ui) {
    dict.converted = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        UnloadBlockDictionary(dict);
        std::string path = ResolveFileName(dict.fileName);
        std::string bytes;
        try {
            ReadOutcome read = ReadWholeFileOutcome(path, bytes);
            if (read == ReadOutcome::NotOpened) return false;
            if (read != ReadOutcome::Read) {
                ui.Tell(kLoadCaption, "Unable to read entire dictionary.", Icon::Warning);
                return false;
            }
            dict.image.assign(bytes.begin(), bytes.end());
        } catch (const std::bad_alloc&) {
            ui.Tell(kLoadCaption, "Unable to allocate memory for dictionary.", Icon::Warning);
            UnloadBlockDictionary(dict);
            return false;
        }
        size_t size = dict.image.size();
        bool old = HeaderSortsBefore(dict.image.data(), size, "V4");
        dict.firstBlock = old ? kOldDictHeaderSize : kDictHeaderSize;
        // The index of the last whole block: a header and three blocks give 2, a header alone -1.
        dict.highestBlock = size >= kDictHeaderSize ? static_cast<int>((size - kDictHeaderSize) / kDictBlockSize) - 1
                                                    : -1;
        if (!old || attempt == 1) {
            dict.loaded = true;
            // Damage is told but does not fail the load, so the entries that read stay usable.
            if (!old) dict.damage = FindDictionaryDamage(dict);
            if (dict.damage.found)
                ui.Tell(kDictDamageCaption, DictDamageText(dict.fileName, dict.damage), Icon::Warning);
            return true;
        }
        // An older dictionary: write it anew, keep the original as ".old", load the new one.
        bool isJob = AsciiLower(ExtensionOf(path)) == ".job";
        std::string converted = ConvertOldDictionary(bytes, isJob);
        UnloadBlockDictionary(dict);
        if (!InstallConvertedDictionary(path, bytes, converted)) {
            ui.Tell(kLoadCaption, "Unable to convert the dictionary " + path + " to the new format.", Icon::Warning);
            return false;
        }
        dict.converted = !isJob;
    }
    return dict.loaded;
}

void LookupQuery::Clear() {
    flags = 0;
    count = 0;
    for (auto& e : entry) e = kNoEntry;
    for (auto& s : strokes) s = StenoStroke();
    std::memset(text, 0, sizeof text);
}

// Slot k belongs to an entry of k + 1 strokes, so the highest filled slot gives the longest match.
// An entry with an empty text does not count.
int LookupQuery::MatchLength() const {
    for (int k = 7; k >= 0; --k)
        if (text[k][0] != 0) return k + 1;
    return 0;
}

// Takes the first entry in file order whose strokes begin the query, and fills just the slot for
// its length: a two-stroke entry against three query strokes goes to text[1] and entry[1]. The
// query's strokes are masked in place and its texts cleared, but `entry` is not reset. With
// kFillOnly the result is false even when a slot was filled, so such a caller has to look at the
// slots.
bool Lookup(BlockDictionary& dict, LookupQuery& q) {
    if (!dict.loaded) return false;
    for (auto& t : q.text) t[0] = 0;
    // The top bit always goes, as packed strokes have it cleared; kIgnoreNumberBar drops the one
    // below it too.
    uint8_t mask = (q.flags & LookupQuery::kIgnoreNumberBar) ? 0x3F : 0x7F;
    for (auto& s : q.strokes) s.bytes[0] &= mask;
    int qn = std::clamp<int>(q.count, 0, StenoOutline::kMaxStrokes);
    if (qn == 0) return false;
    const StenoStroke first = q.strokes[0];

    int lo = 0, hi = dict.highestBlock, mid = 0;
    bool equal = false;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        StenoStroke f = dict.BlockFirstStroke(mid);
        if (f < first)
            hi = mid - 1;
        else if (f > first)
            lo = mid + 1;
        else {
            equal = true;
            break;
        }
    }
    int b;
    // Steps back to a block that starts above the wanted stroke, or to block 0, because that
    // stroke's entries may begin in the tail of the block before. With blocks starting at 9, 6 and
    // 3, stroke 6 is met in block 1 and the scan starts in block 0; stroke 5 leaves mid at 2 and
    // the scan starts in block 1.
    if (equal) {
        b = mid;
        while (b > 0 && dict.BlockFirstStroke(b) == first) --b;
    } else {
        b = std::max(mid - 1, 0);
        while (b > 0 && dict.BlockFirstStroke(b) <= first) --b;
    }
    b = std::min(b, std::max(dict.highestBlock, 0));

    const uint8_t* image = dict.image.data();
    size_t o = dict.BlockStart(b);
    for (;;) {
        if (o >= dict.image.size()) return false;
        DictEntryView v;
        if (!ReadDictEntry(image, o, dict.BlockEnd(b), v)) {
            ++b;
            o = dict.BlockStart(b);
            continue;
        }
        // In descending order, no entry for the wanted stroke can follow a lower one.
        if (v.Stroke(0) < first) return false;
        int m = std::min(v.count, qn);
        bool match = m == v.count;
        for (int i = 0; match && i < m; ++i)
            if (std::memcmp(v.strokes + 3 * i, q.strokes[i].bytes, 3) != 0) match = false;
        if (match) {
            // Clears the top bit in the loaded image itself, before the decoding reads the same
            // bytes through v.text. This is why `dict` is not const.
            if (v.textLength > 0) dict.image[v.offset + v.size - static_cast<size_t>(v.textLength)] &= 0x7F;
            DecodeCodeTags(q.text[m - 1], LookupQuery::kTextSlot, reinterpret_cast<const char*>(v.text),
                           static_cast<size_t>(v.textLength));
            q.entry[m - 1] = static_cast<int64_t>(v.offset);
            return (q.flags & LookupQuery::kFillOnly) == 0;
        }
        o += v.size;
    }
}

void JobHeader::Clear() {
    bytes.fill(0);
    bytes[0] = 'V';
    bytes[1] = '4';
}

std::string JobHeader::witness() const { return GetText(&bytes[kWitness], 41); }
void JobHeader::setWitness(const std::string& name) { PutText(&bytes[kWitness], 41, name.substr(0, 40)); }
std::string JobHeader::attorney(int slot) const { return GetText(&bytes[kSlots + kSlotSize * slot], kSlotSize); }
void JobHeader::setAttorney(int slot, const std::string& name) { PutSlotText(&bytes[kSlots + kSlotSize * slot], name); }

// Goes through a copy because both forms share the same bytes. Run it once for each header read:
// in a slot already holding "LEFT1" the L, 76, would be taken as a length and capped at 40, and
// the first letter lost.
void SlotsToText(std::array<uint8_t, JobHeader::kSize>& bytes) {
    for (int k = 0; k < JobHeader::kSlotCount; ++k) {
        uint8_t* slot = &bytes[JobHeader::kSlots + JobHeader::kSlotSize * k];
        size_t len = std::min<size_t>(slot[0], 40);
        std::string text(reinterpret_cast<const char*>(slot + 1), len);
        PutSlotText(slot, text);
    }
}

void SlotsToLengthPrefixed(std::array<uint8_t, JobHeader::kSize>& bytes) {
    for (int k = 0; k < JobHeader::kSlotCount; ++k) {
        uint8_t* slot = &bytes[JobHeader::kSlots + JobHeader::kSlotSize * k];
        std::string text = GetText(slot, 40);
        std::memset(slot, 0, JobHeader::kSlotSize);
        slot[0] = static_cast<uint8_t>(text.size());
        std::memcpy(slot + 1, text.data(), text.size());
    }
}

std::array<uint8_t, JobHeader::kSize> JobHeaderDiskImage(const JobHeader& header) {
    static constexpr const char* kPlaceholders[4] = {"LEFT1", "LEFT2", "RIGHT1", "RIGHT2"};
    JobHeader disk = header;
    if (disk.bytes[0] != 'V') {
        disk.bytes[0] = 'V';
        disk.bytes[1] = '4';
    }
    // A placeholder counts only in its own slot: "LEFT1" is blanked in slot 0 but kept in slot 1.
    // This has to happen while the slots are still text.
    for (int k = 0; k < 4; ++k)
        if (disk.attorney(k) == kPlaceholders[k]) disk.setAttorney(k, "");
    SlotsToLengthPrefixed(disk.bytes);
    return disk.bytes;
}

std::string JobDictionaryPath(const std::string& name) {
    std::string dir = DirectoryOf(name);
    std::string stem = ExtensionOf(name).empty() ? FileNameOf(name) : StemOf(name);
    return ResolveFileName(JoinPath(dir, stem + ".JOB"));
}

// Changes the caller's header. Of an old one, just the four slots and the witness are kept, and
// they must be text before the prefix test: "A:LEE" becomes "LEE".
void PrepareJobHeaderForWrite(JobHeader& header) {
    if (HeaderSortsBefore(header.bytes.data(), header.bytes.size(), "V4")) {
        std::array<uint8_t, JobHeader::kSize> converted{};
        converted[0] = 'V';
        converted[1] = '4';
        CarryOldJobHeader(header.bytes.data(), converted.data());
        header.bytes = converted;
        SlotsToText(header.bytes);
    }
    for (int k = 0; k < JobHeader::kSlotCount; ++k) {
        std::string a = header.attorney(k);
        if (a.rfind("A:", 0) == 0) header.setAttorney(k, a.substr(2));
    }
}

bool ReadJobDictionaryHeader(const std::string& name, JobHeader& header, UserInterface& ui) {
    if (IsNoneName(name)) return false;
    std::string path = JobDictionaryPath(name);
    std::string bytes;
    if (!ReadFilePrefix(path, bytes, kDictHeaderSize)) return false;
    // Loading an old dictionary converts it on disk, so reading a header can rewrite the file. The
    // header is copied out before the unload empties the image.
    if (HeaderSortsBefore(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "V4")) {
        BlockDictionary dict;
        dict.fileName = path;
        if (!LoadBlockDictionary(dict, ui)) return false;
        bytes.assign(dict.image.begin(), dict.image.begin() + std::min<size_t>(dict.image.size(), kDictHeaderSize));
        UnloadBlockDictionary(dict);
    }
    if (bytes.size() < kDictHeaderSize) return false;
    std::memcpy(header.bytes.data(), bytes.data(), kDictHeaderSize);
    SlotsToText(header.bytes);
    return true;
}

bool WriteJobDictionaryHeader(const std::string& name, JobHeader& header, UserInterface& ui) {
    PrepareJobHeaderForWrite(header);
    if (IsNoneName(name)) return true;
    auto disk = JobHeaderDiskImage(header);
    std::string_view diskView(reinterpret_cast<const char*>(disk.data()), disk.size());
    std::string path = JobDictionaryPath(name);
    if (FileExists(path)) {
        // The whole dictionary is rewritten with the new header: a short read must not
        // replace it with a truncated copy.
        std::string existing;
        if (!ReadWholeFile(path, existing)) {
            ui.Tell(kLoadCaption, "Unable to read entire dictionary.", Icon::Warning);
            return false;
        }
        // Only the header bytes are replaced; the blocks behind them go back as read. Filling up a
        // shorter file keeps the copy inside the string.
        if (existing.size() < kDictHeaderSize) existing.resize(kDictHeaderSize, '\0');
        std::memcpy(existing.data(), disk.data(), kDictHeaderSize);
        std::string reason;
        if (!ReplaceFile(path, existing, 0644, ReadOnlyFile::Refuse, &reason)) {
            ui.Tell("Quorvanta - Error", "Unable to write the job dictionary " + path + ":\n" + reason + ".",
                    Icon::Error);
            return false;
        }
        return true;
    }
    // On disk a slot's first byte is its length, so non-zero means a name. Without one no file is
    // made and the call still succeeds; the witness is not looked at.
    bool anySlot = false;
    for (int k = 0; k < JobHeader::kSlotCount; ++k)
        if (disk[JobHeader::kSlots + JobHeader::kSlotSize * k] != 0) anySlot = true;
    if (!anySlot) return true;
    return ReplaceFile(path, EmptyDictionaryImage(diskView));
}

// A record has the count at byte 4, up to 8 strokes in bytes 5 to 28, the text length at 29, the
// text from 30 and the dates at 124 and 126. A larger stored count is capped to keep within the
// outline's array.
StenoOutline JobRecord::outline() const {
    StenoOutline o;
    o.count = static_cast<int8_t>(std::min<int>(count(), StenoOutline::kMaxStrokes));
    for (int i = 0; i < o.count; ++i) o.strokes[i] = stroke(i);
    return o;
}

void JobRecord::setOutline(const StenoOutline& o) {
    int n = std::clamp<int>(o.count, 0, StenoOutline::kMaxStrokes);
    bytes[4] = static_cast<uint8_t>(n);
    o.Key(&bytes[5]);
}

std::string JobRecord::text() const {
    size_t len = std::min<size_t>(bytes[29], kMaxText);
    return std::string(reinterpret_cast<const char*>(&bytes[30]), len);
}

// Zeroes the whole field first, so a shorter text leaves no end of a longer one behind. What
// exceeds kMaxText is dropped.
void JobRecord::setText(std::string_view t) {
    size_t len = std::min(t.size(), kMaxText);
    std::memset(&bytes[30], 0, kMaxText);
    std::memcpy(&bytes[30], t.data(), len);
    bytes[29] = static_cast<uint8_t>(len);
}

uint16_t JobRecord::firstUsed() const { return GetU16(&bytes[124]); }
uint16_t JobRecord::lastUsed() const { return GetU16(&bytes[126]); }
void JobRecord::setFirstUsed(uint16_t d) { PutI16(&bytes[124], d); }
void JobRecord::setLastUsed(uint16_t d) { PutI16(&bytes[126], d); }

// The job breaks start with an outline of one empty stroke, which takes one of the kMax places.
void SpecialOutlines::Reset() {
    flags.clear();
    jobBreaks.clear();
    breaks.clear();
    StenoOutline zero;
    zero.count = 1;
    jobBreaks.push_back(zero);
}

// Adds to what the lists hold, so Reset has to come first for a fresh set. Texts must match
// exactly, case included, and once a list has kMax outlines further ones are dropped.
void SpecialOutlines::Collect(const BlockDictionary& personal) {
    personal.ForEachEntry([&](const DictEntryView& v) {
        std::string t = v.RawText();
        std::vector<StenoOutline>* list = nullptr;
        if (t == "FLAG" || t == "RT-FLAG")
            list = &flags;
        else if (t == "JOB BRK" || t == "RT-JOBBREAK")
            list = &jobBreaks;
        else if (t == "RT-BREAK")
            list = &breaks;
        if (!list) return;
        if (list->size() < kMax) list->push_back(v.Outline());
    });
}

}  // namespace qv
