// The steno entry control as a model: phonetic shortcuts and the editing rules by which
// the user types an outline one key at a time. A window only draws this model (one row
// of 24 columns per stroke, the caret after the caret column) and forwards keys to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/stroke.h"

namespace qv {

// Letter shortcuts for typing steno: a left-hand and a right-hand list of (steno keys,
// letters) pairs, kept in the "V2" image of phonetic.dat.
class PhoneticTable {
public:
    static constexpr size_t kImageSize = 41402;
    static constexpr size_t kEntrySize = 46;
    static constexpr size_t kEntries = 300;
    static constexpr size_t kLeftOffset = 2;
    static constexpr size_t kRightOffset = 2 + kEntries * kEntrySize;
    static constexpr size_t kThirdOffset = 2 + 2 * kEntries * kEntrySize;
    static constexpr const char* kFileName = "phonetic.dat";

    struct Entry {
        std::string keys;     // steno keys, e.g. "TP"
        std::string letters;  // what is typed, e.g. "F"
    };

    PhoneticTable();  // the built-in table
    static PhoneticTable Defaults() { return PhoneticTable(); }
    // From the bytes of phonetic.dat: a "V2" image (shorter files zero-padded), or the
    // older layout of 30 + 30 entries of 12 bytes, converted.
    static PhoneticTable FromFileBytes(std::string_view bytes);
    // Reads `path` (phonetic.dat of the current directory); a missing file gives the
    // built-in table.
    static PhoneticTable Load(const std::string& path = kFileName);

    const std::vector<Entry>& Left() const { return left_; }
    const std::vector<Entry>& Right() const { return right_; }
    const std::vector<uint8_t>& Image() const { return image_; }

private:
    void ReadLists();
    std::vector<uint8_t> image_;
    std::vector<Entry> left_, right_;
};

enum class EntryKey { Enter, Escape, Backspace, Up, Down, Right, Insert, Delete };

// Edits a StenoOutline owned by the caller. Typing goes through the phonetic step and
// then places keys left to right in steno order; a key left of the caret cannot be
// added. The accept signal means the user finished (the parent's OK); the cancel signal
// comes after the outline count was set to 0.
class StenoEntryModel {
public:
    static constexpr const char* kHint =
        "When entering steno, if there are no vowels or an asterisk, press the hyphen key (-) to separate left "
        "and right consonants.";

    StenoEntryModel(StenoOutline& outline, const PhoneticTable& table);

    // A typed character (upper-cased here).
    void Type(char c);
    void Press(EntryKey key, bool ctrl = false);
    // Places one character (the place-key message): no phonetic step.
    void PlaceKey(char c);

    int row() const { return row_; }
    int caret() const { return caret_; }
    const std::string& rowText() const { return text_; }
    bool numberMode() const { return numberMode_; }
    std::string_view currentTemplate() const { return numberMode_ ? kNumberTemplate : kKeyTemplate; }
    const StenoOutline& outline() const { return outline_; }

    int acceptCount = 0;
    int cancelCount = 0;
    std::function<void()> onAccept;
    std::function<void()> onCancel;

private:
    StenoStroke& Current() { return outline_.strokes[row_]; }
    bool CurrentEmpty() const { return outline_.strokes[row_].IsEmpty(); }
    void Reparse();
    void Accept();
    void Cancel();
    void MoveToRow(int r);
    void MoveUp();
    void MoveDown();
    void ResetRow();
    bool LeftShortcut(char c);
    bool LeftKey(char c);
    void RightShortcut(char c);

    StenoOutline& outline_;
    const PhoneticTable& table_;
    int row_ = 0;
    int caret_ = 0;
    std::string text_;
    bool numberMode_ = false;
};

}  // namespace qv
