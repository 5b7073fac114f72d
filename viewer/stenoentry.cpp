#include "viewer/stenoentry.h"

#include <algorithm>
#include <cctype>

#include "common/text.h"

namespace qv {

StenoEntryModel::StenoEntryModel(StenoOutline& outline, const PhoneticTable& table)
    : outline_(outline), table_(table), text_(kStrokeColumns, ' ') {
    outline_.count = static_cast<int8_t>(std::clamp<int>(outline_.count, 0, StenoOutline::kMaxStrokes));
    // Editing starts on a new stroke after the existing ones (the last slot when full).
    row_ = std::min<int>(outline_.count, StenoOutline::kMaxStrokes - 1);
}

void StenoEntryModel::Reparse() { Current() = ParseColumns(text_); }

void StenoEntryModel::Accept() {
    ++acceptCount;
    if (onAccept) onAccept();
}

void StenoEntryModel::Cancel() {
    outline_.count = 0;
    ++cancelCount;
    if (onCancel) onCancel();
}

void StenoEntryModel::ResetRow() {
    text_.assign(kStrokeColumns, ' ');
    caret_ = 0;
    numberMode_ = false;
}

void StenoEntryModel::MoveToRow(int r) {
    row_ = r;
    text_ = RenderStroke(outline_.strokes[r]);
    caret_ = 0;
    for (int c = kStrokeColumns - 1; c > 0; --c)
        if (text_[c] != ' ') {
            caret_ = c;
            break;
        }
    numberMode_ = text_[1] == '#';
}

void StenoEntryModel::MoveUp() {
    if (!CurrentEmpty() || row_ >= outline_.count - 1) {
        if (row_ > 0) MoveToRow(row_ - 1);
    }
}

void StenoEntryModel::MoveDown() {
    bool allowed = (!CurrentEmpty() || row_ == outline_.count - 1) && row_ < outline_.count;
    // There is no slot after the eighth stroke.
    if (allowed && row_ + 1 < StenoOutline::kMaxStrokes) MoveToRow(row_ + 1);
}

void StenoEntryModel::PlaceKey(char c) {
    c = AsciiUpper(c);
    outline_.count = static_cast<int8_t>(std::max<int>(outline_.count, row_ + 1));
    bool digit = c >= '0' && c <= '9';
    if ((digit && !numberMode_) || c == '#') {
        numberMode_ = true;
        text_[1] = '#';
        for (int col = 2; col <= caret_; ++col)
            if (text_[col] != ' ') text_[col] = kNumberTemplate[col];
        // The keys already down now carry the number bar.
        Reparse();
    }
    std::string_view tmpl = currentTemplate();
    for (int col = caret_ + 1; col < kStrokeColumns; ++col) {
        if (tmpl[col] == c || kKeyTemplate[col] == c) {
            text_[col] = tmpl[col];
            caret_ = col;
            Reparse();
            return;
        }
    }
}

bool StenoEntryModel::LeftShortcut(char c) {
    if (caret_ >= 8) return false;
    for (const auto& e : table_.Left()) {
        if (e.letters.size() != 1 || e.letters[0] != c) continue;
        size_t col = kKeyTemplate.find(e.keys[0], caret_ + 1);
        if (col == std::string_view::npos || col > 7) continue;
        for (char k : e.keys) PlaceKey(k);
        return true;
    }
    return false;
}

bool StenoEntryModel::LeftKey(char c) {
    if (caret_ >= 8) return false;
    size_t col = currentTemplate().find(c, caret_ + 1);
    if (col == std::string_view::npos || col > 7) return false;
    PlaceKey(c);
    return true;
}

void StenoEntryModel::RightShortcut(char c) {
    for (const auto& e : table_.Right()) {
        if (e.letters.size() != 1 || e.letters[0] != c) continue;
        if (kKeyTemplate.find(e.keys[0], caret_ + 1) == std::string_view::npos) continue;
        for (char k : e.keys) PlaceKey(k);
        return;
    }
}

void StenoEntryModel::Type(char c) {
    switch (c) {
        case '\r':
        case '\n': Press(EntryKey::Enter); return;
        case 0x1B: Press(EntryKey::Escape); return;
        case 0x08: Press(EntryKey::Backspace); return;
        default: break;
    }
    c = AsciiUpper(c);
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '#' || c == '*') {
        if (LeftShortcut(c) || LeftKey(c)) return;
        RightShortcut(c);
        PlaceKey(c);
    } else if (c == '-') {
        if (caret_ < 9) caret_ = 9;
    }
}

void StenoEntryModel::Press(EntryKey key, bool ctrl) {
    switch (key) {
        case EntryKey::Enter:
            if (CurrentEmpty() && row_ >= outline_.count)
                Accept();
            else if (!CurrentEmpty() && row_ < 7)
                MoveDown();
            break;
        case EntryKey::Escape: Cancel(); break;
        case EntryKey::Backspace:
            if (caret_ >= 2) {
                text_[caret_] = ' ';
                Reparse();
                int c = caret_ - 1;
                while (c > 0 && text_[c] == ' ') --c;
                caret_ = c;
                if (caret_ == 0) {
                    text_[0] = ' ';
                    numberMode_ = false;
                }
                if (CurrentEmpty() && row_ == outline_.count - 1) --outline_.count;
            } else if (outline_.count > 0) {
                MoveUp();
            }
            break;
        case EntryKey::Up: MoveUp(); break;
        case EntryKey::Down: MoveDown(); break;
        case EntryKey::Right:
            if (!CurrentEmpty())
                MoveDown();
            else if (row_ >= outline_.count)
                Accept();
            break;
        case EntryKey::Insert:
            if (!CurrentEmpty() && outline_.count < StenoOutline::kMaxStrokes) {
                for (int i = StenoOutline::kMaxStrokes - 1; i > row_; --i)
                    outline_.strokes[i] = outline_.strokes[i - 1];
                ++outline_.count;
                Current() = StenoStroke();
                ResetRow();
                caret_ = 1;
            }
            break;
        case EntryKey::Delete:
            if (caret_ < 2 || ctrl) {
                if (row_ < outline_.count) {
                    for (int i = row_; i < StenoOutline::kMaxStrokes - 1; ++i)
                        outline_.strokes[i] = outline_.strokes[i + 1];
                    outline_.strokes[StenoOutline::kMaxStrokes - 1] = StenoStroke();
                    --outline_.count;
                }
                MoveToRow(row_);
            } else {
                Current() = StenoStroke();
                ResetRow();
                if (row_ == outline_.count - 1) --outline_.count;
            }
            break;
    }
}

}  // namespace qv
