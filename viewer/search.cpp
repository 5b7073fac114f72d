#include "viewer/search.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/text.h"
#include "dictionaries/jobdb.h"

namespace qv::viewer {

namespace {

uint32_t StrokeKey(const StenoStroke& s) {
    return (static_cast<uint32_t>(s.bytes[0]) << 16) | (static_cast<uint32_t>(s.bytes[1]) << 8) | s.bytes[2];
}

bool AnyMatches(const NoteFile& notes, int q, const std::vector<StenoOutline>& outlines, int* length = nullptr) {
    for (const auto& o : outlines) {
        if (o.count > 0 && OutlineMatchesAt(notes, q, o)) {
            if (length) *length = o.count;
            return true;
        }
    }
    return false;
}


}  // namespace

int FindOutline(const NoteFile& notes, int caret, const StenoOutline& outline) {
    if (outline.count <= 0) return -1;
    for (int q = caret + 1; q < notes.LastStroke(); ++q)
        if (OutlineMatchesAt(notes, q, outline)) return q;
    return -1;
}

int FindJobBreak(const NoteFile& notes, int caret, const SpecialOutlines& special) {
    for (int q = caret + 1; q < notes.LastStroke(); ++q)
        if (AnyMatches(notes, q, special.jobBreaks)) return q;
    return -1;
}

int FindBreak(const NoteFile& notes, int caret, const SpecialOutlines& special, const StrokeTimeFile& time,
              const BreakSettings& settings) {
    for (int q = caret + 1; q < notes.LastStroke(); ++q) {
        if (settings.setBreak && time.present() && q < time.lastIndex()) {
            const uint8_t* a = time.Record(q);
            const uint8_t* b = time.Record(q + 1);
            if (a && b && RecordDifference(a, b) >= static_cast<int64_t>(settings.minutes) * 60) return q + 1;
        }
        int length = 0;
        if (AnyMatches(notes, q, special.breaks, &length)) return q + length;
    }
    return -1;
}

bool EnglishMatches(std::string_view rowText, std::string_view pattern, bool matchCase, bool wholeWords) {
    if (pattern.empty()) return false;
    std::string text(rowText.substr(0, 60));
    if (!matchCase) text = AsciiLower(text);
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1)) {
        if (!wholeWords) return true;
        bool startOk = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(' || text[at - 1] == '"';
        size_t end = at + pattern.size();
        unsigned char after = end < text.size() ? static_cast<unsigned char>(text[end]) : 0;
        bool endOk = after < '!' || std::ispunct(after);
        if (startOk && endOk) return true;
    }
    return false;
}

EnglishSearch::EnglishSearch(const NoteFile& notes, Translator& translator, std::string pattern, bool matchCase,
                             bool wholeWords)
    : notes_(notes), translator_(translator), pattern_(std::move(pattern)), matchCase_(matchCase),
      wholeWords_(wholeWords) {
    if (!matchCase_) pattern_ = AsciiLower(pattern_);
}

const EnglishSearch::Unit& EnglishSearch::UnitAt(int p) {
    auto it = units_.find(p);
    if (it != units_.end()) return it->second;
    TranslationUnit t;
    Unit u;
    u.ok = translator_.NextUnit(notes_, p, notes_.LastStroke(), t);
    if (u.ok) {
        u.first = t.first;
        u.span = t.span;
        u.untranslated = t.source == UnitSource::Untranslated;
        u.row = RowText(t.text);
    }
    return units_.emplace(p, std::move(u)).first->second;
}

bool EnglishSearch::RowMatches(const Unit& u) const {
    if (u.row.empty() || u.untranslated) return false;
    return EnglishMatches(u.row, pattern_, matchCase_, wholeWords_);
}

int EnglishSearch::FindByTranslatingAll(int caret) {
    int last = notes_.LastStroke();
    int p = caret + 1;
    while (p < last) {
        const Unit& u = UnitAt(p);
        if (!u.ok || u.first >= last) break;
        if (RowMatches(u)) return u.first;
        p = u.first + u.span;
    }
    return -1;
}

void EnglishSearch::CollectCandidates() {
    candidatesReady_ = true;
    const uint8_t mask = translator_.ignoreNumberBar ? 0x3F : 0x7F;
    auto add = [&](StenoStroke s) {
        firstStrokes_.insert(StrokeKey(s));
        s.bytes[0] &= mask;
        firstStrokes_.insert(StrokeKey(s));
    };
    auto matches = [&](const std::string& text) {
        std::string row = RowText(text);
        return !row.empty() && EnglishMatches(row, pattern_, matchCase_, wholeWords_);
    };
    if (translator_.personal && translator_.personal->loaded) {
        translator_.personal->ForEachEntry([&](const DictEntryView& e) {
            if (e.count > 0 && e.textLength > 0 && matches(e.DecodedText())) add(e.Stroke(0));
        });
    }
    if (translator_.job && translator_.job->IsOpen()) {
        KeyedFile& kf = translator_.job->file();
        uint8_t key[KeyedFile::kKeyLength];
        JobRecord record;
        for (int64_t pos = kf.GreatestKey(key); pos > 0; pos = kf.NextSmallerKey(key)) {
            if (!kf.ReadRecord(pos, record.bytes.data())) continue;
            if (matches(record.text())) add(StenoStroke::FromBytes(key));
        }
    }
    stenoMarkMatches_ = EnglishMatches(kStenoMarkText, pattern_, matchCase_, wholeWords_);
}

bool EnglishSearch::IsCandidate(int r) const {
    const NoteRecord& rec = notes_.records[static_cast<size_t>(r)];
    if (rec.IsDeleted()) return false;
    if (rec.IsStenoMark()) return stenoMarkMatches_;
    StenoStroke s = rec.stroke;
    s.bytes[0] &= translator_.ignoreNumberBar ? 0x3F : 0x7F;
    if (firstStrokes_.count(StrokeKey(s))) return true;
    // A number stroke shows its digits when nothing translates it.
    if (!translator_.ignoreNumberBar && rec.stroke.HasNumberBar()) {
        std::string digits = BracketedForm(rec.stroke, false);
        return !digits.empty() && digits[0] != '[' && EnglishMatches(digits, pattern_, matchCase_, wholeWords_);
    }
    return false;
}

// True when every longest-match translation that starts at or before `known` must
// have a unit boundary at `b`: the last eight strokes before b (enough for any outline
// that could reach over b) each start a unit that ends at or before b.
bool EnglishSearch::IsForcedBoundary(int b, int known) {
    int collectible = 0;
    int lo = b;
    while (lo > known && collectible < StenoOutline::kMaxStrokes) {
        --lo;
        const NoteRecord& rec = notes_.records[static_cast<size_t>(lo)];
        if (!rec.IsDeleted() && !rec.IsStenoMark()) ++collectible;
    }
    if (collectible < StenoOutline::kMaxStrokes) return false;  // too close to `known`: walk from there
    for (int x = lo; x < b; ++x) {
        if (notes_.records[static_cast<size_t>(x)].IsDeleted()) continue;
        const Unit& u = UnitAt(x);
        if (u.ok && u.first + u.span > b) return false;
    }
    return true;
}

int EnglishSearch::Find(int caret) {
    units_.clear();
    if (pattern_.empty()) return -1;
    if (!candidatesReady_) CollectCandidates();
    const int last = notes_.LastStroke();
    constexpr int kWalkDistance = 48;  // closer than this the translation is simply walked on
    constexpr int kBoundaryTries = 64;
    int known = caret + 1;  // a unit boundary of the translation from the caret on
    for (int c = caret + 1; c < last; ++c) {
        if (!IsCandidate(c)) continue;
        if (c < known) continue;  // inside a unit already passed
        if (c - known > kWalkDistance) {
            for (int b = c, tries = 0; b > known && tries < kBoundaryTries; --b, ++tries) {
                if (IsForcedBoundary(b, known)) {
                    known = b;
                    break;
                }
            }
        }
        // Walk the translation from the known boundary to the candidate.
        int p = known;
        while (p <= c) {
            const Unit& u = UnitAt(p);
            if (!u.ok || u.first >= last) return -1;
            if (u.first > c) break;
            if (RowMatches(u)) return u.first;
            p = u.first + u.span;
        }
        known = p;
        // Keep the cache small on long searches: only units at or after `known` are
        // looked at again.
        if (units_.size() > 4096) units_.clear();
    }
    return -1;
}

std::optional<int> FindHomeStop(const NoteFile& notes, Translator& translator, const SpecialOutlines& special,
                                int caret, const HomeStopKinds& kinds) {
    const int last = notes.LastStroke();
    TranslationUnit unit;
    // p's row, translating from 8 records before p to 8 after it with p as the top row,
    // starts with "[" (an untranslated stroke that no longer outline takes in).
    auto untranslated = [&](int p) {
        if (notes.records[static_cast<size_t>(p)].IsDeleted()) return false;
        // Cheap test first: p translated on its own cannot show "[".
        if (!translator.NextUnit(notes, p, p + 8, unit) || unit.first != p) return false;
        if (unit.source != UnitSource::Untranslated || unit.text.empty() || unit.text[0] != '[') return false;
        int x = std::max(0, p - 8);
        while (x <= p) {
            if (!translator.NextUnit(notes, x, p + 8, unit)) return false;
            if (unit.first == p) return !unit.text.empty() && unit.text[0] == '[';
            if (unit.first > p) return false;
            x = unit.first + unit.span;
        }
        return false;
    };
    for (int p = caret + 1; p < last; ++p) {
        const NoteRecord& rec = notes.records[static_cast<size_t>(p)];
        bool flag = kinds.flags && ((rec.flags & kNoteMarked) || AnyMatches(notes, p, special.flags));
        bool jobBreak = kinds.jobBreaks && AnyMatches(notes, p, special.jobBreaks);
        // The caret stops one record before such strokes, so the one right after the
        // caret is passed over and a second Home moves on.
        if ((flag || jobBreak) && p != caret + 1) return p - 1;
        if (kinds.untranslates && untranslated(p)) return p;
    }
    return std::nullopt;
}

}  // namespace qv::viewer
