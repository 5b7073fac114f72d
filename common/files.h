// File primitives the engines share: the install/data directory, case-insensitive
// lookup of the reporter's files, whole-file reads and crash-safe replacement.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The install/data directory (the one place the suite keeps its own files): $QVHOME
// when set, else $XDG_DATA_HOME/quorvanta, else ~/.local/share/quorvanta. Created on
// first use. Always ends without a slash.
std::string DataDirectory();

// The read-only files of this installation: share/quorvanta under the prefix the
// running program was installed to, else the configured install directory.
std::string InstalledShareDirectory();

// A read-only file the suite ships (help, common.wds, spell lists): the data
// directory first, then the installed share directory, then the source tree's share/.
// Empty when none has it.
std::string FindInstalledFile(const std::string& relativeName);

// Joins a directory and a name; an empty directory leaves the name as it is.
std::string JoinPath(const std::string& directory, const std::string& name);
// Directory part of a path ("" when there is none) and the name part.
std::string DirectoryOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// The name without its last extension (".TRN"), and that extension with its dot.
std::string StemOf(const std::string& path);
std::string ExtensionOf(const std::string& path);

// A reporter's file by a name the system built: the exact path when it exists,
// else a case-insensitive match of the last component in its directory, else the
// path unchanged (so a file about to be created gets the name as written).
std::string ResolveFileName(const std::string& path);

bool FileExists(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing

// How a read of a whole file ended.
enum class ReadOutcome {
    Read,        // every byte of the file arrived
    NotOpened,   // the file cannot be opened (missing, no permission)
    Incomplete,  // a read error, or fewer bytes than the file's size
    TooLarge,    // the file holds more than the caller's limit
};

// Reads a whole file. Only a read that delivered every byte counts: an error while
// reading or a read that ends short of the file's size is Incomplete, and `out` must
// not be used (never write it back). `maxBytes` is a limit, not a prefix: a larger
// file is TooLarge and nothing is kept.
ReadOutcome ReadWholeFileOutcome(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);
// The same as a yes/no: true only when the whole file was read.
bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);

// Reads the first `prefixBytes` bytes of a file on purpose (a header, the first
// kilobyte), or the whole file when it is shorter. False when the file cannot be
// opened, a read error occurs, or fewer bytes arrive than the file holds up to
// `prefixBytes`.
bool ReadFilePrefix(const std::string& path, std::string& out, size_t prefixBytes);

// Reads or writes exactly `n` bytes at a byte offset of an open file descriptor,
// however many calls it takes. False on an error or an early end of file.
bool ReadFullyAt(int fd, void* data, size_t n, int64_t at);
bool WriteFullyAt(int fd, const void* data, size_t n, int64_t at);

// Replaces `path` whole: writes a temporary file beside it, flushes it to disk and
// renames it over the original, so a crash leaves either the old or the new file.
// A read-only original is replaced all the same. `mode` applies to a new file.
bool ReplaceFile(const std::string& path, std::string_view contents, unsigned mode = 0644);
// The same with a writer that produces the contents in pieces; a false return from
// `write` abandons the replacement and leaves the original untouched.
bool ReplaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write, unsigned mode = 0644);

// Starts a program directly (no shell) with the given arguments and does not wait.
// The program is looked up on PATH when it has no slash. False when it cannot start.
bool StartProcess(const std::string& program, const std::vector<std::string>& args);

// The desktop's viewer for a file or URL (xdg-open), started directly. False when
// there is none.
bool OpenWithDesktop(const std::string& pathOrUrl);

}  // namespace qv
