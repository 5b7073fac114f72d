// File primitives the engines share: the install/data directory, case-insensitive
// lookup of the reporter's files, whole-file reads and crash-safe replacement.
#pragma once

#include <cstdint>
#include <cstdio>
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

// A program started with a file works in that file's directory, as when the editing
// program starts it in the job directory: changes there and leaves `path` as the bare
// file name. False (nothing changed) when the directory cannot be entered.
[[nodiscard]] bool EnterDirectoryOfFile(std::string& path);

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

[[nodiscard]] bool FileExists(const std::string& path);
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
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);

// Reads the first `prefixBytes` bytes of a file on purpose (a header, the first
// kilobyte), or the whole file when it is shorter. False when the file cannot be
// opened, a read error occurs, or fewer bytes arrive than the file holds up to
// `prefixBytes`.
[[nodiscard]] bool ReadFilePrefix(const std::string& path, std::string& out, size_t prefixBytes);

// Reads or writes exactly `n` bytes at a byte offset of an open file descriptor,
// however many calls it takes. False on an error or an early end of file.
[[nodiscard]] bool ReadFullyAt(int fd, void* data, size_t n, int64_t at);
[[nodiscard]] bool WriteFullyAt(int fd, const void* data, size_t n, int64_t at);

// What a replacement does with a read-only file (its owner may not write it).
enum class ReadOnlyFile {
    Refuse,        // left alone: the replacement fails with "Permission denied"
    Replace,       // replaced all the same (the user asked for it), keeping its mode
    MakeWritable,  // replaced and given the owner's write bit (settings files and the
                   // common-word list, which the programs always rewrite)
};

// True when `path` is a file its owner may not write (no owner write bit, or no write
// permission for this process). False for a missing file.
[[nodiscard]] bool IsReadOnlyFile(const std::string& path);

// The system's reason for an error number, for a message ("No space left on device").
std::string SystemReason(int error);
// The lines a message about a failed write ends with, after a text of its own:
// "\n\nThe file PATH could not be written:\nREASON." (the user's file, never a
// temporary one).
std::string NotWrittenLines(const std::string& path, const std::string& reason);

// The one way the suite rewrites a user's file. Open makes a temporary file beside
// `path` (the original is untouched); the contents are written through get(); Commit
// flushes them to disk, gives the file the original's permissions and renames it over
// `path`, so a crash leaves either the old or the new file. Any failed write, flush,
// sync or close fails the Commit; a replacement neither committed nor opened again is
// abandoned (the temporary file removed, the original untouched). After a failure,
// Reason() is the system's reason (the first error seen) for the user's message.
// `mode` applies to a new file; an existing file keeps its mode, never wider than
// `mode` with the owner's bits (a file holding a secret, 0600, stays private).
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile() { Abandon(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    [[nodiscard]] bool Open(const std::string& path, unsigned mode = 0644,
                            ReadOnlyFile readOnly = ReadOnlyFile::Refuse);
    std::FILE* get() const { return file_; }
    [[nodiscard]] bool Commit();
    void Abandon();
    // Records why the contents could not be made (a writer's own failure or an
    // exception's text) when no system error explains it.
    void Fail(const std::string& reason);
    // The system error number of the first failure, 0 when there was none.
    int Error() const { return error_; }
    std::string Reason() const;

private:
    struct Sink {
        int fd = -1;
        int error = 0;  // the first failed write's errno
    };
    std::string path_, tmp_;
    unsigned mode_ = 0644;
    std::FILE* file_ = nullptr;
    Sink sink_;
    int error_ = 0;
    std::string reason_;
};

// Replaces `path` whole through a ReplacementFile. `write` produces the contents; a
// false return from it, a failed write, flush, sync or close, or an exception thrown by
// it abandons the replacement: the original stays, the temporary file goes, and
// `reason` (when given) receives the reason for the user's message. On a false return
// errno is the system error when there was one.
[[nodiscard]] bool ReplaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write,
                                   unsigned mode = 0644, ReadOnlyFile readOnly = ReadOnlyFile::Refuse,
                                   std::string* reason = nullptr);
// The same with the whole contents at hand.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view contents, unsigned mode = 0644,
                               ReadOnlyFile readOnly = ReadOnlyFile::Refuse, std::string* reason = nullptr);
// Puts a file written under another name (TemporaryPathBeside) in the place of `path`
// with the same permission rules and the same durability; on failure `written` is
// removed, the original stays and `reason` receives the reason.
[[nodiscard]] bool ReplaceFileFrom(const std::string& path, const std::string& written, unsigned mode = 0644,
                                   ReadOnlyFile readOnly = ReadOnlyFile::Refuse, std::string* reason = nullptr);
// A fresh temporary name beside `path` in the form the replacement uses: when the
// process dies before the file is renamed or removed, the next replacement of `path`
// (or RemoveStaleTemporaries) deletes it.
std::string TemporaryPathBeside(const std::string& path);
// Deletes the temporary files beside `path` whose writing process is gone.
void RemoveStaleTemporaries(const std::string& path);
// Renames `from` over `to` and flushes the directory. False when the rename failed.
[[nodiscard]] bool RenameDurably(const std::string& from, const std::string& to);

// Starts a program directly (no shell) with the given arguments and does not wait.
// The program is looked up on PATH when it has no slash. False when it cannot start.
[[nodiscard]] bool StartProcess(const std::string& program, const std::vector<std::string>& args);

// The desktop's viewer for a file or URL (xdg-open), started directly. False when
// there is none.
[[nodiscard]] bool OpenWithDesktop(const std::string& pathOrUrl);

}  // namespace qv
