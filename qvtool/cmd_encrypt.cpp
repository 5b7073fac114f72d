// qvtool encrypt FILE.pdf [--esign FILE]: the finishing pass on a PDF file, in place:
// repaired, and encrypted by the rules of esign.atf (the current directory's
// when --esign is not given).
#include <string>
#include <vector>

#include "common/files.h"
#include "pdf/finishing.h"
#include "qvtool/tool.h"

namespace qvtool {

int CmdEncrypt(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    std::string pdf = qv::ResolveFileName(a.positional[0]);
    if (!qv::FileExists(pdf)) return Refuse("no such file: " + a.positional[0]);
    return qv::EncryptPdfByEsign(pdf, a.Get("esign"), ctx.ui) ? 0 : 1;
}

}  // namespace qvtool
