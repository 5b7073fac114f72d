// Translation of strokes into English: longest matches from the job dictionary (the job
// database) and the personal dictionary, done on demand for a range of records.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dictionaries/dictionary.h"
#include "dictionaries/jobdb.h"
#include "strokes/notefile.h"

namespace qv {

// The translation texts of the displayed rows: row r belongs to the record r places
// after the top displayed record.
struct TranslationRows {
    static constexpr int kRows = 50;
    static constexpr size_t kWidth = 50;
    std::array<std::string, kRows> text;

    void Clear() {
        for (auto& t : text) t.clear();
    }
};

enum class UnitSource { Untranslated, Personal, Job, StenoMark };

// One translated unit: the record it starts at, how many records it takes (deleted
// records and steno marks inside it included), and its text.
struct TranslationUnit {
    int first = 0;
    int span = 1;
    int strokes = 0;  // strokes of the dictionary match, 0 when none
    UnitSource source = UnitSource::Untranslated;
    // The dictionary text (escapes decoded), the bracketed form of an untranslated
    // stroke, or "Steno Mark".
    std::string text;
};

inline constexpr const char* kStenoMarkText = "Steno Mark";

// A dictionary text as a row shows it: its formatting readable (ReadableText), then cut:
// longer than 50 characters becomes its first 47 and "...".
std::string RowText(std::string_view text);

class Translator {
public:
    BlockDictionary* personal = nullptr;  // the personal dictionary (may be unloaded)
    JobDatabase* job = nullptr;           // the job dictionary (may be closed)
    bool ignoreNumberBar = false;         // the information file's byte 1262 is "Y"
    bool enabled = true;                  // View Translation

    // The unit starting at or after record p (deleted records are skipped), looking no
    // further than record `last`. False when no unit starts there.
    [[nodiscard]] bool NextUnit(const NoteFile& notes, int p, int last, TranslationUnit& unit);

    // Translates the records [first, last] (clipped to the notes): empties their rows
    // and flags, then stores each unit's text in its row (records within 50 rows of
    // `top`) and sets the record flags. Returns 0 when translation is off.
    int TranslateRange(NoteFile& notes, int first, int last, int top, TranslationRows& rows);

private:
    LookupQuery query_;
    JobRecord record_;
};


}  // namespace qv
