// Dictionary exchange with other steno software: RTF/CRE dictionaries
// ({\*\cxs STROKE/STROKE}translation, code page 1252, \uN? escapes) and JSON
// dictionaries ({"STROKE/STROKE": "translation"}), read into and written from block
// dictionaries (.PER and .JOB).
//
// Texts in block dictionaries are code page 1252 (bytes of 128 and more stored as code
// tags). A character that code page 1252 does not have is kept in the text as the RTF
// escape "\uN?" (N its UTF-16 unit as a signed 16-bit number), so that it survives the
// way through a block dictionary and back out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "dictionaries/dictionary.h"

namespace qv {

// One entry as read from an exchange file: the strokes (any number; more than 8
// cannot be stored) and the text in code page 1252 (escapes for other characters).
struct ExchangeEntry {
    std::vector<StenoStroke> strokes;
    std::string text;        // the stored form of dictionaries/dictformat.h
    uint16_t firstUsed = 0;  // the entry's date as a day number (0: none)
};

struct ExchangeReport {
    int64_t read = 0;                  // entries found in the input
    int64_t written = 0;               // entries in the output
    int64_t overEight = 0;             // skipped: more than 8 strokes
    int64_t badSteno = 0;              // skipped: steno that does not read
    int64_t notText = 0;               // skipped: a JSON value that is not a text
    int64_t duplicates = 0;            // an earlier entry of the same outline replaced by a later one
    int64_t cut = 0;                   // texts cut to what the format holds
    int64_t unwritable = 0;            // export: entries whose strokes have no notation (no key)
    int64_t datesOutOfRange = 0;       // entry dates before 1 January 2000 (or past 2179), kept as none
    int64_t approximated = 0;          // export: entries with formatting the format has no form for
    std::vector<std::string> reasons;  // the first few reasons, for the user

    int64_t skipped() const { return overEight + badSteno + notText + unwritable; }
    void Note(std::string reason);
    // The counts and reasons as one JSON line.
    std::string Json() const;
};

enum class BlockDictionaryKind { Personal, Job };

// Text conversions between the JSON world (UTF-8) and dictionary texts.
std::string Utf8ToDictText(std::string_view utf8);
std::string DictTextToUtf8(std::string_view text);

// Readers. False (with `error`) only when the input as a whole cannot be read; single
// bad entries are skipped and counted in `report`.
[[nodiscard]] bool ReadJsonDictionary(std::string_view utf8, std::vector<ExchangeEntry>& out, ExchangeReport& report,
                                      std::string& error);
// Unknown control groups are skipped; of a conflict ({\cxconf [{\cxc a}|{\cxc b}]}) the
// last choice is kept.
[[nodiscard]] bool ReadRtfCreDictionary(std::string_view rtf, std::vector<ExchangeEntry>& out, ExchangeReport& report,
                                        std::string& error);

// The block dictionary file image for the entries, in the descending order of the
// format; a later entry of an outline wins; texts are cut to 255 stored bytes (a job
// dictionary also to the 94 characters its database holds).
std::string BuildBlockDictionary(const std::vector<ExchangeEntry>& entries, BlockDictionaryKind kind,
                                 ExchangeReport& report);

// The entries of a loaded block dictionary in ascending order of their outlines, texts
// decoded.
std::vector<ExchangeEntry> ExchangeEntriesOf(const BlockDictionary& dict);

// For a writer: counts the entry as read and gives its outline as the writers write it;
// false (counted and noted as unwritable) when a stroke has no key to write.
[[nodiscard]] bool WritableOutline(const ExchangeEntry& entry, ExchangeReport& report, std::string& steno);

// Writers, one normal form: strokes as FormatSteno writes them.
std::string WriteJsonDictionary(const std::vector<ExchangeEntry>& entries, ExchangeReport& report);
std::string WriteRtfCreDictionary(const std::vector<ExchangeEntry>& entries, ExchangeReport& report);

// Whole files. The format follows the extensions (.rtf or .json in, .PER or .JOB out and
// the reverse), any case; the output is replaced whole (a read-only one only as
// `readOnly` says). False with `error` on failure (with the system's reason when the
// output could not be written).
[[nodiscard]] bool ImportDictionary(const std::string& in, const std::string& out, ExchangeReport& report,
                                    std::string& error, ReadOnlyFile readOnly = ReadOnlyFile::Refuse);
[[nodiscard]] bool ExportDictionary(const std::string& in, const std::string& out, ExchangeReport& report,
                                    std::string& error, UserInterface& ui,
                                    ReadOnlyFile readOnly = ReadOnlyFile::Refuse);

}  // namespace qv
