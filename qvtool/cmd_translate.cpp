// qvtool translate FILE.NOT --per FILE [--job FILE] [--inf FILE]: one continuous
// translation pass over a note file with the personal and the job dictionary.
#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "common/json.h"
#include "dictionaries/translate.h"
#include "qvtool/tool.h"

namespace qvtool {

// Everything named on the command line has to load before the first JSON line is printed, so a
// refusal leaves no partial listing on the output.
int CmdTranslate(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1 || !a.Has("per")) return UsageError(*ctx.command);
    // The correction mode is an argument of LoadNoteFile, so the information file has to be read
    // before the notes. Without --inf the pass runs with mode '0' and ignoreNumberBar false.
    char mode = '0';
    bool ignoreNumberBar = false;
    if (a.Has("inf")) {
        qv::InfoRecord info;
        if (!LoadToolInfoFile(ctx, a.Get("inf"), info)) return Refuse("cannot load information file " + a.Get("inf"));
        mode = info.correctionMode();
        ignoreNumberBar = info.ignoreNumberBar() == 'Y';
    }
    std::string path = a.positional[0];
    std::string directory = qv::DirectoryOf(path);
    std::string job = qv::StemOf(path);
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, directory, job, mode, ctx.ui)) return 1;

    qv::BlockDictionary personal;
    personal.fileName = a.Get("per");
    if (!qv::LoadBlockDictionary(personal, ctx.ui)) return Refuse("cannot load personal dictionary " + a.Get("per"));

    qv::JobDatabase database;
    // Created even without --job, because the translator is given its address either way. Every
    // return after this point closes it first.
    database.Create(qv::JoinPath(directory, job), ctx.ui);
    if (a.Has("job")) {
        qv::JobHeader header;
        header.Clear();
        if (!database.LoadJobDictionaryFile(a.Get("job"), header, ctx.ui)) {
            database.Close(ctx.ui);
            return Refuse("cannot load job dictionary " + a.Get("job"));
        }
    }

    // Holds plain pointers to personal and database, so both must outlive the loop below.
    qv::Translator translator;
    translator.personal = &personal;
    translator.job = &database;
    translator.ignoreNumberBar = ignoreNumberBar;
    qv::TranslationUnit unit;
    int p = 0;
    while (translator.NextUnit(notes, p, notes.LastStroke(), unit)) {
        PrintLine(qv::JsonObject()
                      .Int("i", unit.first)
                      .Int("n", unit.span)
                      .Str("text", qv::RowText(unit.text))
                      .Bool("job", unit.source == qv::UnitSource::Job)
                      .Done());
        // Steps past the records just translated: a unit with first 4 and span 3 sets p to 7,
        // where the next search starts.
        p = unit.first + unit.span;
    }
    database.Close(ctx.ui);
    return 0;
}

}  // namespace qvtool
