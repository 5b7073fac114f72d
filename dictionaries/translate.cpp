#include "dictionaries/translate.h"

#include <algorithm>

#include "dictionaries/dictformat.h"

namespace qv {

std::string RowText(std::string_view text) {
    std::string shown = ReadableText(text);
    if (shown.size() <= TranslationRows::kWidth) return shown;
    std::string out(shown, 0, 47);
    out += "...";
    return out;
}

bool Translator::NextUnit(const NoteFile& notes, int p, int last, TranslationUnit& unit) {
    last = std::min(last, notes.LastStroke());
    p = std::max(p, 0);
    const auto& recs = notes.records;
    while (p <= last && recs[static_cast<size_t>(p)].IsDeleted()) ++p;
    if (p > last) return false;

    unit.first = p;
    unit.span = 1;
    unit.strokes = 0;
    // A steno mark is a unit of its own; it is never looked up.
    if (recs[static_cast<size_t>(p)].IsStenoMark()) {
        unit.source = UnitSource::StenoMark;
        unit.text = kStenoMarkText;
        return true;
    }

    LookupQuery& q = query_;
    q.flags = ignoreNumberBar ? LookupQuery::kIgnoreNumberBar : 0;
    const uint8_t mask = ignoreNumberBar ? 0x3F : 0x7F;
    int where[StenoOutline::kMaxStrokes];
    int n = 0;
    for (int r = p; r <= last && n < StenoOutline::kMaxStrokes; ++r) {
        const NoteRecord& rec = recs[static_cast<size_t>(r)];
        if (rec.IsDeleted() || rec.IsStenoMark()) continue;
        q.strokes[n] = rec.stroke;
        q.strokes[n].bytes[0] &= mask;
        where[n++] = r;
    }
    for (int i = n; i < StenoOutline::kMaxStrokes; ++i) q.strokes[i] = StenoStroke();
    q.count = n;
    for (auto& e : q.entry) e = LookupQuery::kNoEntry;
    for (auto& t : q.text) t[0] = 0;

    int matched = 0;
    if (personal) {
        Lookup(*personal, q);
        matched = q.MatchLength();
    }
    unit.source = matched > 0 ? UnitSource::Personal : UnitSource::Untranslated;

    if (job && job->IsOpen()) {
        // Only an outline that is a prefix of the query can match, and its key is that
        // prefix padded with zero strokes: look the prefixes up directly, longest first,
        // down to the length the personal dictionary matched (on equal length the job
        // dictionary wins). A query whose own strokes are zero strokes (a job break, a
        // lone number bar ignored) makes the padded keys of a shorter and a longer prefix
        // the same bytes: the record's stroke count says which outline the key holds, and
        // it matches when all of its own strokes are within the prefix.
        KeyedFile& kf = job->file();
        for (int length = n; length >= std::max(matched, 1); --length) {
            uint8_t key[KeyedFile::kKeyLength] = {};
            for (int i = 0; i < length; ++i) q.strokes[i].Store(key + 3 * i);
            int64_t pos = kf.FindKey(key);
            if (pos <= 0 || !kf.ReadRecord(pos, record_.bytes.data())) continue;
            const int count = record_.count();
            if (count < 1 || count > length || count < matched) continue;
            matched = count;
            unit.source = UnitSource::Job;
            unit.text = record_.text();
            break;
        }
    }

    if (unit.source == UnitSource::Personal) unit.text.assign(q.Text(matched - 1));
    if (matched > 0) {
        unit.strokes = matched;
        unit.span = where[matched - 1] - p + 1;
    } else {
        unit.text = BracketedForm(recs[static_cast<size_t>(p)].stroke, ignoreNumberBar);
    }
    return true;
}

int Translator::TranslateRange(NoteFile& notes, int first, int last, int top, TranslationRows& rows) {
    if (!enabled) return 0;
    first = std::max(first, 0);
    last = std::min(last, notes.LastStroke());
    auto rowOf = [&](int r) { return r - top; };
    auto hasRow = [&](int r) { return rowOf(r) >= 0 && rowOf(r) < TranslationRows::kRows; };
    for (int r = first; r <= last; ++r) {
        if (hasRow(r)) rows.text[static_cast<size_t>(rowOf(r))].clear();
        notes.records[static_cast<size_t>(r)].flags &= static_cast<uint8_t>(~(kNoteTranslated | kNoteFromJob));
    }
    TranslationUnit unit;
    int p = first;
    while (NextUnit(notes, p, last, unit)) {
        NoteRecord& rec = notes.records[static_cast<size_t>(unit.first)];
        if (unit.source == UnitSource::Job) rec.flags |= kNoteFromJob;
        if (hasRow(unit.first)) {
            rows.text[static_cast<size_t>(rowOf(unit.first))] = RowText(unit.text);
            rec.flags |= kNoteTranslated;
        }
        p = unit.first + unit.span;
    }
    return 1;
}

}  // namespace qv
