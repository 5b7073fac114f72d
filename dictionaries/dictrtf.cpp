// RTF/CRE dictionaries: {\*\cxs STROKE/STROKE}translation entries, their formatting
// control words read into and written from the stored form of dictionaries/dictformat.h, and
// entry dates ({\*\cxsvatdictentrydate\yrY\moM\daD}).
#include <algorithm>
#include <cstdio>
#include <map>

#include "common/text.h"
#include "dictionaries/dictexchange.h"
#include "dictionaries/dictformat.h"
#include "dictionaries/dicttext.h"
#include "strokes/notation.h"

namespace qv {

using dicttext::AppendUnit;
using dicttext::MatchUnicodeEscape;

namespace {

// Plain ASCII range tests do not depend on the locale and return false for bytes of 0x80 and up,
// even where char is signed.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The RTF header of version 1: "{\rtf1" not followed by another digit.
bool HasRtfVersionOneHeader(std::string_view rtf) {
    // On input shorter than six bytes substr returns what there is, so the comparison fails
    // without a length check.
    if (rtf.substr(0, 6) != "{\\rtf1") return false;
    // The digit test turns away a version such as 10: "{\rtf10" is rejected, while "{\rtf1\ansi"
    // and a bare "{\rtf1" pass.
    return rtf.size() == 6 || !IsDigitChar(rtf[6]);
}

// A day number (days since 1 January 2000) as a Gregorian date.
void DateOfDayNumber(int dayNumber, int& year, int& month, int& day) {
    // Days since 1 March of year 0 of the proleptic Gregorian calendar.
    long z = static_cast<long>(dayNumber) + 730425L;
    // An era is 400 years, or 146097 days. Counting years from March puts the leap day at the end
    // of the year, so no step below needs a leap-year test. The division truncates, so z must not
    // be negative; the caller passes a 16-bit day number.
    long era = z / 146097;
    long doe = z - era * 146097;
    // Year of the era, 0 to 399; the three terms take the leap days out before dividing by 365.
    // Day number 0 gives z = 730425, era 4, doe 146037 and yoe 399, so y is 1999.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    // Day of the March-based year, from 0. For day number 0 it is 146037 - (145635 + 99 - 3) =
    // 306.
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March = 0, with 153 days in each run of five. 306 gives mp 10, which is
    // January, and day 306 - 306 + 1 = 1.
    long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began the year before, so they add
    // one: 1999 becomes 2000.
    year = static_cast<int>(month <= 2 ? y + 1 : y);
}

// What ends the word a "delete space" attaches.
constexpr const char* kNotWord = " {}^\\";

// Reads the RTF in one pass. Token takes one token at a time: braces push and pop groups_, control
// words go to ControlWord, and characters go to Emit, which routes them by the kind of the
// innermost group. Closing a steno group starts an entry, and the text that follows belongs to it
// until the next steno group or the end of the file flushes it. The scan state is not reset by
// Read, so a reader serves one call.
class RtfReader {
public:
    RtfReader(std::vector<ExchangeEntry>& out, ExchangeReport& report) : out_(out), report_(report) {}

    bool Read(std::string_view rtf, std::string& error) {
        if (!HasRtfVersionOneHeader(rtf)) {
            error = rtf.substr(0, 5) == "{\\rtf" ? "not an RTF file of version 1 (it does not start with {\\rtf1)"
                                                 : "not an RTF file (it does not start with {\\rtf)";
            return false;
        }
        // Scanning starts at the header itself, so its opening brace becomes the outermost group,
        // and closing that group sets done_. s_ is a view, so the caller's buffer must outlive the
        // call.
        s_ = rtf;
        while (i_ < s_.size() && !done_) Token();
        if (!done_) {
            // The file ends inside its groups: it was cut short, and what would be
            // imported is only a part of the dictionary.
            error = "the RTF file ends before its last group is closed (it is cut short at byte " +
                    std::to_string(s_.size()) + ")";
            // Entries flushed before the cut are already in out_ and counted in the report when
            // this returns false; the entry still open is not added.
            return false;
        }
        // An entry is normally flushed by the next one starting, and the last one has no
        // successor.
        Flush();
        return true;
    }

private:
    // What the characters of a group are: entry text, skipped, the steno of an entry, a
    // conflict and its choices, a group whose text becomes one formatting unit
    // (punctuation, fingerspelling, stitching), the entry date, the style sheet and one
    // of its styles.
    enum class Kind { Text, Skip, Steno, Conflict, Choice, Unit, Date, Styles, Style };
    // One open brace. A nested group inherits kind and uc from its parent but starts with owns
    // false, so closing plain inner braces inside a steno or choice group does not finish that
    // steno or choice.
    struct Group {
        Kind kind = Kind::Text;
        int uc = 1;
        // Destination looks at the first control word of a group and clears this; later words
        // cannot change the kind.
        bool fresh = true;  // no control word yet
        bool star = false;  // opened with \*
        bool owns = false;  // this group set its kind
        std::string unit;   // for Kind::Unit: the control word
        int style = -1;     // for Kind::Style: its number
    };

    // Needs a non-empty groups_; callers check that first or run only while a group is open.
    Group& Top() { return groups_.back(); }

    void Emit(std::string_view bytes) {
        if (groups_.empty()) return;
        switch (Top().kind) {
            case Kind::Text:
                // Text before the first entry, such as loose header text, has no open entry and is
                // dropped.
                if (open_) text_.append(bytes);
                break;
            case Kind::Steno: steno_.append(bytes); break;
            case Kind::Choice:
            case Kind::Unit:
            case Kind::Style: capture_.append(bytes); break;
            // A conflict's own characters, the brackets and bars between its choices, are dropped
            // here; the choices come from the \cxc groups inside it.
            case Kind::Skip:
            case Kind::Conflict:
            case Kind::Date:
            case Kind::Styles: break;
        }
    }
    void EmitByte(char c) { Emit(std::string_view(&c, 1)); }
    // A formatting unit in the entry text (only text groups carry formatting).
    void EmitUnit(const FormatPiece& piece) {
        if (groups_.empty() || Top().kind != Kind::Text || !open_) return;
        text_ += StoredPiece(piece);
    }

    bool Skipping() {
        if (pendingSkip_ <= 0) return false;
        --pendingSkip_;
        return true;
    }

    void Flush() {
        if (!open_) return;
        open_ = false;
        // An entry with unreadable steno was already reported by StartEntry; its text ends here.
        if (!stenoOk_) return;
        // The members are moved from, so the clear calls below give them a known empty state
        // again.
        out_.push_back({std::move(strokes_), WithAttachments(), firstUsed_});
        strokes_.clear();
        text_.clear();
        attach_.clear();
    }

    // The entry text with each "delete space" written as the attachment it makes: the
    // word just before it attached after ({re^}), else the word just after it attached
    // before ({^ing}), a word between two of them attached on both sides ({^-^}), and
    // {^} where no word stands next to it.
    std::string WithAttachments() {
        // Without marks the text is final and is moved out; Flush clears text_ afterwards.
        if (attach_.empty()) return std::move(text_);
        std::vector<std::string> segments;
        size_t from = 0;
        for (size_t at : attach_) {
            segments.push_back(text_.substr(from, at - from));
            from = at;
        }
        // n marks cut the text into n + 1 segments, some possibly empty: "re\cxds " gives "re" and
        // "", and "\cxds ing" gives "" and "ing".
        segments.push_back(text_.substr(from));
        std::string out;
        std::string pending = segments[0];
        bool pendingAttachedBefore = false;  // `pending` starts with a word attached before
        for (size_t j = 0; j + 1 < segments.size(); ++j) {
            const std::string& after = segments[j + 1];
            if (pendingAttachedBefore) {
                pendingAttachedBefore = false;
                // The word at the start of pending was promised an attachment before it. If it
                // fills the whole segment, the next mark follows it directly and it is attached on
                // both sides.
                const size_t wordEnd = pending.find_first_of(kNotWord);
                if (wordEnd == std::string::npos) {
                    out += StoredPiece({FormatKind::AttachBoth, pending, {}});
                    pending = after;
                    continue;
                }
                // More text follows the word, so it closes as attached before and the rest is
                // handled as usual. In "\cxds ing pre\cxds x", "{^ing}" is written here, then "
                // {pre^}" below, and "x" remains.
                out += StoredPiece({FormatKind::AttachBefore, pending.substr(0, wordEnd), {}});
                pending.erase(0, wordEnd);
            }
            // Start of the last word of pending. When pending ends in a blank or a closing brace
            // this equals its size, and there is no word to attach after.
            const size_t tailStart =
                pending.find_last_of(kNotWord) == std::string::npos ? 0 : pending.find_last_of(kNotWord) + 1;
            if (tailStart < pending.size()) {
                out.append(pending, 0, tailStart);
                out += StoredPiece({FormatKind::AttachAfter, pending.substr(tailStart), {}});
                pending = after;
                continue;
            }
            out += pending;
            pending = after;
            // The choice waits for the next round, because a second mark right after this word
            // turns {^word} into {^word^}.
            if (!pending.empty() && std::string_view(kNotWord).find(pending[0]) == std::string_view::npos)
                pendingAttachedBefore = true;
            else
                out += "{^}";
        }
        if (pendingAttachedBefore) {
            // find_first_of returns npos when the word runs to the end; min turns that into the
            // length, which erase accepts.
            const size_t wordEnd = std::min(pending.find_first_of(kNotWord), pending.size());
            out += StoredPiece({FormatKind::AttachBefore, pending.substr(0, wordEnd), {}});
            pending.erase(0, wordEnd);
        }
        out += pending;
        return out;
    }

    void StartEntry() {
        // The previous entry must leave before ParseStenoOutline writes into strokes_.
        Flush();
        ++report_.read;
        std::string steno(steno_);
        while (!steno.empty() && steno.back() == ' ') steno.pop_back();
        size_t lead = steno.find_first_not_of(' ');
        // substr would throw on npos, so an all-blank steno becomes an empty string first.
        steno = lead == std::string::npos ? std::string() : steno.substr(lead);
        std::string why;
        stenoOk_ = ParseStenoOutline(steno, strokes_, &why);
        if (!stenoOk_) {
            ++report_.badSteno;
            report_.Note(why);
        }
        text_.clear();
        attach_.clear();
        // The date group comes after the steno, so an entry without one keeps 0, which the writer
        // treats as no date.
        firstUsed_ = 0;
        // Set even for bad steno: the text that follows is then collected for this entry and
        // dropped by Flush.
        open_ = true;
    }

    void Destination(const std::string& word, bool hasParam, long param) {
        Group& g = Top();
        // Only the first control word of a group can name its destination.
        if (!g.fresh) return;
        g.fresh = false;
        // Everything nested in a skipped group stays skipped, whatever it names.
        if (g.kind == Kind::Skip) return;
        static constexpr const char* kSkipped[] = {"fonttbl", "colortbl", "info",   "pict",
                                                   "header",  "footer",   "object", "themedata"};
        Kind k = g.kind;
        // Known destinations are tested before the bare star, so {\*\cxs ...} is steno while an
        // unrecognised one such as {\*\cxsystem ...} is skipped as RTF asks.
        if (word == "cxs" && g.star)
            k = Kind::Steno;
        else if (word == "cxsvatdictentrydate" && g.star)
            k = Kind::Date;
        else if (word == "cxconf")
            k = Kind::Conflict;
        else if (word == "cxc")
            k = Kind::Choice;
        else if ((word == "cxp" || word == "cxfing" || word == "cxstit") && g.kind == Kind::Text)
            k = Kind::Unit;
        else if (word == "stylesheet")
            k = Kind::Styles;
        else if (word == "s" && hasParam && g.kind == Kind::Styles)
            k = Kind::Style;
        else if (g.star)
            k = Kind::Skip;
        else
            for (const char* w : kSkipped)
                if (word == w) k = Kind::Skip;
        // A group naming the kind it inherited does not own it, so a \cxc inside a \cxc adds its
        // text to the outer choice instead of ending it early.
        if (k == g.kind) return;
        g.kind = k;
        g.owns = true;
        // Buffers are emptied when a group claims its kind, so nothing collected earlier leaks
        // into it.
        if (k == Kind::Steno) steno_.clear();
        if (k == Kind::Conflict) choices_.clear();
        if (k == Kind::Choice || k == Kind::Unit || k == Kind::Style) capture_.clear();
        if (k == Kind::Unit) g.unit = word;
        if (k == Kind::Style) g.style = static_cast<int>(param);
        if (k == Kind::Date) year_ = month_ = day_ = 0;
    }

    void CloseUnit(const std::string& word) {
        std::string inner = capture_;
        capture_.clear();
        auto trimmed = [](const std::string& t) {
            size_t a = t.find_first_not_of(' ');
            if (a == std::string::npos) return std::string();
            return t.substr(a, t.find_last_not_of(' ') - a + 1);
        };
        inner = trimmed(inner);
        // A unit with nothing but blanks leaves no trace in the entry.
        if (inner.empty()) return;
        FormatPiece p;
        if (word == "cxp") {
            if (IsPunctuationMark(inner)) {
                p.kind = FormatKind::Punctuation;
                p.text = inner;
            } else {
                // Punctuation of more than one mark: attached on both sides.
                p.kind = FormatKind::AttachBoth;
                p.text = inner;
            }
        } else {
            p.kind = word == "cxfing" ? FormatKind::Fingerspell : FormatKind::Stitch;
            p.text = inner;
        }
        // Braces inside a brace unit would break the stored form, so such text goes in without its
        // formatting.
        if (p.text.find_first_of("{}") != std::string::npos) {
            EmitText(p.text);
            return;
        }
        EmitUnit(p);
    }
    // Appends the text as it is, under the same condition as EmitUnit.
    void EmitText(const std::string& t) {
        if (!groups_.empty() && Top().kind == Kind::Text && open_) text_ += t;
    }

    void CloseGroup() {
        // Copied before the pop. The handlers below then see the parent as Top(), which is where a
        // finished unit or conflict has to land.
        Group g = Top();
        groups_.pop_back();
        // Fallback characters do not run past the end of a group.
        pendingSkip_ = 0;
        // The outermost group has closed; Read stops here and ignores any bytes after it.
        if (groups_.empty()) {
            done_ = true;
            return;
        }
        if (!g.owns) return;
        switch (g.kind) {
            case Kind::Steno: StartEntry(); break;
            case Kind::Choice: {
                // A choice keeps its text; the marks that separate choices cannot be in it.
                std::string c;
                for (char ch : capture_)
                    if (ch != '|' && ch != '{' && ch != '}') c.push_back(ch);
                choices_.push_back(c);
                capture_.clear();
                break;
            }
            case Kind::Conflict:
                // A single choice is no conflict and becomes plain text; a conflict without
                // choices adds nothing.
                if (choices_.size() == 1)
                    EmitText(choices_[0]);
                else if (!choices_.empty())
                    EmitUnit({FormatKind::Conflict, {}, choices_});
                break;
            case Kind::Unit: CloseUnit(g.unit); break;
            case Kind::Date:
                // A part missing from the date group is still 0 from Destination, so an incomplete
                // date leaves firstUsed_ unchanged.
                if (open_ && year_ > 0 && month_ >= 1 && month_ <= 12 && day_ >= 1 && day_ <= 31) {
                    int dn = DayNumber(year_, month_, day_);
                    // firstUsed is 16 bits counted from 1 January 2000, so 31 December 1999 gives
                    // -1 and is counted as out of range.
                    if (dn < 0 || dn > 0xFFFF) {
                        ++report_.datesOutOfRange;
                        firstUsed_ = 0;
                    } else {
                        firstUsed_ = static_cast<uint16_t>(dn);
                    }
                }
                break;
            case Kind::Style: {
                std::string name = capture_;
                capture_.clear();
                // A semicolon ends a style name in the style sheet: "Normal;" is stored as
                // "Normal".
                if (size_t semi = name.find(';'); semi != std::string::npos) name.resize(semi);
                // The name goes inside a brace unit: braces in it become blanks.
                for (char& ch : name)
                    if (ch == '{' || ch == '}') ch = ' ';
                size_t a = name.find_first_not_of(' ');
                name = a == std::string::npos ? std::string() : name.substr(a, name.find_last_not_of(' ') - a + 1);
                if (g.style >= 0) styles_[g.style] = name;
                break;
            }
            default: break;
        }
    }

    // A paragraph style named at a new paragraph gives that paragraph its style.
    void Style(long number) {
        if (groups_.empty() || Top().kind != Kind::Text || !open_) return;
        static constexpr std::string_view kPar = "{:par}";
        // The style counts only when \s follows the paragraph mark directly, and \s0, the default
        // style, leaves the paragraph plain.
        if (number <= 0 || text_.size() < kPar.size() ||
            text_.compare(text_.size() - kPar.size(), kPar.size(), kPar) != 0)
            return;
        auto it = styles_.find(static_cast<int>(number));
        // A style the sheet does not name is called by its number: \s2 becomes "s2".
        std::string name = it != styles_.end() && !it->second.empty() ? it->second : "s" + std::to_string(number);
        text_.resize(text_.size() - kPar.size());
        text_ += StoredPiece({FormatKind::NewParagraph, name, {}});
    }

    void ControlWord(const std::string& word, bool hasParam, long param) {
        // Runs first, so the rest of this method sees the kind the word may just have given its
        // group.
        Destination(word, hasParam, param);
        if (word == "u" && hasParam) {
            if (!Skipping()) {
                std::string t;
                // RTF writes the code unit as a signed 16-bit number, so 65536 is added to a
                // negative one: -10179 becomes 55357.
                AppendUnit(t, static_cast<unsigned>(param < 0 ? param + 65536 : param) & 0xFFFF);
                Emit(t);
            }
            pendingSkip_ = Top().uc;
            return;
        }
        // A whole control word counts as one fallback character.
        if (Skipping()) return;
        if (Top().kind == Kind::Date) {
            // A word without a number has param 0, which the check in CloseGroup rejects.
            if (word == "yr") year_ = static_cast<int>(param);
            if (word == "mo") month_ = static_cast<int>(param);
            if (word == "da") day_ = static_cast<int>(param);
            return;
        }
        if (word == "uc" && hasParam) {
            Top().uc = static_cast<int>(std::max(0L, param));
        } else if (word == "cxds") {
            // Only the offset is kept. What the mark attaches depends on text still to come, so
            // WithAttachments settles it at flush time.
            if (Top().kind == Kind::Text && open_) attach_.push_back(text_.size());
        } else if (word == "cxfc") {
            EmitUnit({FormatKind::CapNext, {}, {}});
        } else if (word == "cxfl") {
            EmitUnit({FormatKind::LowerNext, {}, {}});
        } else if (word == "par") {
            if (Top().kind == Kind::Text) EmitUnit({FormatKind::NewParagraph, {}, {}});
        } else if (word == "line") {
            if (Top().kind == Kind::Text) EmitUnit({FormatKind::NewLine, {}, {}});
        } else if (word == "tab") {
            if (Top().kind == Kind::Text)
                EmitUnit({FormatKind::Tab, {}, {}});
            else
                EmitByte('\t');
        } else if (word == "s" && hasParam) {
            Style(param);
        } else if (word == "emdash") {
            // These words become single Windows-1252 bytes, the code page the writer also
            // declares.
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

    // Takes one token from s_. It moves i_ forward by at least one byte, so the loop in Read ends
    // on any input.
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
        // Raw line breaks in RTF are layout of the file, not text.
        if (c == '\r' || c == '\n') return;
        if (c != '\\') {
            if (!Skipping()) EmitByte(c);
            return;
        }
        // A lone backslash at the very end; the loop stops and Read reports the file as cut short.
        if (i_ >= s_.size()) return;
        char d = s_[i_];
        if (IsLetter(d)) {
            size_t start = i_;
            while (i_ < s_.size() && IsLetter(s_[i_])) ++i_;
            std::string word(s_.substr(start, i_ - start));
            bool hasParam = false;
            long param = 0;
            bool negative = false;
            if (i_ < s_.size() && s_[i_] == '-') {
                negative = true;
                ++i_;
            }
            while (i_ < s_.size() && IsDigitChar(s_[i_])) {
                hasParam = true;
                // Further digits are read but no longer added, which keeps param at or below
                // 9999999 and within a 32-bit long.
                if (param < 1000000) param = param * 10 + (s_[i_] - '0');
                ++i_;
            }
            if (negative) param = -param;
            // One blank after a control word is its delimiter and not text; a second blank is
            // kept.
            if (i_ < s_.size() && s_[i_] == ' ') ++i_;
            if (!groups_.empty()) ControlWord(word, hasParam, param);
            return;
        }
        ++i_;
        if (groups_.empty()) return;
        switch (d) {
            // Leaves fresh set, so the control word after \* still names the destination.
            case '*': Top().star = true; return;
            case '\'': {
                int hi = i_ < s_.size() ? HexDigitValue(s_[i_]) : -1;
                int lo = i_ + 1 < s_.size() ? HexDigitValue(s_[i_ + 1]) : -1;
                // Without two hex digits the \' is dropped and what follows is read as ordinary
                // input.
                if (hi < 0 || lo < 0) return;
                i_ += 2;
                // The four characters of \'hh count as one fallback character.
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
                if (!Skipping()) {
                    if (Top().kind == Kind::Text)
                        EmitUnit({FormatKind::NonBreakingHyphen, {}, {}});
                    else
                        EmitByte('-');
                }
                return;
            // A backslash before a line break means the same as \par.
            case '\r':
            case '\n':
                if (!Skipping()) {
                    if (Top().kind == Kind::Text)
                        EmitUnit({FormatKind::NewParagraph, {}, {}});
                    else
                        EmitByte('\n');
                }
                return;
            // An unknown symbol is dropped but still uses up a fallback character.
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
    // capture_ is shared by choices, units and styles; each clears it when it starts and again
    // when it closes.
    std::string steno_, capture_;
    std::vector<std::string> choices_;
    // An entry has started and not been flushed; stenoOk_ tells whether Flush may keep it.
    bool open_ = false;
    bool stenoOk_ = false;
    std::vector<StenoStroke> strokes_;
    std::string text_;
    std::vector<size_t> attach_;  // where the entry text's "delete space" marks stand
    uint16_t firstUsed_ = 0;
    int year_ = 0, month_ = 0, day_ = 0;
    std::map<int, std::string> styles_;
};

// Literal text as RTF: the escapes RTF needs, control bytes as \'hh.
std::string RtfEscape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned unit;
        if (size_t n = MatchUnicodeEscape(text, i, unit)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // Unsigned, so that bytes of 0x80 and up do not compare as less than 0x20. They are
        // written raw and read by the declared code page.
        auto c = static_cast<unsigned char>(text[i++]);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            // A tab inside text, for example, becomes \'09.
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The paragraph styles the entries name, numbered from 1 in the order first named.
class StyleSheet {
public:
    int NumberOf(const std::string& name) {
        auto it = numbers_.find(name);
        if (it != numbers_.end()) return it->second;
        // The number is the position in names_ plus one, so the map and the list must grow
        // together. 0 stays free for "Normal".
        int n = static_cast<int>(names_.size()) + 1;
        numbers_.emplace(name, n);
        names_.push_back(name);
        return n;
    }
    std::string Rtf() const {
        std::string out = "{\\stylesheet{\\s0 Normal;}";
        for (size_t k = 0; k < names_.size(); ++k)
            out += "{\\s" + std::to_string(k + 1) + " " + RtfEscape(names_[k]) + ";}";
        return out + "}";
    }

private:
    std::map<std::string, int> numbers_;
    std::vector<std::string> names_;
};

bool IsAttachment(const FormatPiece& p) {
    return p.kind == FormatKind::Attach || p.kind == FormatKind::AttachBefore || p.kind == FormatKind::AttachAfter ||
           p.kind == FormatKind::AttachBoth;
}

// Whether "delete space" control words carry an attachment exactly: readers attach the
// word next to \cxds, so the attachment must hold one word (no blank or backslash),
// stand apart from the text and attachments around it, and a word attached after must
// not follow text. Anything else (a lone {^} inside a word,
// "{^s on}", "{^ry}{^er}") is written as its stored form in literal braces, which the
// other project's RTF reader and this one both read back unchanged.
bool AttachmentAsControlWords(const std::vector<FormatPiece>& pieces, size_t i) {
    const FormatPiece& p = pieces[i];
    // A bare {^} has no text and passes this test; its neighbours decide below.
    if (p.text.find_first_of(kNotWord) != std::string::npos) return false;
    // A word attached after reads back as one only where no text stands before it.
    if ((p.kind == FormatKind::AttachAfter || p.kind == FormatKind::AttachBoth) && i > 0 &&
        pieces[i - 1].kind == FormatKind::Text)
        return false;
    // Tells whether a neighbour touches this piece: another attachment does, and so does text
    // whose nearest character is not a blank. `before` means q stands ahead of the piece, so its
    // last character counts.
    auto glued = [](const FormatPiece& q, bool before) {
        if (IsAttachment(q)) return true;
        if (q.kind != FormatKind::Text || q.text.empty()) return false;
        return (before ? q.text.back() : q.text.front()) != ' ';
    };
    if (i > 0 && glued(pieces[i - 1], true)) return false;
    if (i + 1 < pieces.size() && glued(pieces[i + 1], false)) return false;
    return true;
}

// The entry text with its formatting as RTF/CRE control words.
std::string RtfText(std::string_view stored, StyleSheet& styles) {
    std::string out;
    const std::vector<FormatPiece> pieces = ParseStoredText(stored);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const FormatPiece& p = pieces[i];
        if (IsAttachment(p) && !AttachmentAsControlWords(pieces, i)) {
            // Escaped braces reach the reader as literal characters, so "\{^s on\}" goes back into
            // the entry text as "{^s on}".
            out += RtfEscape(StoredPiece(p));
            continue;
        }
        switch (p.kind) {
            case FormatKind::Text: out += RtfEscape(p.text); break;
            case FormatKind::Attach: out += "\\cxds "; break;
            case FormatKind::AttachBefore: out += "\\cxds " + RtfEscape(p.text); break;
            case FormatKind::AttachAfter: out += RtfEscape(p.text) + "\\cxds "; break;
            case FormatKind::AttachBoth: out += "\\cxds " + RtfEscape(p.text) + "\\cxds "; break;
            case FormatKind::CapNext: out += "\\cxfc "; break;
            case FormatKind::LowerNext: out += "\\cxfl "; break;
            case FormatKind::Punctuation: out += "{\\cxp " + RtfEscape(p.text) + "}"; break;
            case FormatKind::Fingerspell: out += "{\\cxfing " + RtfEscape(p.text) + "}"; break;
            case FormatKind::Stitch: out += "{\\cxstit " + RtfEscape(p.text) + "}"; break;
            case FormatKind::HardSpace: out += "\\~"; break;
            case FormatKind::NonBreakingHyphen: out += "\\_"; break;
            case FormatKind::NewLine: out += "\\line "; break;
            case FormatKind::NewParagraph:
                out += "\\par ";
                if (!p.text.empty()) {
                    // Takes off the blank after \par so that the style word follows it directly,
                    // giving "\par\s1 ".
                    out.pop_back();
                    out += "\\s" + std::to_string(styles.NumberOf(p.text)) + " ";
                }
                break;
            case FormatKind::Tab: out += "\\tab "; break;
            case FormatKind::Conflict: {
                // Two choices come out as "{\cxconf [{\cxc a}|{\cxc b}]}".
                out += "{\\cxconf [";
                for (size_t k = 0; k < p.choices.size(); ++k) {
                    if (k > 0) out += "|";
                    out += "{\\cxc " + RtfEscape(p.choices[k]) + "}";
                }
                out += "]}";
                break;
            }
        }
    }
    return out;
}

}  // namespace

bool ReadRtfCreDictionary(std::string_view rtf, std::vector<ExchangeEntry>& out, ExchangeReport& report,
                          std::string& error) {
    RtfReader reader(out, report);
    return reader.Read(rtf, error);
}

std::string WriteRtfCreDictionary(const std::vector<ExchangeEntry>& entries, ExchangeReport& report) {
    // Fills up while the body is built, so the style sheet can be written only after the last
    // entry.
    StyleSheet styles;
    std::string body;
    for (const ExchangeEntry& e : entries) {
        std::string steno;
        if (!WritableOutline(e, report, steno)) continue;
        body += "{\\*\\cxs ";
        body += steno;
        body += '}';
        body += RtfText(e.text, styles);
        // 0 means no date, so an entry first used on 1 January 2000, day 0, is also written
        // without one.
        if (e.firstUsed != 0) {
            int y, m, d;
            DateOfDayNumber(e.firstUsed, y, m, d);
            // The date stands after the text and before the next steno group, because the reader
            // gives it to the entry still open.
            body += "{\\*\\cxsvatdictentrydate\\yr" + std::to_string(y) + "\\mo" + std::to_string(m) + "\\da" +
                    std::to_string(d) + "}";
        }
        body += "\r\n";
        ++report.written;
    }
    // The style sheet goes ahead of the entries so that a reader knows each name by the time \s
    // refers to it. The final brace closes the outermost group, without which RtfReader would call
    // the file cut short.
    return "{\\rtf1\\ansi\\ansicpg1252{\\*\\cxrev100}\\cxdict{\\*\\cxsystem Quorvanta}" + styles.Rtf() + "\r\n" + body +
           "}\r\n";
}

}  // namespace qv
