#include "strokes/notation.h"
#include "common/text.h"

#include <algorithm>

namespace qv {

namespace {

// Where a stroke's number bar is written: appended after the keys (RTF/CRE notes), or
// in front of them unless a digit already implies it (dictionary exchange).
enum class NumberBarPlace { Last, FirstUnlessDigit };

struct NotationRules {
    NumberBarPlace numberBar;
    // Without a vowel or asterisk: "-" always (notes), or only before right-hand keys.
    bool hyphenOnlyBeforeRightKeys;
};

constexpr int kLastLeftColumn = 8;  // R, the last key of the left bank
constexpr int kFirstVowelColumn = 9;
constexpr int kLastVowelColumn = 13;
constexpr int kFirstRightColumn = 14;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string FormatKeys(const StenoStroke& stroke, const NotationRules& rules) {
    // The characters a rendered stroke shows (RenderStroke), without building the row.
    const bool number = stroke.HasNumberBar();
    const std::string_view tmpl = number ? kNumberDisplayTemplate : kKeyDisplayTemplate;
    bool vowel = false, right = false, digit = false;
    for (int c = 2; c < kStrokeColumns; ++c) {
        if (!stroke.Column(c)) continue;
        if (c >= kFirstVowelColumn && c <= kLastVowelColumn) vowel = true;
        if (c >= kFirstRightColumn) right = true;
        if (IsDigit(tmpl[c])) digit = true;
    }
    std::string out;
    out.reserve(kStrokeColumns);
    if (rules.numberBar == NumberBarPlace::FirstUnlessDigit && number && !digit) out.push_back('#');
    for (int c = 2; c < kStrokeColumns; ++c) {
        if (c == kFirstVowelColumn && !vowel && (right || !rules.hyphenOnlyBeforeRightKeys)) out.push_back('-');
        if (stroke.Column(c)) out.push_back(tmpl[c]);
    }
    if (rules.numberBar == NumberBarPlace::Last && number) out.push_back('#');
    return out;
}


bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::string FormatRtfCreStroke(const StenoStroke& stroke) { return FormatKeys(stroke, {NumberBarPlace::Last, false}); }

std::string FormatSteno(const StenoStroke& stroke) {
    return FormatKeys(stroke, {NumberBarPlace::FirstUnlessDigit, true});
}

std::string FormatStenoOutline(const StenoStroke* strokes, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out.push_back('/');
        out += FormatSteno(strokes[i]);
    }
    return out;
}

bool ParseSteno(std::string_view text, StenoStroke& out, std::string* error) {
    StenoStroke s;
    bool numberBar = false;
    int last = 1;  // the column of the key placed last; keys go after it
    bool anyKey = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = AsciiUpper(text[i]);
        if (c == '#') {
            // The number key may be written anywhere in the stroke.
            numberBar = true;
            continue;
        }
        if (c == '-') {
            // Right-hand keys follow: the hyphen stands between the banks, before or after
            // the vowels and the asterisk, or between vowels.
            last = std::max(last, kLastLeftColumn);
            continue;
        }
        int column;
        if (IsDigit(c)) {
            column = static_cast<int>(kNumberTemplate.find(c));
            numberBar = true;
        } else {
            size_t at = kKeyTemplate.find(c, static_cast<size_t>(last) + 1);
            column = at == std::string_view::npos ? -1 : static_cast<int>(at);
            if (column < 0 && kKeyTemplate.find(c, 2) == std::string_view::npos)
                return Fail(error, "unknown key \"" + std::string(1, text[i]) + "\" in \"" + std::string(text) + "\"");
        }
        if (column <= last) return Fail(error, "keys out of steno order in \"" + std::string(text) + "\"");
        s.SetColumn(column);
        last = column;
        anyKey = true;
    }
    if (numberBar) s.SetColumn(1);
    if (!anyKey && !numberBar) return Fail(error, "no key in stroke \"" + std::string(text) + "\"");
    out = s;
    return true;
}

bool ParseStenoOutline(std::string_view text, std::vector<StenoStroke>& out, std::string* error) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t slash = text.find('/', start);
        std::string_view part =
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        StenoStroke s;
        if (!ParseSteno(part, s, error)) return false;
        out.push_back(s);
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace qv
