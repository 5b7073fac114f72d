// qvtool dct-write WORDLIST... OUT.dct [--replace]: a spell-check word list file from
// plain word lists (UTF-8, one word a line; the words of several lists are merged). A
// read-only OUT.dct is replaced only with --replace.
#include <cerrno>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/cp1252.h"
#include "common/files.h"
#include "common/json.h"
#include "qvtool/tool.h"
#include "reference/spelllist.h"

namespace qvtool {

int CmdDctWrite(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() < 2) return UsageError(*ctx.command);
    std::vector<std::string> list;
    size_t read = 0;
    for (size_t i = 0; i + 1 < a.positional.size(); ++i) {
        std::string text;
        if (!qv::ReadWholeFile(a.positional[i], text)) return Refuse("cannot read " + a.positional[i]);
        size_t at = 0;
        while (at < text.size()) {
            size_t nl = text.find('\n', at);
            if (nl == std::string::npos) nl = text.size();
            std::string line = text.substr(at, nl - at);
            at = nl + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            ++read;
            // A word with a character code page 1252 lacks cannot be typed into a
            // translation: it is left out rather than stored with a stand-in.
            std::string cp = qv::Utf8ToCp1252(line, '\0');
            if (cp.find('\0') != std::string::npos) continue;
            list.push_back(std::move(cp));
        }
    }
    size_t kept = 0;
    std::string image = qv::BuildSpellList(std::move(list), &kept);
    if (image.empty()) return Refuse("too many words for one list file");
    const std::string& out = a.positional.back();
    std::string reason;
    if (!qv::ReplaceFile(out, image, 0644, a.Has("replace") ? qv::ReadOnlyFile::Replace : qv::ReadOnlyFile::Refuse,
                         &reason))
        return Refuse("cannot write " + out + ": " + reason +
                      (reason == qv::SystemReason(EACCES) && qv::IsReadOnlyFile(out)
                           ? " (it is read-only; add --replace to replace it)"
                           : ""));
    PrintLine(qv::JsonObject()
                  .Int("read", static_cast<int64_t>(read))
                  .Int("words", static_cast<int64_t>(kept))
                  .Int("blocks", qv::GetU16(reinterpret_cast<const uint8_t*>(image.data()) + 104))
                  .Done());
    return 0;
}

}  // namespace qvtool
