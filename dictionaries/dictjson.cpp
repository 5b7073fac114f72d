// JSON dictionaries as the open steno project writes them ({"STROKE/STROKE": "text"},
// UTF-8): their formatting syntax is the stored form of dictionaries/dictformat.h but for new
// lines, paragraphs and tabs ({^\n^}, {^\n\n^}, {^\t^}) and the non-breaking hyphen (the
// character U+2011), which the stored form writes as units of their own.
#include <string_view>

#include "common/json.h"
#include "dictionaries/dictexchange.h"
#include "dictionaries/dictformat.h"
#include "strokes/notation.h"

namespace qv {

namespace {

// "\u8209?": the dictionary text's escape for U+2011, the non-breaking hyphen.
constexpr std::string_view kNonBreakingHyphenEscape = "\\u8209?";

std::string StoredFromJsonText(const std::string& text) {
    if (text.find_first_of("{\\") == std::string::npos) return text;
    std::vector<FormatPiece> pieces;
    for (FormatPiece& p : ParseStoredText(text)) {
        if (p.kind == FormatKind::AttachBoth && (p.text == "\n" || p.text == "\n\n" || p.text == "\t")) {
            pieces.push_back({p.text == "\t"   ? FormatKind::Tab
                              : p.text == "\n" ? FormatKind::NewLine
                                               : FormatKind::NewParagraph,
                              {},
                              {}});
            continue;
        }
        if (p.kind != FormatKind::Text || p.text.find(kNonBreakingHyphenEscape) == std::string::npos) {
            pieces.push_back(std::move(p));
            continue;
        }
        std::string_view rest = p.text;
        for (size_t at; (at = rest.find(kNonBreakingHyphenEscape)) != std::string_view::npos;) {
            if (at > 0) pieces.push_back({FormatKind::Text, std::string(rest.substr(0, at)), {}});
            pieces.push_back({FormatKind::NonBreakingHyphen, {}, {}});
            rest.remove_prefix(at + kNonBreakingHyphenEscape.size());
        }
        if (!rest.empty()) pieces.push_back({FormatKind::Text, std::string(rest), {}});
    }
    return StoredTextOf(pieces);
}

// The stored text in the JSON syntax; `approximated` when the syntax has no form for a
// piece (a paragraph's style, a conflict: its first choice is written).
std::string JsonTextOf(const std::string& stored, bool& approximated) {
    approximated = false;
    if (stored.find('{') == std::string::npos) return stored;
    std::string out;
    for (const FormatPiece& p : ParseStoredText(stored)) {
        switch (p.kind) {
            case FormatKind::NewLine: out += "{^\n^}"; break;
            case FormatKind::NewParagraph:
                out += "{^\n\n^}";
                if (!p.text.empty()) approximated = true;
                break;
            case FormatKind::Tab: out += "{^\t^}"; break;
            case FormatKind::NonBreakingHyphen: out += kNonBreakingHyphenEscape; break;
            case FormatKind::Conflict:
                out += p.choices.empty() ? std::string() : p.choices.front();
                approximated = true;
                break;
            default: out += StoredPiece(p); break;
        }
    }
    return out;
}

}  // namespace

bool ReadJsonDictionary(std::string_view utf8, std::vector<ExchangeEntry>& out, ExchangeReport& report,
                        std::string& error) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    JsonValue root;
    if (!ParseJson(utf8, root) || root.type != JsonValue::Type::Object) {
        error = "not a JSON dictionary (an object of \"STROKE/STROKE\": \"text\")";
        return false;
    }
    out.reserve(out.size() + root.members.size());
    for (auto& [key, value] : root.members) {
        ++report.read;
        if (value.type != JsonValue::Type::String) {
            ++report.notText;
            report.Note("the value of \"" + key + "\" is not a text");
            continue;
        }
        ExchangeEntry e;
        std::string why;
        if (!ParseStenoOutline(key, e.strokes, &why)) {
            ++report.badSteno;
            report.Note(why);
            continue;
        }
        e.text = StoredFromJsonText(Utf8ToDictText(value.string));
        out.push_back(std::move(e));
    }
    return true;
}

std::string WriteJsonDictionary(const std::vector<ExchangeEntry>& entries, ExchangeReport& report) {
    std::string out = "{";
    bool first = true;
    for (const ExchangeEntry& e : entries) {
        std::string steno;
        if (!WritableOutline(e, report, steno)) continue;
        bool approximated = false;
        std::string text = JsonTextOf(e.text, approximated);
        if (approximated) {
            ++report.approximated;
            report.Note("JSON has no form for a paragraph style or a conflict: " + steno);
        }
        out += first ? "\n" : ",\n";
        first = false;
        out += JsonQuoteUtf8(steno);
        out += ": ";
        out += JsonQuoteUtf8(DictTextToUtf8(text));
        ++report.written;
    }
    out += "\n}\n";
    return out;
}

}  // namespace qv
