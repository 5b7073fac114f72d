/*
 * Gives tests a private directory, temporary environment settings, file helpers and a way to run
 * programs and capture their output. The scoped classes change the process-wide environment in
 * their constructors and put the old state back in their destructors, so overlapping ones must end
 * in reverse order. TempDir also points QVHOME into its own directory, which programs started by
 * RunProgram inherit. RunProgram passes input and output through files, using WriteFile and
 * ReadFile.
 */
#include "tests/support/testsupport.h"

#include "tests/support/provided.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare this; passing it to the spawn calls gives a child the
// variables set at that moment.
extern char** environ;

namespace qvtest {

// The numbers are the two ends of the 32-bit signed range and one too long even for 64 bits, so
// both arithmetic on the values and the parsing of digits are pushed to their limits.
std::vector<std::string> ExtremeDotCommands() {
    const std::string huge = "99999999999999999999999999";
    const std::string big = "2147483647", small = "-2147483648";
    return {
        ".PO " + big,
        ".PO " + small,
        ".PO " + huge,
        ".IM logo.bmp," + big + "," + big + "," + big + ",0,mark,0," + big,
        ".IM logo.bmp," + small + "," + small + "," + small + ",0,mark,0," + small,
        ".LF logo.bmp," + big + "," + big + "," + big + "," + big,
        ".LF logo.bmp," + small + "," + small + "," + small + "," + small,
        ".LH logo.bmp," + huge + "," + huge + "," + huge + "," + huge,
        ".LH logo.bmp," + small + "," + small + "," + small + "," + small,
        ".ES " + big + "," + big + "," + big,
        ".ES " + small + "," + small + "," + small,
        ".ES " + huge + "," + huge + "," + huge,
        ".CP " + big,
        ".PN " + big,
        ".PN " + small,
        ".QN " + big,
        ".VL " + big,
    };
}

// `value` must not be null here; ScopedEnv is the class that takes null, to unset a variable.
ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied, since setenv may invalidate the pointer getenv gave. A variable
    // that was set but empty counts as set, and is restored as empty.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}


namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "qvtest-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
    if (const char* h = std::getenv("QVHOME")) {
        hadHome_ = true;
        oldHome_ = h;
    }
    fs::create_directories(path_ + "/home");
    ::setenv("QVHOME", (path_ + "/home").c_str(), 1);
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken its own rights away from the directory, which would stop the removal.
    // Only the top directory is restored, not those below it. The error_code forms keep a failure
    // from throwing out of the destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
    if (hadHome_)
        ::setenv("QVHOME", oldHome_.c_str(), 1);
    else
        ::unsetenv("QVHOME");
}

// `name` may hold subdirectories: "a/b.txt" creates a first. The full path is returned.
std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
    std::string p = path_ + "/" + name;
    fs::create_directories(fs::path(p).parent_path());
    WriteFile(p, bytes);
    return p;
}

ScopedEnv::ScopedEnv(const std::string& name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name.c_str())) {
        had_ = true;
        old_ = old;
    }
    // Null removes the variable for the object's lifetime, so a test can check the unset case as
    // well as an empty value.
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

bool ProvidedDependenciesRequired() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    std::string value = ci;
    // "TRUE" and "True" count too, but "yes" does not. The cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value == "true" || value == "1";
}

// A file that cannot be opened reads as empty, so a caller that must tell the two apart has to
// check for the file itself.
std::string ReadFile(const std::string& path) {
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Throws when the program cannot be started; once it runs, its failure shows only in the returned
// code. `out` and `err` are replaced, not appended to.
int RunProgram(const std::string& relativeProgram, const std::vector<std::string>& args, std::string& out,
               std::string& err, const std::string& stdinText, const std::string& workDir) {
    // An absolute path as it is; a bare name from PATH; anything else below the build directory.
    bool onPath = relativeProgram.find('/') == std::string::npos;
    std::string program = onPath || relativeProgram.rfind('/', 0) == 0
                              ? relativeProgram
                              : std::string(QV_TEST_BINARY_DIR) + "/" + relativeProgram;
    fs::path dir = fs::temp_directory_path();
    // The process id keeps test processes running side by side apart. Calls within one process
    // share these names, so they must run one after another.
    std::string outPath = (dir / ("qvrun-out-" + std::to_string(::getpid()))).string();
    std::string errPath = outPath + ".err";
    std::string inPath = outPath + ".in";
    WriteFile(inPath, stdinText);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change before the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Files instead of pipes: the child finds end of input after stdinText, and large output
    // cannot block it while this process waits.
    posix_spawn_file_actions_addopen(&fa, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string oldCwd;
    if (!workDir.empty()) {
        oldCwd = fs::current_path().string();
        // The child inherits the working directory, so the whole process moves there for the spawn
        // and goes back right after, before a failed start throws.
        fs::current_path(workDir);
    }
    pid_t pid = 0;
    int rc = onPath ? ::posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), environ)
                    : ::posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    if (!oldCwd.empty()) fs::current_path(oldCwd);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out = ReadFile(outPath);
    err = ReadFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    std::remove(inPath.c_str());
    // Death by a signal is reported as shells do: signal 9 gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// "a\r\n\nb\n" gives "a", "" and "b": blank lines are kept, one carriage return is dropped from a
// line's end, and a final newline adds no empty line. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        // A last line without a newline ends at the text's end; `start` then passes the size and
        // the loop stops.
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

// Looks for an executable of this name in the PATH directories, in /usr/bin and /bin when PATH is
// unset. Empty PATH entries are skipped, not taken as the current directory.
bool HaveProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace qvtest
