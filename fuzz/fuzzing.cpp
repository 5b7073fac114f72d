/*
 * Keeps one directory per process in a function-local static that both file helpers reach through
 * ScratchDirectory(), so whichever is called first creates it and sets QVHOME. A failed setup or
 * write ends the process by abort. The input cutter is separate and returns views into the
 * caller's bytes, which must outlive them.
 */
#include "fuzz/fuzzing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/files.h"

namespace qvfuzz {

namespace {

struct Scratch {
    std::string path;
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvfuzz.XXXXXX";
        // mkdtemp replaces the six X's in place, so pattern holds the real name only after this
        // call.
        if (!mkdtemp(pattern.data())) {
            std::perror("qvfuzz: cannot make a scratch directory");
            std::abort();
        }
        path = pattern;
        std::string home = path + "/home";
        std::filesystem::create_directories(home);
        setenv("QVHOME", home.c_str(), 1);
    }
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
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ||
        std::fclose(f) != 0) {
        std::perror(("qvfuzz: cannot write " + path).c_str());
        std::abort();
    }
    return path;
}

void RemoveScratchFile(const std::string& name) { unlink((ScratchDirectory() + "/" + name).c_str()); }

std::string_view InputReader::TakeUntilCut() {
    std::string_view rest = Rest();
    constexpr std::string_view kCut = "\n--8<--\n";
    size_t at = rest.find(kCut);
    if (at == std::string_view::npos) {
        pos_ = size_;
        return rest;
    }
    // The match is relative to the rest: with pos_ 2 and "ab" before the cut, pos_ becomes 2 + 2 +
    // 8 = 12.
    pos_ += at + kCut.size();
    return rest.substr(0, at);
}

}  // namespace qvfuzz
