// Owning handles for C library resources: a handle closes what it holds when it goes
// out of scope, on every return path. Files that are written and must report a failed
// close go through the replacement path in common/files.h instead.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <memory>
#include <string>

namespace qv {

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// fopen as a handle: empty when the file does not open (errno says why).
inline FileHandle OpenFile(const std::string& path, const char* mode) {
    return FileHandle(std::fopen(path.c_str(), mode));
}

struct DirectoryCloser {
    void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using DirectoryHandle = std::unique_ptr<DIR, DirectoryCloser>;

// opendir as a handle ("" is the current directory): empty when it does not open.
inline DirectoryHandle OpenDirectory(const std::string& path) {
    return DirectoryHandle(::opendir(path.empty() ? "." : path.c_str()));
}

}  // namespace qv
