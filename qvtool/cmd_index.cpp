// qvtool index TRANSCRIPT [--inf FILE] [--common FILE] [--style condensed|fullpage] [--print-redacted]
//
// Builds the word index of a transcript as a print run over all pages does and prints
// its listing as text: each heading as a line of its one character, each word as one
// line with its count mark, volume marks and references as the index pages draw them.
// Redacted passages are masked as the print programs mask them, unless --print-redacted.
#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "qvtool/tool.h"
#include "transcript/reader.h"
#include "wordindex/listing.h"
#include "wordindex/transcriptindex.h"
#include "wordindex/wordindex.h"

namespace qvtool {

int CmdIndex(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1 || !a.OnlyOptionsOf(*ctx.command))
        return UsageError(*ctx.command);

    std::string styleName = a.Get("style", "condensed");
    qv::ListingOptions options;
    if (styleName == "condensed")
        options.style = qv::ListingStyle::Condensed;
    else if (styleName == "fullpage")
        options.style = qv::ListingStyle::FullPage;
    else
        return UsageError("unknown style '" + styleName + "' (condensed or fullpage)");

    std::string transcript = qv::ResolveFileName(a.positional[0]);
    if (!qv::FileExists(transcript)) return Refuse("cannot open transcript " + a.positional[0]);

    // The reporter's information file: as named, else by the transcript's reporter code.
    qv::InfoRecord info;
    bool infoFound = false;
    if (a.Has("inf")) {
        std::string path = a.Get("inf");
        std::string base = path;
        std::string ext = qv::ExtensionOf(path);
        if (ext.size() == 4 && (ext[1] == 'I' || ext[1] == 'i') && (ext[2] == 'N' || ext[2] == 'n') &&
            (ext[3] == 'F' || ext[3] == 'f'))
            base = path.substr(0, path.size() - 4);
        if (!qv::OpenInfoFile("", base, info, ctx.ui)) return Refuse("cannot load information file " + path);
        infoFound = true;
    } else {
        std::string code;
        if (qv::ReadReporterCode(transcript, code)) infoFound = qv::LoadReporterInfo(transcript, code, info, ctx.ui);
    }
    if (!infoFound) qv::DefaultInfoWithoutFile(info);

    qv::WordIndex index(ctx.ui);
    bool ready;
    if (a.Has("common")) {
        std::string common = qv::ResolveFileName(a.Get("common"));
        if (!qv::FileExists(common)) return Refuse("cannot read common-word list " + a.Get("common"));
        ready = index.InitWordIndexWithCommonFile(common);
    } else {
        ready = index.InitWordIndex(qv::DataDirectory());
    }
    if (!ready) return Refuse(" No memory (RAM) available for word index ");

    qv::VolumeTable volumes;
    if (!qv::IndexTranscript(transcript, info, infoFound, index, volumes, a.Has("print-redacted")))
        return Refuse("cannot open transcript " + a.positional[0]);
    index.FinishWordIndex();
    options.volumeCount = volumes.count;
    for (const std::string& line : qv::ListingText(index, options)) PrintLine(line);
    index.FreeWordIndex();
    return 0;
}

}  // namespace qvtool
