// qvtool pages TEXT [--program velmar|tessalin] | qvtool pages --all: a page text read
// as the print options dialog reads its "&Pages" choice.
#include <string>
#include <vector>

#include "common/json.h"
#include "common/ui.h"
#include "qvtool/tool.h"
#include "transcript/pages.h"

namespace qvtool {

// Parses a page text and prints either the accepted page ranges with the messages shown, or the
// refusal. Exactly one text is needed without --all, and none with it. The parser talks to a local
// scripted interface instead of ctx.ui, so its messages are collected in ui.shown and become part
// of the output.
int CmdPages(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command)) return UsageError(*ctx.command);
    bool all = a.switches.count("all") > 0;
    if (all ? !a.positional.empty() : a.positional.size() != 1) return UsageError(*ctx.command);
    std::string program = a.Get("program", "velmar");
    if (program != "velmar" && program != "tessalin") return UsageError(*ctx.command);

    qv::ScriptedUserInterface ui;
    qv::PageSelection s;
    bool ok = qv::ParsePageText(all ? std::string() : a.positional[0], all,
                                program == "tessalin" ? qv::PrintProgram::Tessalin : qv::PrintProgram::Velmar, s, ui);
    if (!ok) {
        // The last message is taken as the reason for the refusal. back() needs a non-empty list,
        // so a false result from ParsePageText must come with a message.
        const qv::ShownMessage& m = ui.shown.back();
        PrintLine(qv::JsonObject()
                      .Raw("refused", qv::JsonObject().Str("caption", m.caption).Str("text", m.text).Done())
                      .Done());
        return 1;
    }
    std::string entries = "[";
    // Each entry is a begin and end pair: ranges 1 to 3 and 5 to 5 come out as [[1,3],[5,5]].
    for (int i = 0; i < s.count; ++i) {
        if (i) entries += ",";
        entries += qv::JsonIntArray({s.beginPage[i], s.endPage[i]});
    }
    entries += "]";
    // An accepted text may still have caused messages, so they are listed here as well.
    std::string messages = "[";
    for (size_t i = 0; i < ui.shown.size(); ++i) {
        if (i) messages += ",";
        messages += qv::JsonObject().Str("caption", ui.shown[i].caption).Str("text", ui.shown[i].text).Done();
    }
    messages += "]";
    PrintLine(qv::JsonObject().Raw("entries", entries).Raw("messages", messages).Done());
    return 0;
}

}  // namespace qvtool
