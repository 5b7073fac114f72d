/*
 * Gives the fuzz targets a private place for files and the means to split their inputs. The first
 * call to ScratchDirectory creates a uniquely named directory and points QVHOME into it; the file
 * helpers and the working-directory guard go through that call, so whichever comes first sets it
 * up. Failing to create, write or enter aborts the process, while errors in removing files are
 * ignored.
 */
#include "fuzz/fuzzing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "common/files.h"
#include "common/handles.h"

namespace qvfuzz {

namespace {

struct Scratch {
    std::string path;
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvfuzz.XXXXXX";
        // mkdtemp replaces the six X's inside pattern itself, so the buffer must be writable and
        // holds the real name only afterwards.
        if (!mkdtemp(pattern.data())) {
            std::perror("qvfuzz: cannot make a scratch directory");
            std::abort();
        }
        path = pattern;
        std::string home = path + "/home";
        std::filesystem::create_directories(home);
        setenv("QVHOME", home.c_str(), 1);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the process.
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchDirectory() {
    static Scratch scratch;
    return scratch.path;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    std::string path = ScratchDirectory() + "/" + name;
    qv::FileHandle f = qv::OpenFile(path, "wb");
    // Empty input skips fwrite, yet opening with "wb" has already created or truncated the file,
    // so an empty file still results.
    bool ok = f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
    // The close is checked too: a scratch file the system did not take is no input.
    if (f && std::fclose(f.release()) != 0) ok = false;
    if (!ok) {
        std::perror(("qvfuzz: cannot write " + path).c_str());
        std::abort();
    }
    return path;
}

void RemoveScratchFile(const std::string& name) { unlink((ScratchDirectory() + "/" + name).c_str()); }

void ClearScratchDirectory() {
    const std::string& dir = ScratchDirectory();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    // The loop removed home as well, and QVHOME still names it, so it is made again.
    std::filesystem::create_directories(dir + "/home", ignored);
}

ScratchWorkingDirectory::ScratchWorkingDirectory() : old_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (old_ < 0 || chdir(ScratchDirectory().c_str()) != 0) {
        std::perror("qvfuzz: cannot enter the scratch directory");
        std::abort();
    }
}

ScratchWorkingDirectory::~ScratchWorkingDirectory() {
    if (fchdir(old_) != 0) {
        std::perror("qvfuzz: cannot leave the scratch directory");
        std::abort();
    }
    close(old_);
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string PlainFileName(std::string_view name, const std::string& fallback) {
    size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        if (plain && out.size() < 40) out += c;
    }
    // A name such as "dir/" ends up empty here; the fallback is returned as given, unfiltered.
    if (out.empty() || out == "." || out == "..") return fallback;
    return out;
}

std::string_view InputReader::TakeUntilCut() {
    std::string_view rest = Rest();
    constexpr std::string_view kCut = "\n--8<--\n";
    size_t at = rest.find(kCut);
    if (at == std::string_view::npos) {
        pos_ = size_;
        return rest;
    }
    // For "ab\n--8<--\ncd" the cut is found at 2 and is 8 long, so pos_ moves on by 10 to "cd" and
    // "ab" is returned.
    pos_ += at + kCut.size();
    return rest.substr(0, at);
}

}  // namespace qvfuzz
