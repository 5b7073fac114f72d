// Whether an output file the user named may be replaced: a read-only output is never
// replaced unasked.
#pragma once

#include <string>

#include "common/files.h"
#include "common/ui.h"

namespace qv {

// What a program does with a read-only output file it is about to replace.
enum class ReadOnlyOutput {
    Ask,      // in a window: the user is asked Yes/No (No by default)
    Refuse,   // --batch and qvtool: refused and told, unless the command line says --replace
    Replace,  // --replace, or a command that works in place on the file named
};

constexpr const char* kReplaceFileCaption = "Quorvanta - Replace File";

// True when `path` may be written: a missing or writable file at once; a read-only one
// as `how` says (asked, or refused and told). `readOnly` receives the rule the
// replacement is to follow (a read-only file the user agreed to replace is replaced
// keeping its mode).
[[nodiscard]] bool MayReplaceOutput(const std::string& path, ReadOnlyOutput how, UserInterface& ui,
                                    ReadOnlyFile& readOnly);

}  // namespace qv
