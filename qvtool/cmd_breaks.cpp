// qvtool breaks FILE.NOT [--per FILE] [--set-break MINUTES] [--inf FILE]: the lines of
// the Breaks/Proceedings Time window, one JSON string per line. The RT-BREAK outlines
// come from the personal dictionary when one is given; without --set-break the "Set
// Break" option is off; --inf loads the notes with that information file's correction
// mode.
#include <string>
#include <vector>

#include "audio/notebreaks.h"
#include "audio/stroketimes.h"
#include "common/files.h"
#include "common/integers.h"
#include "common/json.h"
#include "dictionaries/dictionary.h"
#include "qvtool/tool.h"
#include "strokes/notefile.h"

namespace qvtool {

namespace {

bool ParseMinutes(const std::string& text, int32_t& out) {
    // Up to nine digits, no sign.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    std::optional<int32_t> v = qv::ParseInteger<int32_t>(text);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

int CmdBreaks(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    qv::BreakSettings settings;
    if (a.Has("set-break")) {
        settings.setBreak = true;
        if (!ParseMinutes(a.Get("set-break"), settings.minutes)) return UsageError(*ctx.command);
    }
    char mode = '0';
    if (!NoteLoadModeFromArgs(ctx, a, mode)) return 1;
    const std::string& path = a.positional[0];
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, qv::DirectoryOf(path), qv::StemOf(path), mode, ctx.ui)) return 1;
    qv::StrokeTimeFile time;
    qv::LoadStrokeTimeFile(notes.CompanionPath(".TIM"), time);
    if (!time.present()) return Refuse("There are no time stamps for this note file.");

    qv::SpecialOutlines special;
    if (a.Has("per")) {
        qv::BlockDictionary personal;
        personal.fileName = qv::ResolveFileName(a.Get("per"));
        if (!qv::LoadBlockDictionary(personal, ctx.ui) || !personal.loaded)
            return Refuse("cannot load personal dictionary " + a.Get("per"));
        special.Collect(personal);
    }
    for (const std::string& line : qv::BreaksReport(notes, time, special, settings)) PrintLine(qv::JsonQuote(line));
    return 0;
}

}  // namespace qvtool
