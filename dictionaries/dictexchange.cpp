/*
 * Converts dictionaries between the block format (.PER, .JOB) and the exchange formats (.rtf,
 * .json), with a vector of ExchangeEntry as the common form. Import parses the input into entries,
 * BuildBlockDictionary sorts, deduplicates and packs them, and the image replaces the output file.
 * Export loads a block dictionary, turns it into entries and hands them to one of the two writers.
 * One ExchangeReport is passed along each way and collects the counts and reasons. Text inside the
 * program is in code page 1252, with escapes for characters outside it, and the two text functions
 * translate it from and to UTF-8.
 */
#include "dictionaries/dictexchange.h"

#include "common/text.h"
#include "dictionaries/dicttext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/json.h"
#include "strokes/notation.h"
#include "transcript/codetags.h"

namespace qv {

using dicttext::AppendUnit;
using dicttext::AppendUnitEscape;
using dicttext::MatchUnicodeEscape;
using dicttext::NextCodePoint;

namespace {

constexpr size_t kMaxReasons = 10;
// Counts the bytes as stored, code tags and escapes at their full length, not characters.
constexpr size_t kMaxStoredText = 255;

using Key = std::array<uint8_t, 24>;

// The text as stored in a block dictionary: code tags for bytes of 128 and more (and for
// a "<" that would read as a tag), cut on whole characters to what the kind holds.
std::string StoredText(std::string_view text, BlockDictionaryKind kind, bool& cut) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t decoded = 0;
    cut = false;
    // Job entries have a second limit, on the decoded length; for personal ones SIZE_MAX leaves
    // the stored length as the one that counts.
    const size_t decodedLimit = kind == BlockDictionaryKind::Job ? JobRecord::kMaxText : SIZE_MAX;
    for (size_t i = 0; i < text.size();) {
        unsigned unit;
        const auto c = static_cast<unsigned char>(text[i]);
        uint8_t tagValue;
        size_t escape = c == '\\' ? MatchUnicodeEscape(text, i, unit) : 0;
        // The stored piece: the escape as it stands, a code tag, "<x3c>" for a "<" that
        // would read as a tag, or the byte itself; each counts as its decoded bytes.
        size_t stored = escape                                                      ? escape
                        : c >= 0x80                                                 ? 6
                        : (c == '<' && DecodeCodeTag(text.substr(i), tagValue) > 0) ? 5
                                                                                    : 1;
        size_t pieceDecoded = escape ? escape : 1;
        // Both limits are tested before anything is appended, so a tag or escape is stored whole
        // or not at all. With 249 bytes stored a 6-byte tag still fits (255); with 250 the text
        // ends there and `cut` is set.
        if (out.size() + stored > kMaxStoredText || decoded + pieceDecoded > decodedLimit) {
            cut = true;
            break;
        }
        if (escape) {
            out.append(text.substr(i, escape));
        } else if (stored == 6) {
            char tag[8];
            // Here c is 128 to 255, so the number has three digits and the tag is 6 bytes, as
            // counted above: byte 233 becomes 0233 between angle brackets.
            std::snprintf(tag, sizeof tag, "<0%03u>", c);
            out.append(tag, 6);
        } else if (stored == 5) {
            out.append("<x3c>");
        } else {
            out.push_back(static_cast<char>(c));
        }
        i += escape ? escape : 1;
        decoded += pieceDecoded;
    }
    return out;
}

// Lays the strokes out 3 bytes each, so 8 strokes fill the 24 bytes. The unused tail stays zero,
// which makes equal outlines give equal keys and sorts a short outline below a longer one that
// begins with it and goes on with a nonzero stroke. False for no strokes or more than 8.
bool KeyOf(const std::vector<StenoStroke>& strokes, Key& key) {
    key.fill(0);
    if (strokes.empty() || strokes.size() > static_cast<size_t>(StenoOutline::kMaxStrokes)) return false;
    for (size_t i = 0; i < strokes.size(); ++i) strokes[i].Store(&key[3 * i]);
    return true;
}

// Only the path's extension is lowered, so `ext` must be given in lower case and with its dot.
bool IsExtension(const std::string& path, const char* ext) { return AsciiLower(ExtensionOf(path)) == ext; }

}  // namespace

void ExchangeReport::Note(std::string reason) {
    // The list stops growing at 10 reasons while the callers' counters go on, so a long import
    // cannot swell the report.
    if (reasons.size() < kMaxReasons) reasons.push_back(std::move(reason));
}

std::string ExchangeReport::Json() const {
    return JsonObject()
        .Int("read", read)
        .Int("written", written)
        .Int("skipped", skipped())
        .Int("overEightStrokes", overEight)
        .Int("badSteno", badSteno)
        .Int("notText", notText)
        .Int("noKeys", unwritable)
        .Int("duplicates", duplicates)
        .Int("cut", cut)
        .Int("datesOutOfRange", datesOutOfRange)
        .Int("approximated", approximated)
        .Raw("reasons", JsonStringArray(reasons))
        .Done();
}

// Characters that code page 1252 holds become one byte; others become escapes of one UTF-16 unit,
// or two above U+FFFF. NextCodePoint moves `i` on, which is why the loop has no step of its own.
std::string Utf8ToDictText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        // A lone surrogate (from a JSON escape) is no character: the replacement character.
        if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
        int b = CodePointToCp1252(cp);
        if (b >= 0) {
            out.push_back(static_cast<char>(b));
        } else if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 gives v = 0xF600, hence the
            // units 0xD83D and 0xDE00.
            char32_t v = cp - 0x10000;
            AppendUnitEscape(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            AppendUnitEscape(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnitEscape(out, static_cast<unsigned>(cp));
        }
    }
    return out;
}

// The way back from Utf8ToDictText: an escape becomes its character, two escapes forming a
// surrogate pair become one, and other bytes go through code page 1252.
std::string DictTextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned unit;
        if (size_t n = MatchUnicodeEscape(text, i, unit)) {
            const size_t start = i;
            i += n;
            char32_t cp = unit;
            bool lone = false;
            if (unit >= 0xD800 && unit < 0xDC00) {
                unsigned low;
                size_t m = MatchUnicodeEscape(text, i, low);
                // The second escape is consumed only when it is a low surrogate; otherwise it is
                // left for the next round and read on its own. 0xD83D and 0xDE00 join to 0x10000 +
                // 0xF400 + 0x200 = U+1F600.
                if (m && low >= 0xDC00 && low < 0xE000) {
                    i += m;
                    cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    lone = true;
                }
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                lone = true;
            }
            // A lone surrogate is no character: its escape stays as the text it is, so
            // that it reads back as the same escape.
            if (lone)
                out.append(text.substr(start, n));
            else
                AppendUtf8(out, cp);
            continue;
        }
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(text[i++])));
    }
    return out;
}

// Builds the whole file image in memory. Entries that cannot be keyed or that repeat an outline
// are counted in the report and left out; an over-long text is shortened but its entry is kept.
std::string BuildBlockDictionary(const std::vector<ExchangeEntry>& entries, BlockDictionaryKind kind,
                                 ExchangeReport& report) {
    // (key, position in the input): sorted by key descending, the later entry first.
    std::vector<std::pair<Key, size_t>> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ExchangeEntry& e = entries[i];
        Key key;
        if (!KeyOf(e.strokes, key)) {
            ++report.overEight;
            report.Note("more than 8 strokes: " +
                        FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size())));
            continue;
        }
        order.emplace_back(key, i);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Keys compare as unsigned bytes, greatest first. For equal keys the higher input position
        // comes first, so the last entry given for an outline wins: of entries 2 and 7 with the
        // same strokes, 7 is kept and 2 is counted as a duplicate below.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::string out = NewDictHeader();
    out.reserve(kDictHeaderSize + order.size() * 32);
    BlockPacker packer(out);
    DictEntry d;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && order[k].first == order[k - 1].first) {
            ++report.duplicates;
            continue;
        }
        const ExchangeEntry& e = entries[order[k].second];
        // `d` is reused for each entry, so the outline is reset first; otherwise strokes of a
        // longer previous outline would remain behind the new ones.
        d.outline = StenoOutline();
        d.outline.count = static_cast<int8_t>(e.strokes.size());
        for (size_t i = 0; i < e.strokes.size(); ++i) d.outline.strokes[i] = e.strokes[i];
        bool cut = false;
        d.text = StoredText(e.text, kind, cut);
        d.firstUsed = e.firstUsed;
        if (cut) {
            ++report.cut;
            report.Note("text cut: " + FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size())));
        }
        packer.Add(d);
        ++report.written;
    }
    packer.Finish(true);
    return out;
}

// Counts the entry as read, so call it once per entry. `steno` is set even when the result is
// false.
bool WritableOutline(const ExchangeEntry& e, ExchangeReport& report, std::string& steno) {
    ++report.read;
    steno = FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()));
    // A stroke without keys formats as nothing, which shows as an empty outline, a doubled slash,
    // or a slash at either end.
    if (steno.empty() || steno.find("//") != std::string::npos || steno.front() == '/' || steno.back() == '/') {
        ++report.unwritable;
        report.Note("a stroke without keys cannot be written");
        return false;
    }
    return true;
}

std::vector<ExchangeEntry> ExchangeEntriesOf(const BlockDictionary& dict) {
    std::vector<ExchangeEntry> entries;
    dict.ForEachEntry([&](const DictEntryView& v) {
        ExchangeEntry e;
        for (int i = 0; i < v.count; ++i) e.strokes.push_back(v.Stroke(i));
        e.text = v.DecodedText();
        e.firstUsed = v.firstUsed;
        entries.push_back(std::move(e));
    });
    // Files hold the descending order; exchange files read better ascending.
    std::reverse(entries.begin(), entries.end());
    // This is a plain reversal, not a sort: the result is ascending because the dictionary's
    // entries come in descending order.
    return entries;
}

// True means the output was written, not that every entry was kept; the report tells what was
// skipped or cut. Both extensions are checked before anything is read, and the output is not
// touched until the complete image exists, so an earlier failure leaves an existing dictionary as
// it was.
bool ImportDictionary(const std::string& in, const std::string& out, ExchangeReport& report, std::string& error,
                      ReadOnlyFile readOnly) {
    const bool json = IsExtension(in, ".json");
    if (!json && !IsExtension(in, ".rtf")) {
        error = "the dictionary to import must be .rtf or .json: " + in;
        return false;
    }
    BlockDictionaryKind kind;
    if (IsExtension(out, ".per"))
        kind = BlockDictionaryKind::Personal;
    else if (IsExtension(out, ".job"))
        kind = BlockDictionaryKind::Job;
    else {
        error = "the dictionary to write must be .PER or .JOB: " + out;
        return false;
    }
    std::string bytes;
    if (!ReadWholeFile(ResolveFileName(in), bytes)) {
        error = "cannot read " + in;
        return false;
    }
    std::vector<ExchangeEntry> entries;
    if (!(json ? ReadJsonDictionary(bytes, entries, report, error)
               : ReadRtfCreDictionary(bytes, entries, report, error)))
        return false;
    // Clearing alone would keep the allocation; shrinking asks for the input's memory back before
    // the image is built.
    bytes.clear();
    bytes.shrink_to_fit();
    std::string image = BuildBlockDictionary(entries, kind, report);
    std::string reason;
    if (!ReplaceFile(out, image, 0644, readOnly, &reason)) {
        error = "cannot write " + out + ": " + reason;
        return false;
    }
    return true;
}

// The output's extension picks the writer and is checked before the load. Once loaded, the
// dictionary is unloaded on the damaged path as well as the normal one; a new early return in
// between must do the same.
bool ExportDictionary(const std::string& in, const std::string& out, ExchangeReport& report, std::string& error,
                      UserInterface& ui, ReadOnlyFile readOnly) {
    const bool json = IsExtension(out, ".json");
    if (!json && !IsExtension(out, ".rtf")) {
        error = "the exported dictionary must be .rtf or .json: " + out;
        return false;
    }
    BlockDictionary dict;
    dict.fileName = in;
    if (!LoadBlockDictionary(dict, ui)) {
        error = "cannot load dictionary " + in;
        return false;
    }
    if (dict.damage.found) {
        // A partial export would pass for the whole dictionary: nothing is written.
        error = "the dictionary " + in + " is damaged from byte " + std::to_string(dict.damage.offset) + " on (" +
                std::to_string(dict.damage.entriesRead) + " entries could be read); nothing was exported";
        UnloadBlockDictionary(dict);
        return false;
    }
    // Must come before the unload, because the entries are read from the loaded dictionary; the
    // writers then work on the vector.
    std::vector<ExchangeEntry> entries = ExchangeEntriesOf(dict);
    UnloadBlockDictionary(dict);
    std::string text = json ? WriteJsonDictionary(entries, report) : WriteRtfCreDictionary(entries, report);
    std::string reason;
    if (!ReplaceFile(out, text, 0644, readOnly, &reason)) {
        error = "cannot write " + out + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace qv
