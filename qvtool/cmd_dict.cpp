// qvtool dict FILE [--lookup HEX[/HEX...]] [--ignore-number-bar]: the entries of a block
// dictionary in file order, or the longest match of a look-up.
#include <string>
#include <vector>

#include "common/json.h"
#include "dictionaries/dictionary.h"
#include "qvtool/tool.h"

namespace qvtool {

namespace {

// Keeps the strokes in the order of the entry, so the printed array can be read from first to
// last.
std::string StrokeList(const qv::DictEntryView& v) {
    std::vector<std::string> hex;
    for (int i = 0; i < v.count; ++i) hex.push_back(v.Stroke(i).Hex());
    return qv::JsonStringArray(hex);
}

}  // namespace

int CmdDict(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    qv::BlockDictionary dict;
    dict.fileName = a.positional[0];
    if (!qv::LoadBlockDictionary(dict, ctx.ui)) return Refuse("cannot load dictionary " + dict.fileName);

    if (!a.Has("lookup")) {
        dict.ForEachEntry([](const qv::DictEntryView& v) {
            PrintLine(qv::JsonObject()
                          .Raw("strokes", StrokeList(v))
                          .Str("text", v.DecodedText())
                          .Int("firstUsed", v.firstUsed)
                          .Int("lastUsed", v.lastUsed)
                          .Int("usage", v.usage)
                          .Done());
        });
        return 0;
    }

    qv::LookupQuery q;
    q.Clear();
    std::string spec = a.Get("lookup");
    size_t start = 0;
    // The test is <= so that an empty spec or a trailing slash still yields an empty part, which
    // goes to FromHex instead of being skipped. For "123456/ABCDEF" the slash is at 6, the second
    // part starts at 7, and the loop ends with count 2.
    while (start <= spec.size()) {
        size_t slash = spec.find('/', start);
        std::string part = spec.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // The count is tested first, so no stroke is written past the array.
        if (q.count >= qv::StenoOutline::kMaxStrokes || !qv::StenoStroke::FromHex(part, q.strokes[q.count]))
            return UsageError("--lookup takes 1 to 8 strokes of six hexadecimal digits, separated by /");
        ++q.count;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (a.Has("ignore-number-bar")) q.flags |= qv::LookupQuery::kIgnoreNumberBar;
    bool found = qv::Lookup(dict, q);
    // These values are printed as they are when nothing matches.
    std::string strokes = "[]";
    std::string text;
    if (found) {
        // Goes from the highest slot down and stops at the first one filled: with entries in slots
        // 0 and 2, slot 2 is reported.
        for (int k = 7; k >= 0; --k) {
            if (q.entry[k] == qv::LookupQuery::kNoEntry) continue;
            qv::DictEntryView v;
            size_t offset = static_cast<size_t>(q.entry[k]);
            // If the entry cannot be read, strokes stays "[]" while the text is still taken from
            // the query.
            if (qv::ReadDictEntry(dict.image.data(), offset, dict.image.size(), v)) strokes = StrokeList(v);
            text = std::string(q.Text(k));
            break;
        }
    }
    PrintLine(qv::JsonObject().Bool("found", found).Raw("strokes", strokes).Str("text", text).Done());
    // A look-up without a match also returns 0; a caller has to read the "found" field.
    return 0;
}

}  // namespace qvtool
