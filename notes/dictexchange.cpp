#include "notes/dictexchange.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/json.h"
#include "notes/notation.h"
#include "transcript/codetags.h"

namespace qv {

namespace {

// Limits only the reasons kept as text; the counters of the report go on past it.
constexpr size_t kMaxReasons = 10;
// Counted after code tags are put in: 42 characters of 128 and more, at 6 bytes each, take 252
// bytes, and a 43rd no longer fits.
constexpr size_t kMaxStoredText = 255;

using Key = std::array<uint8_t, 24>;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Decodes one UTF-8 character at `i`; an invalid byte is taken as a code page 1252
// character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes. F8 and above come out as 2 here, which
    // is why the next test names them separately.
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (b < 0x80 || extra == 0 || (b >= 0xF8)) {
        ++i;
        return b < 0x80 ? b : Cp1252ToCodePoint(b);
    }
    // The sequence would run past the end. Only the lead byte is consumed, so the bytes after it
    // are still decoded on their own.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return Cp1252ToCodePoint(b);
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC that is 2; shifting in 02 and 2C gives
    // 0x20AC.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return Cp1252ToCodePoint(b);
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

void AppendUnitEscape(std::string& out, unsigned unit) {
    int value = unit > 32767 ? static_cast<int>(unit) - 65536 : static_cast<int>(unit);
    out += "\\u" + std::to_string(value) + "?";
}

// A "\uN?" escape at `i`: its length and UTF-16 unit, or 0.
size_t MatchUnicodeEscape(std::string_view s, size_t i, unsigned& unit) {
    if (i + 3 >= s.size() || s[i] != '\\' || s[i + 1] != 'u') return 0;
    size_t j = i + 2;
    bool negative = s[j] == '-';
    if (negative) ++j;
    size_t digits = j;
    long value = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - digits < 6) value = value * 10 + (s[j++] - '0');
    // At most six digits are taken, so value stays small; a seventh digit then stands where the
    // "?" must be and the match fails.
    if (j == digits || j >= s.size() || s[j] != '?') return 0;
    if (negative) value = -value;
    // Signed and unsigned spellings are both accepted: -10179 and 55357 give the same unit,
    // 0xD83D.
    if (value < -32768 || value > 65535) return 0;
    unit = static_cast<unsigned>(value < 0 ? value + 65536 : value);
    return j + 1 - i;
}

// Prefers the single code page byte and falls back to an escape. A surrogate is only half a
// character, so it goes into an escape without a lookup; DictTextToUtf8 joins the halves later.
void AppendUnit(std::string& text, unsigned unit) {
    bool surrogate = unit >= 0xD800 && unit < 0xE000;
    int b = surrogate ? -1 : CodePointToCp1252(unit);
    if (b >= 0)
        text.push_back(static_cast<char>(b));
    else
        AppendUnitEscape(text, unit);
}

// The text as stored in a block dictionary: code tags for bytes of 128 and more (and for
// a "<" that would read as a tag), cut on whole characters to what the kind holds.
std::string StoredText(std::string_view text, BlockDictionaryKind kind, bool& cut) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t decoded = 0;
    cut = false;
    // A job text has a second limit, on its decoded length; for the other kind SIZE_MAX leaves
    // only the limit on stored bytes in force.
    const size_t decodedLimit = kind == BlockDictionaryKind::Job ? JobRecord::kMaxText : SIZE_MAX;
    for (size_t i = 0; i < text.size();) {
        unsigned unit;
        const auto c = static_cast<unsigned char>(text[i]);
        uint8_t tagValue;
        size_t escape = c == '\\' ? MatchUnicodeEscape(text, i, unit) : 0;
        // The stored piece: the escape as it stands, a code tag, "<x3c>" for a "<" that
        // would read as a tag, or the byte itself; each counts as its decoded bytes.
        size_t stored = escape ? escape : c >= 0x80 ? 6 : (c == '<' && DecodeCodeTag(text.substr(i), tagValue) > 0) ? 5 : 1;
        size_t pieceDecoded = escape ? escape : 1;
        // Tested before anything is appended, so a tag or escape goes in whole or not at all: with
        // 250 bytes stored, a 6-byte tag would make 256, and the text ends at 250.
        if (out.size() + stored > kMaxStoredText || decoded + pieceDecoded > decodedLimit) {
            cut = true;
            break;
        }
        if (escape) {
            out.append(text.substr(i, escape));
        } else if (stored == 6) {
            // c is 128 to 255 here, so the tag has exactly six characters: byte 233 gives
            // "<0233>".
            char tag[8];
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

// Builds the sort key, three bytes per stroke with zeros behind the last one, so that outlines of
// different lengths compare as whole arrays. False means the outline is empty or too long for a
// key.
bool KeyOf(const std::vector<StenoStroke>& strokes, Key& key) {
    key.fill(0);
    if (strokes.empty() || strokes.size() > static_cast<size_t>(StenoOutline::kMaxStrokes)) return false;
    for (size_t i = 0; i < strokes.size(); ++i) strokes[i].Store(&key[3 * i]);
    return true;
}

// ---- RTF/CRE reading ----

class RtfReader {
public:
    RtfReader(std::vector<ExchangeEntry>& out, ExchangeReport& report) : out_(out), report_(report) {}

    // Runs the token loop until the outermost group closes; bytes after that are ignored. The kind
    // of the current group decides whether characters go to an entry's steno, its text, a conflict
    // choice or nowhere. An entry has no end mark, so it stays open until the next steno group or
    // the end of the file. When this returns false, entries already stored remain in out_, so the
    // caller must not use the list.
    bool Read(std::string_view rtf, std::string& error) {
        if (rtf.substr(0, 5) != "{\\rtf") {
            error = "not an RTF file (it does not start with {\\rtf)";
            return false;
        }
        s_ = rtf;
        while (i_ < s_.size() && !done_) Token();
        if (!done_) {
            // The file ends inside its groups: it was cut short, and what would be
            // imported is only a part of the dictionary.
            error = "the RTF file ends before its last group is closed (it is cut short at byte " +
                    std::to_string(s_.size()) + ")";
            return false;
        }
        // No steno group follows the last entry, so it has to be stored here.
        Flush();
        return true;
    }

private:
    enum class Kind { Text, Skip, Steno, Conflict, Choice };
    struct Group {
        Kind kind = Kind::Text;
        int uc = 1;
        bool fresh = true;  // no control word yet
        bool star = false;  // opened with \*
        // Only the owner acts on closing: a formatting group inside a steno group inherits the
        // kind Steno but must not start an entry of its own.
        bool owns = false;  // this group set its kind
    };

    Group& Top() { return groups_.back(); }

    // Routes bytes by the kind of the innermost group. Text ahead of the first entry falls away
    // because open_ is still false, and within a conflict the characters between the choices are
    // dropped.
    void Emit(std::string_view bytes) {
        if (groups_.empty()) return;
        switch (Top().kind) {
            case Kind::Text:
                if (open_) text_.append(bytes);
                break;
            case Kind::Steno: steno_.append(bytes); break;
            case Kind::Choice: choice_.append(bytes); break;
            case Kind::Skip:
            case Kind::Conflict: break;
        }
    }
    void EmitByte(char c) { Emit(std::string_view(&c, 1)); }

    // Uses up one pending fallback character and tells the caller to drop what it has just read.
    // Call it once per character or control word, since each call counts.
    bool Skipping() {
        if (pendingSkip_ <= 0) return false;
        --pendingSkip_;
        return true;
    }

    // Stores the open entry. One with unreadable steno is closed and its text dropped. strokes_
    // and text_ are cleared after the move because a moved-from object has unspecified contents.
    void Flush() {
        if (!open_) return;
        open_ = false;
        if (!stenoOk_) return;
        out_.push_back({std::move(strokes_), std::move(text_)});
        strokes_.clear();
        text_.clear();
    }

    // Runs when a steno group closes. Flush has to come first, as strokes_ and text_ still belong
    // to the entry before. With bad steno the entry is opened all the same; its text is collected
    // and then dropped by Flush.
    void StartEntry() {
        Flush();
        ++report_.read;
        std::string steno(steno_);
        while (!steno.empty() && steno.back() == ' ') steno.pop_back();
        size_t lead = steno.find_first_not_of(' ');
        steno = lead == std::string::npos ? std::string() : steno.substr(lead);
        std::string why;
        stenoOk_ = ParseStenoOutline(steno, strokes_, &why);
        if (!stenoOk_) {
            ++report_.badSteno;
            report_.Note(why);
        }
        text_.clear();
        open_ = true;
    }

    // Lets the first control word of a group set its kind. "\*" only sets star and leaves fresh
    // alone, so in "{\*\cxs" the word cxs still counts as the first. A skipped group passes Skip
    // on to the groups within it, whatever they name.
    void Destination(const std::string& word) {
        Group& g = Top();
        if (!g.fresh) return;
        g.fresh = false;
        if (g.kind == Kind::Skip) return;
        static constexpr const char* kSkipped[] = {"stylesheet", "fonttbl", "colortbl", "info",   "pict",
                                                   "header",     "footer",  "object",   "themedata"};
        Kind k = g.kind;
        if (word == "cxs" && g.star)
            k = Kind::Steno;
        else if (word == "cxconf")
            k = Kind::Conflict;
        else if (word == "cxc")
            k = Kind::Choice;
        else if (g.star)
            k = Kind::Skip;
        else
            for (const char* w : kSkipped)
                if (word == w) k = Kind::Skip;
        if (k == g.kind) return;
        g.kind = k;
        g.owns = true;
        // The buffers are shared between groups, so each is emptied when a new group takes it
        // over.
        if (k == Kind::Steno) steno_.clear();
        if (k == Kind::Conflict) choices_.clear();
        if (k == Kind::Choice) choice_.clear();
    }

    // The group is popped before anything is emitted, so that the chosen text of a conflict goes
    // to the enclosing group; with the conflict still on top, Emit would discard it. The last
    // choice wins: {\cxconf{\cxc there}|{\cxc their}} gives "their".
    void CloseGroup() {
        Group g = Top();
        groups_.pop_back();
        // Fallback characters do not reach across a group boundary.
        pendingSkip_ = 0;
        if (groups_.empty()) {
            done_ = true;
            return;
        }
        if (!g.owns) return;
        if (g.kind == Kind::Steno) StartEntry();
        if (g.kind == Kind::Choice) choices_.push_back(choice_);
        if (g.kind == Kind::Conflict && !choices_.empty()) Emit(choices_.back());
    }

    void ControlWord(const std::string& word, bool hasParam, long param) {
        Destination(word);
        if (word == "u" && hasParam) {
            if (!Skipping()) {
                std::string t;
                // A negative parameter is the signed form of a unit above 32767: -10179 + 65536 =
                // 55357, or 0xD83D.
                AppendUnit(t, static_cast<unsigned>(param < 0 ? param + 65536 : param) & 0xFFFF);
                Emit(t);
            }
            pendingSkip_ = Top().uc;
            return;
        }
        // A whole control word counts as one fallback character.
        if (Skipping()) return;
        if (word == "uc" && hasParam) {
            Top().uc = static_cast<int>(std::max(0L, param));
        } else if (word == "par" || word == "line") {
            EmitByte('\n');
        } else if (word == "tab") {
            EmitByte('\t');
        } else if (word == "emdash") {
            // The typographic words give the code page 1252 byte of their character, the same as
            // \'97 would for this one.
            EmitByte('\x97');
        } else if (word == "endash") {
            EmitByte('\x96');
        } else if (word == "lquote") {
            EmitByte('\x91');
        } else if (word == "rquote") {
            EmitByte('\x92');
        } else if (word == "ldblquote") {
            EmitByte('\x93');
        } else if (word == "rdblquote") {
            EmitByte('\x94');
        } else if (word == "bullet") {
            EmitByte('\x95');
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Consumes a brace, a control word, a control symbol or a single character. i_ moves on by at
    // least one each time, so the loop in Read ends.
    void Token() {
        char c = s_[i_++];
        if (c == '{') {
            Group g;
            if (!groups_.empty()) {
                g.kind = Top().kind;
                g.uc = Top().uc;
            }
            groups_.push_back(g);
            pendingSkip_ = 0;
            return;
        }
        if (c == '}') {
            if (!groups_.empty()) CloseGroup();
            return;
        }
        // Raw line breaks only wrap the source: they are not text and do not count as fallback
        // characters.
        if (c == '\r' || c == '\n') return;
        if (c != '\\') {
            if (!Skipping()) EmitByte(c);
            return;
        }
        // A backslash as the last byte ends the loop with a group still open, which Read reports
        // as a file cut short.
        if (i_ >= s_.size()) return;
        char d = s_[i_];
        if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
            size_t start = i_;
            while (i_ < s_.size() && ((s_[i_] >= 'a' && s_[i_] <= 'z') || (s_[i_] >= 'A' && s_[i_] <= 'Z'))) ++i_;
            std::string word(s_.substr(start, i_ - start));
            bool hasParam = false;
            long param = 0;
            bool negative = false;
            if (i_ < s_.size() && s_[i_] == '-') {
                negative = true;
                ++i_;
            }
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
                hasParam = true;
                // Stops growing before a long could overflow, at 9999999 at most; further digits
                // are still consumed so that they do not become text.
                if (param < 1000000) param = param * 10 + (s_[i_] - '0');
                ++i_;
            }
            if (negative) param = -param;
            // One space ends a control word and belongs to it; a second one is text.
            if (i_ < s_.size() && s_[i_] == ' ') ++i_;
            if (!groups_.empty()) ControlWord(word, hasParam, param);
            return;
        }
        ++i_;
        if (groups_.empty()) return;
        switch (d) {
            case '*': Top().star = true; return;
            case '\'': {
                int hi = i_ < s_.size() ? Hex(s_[i_]) : -1;
                int lo = i_ + 1 < s_.size() ? Hex(s_[i_ + 1]) : -1;
                if (hi < 0 || lo < 0) return;
                i_ += 2;
                if (!Skipping()) EmitByte(static_cast<char>(hi * 16 + lo));
                return;
            }
            case '\\':
            case '{':
            case '}':
                if (!Skipping()) EmitByte(d);
                return;
            case '~':
                if (!Skipping()) EmitByte('\xA0');
                return;
            case '_':
                if (!Skipping()) EmitByte('-');
                return;
            // A backslash before a line break stands for a new line. With CR LF, the CR yields it
            // here and the LF is then ignored as a raw break.
            case '\r':
            case '\n':
                if (!Skipping()) EmitByte('\n');
                return;
            default: Skipping(); return;
        }
    }

    std::vector<ExchangeEntry>& out_;
    ExchangeReport& report_;
    std::string_view s_;
    size_t i_ = 0;
    bool done_ = false;
    std::vector<Group> groups_;
    int pendingSkip_ = 0;
    std::string steno_, choice_;
    std::vector<std::string> choices_;
    // True from the end of a steno group until Flush; text is collected only in that time.
    bool open_ = false;
    bool stenoOk_ = false;
    std::vector<StenoStroke> strokes_;
    std::string text_;
};

// Escapes already in the text are valid RTF and are copied whole; doubling their backslash would
// turn them into visible text. Bytes of 128 and more go out raw, as the header of
// WriteRtfCreDictionary declares code page 1252.
std::string RtfEscape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned unit;
        if (size_t n = MatchUnicodeEscape(text, i, unit)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        auto c = static_cast<unsigned char>(text[i++]);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            // A line feed becomes \'0a, since a raw one would be ignored on reading.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

bool IsExtension(const std::string& path, const char* ext) { return Lower(ExtensionOf(path)) == ext; }

}  // namespace

void ExchangeReport::Note(std::string reason) {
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
        .Raw("reasons", JsonStringArray(reasons))
        .Done();
}

// Invalid UTF-8 does not make this fail: NextCodePoint reads such bytes as code page 1252.
std::string Utf8ToDictText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        int b = CodePointToCp1252(cp);
        if (b >= 0) {
            out.push_back(static_cast<char>(b));
        } else if (cp >= 0x10000) {
            char32_t v = cp - 0x10000;
            AppendUnitEscape(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            AppendUnitEscape(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnitEscape(out, static_cast<unsigned>(cp));
        }
    }
    return out;
}

std::string DictTextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned unit;
        if (size_t n = MatchUnicodeEscape(text, i, unit)) {
            i += n;
            char32_t cp = unit;
            if (unit >= 0xD800 && unit < 0xDC00) {
                // The low half must be in the escape directly behind: 0xD83D and 0xDE00 give
                // 0x10000 + 0xF400 + 0x200 = 0x1F600. Otherwise this half becomes U+FFFD, and what
                // follows is not consumed but decoded on its own.
                unsigned low;
                size_t m = MatchUnicodeEscape(text, i, low);
                if (m && low >= 0xDC00 && low < 0xE000) {
                    i += m;
                    cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    cp = 0xFFFD;
                }
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp);
            continue;
        }
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(text[i++])));
    }
    return out;
}

// Fails only when the input does not parse or its root is no object. An entry whose value is no
// string or whose steno cannot be read is counted, noted and passed over.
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
        e.text = Utf8ToDictText(value.string);
        out.push_back(std::move(e));
    }
    return true;
}

bool ReadRtfCreDictionary(std::string_view rtf, std::vector<ExchangeEntry>& out, ExchangeReport& report,
                          std::string& error) {
    RtfReader reader(out, report);
    return reader.Read(rtf, error);
}

// Returns the whole file image. Positions are sorted rather than entries, because the position
// decides between entries with the same strokes: the later one wins.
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
            report.Note("more than 8 strokes: " + FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size())));
            continue;
        }
        order.emplace_back(key, i);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::string out = NewDictHeader();
    out.reserve(kDictHeaderSize + order.size() * 32);
    BlockPacker packer(out);
    DictEntry d;
    for (size_t k = 0; k < order.size(); ++k) {
        // Equal keys are neighbours after the sort. If positions 4, 9 and 12 share a key they
        // stand as 12, 9, 4, so 12 is written and the other two count as duplicates.
        if (k > 0 && order[k].first == order[k - 1].first) {
            ++report.duplicates;
            continue;
        }
        const ExchangeEntry& e = entries[order[k].second];
        // d is reused, so strokes of a longer entry before this one would otherwise stay behind
        // the new count.
        d.outline = StenoOutline();
        d.outline.count = static_cast<int8_t>(e.strokes.size());
        for (size_t i = 0; i < e.strokes.size(); ++i) d.outline.strokes[i] = e.strokes[i];
        bool cut = false;
        d.text = StoredText(e.text, kind, cut);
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

std::vector<ExchangeEntry> ExchangeEntriesOf(const BlockDictionary& dict) {
    std::vector<ExchangeEntry> entries;
    dict.ForEachEntry([&](const DictEntryView& v) {
        ExchangeEntry e;
        for (int i = 0; i < v.count; ++i) e.strokes.push_back(v.Stroke(i));
        e.text = v.DecodedText();
        entries.push_back(std::move(e));
    });
    // Files hold the descending order; exchange files read better ascending.
    std::reverse(entries.begin(), entries.end());
    return entries;
}

std::string WriteJsonDictionary(const std::vector<ExchangeEntry>& entries, ExchangeReport& report) {
    std::string out = "{";
    bool first = true;
    for (const ExchangeEntry& e : entries) {
        ++report.read;
        std::string steno = FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()));
        // A stroke without keys formats as nothing, which shows as an empty steno, a doubled slash
        // or a slash at either end, as in "KAT//TKOG".
        if (steno.empty() || steno.find("//") != std::string::npos || steno.front() == '/' || steno.back() == '/') {
            ++report.unwritable;
            report.Note("a stroke without keys cannot be written");
            continue;
        }
        // The separator goes in front of an entry, and first changes only when one is written, so
        // entries passed over leave no stray comma.
        out += first ? "\n" : ",\n";
        first = false;
        out += JsonQuoteUtf8(steno);
        out += ": ";
        out += JsonQuoteUtf8(DictTextToUtf8(e.text));
        ++report.written;
    }
    out += "\n}\n";
    return out;
}

std::string WriteRtfCreDictionary(const std::vector<ExchangeEntry>& entries, ExchangeReport& report) {
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252{\\*\\cxrev100}\\cxdict{\\*\\cxsystem Quorvanta}{\\stylesheet{\\s0 Normal;}}\r\n";
    for (const ExchangeEntry& e : entries) {
        ++report.read;
        std::string steno = FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()));
        if (steno.empty() || steno.find("//") != std::string::npos || steno.front() == '/' || steno.back() == '/') {
            ++report.unwritable;
            report.Note("a stroke without keys cannot be written");
            continue;
        }
        // An entry looks like {\*\cxs KAT}cat, and its text runs up to the next steno group. The
        // line break added at the end is not part of the text.
        out += "{\\*\\cxs ";
        out += steno;
        out += '}';
        out += RtfEscape(e.text);
        out += "\r\n";
        ++report.written;
    }
    out += "}\r\n";
    return out;
}

// Both extensions are checked before anything is read. The output is replaced only once the input
// is fully read and the image built, so an earlier failure leaves it untouched.
bool ImportDictionary(const std::string& in, const std::string& out, ExchangeReport& report, std::string& error) {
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
    if (!(json ? ReadJsonDictionary(bytes, entries, report, error) : ReadRtfCreDictionary(bytes, entries, report, error)))
        return false;
    // Frees the input before the image is built; the entries do not refer to it.
    bytes.clear();
    bytes.shrink_to_fit();
    std::string image = BuildBlockDictionary(entries, kind, report);
    if (!ReplaceFile(out, image)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

bool ExportDictionary(const std::string& in, const std::string& out, ExchangeReport& report, std::string& error,
                      UserInterface& ui) {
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
    // Loading can succeed on a damaged file, so the damage needs a check of its own.
    if (dict.damage.found) {
        // A partial export would pass for the whole dictionary: nothing is written.
        error = "the dictionary " + in + " is damaged from byte " + std::to_string(dict.damage.offset) + " on (" +
                std::to_string(dict.damage.entriesRead) + " entries could be read); nothing was exported";
        return false;
    }
    std::vector<ExchangeEntry> entries = ExchangeEntriesOf(dict);
    // Comes after ExchangeEntriesOf has walked the dictionary; the writers work from the entries
    // alone.
    UnloadBlockDictionary(dict);
    std::string text = json ? WriteJsonDictionary(entries, report) : WriteRtfCreDictionary(entries, report);
    if (!ReplaceFile(out, text)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

}  // namespace qv
