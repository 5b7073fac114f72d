// The desktop's trash (the freedesktop.org trash directory): $XDG_DATA_HOME/Trash, or
// ~/.local/share/Trash, with files/ holding the trashed files and info/ a .trashinfo
// file for each (its original path and the time it was trashed).
#pragma once

#include <string>

namespace qv {

// The home trash directory (created on demand by the functions below).
std::string TrashDirectory();

// Puts a copy of `path` into the trash under a free name (a hard link when the trash is
// on the same file system, else a flushed copy), with its .trashinfo. The file itself
// stays where it is, so that the caller can replace it atomically afterwards. The name
// used in the trash goes to `trashedName` when given. False when nothing was trashed.
[[nodiscard]] bool CopyToTrash(const std::string& path, std::string* trashedName = nullptr);

// Moves `path` into the trash: CopyToTrash, then the original is removed.
[[nodiscard]] bool MoveToTrash(const std::string& path, std::string* trashedName = nullptr);

}  // namespace qv
