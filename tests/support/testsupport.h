// Helpers for tests: a temporary directory per test, byte files, running qvtool.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

// Sets an environment variable for a scope (programs run meanwhile inherit it) and
// puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A fresh directory removed at destruction. Also points QVHOME at a subfolder "home"
// so nothing touches the real data directory.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to a file inside the directory and returns its full path.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::string path_;
    std::string oldHome_;
    bool hadHome_ = false;
};

// Sets an environment variable (unsets it for a null value) and puts the old value
// back at destruction.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// Dot-command lines with extreme numbers (the largest and smallest 32-bit numbers, a
// number of 26 digits) for every command that takes numbers: pictures (of the file
// logo.bmp), the signature line, the line-number column, page and question numbers,
// counts and volumes.
std::vector<std::string> ExtremeDotCommands();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

// Runs a built program (path relative to the build directory, e.g. "qvtool/qvtool",
// an absolute path such as "/usr/bin/pdftotext", or a bare name found on PATH)
// with arguments, no shell. Returns its exit code; stdout and stderr are captured.
int RunProgram(const std::string& relativeProgram, const std::vector<std::string>& args, std::string& out,
               std::string& err, const std::string& stdinText = "", const std::string& workDir = "");

// True when `program` is an executable file in a directory of PATH.
bool HaveProgram(const std::string& program);

// Splits text into lines (without their line ends).
std::vector<std::string> Lines(const std::string& text);

}  // namespace qvtest
