#include "tests/support/killharness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__aarch64__)
#include <linux/elf.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

namespace qvtest {

namespace fs = std::filesystem;

bool SamePdfApartFromItsRandomParts(const std::string&, const std::string& a, const std::string& b) {
    auto ends = [](const std::string& s) { return s.size() > 6 && s.find("%%EOF", s.size() - 7) != std::string::npos; };
    return a.size() == b.size() && a.compare(0, 8, b, 0, 8) == 0 && ends(a) && ends(b);
}

bool SameSignedPdfApartFromItsRandomParts(const std::string&, const std::string& a, const std::string& b) {
    auto ends = [](const std::string& s) { return s.size() > 6 && s.find("%%EOF", s.size() - 7) != std::string::npos; };
    const size_t sigA = a.find("/Type/Sig"), sigB = b.find("/Type/Sig");
    const size_t longer = std::max(a.size(), b.size()), shorter = std::min(a.size(), b.size());
    return sigA != std::string::npos && sigA == sigB && a.compare(0, sigA, b, 0, sigB) == 0 && ends(a) && ends(b) &&
           longer - shorter <= 16;
}

// An error while walking ends the walk and what was gathered so far is returned; a missing
// directory gives an empty map.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) out[fs::relative(it->path(), dir).string()] = ReadFile(it->path().string());
    }
    return out;
}

namespace {

// Exit codes of a child: bit 0 the operation reported success, bit 1 the user was
// told something.
constexpr int kSucceeded = 1;
constexpr int kTold = 2;
// Bit 2: a message carried the system's reason for the injected error; bit 3: a
// message named a temporary file.
constexpr int kToldReason = 4;
constexpr int kToldTemporary = 8;

// System calls that change files: killing on entry to one of them, and to the call
// after it, catches the file system just before and just after each change.
bool ChangesFiles(long nr) {
    switch (nr) {
#ifdef SYS_rename
        case SYS_rename:
#endif
#ifdef SYS_unlink
        case SYS_unlink:
#endif
#ifdef SYS_open
        case SYS_open:
#endif
#ifdef SYS_creat
        case SYS_creat:
#endif
        case SYS_renameat:
        case SYS_renameat2:
        case SYS_unlinkat:
        case SYS_openat:
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_ftruncate:
        case SYS_fsync:
        case SYS_fdatasync:
        case SYS_close: return true;
        default: return false;
    }
}

// Owner rights come back first, or a directory the operation made read-only could not be emptied.
// Errors up to the removal are ignored because the directory may not exist yet. The set-up must
// produce the same bytes each time: later runs are compared with the snapshot of the first.
void ResetDirectory(const std::string& dir, const RewriteCase& c) {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    c.setUp(dir);
}

// The child's exit code from what the user was told (`told`, one message a line),
// whether the operation succeeded, and the error injected.
int Outcome(bool ok, const std::string& told, bool anyTold, int injectedError) {
    int code = (ok ? kSucceeded : 0) | (anyTold ? kTold : 0);
    if (injectedError && told.find(std::strerror(injectedError)) != std::string::npos) code |= kToldReason;
    size_t mark = told.find(".~");
    if (mark != std::string::npos && told.find(".tmp", mark) != std::string::npos) code |= kToldTemporary;
    return code;
}

// What the user was told goes beside the directory, for the checks' own messages.
std::string ToldFile(const std::string& dir) { return dir + ".told"; }

[[noreturn]] void RunChild(const std::string& dir, const RewriteCase& c, int injectedError = 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(100);
    if (!c.command.empty()) {
        // The program's standard error is the told file; its exit code is read by the
        // parent (see ProgramOutcome).
        int err = ::open(ToldFile(dir).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err < 0 || ::dup2(err, 2) < 0) ::_exit(100);
        // The leak checker of a sanitized build cannot run under a tracer.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        for (const std::string& a : c.command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    qv::ScriptedUserInterface ui;
    bool ok = c.run(dir, ui);
    std::string told;
    for (const qv::ShownMessage& m : ui.shown) told += "[" + m.caption + "] " + m.text + "\n";
    WriteFile(ToldFile(dir), told);
    // _exit: no leak check and no atexit work in the child.
    ::_exit(Outcome(ok, told, !ui.shown.empty(), injectedError));
}

// A program's exit code turned into the child's: from its own code and its standard
// error. Operations run in the child give theirs as they are.
int ChildOutcome(const std::string& dir, const RewriteCase& c, int exitCode, int injectedError) {
    if (c.command.empty() || exitCode < 0) return exitCode;
    const std::string told = ReadFile(ToldFile(dir));
    return Outcome(exitCode == 0, told, !told.empty(), injectedError);
}

struct TraceResult {
    bool traced = true;     // ptrace worked
    bool finished = false;  // the child ended before the kill point
    int exitCode = -1;
    int calls = 0;                 // system call entries seen
    std::vector<int> fileChanges;  // 1-based indices of the calls that change files
};

// Starts the operation in a child that stops itself for the tracer: its pid once it
// has stopped, else -1 (`status` tells how it ended).
pid_t StartTraced(const std::string& dir, const RewriteCase& c, int injectedError, int& status) {
    status = 0;
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(101);
        ::raise(SIGSTOP);
        RunChild(dir, c, injectedError);
    }
    ::waitpid(pid, &status, 0);
    return WIFSTOPPED(status) ? pid : -1;
}

// Runs the operation in a traced child; kills it on entry to call `killAt` (0: never).
TraceResult Trace(const std::string& dir, const RewriteCase& c, int killAt) {
    TraceResult r;
    int status = 0;
    const pid_t pid = StartTraced(dir, c, 0, status);
    if (pid < 0) {
        r.traced = false;
        r.finished = WIFEXITED(status);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // Every thread is traced: the PDF writer's threads write the file too.
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC | PTRACE_O_TRACECLONE);
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    std::set<pid_t> known{pid};
    for (;;) {
        pid_t tid = ::waitpid(-1, &status, __WALL);
        if (tid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid != pid) continue;
            r.finished = true;
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (!WIFSTOPPED(status)) continue;
        int deliver = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            bool entry = ::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0 &&
                         info.op == PTRACE_SYSCALL_INFO_ENTRY;
            if (entry) {
                ++r.calls;
                if (ChangesFiles(static_cast<long>(info.entry.nr))) r.fileChanges.push_back(r.calls);
                if (r.calls == killAt) {
                    ::kill(pid, SIGKILL);
                    // Reaps the whole process: a traced leader's end is reported only
                    // after every other thread's has been collected.
                    for (;;) {
                        pid_t gone = ::waitpid(-1, &status, __WALL);
                        if (gone < 0 && errno == EINTR) continue;
                        if (gone < 0 || (gone == pid && (WIFEXITED(status) || WIFSIGNALED(status)))) break;
                    }
                    return r;
                }
            }
        } else if ((status >> 16) != 0) {
            // A clone or exec event: a new thread is reported by its own first stop.
        } else if (WSTOPSIG(status) == SIGSTOP && !known.count(tid)) {
            known.insert(tid);  // a new thread's first stop
        } else {
            deliver = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return r;
}

// Runs the operation in a plain child with an optional file size limit.
int RunToEnd(const std::string& dir, const RewriteCase& c, long long sizeLimit = -1) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (sizeLimit >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        RunChild(dir, c);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return ChildOutcome(dir, c, WEXITSTATUS(status), 0);
}

// The system calls the write-error check makes fail: those that write a file, sync it
// or close it.
enum class CallKind { Other, Write, Sync, Close };

CallKind KindOf(long nr, const uint64_t* args, int& fd) {
    fd = static_cast<int>(args[0]);
    switch (nr) {
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_pwritev:
#ifdef SYS_pwritev2
        case SYS_pwritev2:
#endif
        case SYS_ftruncate:
        case SYS_fallocate:
        case SYS_sendfile: return CallKind::Write;
        case SYS_copy_file_range: fd = static_cast<int>(args[2]); return CallKind::Write;
        case SYS_fsync:
        case SYS_fdatasync:
        case SYS_sync_file_range: return CallKind::Sync;
        case SYS_close: return CallKind::Close;
        default: return CallKind::Other;
    }
}

// True when descriptor `fd` of thread `tid` is a file inside `dir` (not the directory
// itself), and for a close, one open for writing. `name` receives its name in `dir`.
bool IsFileInside(pid_t tid, int fd, const std::string& dir, CallKind kind, std::string& name) {
    if (fd < 0) return false;
    const std::string link = "/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd);
    char target[4096];
    ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return false;
    std::string path(target, static_cast<size_t>(n));
    if (path.compare(0, dir.size() + 1, dir + "/") != 0) return false;
    name = path.substr(dir.size() + 1);
    // A folder's sync only makes a rename durable; the suite goes on without it, as it
    // does everywhere.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    if (kind != CallKind::Close) return true;
    std::ifstream info("/proc/" + std::to_string(tid) + "/fdinfo/" + std::to_string(fd));
    std::string key;
    while (info >> key) {
        if (key != "flags:") continue;
        std::string octal;
        info >> octal;
        const unsigned long flags = std::stoul(octal, nullptr, 8);
        // A file written through (O_DSYNC) has every write on disk when it returns: its
        // close can lose nothing.
        return (flags & O_ACCMODE) != O_RDONLY && (flags & O_DSYNC) == 0;
    }
    return false;
}

#if defined(__x86_64__)
constexpr bool kCanInject = true;
// Turns the call the thread is entering into no call at all.
bool SkipCall(pid_t tid) {
    user_regs_struct regs{};
    if (::ptrace(PTRACE_GETREGS, tid, nullptr, &regs) != 0) return false;
    regs.orig_rax = static_cast<unsigned long long>(-1);
    return ::ptrace(PTRACE_SETREGS, tid, nullptr, &regs) == 0;
}
// Makes the call the thread is leaving return -error.
bool SetResult(pid_t tid, int error) {
    user_regs_struct regs{};
    if (::ptrace(PTRACE_GETREGS, tid, nullptr, &regs) != 0) return false;
    regs.rax = static_cast<unsigned long long>(-static_cast<long long>(error));
    return ::ptrace(PTRACE_SETREGS, tid, nullptr, &regs) == 0;
}
#elif defined(__aarch64__)
constexpr bool kCanInject = true;
bool SkipCall(pid_t tid) {
    int nr = -1;
    iovec io{&nr, sizeof nr};
    return ::ptrace(PTRACE_SETREGSET, tid, reinterpret_cast<void*>(NT_ARM_SYSTEM_CALL), &io) == 0;
}
bool SetResult(pid_t tid, int error) {
    user_regs_struct regs{};
    iovec io{&regs, sizeof regs};
    if (::ptrace(PTRACE_GETREGSET, tid, reinterpret_cast<void*>(NT_PRSTATUS), &io) != 0) return false;
    regs.regs[0] = static_cast<unsigned long long>(-static_cast<long long>(error));
    return ::ptrace(PTRACE_SETREGSET, tid, reinterpret_cast<void*>(NT_PRSTATUS), &io) == 0;
}
#else
constexpr bool kCanInject = false;
bool SkipCall(pid_t) { return false; }
bool SetResult(pid_t, int) { return false; }
#endif

struct Injection {
    int error = 0;        // 0: nothing injected (the counting run)
    int at = 0;           // 1-based index among the calls that may fail
    bool onward = false;  // every write and sync from `at` on fails (a full disk)
};

struct InjectionResult {
    bool traced = true;
    bool finished = false;
    int exitCode = -1;
    int candidates = 0;  // calls that write, sync or close a file of the directory
    int injected = 0;
    std::string failedCall;  // the first call made to fail and its file
};

// Runs the operation in a traced child, every thread traced, and makes the chosen
// calls fail.
InjectionResult TraceInjecting(const std::string& dir, const std::string& realDir, const RewriteCase& c,
                               const Injection& injection) {
    InjectionResult r;
    int status = 0;
    const pid_t pid = StartTraced(dir, c, injection.error, status);
    if (pid < 0) {
        r.traced = false;
        return r;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC);
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    std::set<pid_t> known{pid};
    std::map<pid_t, int> pending;  // thread -> the error its current call returns
    for (;;) {
        pid_t tid = ::waitpid(-1, &status, __WALL);
        if (tid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == pid) {
                r.finished = true;
                r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            continue;
        }
        if (!WIFSTOPPED(status)) continue;
        const int sig = WSTOPSIG(status);
        int deliver = 0;
        if (sig == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0) {
                if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                    int fd = -1;
                    CallKind kind = KindOf(static_cast<long>(info.entry.nr), info.entry.args, fd);
                    std::string name;
                    if (kind != CallKind::Other && IsFileInside(tid, fd, realDir, kind, name) &&
                        !(kind == CallKind::Close && std::count(c.scratch.begin(), c.scratch.end(), name))) {
                        ++r.candidates;
                        bool fail = injection.error != 0 &&
                                    (injection.onward ? r.candidates >= injection.at && kind != CallKind::Close
                                                      : r.candidates == injection.at);
                        // A write that fails writes nothing; a sync or close happens and
                        // reports the error.
                        if (fail && (kind != CallKind::Write || SkipCall(tid))) {
                            pending[tid] = injection.error;
                            if (!r.injected++)
                                r.failedCall = std::string(kind == CallKind::Write  ? "a write of "
                                                           : kind == CallKind::Sync ? "a sync of "
                                                                                    : "the close of ") +
                                               name;
                        }
                    }
                } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
                    auto it = pending.find(tid);
                    if (it != pending.end()) {
                        SetResult(tid, it->second);
                        pending.erase(it);
                    }
                }
            }
        } else if (status >> 16) {
            // A clone or exec event: a new thread is reported by its own first stop.
        } else if (sig == SIGSTOP && !known.count(tid)) {
            known.insert(tid);  // a new thread's first stop
        } else {
            deliver = sig;
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return r;
}

bool Same(const RewriteCase& c, const std::string& name, const std::string& a, const std::string& b) {
    return c.same ? c.same(name, a, b) : a == b;
}

std::string Describe(const std::map<std::string, std::string>& files) {
    std::string out;
    for (const auto& [name, bytes] : files) out += " " + name + "(" + std::to_string(bytes.size()) + ")";
    return out;
}

}  // namespace

namespace {

// Whether target `t` is now as it was before the operation (there or not) or as the
// operation left it when it ran to its end.
bool IsOldOrNew(const RewriteCase& c, const std::string& t, const std::map<std::string, std::string>& before,
                const std::map<std::string, std::string>& after, const std::map<std::string, std::string>& now) {
    auto cur = now.find(t);
    auto old = before.find(t);
    const bool isOld = (cur == now.end() && old == before.end()) ||
                       (cur != now.end() && old != before.end() && cur->second == old->second);
    auto made = after.find(t);
    const bool isNew = made == after.end() ? cur == now.end()
                                           : cur != now.end() && Same(c, t, cur->second, made->second);
    return isOld || isNew;
}

}  // namespace

void CheckKillAnywhere(const RewriteCase& c, int maxPoints) {
    SCOPED_TRACE("kill anywhere");
    TempDir base;
    const std::string dir = base / "job";
    ResetDirectory(dir, c);
    const auto before = Snapshot(dir);
    TraceResult whole = Trace(dir, c, 0);
    ASSERT_TRUE(whole.traced) << "the operation cannot be traced";
    ASSERT_TRUE(whole.finished);
    ASSERT_TRUE(ChildOutcome(dir, c, whole.exitCode, 0) & kSucceeded) << "the operation fails without a kill";
    const auto after = Snapshot(dir);
    for (const std::string& t : c.targets)
        ASSERT_TRUE(after.count(t) || before.count(t)) << t << " was neither there nor written";

    // The kill points: around every file change, then an even spread, in call order.
    std::set<int> points;
    for (int k : whole.fileChanges) {
        points.insert(k);
        points.insert(k + 1);
    }
    std::vector<int> chosen(points.begin(), points.end());
    if (static_cast<int>(chosen.size()) > maxPoints) {
        std::vector<int> thinned;
        for (int i = 0; i < maxPoints; ++i) thinned.push_back(chosen[chosen.size() * i / maxPoints]);
        chosen = thinned;
    }
    for (int i = 1; i <= 6; ++i) chosen.push_back(std::max(1, whole.calls * i / 7));

    std::set<std::string> known;
    for (const auto& [name, bytes] : before) known.insert(name);
    for (const auto& [name, bytes] : after) known.insert(name);

    for (int point : chosen) {
        ResetDirectory(dir, c);
        Trace(dir, c, point);
        const auto now = Snapshot(dir);
        for (const std::string& t : c.targets)
            EXPECT_TRUE(IsOldOrNew(c, t, before, after, now))
                << t << " is neither the old nor the new file after a kill at call " << point << " of " << whole.calls
                << "; files:" << Describe(now);
        // The next run leaves no temporary file behind.
        const int next = RunToEnd(dir, c);
        for (const auto& [name, bytes] : Snapshot(dir))
            EXPECT_TRUE(known.count(name)) << name << " is left over after a kill at call " << point
                                           << " and the next run (exit code " << next << ")";
    }
}

void CheckFullDisk(const RewriteCase& c) {
    TempDir base;
    const std::string dir = base / "job";
    ResetDirectory(dir, c);
    const auto before = Snapshot(dir);
    ASSERT_EQ(RunToEnd(dir, c) & kSucceeded, kSucceeded) << "the operation fails without a limit";
    const auto after = Snapshot(dir);
    size_t smallest = SIZE_MAX;
    for (const std::string& t : c.targets)
        if (after.count(t)) smallest = std::min(smallest, after.at(t).size());
    if (smallest == SIZE_MAX) smallest = 2;

    ResetDirectory(dir, c);
    int code = RunToEnd(dir, c, static_cast<long long>(smallest / 2));
    ASSERT_GE(code, 0) << "the operation crashed on a full disk";
    if (!c.succeedsDespiteWriteError) {
        EXPECT_FALSE(code & kSucceeded) << "a failed write was reported as success";
    }
    if (!c.reportsByResultOnly) {
        EXPECT_TRUE(code & kTold) << "the user was not told of the failed write";
    }
    const auto now = Snapshot(dir);
    for (const std::string& t : c.targets) {
        auto cur = now.find(t);
        auto old = before.find(t);
        if (old == before.end())
            EXPECT_TRUE(cur == now.end() || cur->second.empty()) << t << " was left half written";
        else
            EXPECT_TRUE(cur != now.end() && cur->second == old->second) << t << " lost its old contents";
    }
    for (const auto& [name, bytes] : now)
        EXPECT_TRUE(before.count(name) || std::count(c.targets.begin(), c.targets.end(), name))
            << name << " is left over after a full disk";
}

void CheckWriteErrors(const RewriteCase& c, int maxPoints) {
    SCOPED_TRACE("write errors");
    if (!kCanInject) GTEST_SKIP() << "no system call injection on this processor";
    TempDir base;
    const std::string dir = base / "job";
    ResetDirectory(dir, c);
    const std::string realDir = fs::canonical(dir).string();
    const auto before = Snapshot(dir);
    const InjectionResult clean = TraceInjecting(dir, realDir, c, Injection{});
    ASSERT_TRUE(clean.traced) << "the operation cannot be traced";
    ASSERT_TRUE(clean.finished);
    ASSERT_TRUE(ChildOutcome(dir, c, clean.exitCode, 0) & kSucceeded)
        << "the operation fails without an error; told: " << ReadFile(ToldFile(dir));
    const auto after = Snapshot(dir);
    for (const std::string& t : c.targets)
        ASSERT_TRUE(after.count(t) || before.count(t)) << t << " was neither there nor written";
    ASSERT_GT(clean.candidates, 0) << "the operation writes no file in its directory";

    std::set<int> points;
    const int count = std::max(1, std::min(maxPoints, clean.candidates));
    for (int i = 0; i < count; ++i) points.insert(1 + (clean.candidates - 1) * i / std::max(1, count - 1));
    std::set<std::string> known;
    for (const auto& [name, bytes] : before) known.insert(name);
    for (const auto& [name, bytes] : after) known.insert(name);

    for (int error : {ENOSPC, EIO}) {
        for (int point : points) {
            const std::string where = std::string(std::strerror(error)) + " at writing call " + std::to_string(point) +
                                      " of " + std::to_string(clean.candidates);
            ResetDirectory(dir, c);
            const InjectionResult r = TraceInjecting(dir, realDir, c, Injection{error, point, error == ENOSPC});
            ASSERT_TRUE(r.finished) << "the operation did not end after " << where;
            ASSERT_GE(r.exitCode, 0) << "the operation crashed after " << where << " (" << r.failedCall << ")";
            if (r.injected == 0) continue;  // that run took another course (a close it never made)
            const std::string failed = where + " (" + r.failedCall + "); told: " + ReadFile(dir + ".told");
            const int code = ChildOutcome(dir, c, r.exitCode, error);
            if (!c.succeedsDespiteWriteError) {
                EXPECT_FALSE(code & kSucceeded) << "a failed write was reported as success: " << failed;
            }
            if (!c.reportsByResultOnly) {
                EXPECT_TRUE(code & kTold) << "the user was not told: " << failed;
                EXPECT_TRUE(code & kToldReason) << "the message does not give the system's reason: " << failed;
            }
            EXPECT_FALSE(code & kToldTemporary) << "a message names a temporary file: " << failed;
            const auto now = Snapshot(dir);
            for (const std::string& t : c.targets)
                EXPECT_TRUE(IsOldOrNew(c, t, before, after, now))
                    << t << " is neither the old nor the new file after " << failed << "; files:" << Describe(now);
            for (const auto& [name, bytes] : now)
                EXPECT_TRUE(known.count(name)) << name << " is left over after " << failed;
        }
    }
}

}  // namespace qvtest
