/*
 * Puts files into the user's trash, pairing each with a record of where it came from. CopyToTrash
 * first creates the .trashinfo, which claims a free name, then places the file under that name and
 * syncs both directories. MoveToTrash builds on it and unlinks the original only once the copy has
 * succeeded. Failures come back as false, with no message to the user.
 */
#include "platform/desktoptrash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "common/files.h"
#include "common/text.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// A blank, byte 0x20, becomes %20: the high four bits pick the first digit and the low four the
// second. The unsigned loop variable keeps that index within 0 to 15 for bytes above 0x7F.
std::string EncodePath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 0x0F]);
        }
    }
    return out;
}

std::string DeletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

bool WriteAllTo(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Best effort: a directory that cannot be opened is passed over, and a failed sync is not
// reported.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Reserves a free name in the trash by creating its .trashinfo exclusively.
bool ReserveName(const std::string& infoDir, const std::string& original, const std::string& absolute,
                 std::string& name) {
    std::string stem = StemOf(original), ext = ExtensionOf(original);
    for (int n = 1; n < 10000; ++n) {
        name = n == 1 ? original : stem + "." + std::to_string(n) + ext;
        std::string info = JoinPath(infoDir, name + ".trashinfo");
        // O_EXCL makes testing for a free name and taking it one step, so two programs trashing at
        // once cannot claim the same one. EEXIST moves on to the next number, up to 9999.
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        std::string text = "[Trash Info]\nPath=" + EncodePath(absolute) + "\nDeletionDate=" + DeletionDate() + "\n";
        bool ok = WriteAllTo(fd, text) && ::fsync(fd) == 0;
        // close stands before the && so that it runs even after a failed write.
        ok = ::close(fd) == 0 && ok;
        if (!ok) ::unlink(info.c_str());
        return ok;
    }
    return false;
}

}  // namespace

// An empty variable counts as unset; without HOME the path is relative to the current directory.
std::string TrashDirectory() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return JoinPath(base, "Trash");
}

bool CopyToTrash(const std::string& path, std::string* trashedName) {
    std::error_code ec;
    const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
    if (ec || !FileExists(absolute)) return false;
    const std::string trash = TrashDirectory();
    const std::string files = JoinPath(trash, "files"), info = JoinPath(trash, "info");
    // A trash made here is the user's own (mode 0700); an existing one is left as it is.
    const bool made = !fs::exists(trash, ec);
    fs::create_directories(files, ec);
    fs::create_directories(info, ec);
    if (made) ::chmod(trash.c_str(), 0700);
    std::string name;
    if (!ReserveName(info, FileNameOf(absolute), absolute, name)) return false;
    const std::string target = JoinPath(files, name);
    // A hard link shares its data with the original: replacing or unlinking the original leaves
    // the trashed file intact, but writing into it in place would change both.
    bool ok = ::link(absolute.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::string bytes;
        ok = ReadWholeFile(absolute, bytes) && ReplaceFile(target, bytes);
    }
    if (!ok) {
        ::unlink(JoinPath(info, name + ".trashinfo").c_str());
        return false;
    }
    SyncDirectory(files);
    SyncDirectory(info);
    if (trashedName) *trashedName = name;
    return true;
}

// False can also mean that the copy is in the trash but the original could not be removed.
bool MoveToTrash(const std::string& path, std::string* trashedName) {
    std::error_code ec;
    const std::string absolute = fs::absolute(path, ec).string();
    if (ec || !CopyToTrash(path, trashedName)) return false;
    if (::unlink(absolute.c_str()) != 0) return false;
    SyncDirectory(DirectoryOf(absolute));
    return true;
}

}  // namespace qv
