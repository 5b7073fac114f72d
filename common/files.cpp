#include "common/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "common/handles.h"
#include "common/integers.h"

#ifndef QV_SHARE_DIR
#define QV_SHARE_DIR "/usr/local/share/quorvanta"
#endif
#ifndef QV_SOURCE_SHARE_DIR
#define QV_SOURCE_SHARE_DIR ""
#endif

extern char** environ;

namespace qv {

namespace fs = std::filesystem;

std::string DataDirectory() {
    std::string dir;
    if (const char* home = std::getenv("QVHOME"); home && *home) {
        dir = home;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::string(xdg) + "/quorvanta";
    } else {
        const char* h = std::getenv("HOME");
        dir = std::string(h && *h ? h : ".") + "/.local/share/quorvanta";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

std::string InstalledShareDirectory() {
#ifdef __linux__
    // <prefix>/bin/program -> <prefix>/share/quorvanta, so a relocated install finds
    // its own files.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path share = exe.parent_path().parent_path() / "share" / "quorvanta";
        if (fs::is_directory(share, ec)) return share.string();
    }
#endif
    return QV_SHARE_DIR;
}

bool EnterDirectoryOfFile(std::string& path) {
    std::string directory = DirectoryOf(path);
    if (directory.empty()) return true;
    if (::chdir(directory.c_str()) != 0) return false;
    path = FileNameOf(path);
    return true;
}

std::string FindInstalledFile(const std::string& relativeName) {
    for (const std::string& base : {DataDirectory(), InstalledShareDirectory(), std::string(QV_SHARE_DIR),
                                    std::string(QV_SOURCE_SHARE_DIR), std::string(QV_BUILD_SHARE_DIR)}) {
        if (base.empty()) continue;
        std::string p = ResolveFileName(JoinPath(base, relativeName));
        if (FileExists(p)) return p;
    }
    return {};
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::string DirectoryOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return {};
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

std::string FileNameOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string StemOf(const std::string& path) {
    std::string name = FileNameOf(path);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ExtensionOf(const std::string& path) {
    std::string name = FileNameOf(path);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

std::string ResolveFileName(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
    std::string dir = DirectoryOf(path);
    std::string name = FileNameOf(path);
    DirectoryHandle d = OpenDirectory(dir);
    if (!d) return path;
    std::string found;
    while (dirent* e = ::readdir(d.get())) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    d.reset();
    if (found.empty()) return path;
    return dir.empty() ? found : JoinPath(dir, found);
}

namespace {

// Reads up to `limit` bytes (one more when `probe` is set, to see whether the file
// holds more) and tells whether the read ended without an error.
bool ReadUpTo(std::FILE* f, std::string& out, size_t limit, bool probe) {
    char buf[65536];
    size_t want = probe && limit != SIZE_MAX ? limit + 1 : limit;
    while (out.size() < want) {
        size_t chunk = std::min(sizeof buf, want - out.size());
        size_t n = std::fread(buf, 1, chunk, f);
        out.append(buf, n);
        if (n < chunk) break;
    }
    return std::ferror(f) == 0;
}

// The size of an open file when it is a regular file (0 for anything else: pipes and
// kernel files tell no size).
uint64_t RegularFileSize(std::FILE* f) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace

ReadOutcome ReadWholeFileOutcome(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileHandle f = OpenFile(path, "rb");
    if (!f) return ReadOutcome::NotOpened;
    uint64_t size = RegularFileSize(f.get());
    if (size > maxBytes) return ReadOutcome::TooLarge;
    // A regular file's bytes go into one allocation, never copied as the text grows
    // (one more byte is read to see that the file did not grow meanwhile).
    if (size > 0 && size < SIZE_MAX) out.reserve(static_cast<size_t>(size) + 1);
    bool ok = ReadUpTo(f.get(), out, maxBytes, true);
    f.reset();
    if (out.size() > maxBytes) {
        out.clear();
        return ReadOutcome::TooLarge;
    }
    if (!ok || out.size() < size) {
        out.clear();
        return ReadOutcome::Incomplete;
    }
    return ReadOutcome::Read;
}

bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    return ReadWholeFileOutcome(path, out, maxBytes) == ReadOutcome::Read;
}

bool ReadFilePrefix(const std::string& path, std::string& out, size_t prefixBytes) {
    out.clear();
    FileHandle f = OpenFile(path, "rb");
    if (!f) return false;
    uint64_t size = RegularFileSize(f.get());
    bool ok = ReadUpTo(f.get(), out, prefixBytes, false);
    f.reset();
    if (!ok || out.size() < std::min<uint64_t>(size, prefixBytes)) {
        out.clear();
        return false;
    }
    return true;
}

bool ReadFullyAt(int fd, void* data, size_t n, int64_t at) {
    auto* p = static_cast<uint8_t*>(data);
    while (n > 0) {
        ssize_t r = ::pread(fd, p, n, static_cast<off_t>(at));
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
        at += r;
    }
    return true;
}

bool WriteFullyAt(int fd, const void* data, size_t n, int64_t at) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(at));
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
        at += w;
    }
    return true;
}

namespace {

// The temporary file of a replacement: the target's name, ".~", the writer's process
// id, "-", a random number and ".tmp". The process id lets a later writer tell the
// leftovers of a writer that died from the file of one still at work.
constexpr const char* kTempSuffix = ".tmp";

std::string TempNameOf(const std::string& path) {
    std::random_device rd;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".~%ld-%08x%s", static_cast<long>(::getpid()), static_cast<unsigned>(rd()),
                  kTempSuffix);
    return path + suffix;
}

}  // namespace

// Removes the temporary files earlier replacements of `path` left behind when their
// process died before the rename (a crash, a kill, a power cut): those whose process is
// gone. The temporaries of a writer still running are left alone.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const std::string prefix = FileNameOf(path) + ".~";
    DirectoryHandle d = OpenDirectory(dir);
    if (!d) return;
    while (const dirent* e = ::readdir(d.get())) {
        std::string_view name = e->d_name;
        if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
            name.substr(name.size() - 4) != kTempSuffix)
            continue;
        std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        size_t dash = middle.find('-');
        if (dash == std::string_view::npos || dash == 0) continue;
        // The writer's process id: decimal digits only, no sign.
        const std::string_view digits = middle.substr(0, dash);
        const std::optional<pid_t> pid = digits[0] >= '0' && digits[0] <= '9' ? ParseInteger<pid_t>(digits)
                                                                              : std::nullopt;
        if (!pid || *pid <= 0 || *pid == ::getpid()) continue;
        if (::kill(*pid, 0) == 0 || errno != ESRCH) continue;
        ::unlink(JoinPath(dir, std::string(name)).c_str());
    }
}

std::string TemporaryPathBeside(const std::string& path) { return TempNameOf(path); }

namespace {

bool SyncDirectoryOf(const std::string& path) {
    std::string dir = DirectoryOf(path);
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}

// The permissions the replacement of `path` gets: a new file `mode`; an existing one its
// own, never wider than `mode` with the owner's bits. False (errno EACCES) when the file
// is read-only and is to be left alone. The one place these rules live.
bool ReplacementMode(const std::string& path, unsigned& mode, ReadOnlyFile readOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    if (readOnly == ReadOnlyFile::Refuse && IsReadOnlyFile(path)) {
        errno = EACCES;
        return false;
    }
    mode = (st.st_mode & 0777) & (mode | 0700);
    if (readOnly == ReadOnlyFile::MakeWritable) mode |= 0200;
    return true;
}

constexpr const char* kStoppedReason = "the writing was stopped before the end";

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string SystemReason(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text (which may not be in the buffer).
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text ? text : "Unknown error " + std::to_string(error);
}

std::string NotWrittenLines(const std::string& path, const std::string& reason) {
    return "\n\nThe file " + path + " could not be written:\n" + reason + ".";
}

bool ReplacementFile::Open(const std::string& path, unsigned mode, ReadOnlyFile readOnly) {
    Abandon();
    path_ = path;
    error_ = 0;
    reason_.clear();
    sink_ = Sink{};
    RemoveStaleTemporaries(path);
    if (!ReplacementMode(path, mode, readOnly)) {
        error_ = errno;
        return false;
    }
    mode_ = mode;
    tmp_ = TempNameOf(path);
    int fd = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    sink_.fd = fd;
    // The stream writes through these calls so that the first failed write's own error
    // is kept (a later call may change errno before anyone looks).
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, size_t n) -> ssize_t {
        auto* sink = static_cast<Sink*>(cookie);
        size_t done = 0;
        while (done < n) {
            ssize_t w = ::write(sink->fd, data + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                if (!sink->error) sink->error = w < 0 ? errno : EIO;
                return -1;
            }
            done += static_cast<size_t>(w);
        }
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* cookie, off64_t* position, int whence) -> int {
        off_t at = ::lseek(static_cast<Sink*>(cookie)->fd, *position, whence);
        if (at < 0) return -1;
        *position = at;
        return 0;
    };
    io.close = [](void* cookie) -> int {
        auto* sink = static_cast<Sink*>(cookie);
        int r = ::close(sink->fd);
        sink->fd = -1;
        if (r != 0 && errno != EINTR && !sink->error) sink->error = errno;
        return r != 0 && errno != EINTR ? -1 : 0;
    };
    file_ = ::fopencookie(&sink_, "wb", io);
    if (!file_) {
        error_ = errno ? errno : ENOMEM;
        ::close(fd);
        sink_.fd = -1;
        ::unlink(tmp_.c_str());
        return false;
    }
    return true;
}

bool ReplacementFile::Commit() {
    if (!file_) {
        if (!error_) error_ = EBADF;
        errno = error_;
        return false;
    }
    auto failed = [this](int error) {
        if (!error_) error_ = sink_.error ? sink_.error : (error ? error : EIO);
    };
    bool ok = true;
    if (std::fflush(file_) != 0 || std::ferror(file_) || sink_.error) {
        failed(errno);
        ok = false;
    }
    if (ok && ::fsync(sink_.fd) != 0) {
        failed(errno);
        ok = false;
    }
    // The permissions are set where the file system keeps them; one that has none (a
    // FAT memory stick) refuses the call, and the file is written all the same.
    if (ok) ::fchmod(sink_.fd, static_cast<mode_t>(mode_));
    if (std::fclose(file_) != 0 || sink_.error) {
        failed(errno);
        ok = false;
    }
    file_ = nullptr;
    if (ok && ::rename(tmp_.c_str(), path_.c_str()) != 0) {
        failed(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp_.c_str());
        errno = error_;
        return false;
    }
    SyncDirectoryOf(path_);
    return true;
}

void ReplacementFile::Abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(tmp_.c_str());
}

void ReplacementFile::Fail(const std::string& reason) {
    if (!error_) error_ = sink_.error;
    if (!error_ && reason_.empty()) reason_ = reason;
}

std::string ReplacementFile::Reason() const {
    if (error_) return SystemReason(error_);
    if (sink_.error) return SystemReason(sink_.error);
    return reason_.empty() ? kStoppedReason : reason_;
}

bool ReplaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write, unsigned mode,
                     ReadOnlyFile readOnly, std::string* reason) {
    ReplacementFile out;
    bool ok = out.Open(path, mode, readOnly);
    if (ok) {
        // A writer that throws (qpdf's does, on a failed write) abandons the
        // replacement as a false return does.
        try {
            ok = write(out.get());
            if (!ok) out.Fail({});
        } catch (const std::exception& e) {
            out.Fail(e.what());
            ok = false;
        } catch (...) {
            out.Fail({});
            ok = false;
        }
        ok = ok && out.Commit();
    }
    if (!ok) {
        out.Abandon();
        if (reason) *reason = out.Reason();
        errno = out.Error();
    }
    return ok;
}

bool ReplaceFile(const std::string& path, std::string_view contents, unsigned mode, ReadOnlyFile readOnly,
                 std::string* reason) {
    return ReplaceFileWith(
        path, [&](std::FILE* f) { return std::fwrite(contents.data(), 1, contents.size(), f) == contents.size(); },
        mode, readOnly, reason);
}

bool ReplaceFileFrom(const std::string& path, const std::string& written, unsigned mode, ReadOnlyFile readOnly,
                     std::string* reason) {
    int error = 0;
    if (!ReplacementMode(path, mode, readOnly)) error = errno;
    int fd = error ? -1 : ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    if (!error && fd < 0) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (!error) ::fchmod(fd, static_cast<mode_t>(mode));  // as in Commit
    if (fd >= 0 && ::close(fd) != 0 && !error && errno != EINTR) error = errno;
    if (!error && ::rename(written.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(written.c_str());
        if (reason) *reason = SystemReason(error);
        errno = error;
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}

bool RenameDurably(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    SyncDirectoryOf(to);
    return true;
}

namespace {

// The file a program name stands for: a name with a slash as it is, else the first
// executable of that name on PATH (empty when there is none).
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

bool StartProcess(const std::string& program, const std::vector<std::string>& args) {
    // Everything the children need is prepared here: after fork they only call
    // functions that are safe in a child of a threaded process.
    const std::string file = ResolveProgram(program);
    if (file.empty()) return false;
    std::vector<std::string> all;
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull < 0) return false;
    // The exec's outcome comes back through a pipe closed by a successful exec.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(devNull);
        return false;
    }
    // A double fork: the middle child starts the program and exits at once, so the
    // program is never our child and nobody has to wait for it (no zombie is left,
    // however long it runs).
    pid_t middle = ::fork();
    if (middle < 0) {
        ::close(devNull);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        pid_t child = ::fork();
        if (child == 0) {
            ::dup2(devNull, 0);
            ::execv(file.c_str(), argv.data());
            int error = errno;
            ssize_t written = ::write(report[1], &error, sizeof error);
            (void)written;
            ::_exit(127);
        }
        ::_exit(child < 0 ? 1 : 0);
    }
    ::close(devNull);
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    int error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return started && n == 0;
}

bool OpenWithDesktop(const std::string& pathOrUrl) { return StartProcess("xdg-open", {pathOrUrl}); }

}  // namespace qv
