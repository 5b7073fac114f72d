// qvtool outline TYPED: feeds TYPED to a fresh steno entry model ("/" is the Enter key)
// and prints the outline it holds.
#include <string>
#include <vector>

#include "common/json.h"
#include "qvtool/tool.h"
#include "viewer/stenoentry.h"

namespace qvtool {

int CmdOutline(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    qv::PhoneticTable table = qv::PhoneticTable::Load();
    qv::StenoOutline outline;
    qv::StenoEntryModel model(outline, table);
    for (char c : a.positional[0]) {
        if (c == '/')
            model.Press(qv::EntryKey::Enter);
        else
            model.Type(c);
    }
    std::string strokes = "[";
    for (int i = 0; i < outline.count; ++i) {
        const qv::StenoStroke& s = outline.strokes[i];
        if (i) strokes += ",";
        strokes += qv::JsonObject()
                       .Str("hex", s.Hex())
                       .Str("render", qv::RenderStroke(s))
                       .Str("bracketed", qv::BracketedForm(s, false))
                       .Done();
    }
    strokes += "]";
    PrintLine(qv::JsonObject().Int("count", outline.count).Raw("strokes", strokes).Done());
    return 0;
}

}  // namespace qvtool
