/*
 * Runs a rewrite operation in forked children and compares directory snapshots taken before and
 * after it. The kill check first traces one undisturbed run to number its system calls, then
 * repeats the operation from a reset directory for each chosen call, kills it there, and runs it
 * once more to see that leftovers vanish. The full-disk check replaces the kill with a file size
 * limit. Children report only through their exit code, so the parent learns everything else from
 * the files. Call numbers from the first run are reused in later ones, so an operation should make
 * much the same calls each time.
 */
#include "tests/support/killharness.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

namespace qvtest {

namespace fs = std::filesystem;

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

// System calls that change files: killing on entry to one of them, and to the call
// after it, catches the file system just before and just after each change.
bool ChangesFiles(long nr) {
    // The guarded names are missing on architectures such as arm64, which have only the "at"
    // variants. The choice goes by call number alone, so an open for reading counts too and merely
    // adds kill points.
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
        case SYS_close:
            return true;
        default:
            return false;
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

[[noreturn]] void RunChild(const std::string& dir, const RewriteCase& c) {
    // 100 has bits 0 and 1 clear, so this failure reads as neither success nor a told user.
    if (::chdir(dir.c_str()) != 0) ::_exit(100);
    qv::ScriptedUserInterface ui;
    bool ok = c.run(dir, ui);
    // _exit: no leak check and no atexit work in the child.
    ::_exit((ok ? kSucceeded : 0) | (ui.shown.empty() ? 0 : kTold));
}

struct TraceResult {
    bool traced = true;     // ptrace worked
    bool finished = false;  // the child ended before the kill point
    int exitCode = -1;
    // Counts entries only, from 1, so that a number names one call.
    int calls = 0;                      // system call entries seen
    std::vector<int> fileChanges;       // 1-based indices of the calls that change files
};

// Runs the operation in a traced child; kills it on entry to call `killAt` (0: never).
TraceResult Trace(const std::string& dir, const RewriteCase& c, int killAt) {
    TraceResult r;
    pid_t pid = ::fork();
    if (pid < 0) {
        r.traced = false;
        return r;
    }
    if (pid == 0) {
        // The stop that follows holds the child until the parent has set its options, so no call
        // of the operation goes uncounted.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(101);
        ::raise(SIGSTOP);
        RunChild(dir, c);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit in place of the expected stop means tracing was refused; callers must look at
    // `traced` before the exit code.
    if (!WIFSTOPPED(status)) {
        r.traced = false;
        r.finished = WIFEXITED(status);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    // Each resume runs the child to its next stop. A system call stops it twice, on entry and on
    // return.
    for (;;) {
        if (::waitpid(pid, &status, 0) < 0) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            r.finished = true;
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        int deliver = 0;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the signal of system call stops, which tells them
        // from a real SIGTRAP.
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            bool entry = ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 &&
                         info.op == PTRACE_SYSCALL_INFO_ENTRY;
            if (entry) {
                ++r.calls;
                if (ChangesFiles(static_cast<long>(info.entry.nr))) r.fileChanges.push_back(r.calls);
                // Counting starts at 1, so a `killAt` of 0 never matches and the operation runs to
                // its end. On a kill `finished` stays false.
                if (r.calls == killAt) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    return r;
                }
            }
        } else {
            // A real signal is handed back on resume; otherwise tracing would swallow it and
            // change how the operation behaves.
            deliver = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return r;
}

// Runs the operation in a plain child with an optional file size limit.
int RunToEnd(const std::string& dir, const RewriteCase& c, long long sizeLimit = -1) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The limit is set after the fork, so the test process keeps its own. With SIGXFSZ
        // ignored, a write beyond the limit returns an error instead of ending the child.
        if (sizeLimit >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        RunChild(dir, c);
    }
    int status = 0;
    // -1 covers a failed fork or wait and a child ended by a signal; real exit codes are never
    // negative.
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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

void CheckKillAnywhere(const RewriteCase& c, int maxPoints) {
    SCOPED_TRACE("kill anywhere");
    TempDir base;
    const std::string dir = base / "job";
    ResetDirectory(dir, c);
    const auto before = Snapshot(dir);
    // The undisturbed run supplies the call numbers and, through the next snapshot, the reference
    // for the new contents.
    TraceResult whole = Trace(dir, c, 0);
    ASSERT_TRUE(whole.traced) << "the operation cannot be traced";
    ASSERT_TRUE(whole.finished);
    ASSERT_TRUE(whole.exitCode & kSucceeded) << "the operation fails without a kill";
    const auto after = Snapshot(dir);
    for (const std::string& t : c.targets) ASSERT_TRUE(after.count(t)) << t << " was not written";

    // The kill points: around every file change, then an even spread, in call order.
    std::set<int> points;
    // The set merges neighbours: changes at calls 10 and 11 give the points 10, 11 and 12.
    for (int k : whole.fileChanges) {
        points.insert(k);
        points.insert(k + 1);
    }
    std::vector<int> chosen(points.begin(), points.end());
    if (static_cast<int>(chosen.size()) > maxPoints) {
        std::vector<int> thinned;
        // Picks evenly over the list: of 100 points with a maximum of 40, the indices are 0, 2, 5,
        // 7 and so on up to 97.
        for (int i = 0; i < maxPoints; ++i) thinned.push_back(chosen[chosen.size() * i / maxPoints]);
        chosen = thinned;
    }
    // These six come on top of `maxPoints`. With 70 calls they are 10, 20 and so on to 60; the
    // lower bound of 1 matters because 0 would mean no kill.
    for (int i = 1; i <= 6; ++i) chosen.push_back(std::max(1, whole.calls * i / 7));

    // Names from either snapshot are allowed, so a file the operation creates or removes is not
    // taken for a leftover.
    std::set<std::string> known;
    for (const auto& [name, bytes] : before) known.insert(name);
    for (const auto& [name, bytes] : after) known.insert(name);

    for (int point : chosen) {
        ResetDirectory(dir, c);
        Trace(dir, c, point);
        const auto now = Snapshot(dir);
        for (const std::string& t : c.targets) {
            auto cur = now.find(t);
            auto old = before.find(t);
            // A target absent both before and now counts as old. The old contents must match
            // exactly; only the new ones go through the case's own comparison.
            bool isOld = (cur == now.end() && old == before.end()) ||
                         (cur != now.end() && old != before.end() && cur->second == old->second);
            bool isNew = cur != now.end() && Same(c, t, cur->second, after.at(t));
            EXPECT_TRUE(isOld || isNew) << t << " is neither the old nor the new file after a kill at call "
                                        << point << " of " << whole.calls << "; files:" << Describe(now);
        }
        // The next run leaves no temporary file behind.
        const int next = RunToEnd(dir, c);
        // Only names are checked here; the exit code of the next run just appears in the message.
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
    for (const std::string& t : c.targets) smallest = std::min(smallest, after.at(t).size());

    ResetDirectory(dir, c);
    // Half the smallest new target keeps any non-empty target from being written whole: sizes of
    // 1000 and 300 give a limit of 150.
    int code = RunToEnd(dir, c, static_cast<long long>(smallest / 2));
    ASSERT_GE(code, 0) << "the operation crashed on a full disk";
    EXPECT_FALSE(code & kSucceeded) << "a failed write was reported as success";
    if (!c.reportsByResultOnly) {
        EXPECT_TRUE(code & kTold) << "the user was not told of the failed write";
    }
    const auto now = Snapshot(dir);
    // A target that existed must keep its exact bytes; one that did not may be absent or empty.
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

}  // namespace qvtest
