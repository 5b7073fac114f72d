// qvtool notes FILE.NOT [--inf FILE]: a note file as the notes viewer loads it: the
// Note File Info values, then every record from the first through the last stroke.
#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "common/json.h"
#include "qvtool/tool.h"
#include "strokes/notefile.h"

namespace qvtool {

// Loads a note file and prints one summary object followed by one object per stroke, with helpers
// that get the correction mode from an information file. LoadToolInfoFile drops an .INF ending in
// either case, testing the length before it indexes the letters, and leaves reporting a failure to
// its caller. The mode has to be known before LoadNoteFile runs, since it is an argument of the
// load. NoteLoadModeFromArgs serves the rtfcre and notesprint commands in the same way.
bool LoadToolInfoFile(Context& ctx, const std::string& path, qv::InfoRecord& record) {
    std::string base = path;
    std::string ext = qv::ExtensionOf(path);
    if (ext.size() == 4 && (ext[1] == 'I' || ext[1] == 'i') && (ext[2] == 'N' || ext[2] == 'n') &&
        (ext[3] == 'F' || ext[3] == 'f'))
        base = path.substr(0, path.size() - 4);
    return qv::OpenInfoFile("", base, record, ctx.ui);
}

// Without --inf the mode is '0' and *info is not touched, so a caller that needs a record must
// initialise it beforehand. On failure the message has already been given here, so the caller just
// returns 1. info may be null when only the mode is wanted.
bool NoteLoadModeFromArgs(Context& ctx, const Args& args, char& mode, qv::InfoRecord* info) {
    mode = '0';
    if (!args.Has("inf")) return true;
    qv::InfoRecord record;
    if (!LoadToolInfoFile(ctx, args.Get("inf"), record)) {
        Refuse("cannot load information file " + args.Get("inf"));
        return false;
    }
    mode = record.correctionMode();
    if (info) *info = record;
    return true;
}

int CmdNotes(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    char mode = '0';
    // Only the mode is kept; the record itself ends with this block.
    if (a.Has("inf")) {
        qv::InfoRecord info;
        if (!LoadToolInfoFile(ctx, a.Get("inf"), info)) return Refuse("cannot load information file " + a.Get("inf"));
        mode = info.correctionMode();
    }
    std::string path = a.positional[0];
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, qv::DirectoryOf(path), qv::StemOf(path), mode, ctx.ui)) return 1;
    qv::NoteFileInfo info = qv::GetNoteFileInfo(notes, false, false);
    PrintLine(qv::JsonObject()
                  .Str("reporter", info.reporterCode)
                  .Int("strokes", notes.StrokeCount())
                  .Int("folds", notes.FoldCount())
                  .Str("date", info.dateTaken)
                  .Str("time", info.timeTaken)
                  .Str("how", info.howTaken)
                  .Done());
    for (int i = 0; i < notes.StrokeCount(); ++i) {
        const qv::NoteRecord& r = notes.records[static_cast<size_t>(i)];
        PrintLine(qv::JsonObject()
                      .Int("i", i)
                      .Str("hex", r.stroke.Hex())
                      .Str("render", qv::RenderStroke(r.stroke))
                      .Int("flags", r.flags)
                      .Done());
    }
    return 0;
}

}  // namespace qvtool
