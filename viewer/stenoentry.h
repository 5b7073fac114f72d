// The steno entry control as a model: the editing rules by which
// the user types an outline one key at a time. A window only draws this model (one row
// of 24 columns per stroke, the caret after the caret column) and forwards keys to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "strokes/phonetic.h"
#include "strokes/stroke.h"

namespace qv {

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
    [[nodiscard]] bool numberMode() const { return numberMode_; }
    std::string_view currentTemplate() const { return numberMode_ ? kNumberTemplate : kKeyTemplate; }
    const StenoOutline& outline() const { return outline_; }

    int acceptCount = 0;
    int cancelCount = 0;
    std::function<void()> onAccept;
    std::function<void()> onCancel;

private:
    StenoStroke& Current() { return outline_.strokes[row_]; }
    [[nodiscard]] bool CurrentEmpty() const { return outline_.strokes[row_].IsEmpty(); }
    void Reparse();
    void Accept();
    void Cancel();
    void MoveToRow(int r);
    void MoveUp();
    void MoveDown();
    void ResetRow();
    [[nodiscard]] bool LeftShortcut(char c);
    [[nodiscard]] bool LeftKey(char c);
    void RightShortcut(char c);

    StenoOutline& outline_;
    const PhoneticTable& table_;
    int row_ = 0;
    int caret_ = 0;
    std::string text_;
    bool numberMode_ = false;
};

}  // namespace qv
