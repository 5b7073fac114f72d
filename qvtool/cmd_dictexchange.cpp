// qvtool dict-import IN.(rtf|json) OUT.(PER|JOB) [--replace]
// qvtool dict-export IN OUT.(rtf|json) [--replace]
// Moves dictionaries between this suite's block dictionaries and the exchange formats
// of other steno software (RTF/CRE and JSON). Prints one JSON line with how many
// entries were read, written and skipped, and why. An existing output is replaced only
// with --replace.
#include <string>
#include <vector>

#include "common/files.h"
#include "dictionaries/dictexchange.h"
#include "qvtool/tool.h"

namespace qvtool {

namespace {

int Run(Context& ctx, const std::vector<std::string>& words, bool import) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 2) return UsageError(*ctx.command);
    const std::string& in = a.positional[0];
    const std::string& out = a.positional[1];
    if (qv::FileExists(qv::ResolveFileName(out)) && !a.Has("replace"))
        return Refuse(out + " exists; add --replace to replace it");
    qv::ExchangeReport report;
    std::string error;
    // --replace replaces a read-only output too (it keeps its mode).
    const qv::ReadOnlyFile readOnly = a.Has("replace") ? qv::ReadOnlyFile::Replace : qv::ReadOnlyFile::Refuse;
    bool ok = import ? qv::ImportDictionary(in, out, report, error, readOnly)
                     : qv::ExportDictionary(in, out, report, error, ctx.ui, readOnly);
    if (!ok) return Refuse(error);
    PrintLine(report.Json());
    return 0;
}

}  // namespace

int CmdDictImport(Context& ctx, const std::vector<std::string>& words) { return Run(ctx, words, true); }
int CmdDictExport(Context& ctx, const std::vector<std::string>& words) { return Run(ctx, words, false); }

}  // namespace qvtool
