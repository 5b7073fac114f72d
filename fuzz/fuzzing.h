// What every fuzz target shares: a private scratch directory for the files a reader
// opens by name, a user interface that answers every question with its default, and a
// small reader of option bytes at the front of an input.
//
// A target drops the true/false a reader returns with a (void) cast: either answer is
// right for made-up bytes, and what the fuzzer looks for is a crash, a leak or undefined
// behaviour on the way to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"

namespace qvfuzz {

// The scratch directory of this process (created on first use, removed at exit). It
// also becomes $QVHOME, so nothing touches the user's data directory.
const std::string& ScratchDirectory();

// Writes `bytes` to `name` inside the scratch directory and returns the full path.
// Aborts when the write fails: a target without its file tests nothing.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Removes one file of the scratch directory when it is there.
void RemoveScratchFile(const std::string& name);

// Removes every file the last input left in the scratch directory (settings a program
// stored, logs, the files of the input), so no input sees what an earlier one wrote.
void ClearScratchDirectory();

// Runs a block inside the scratch directory (programs that read and write their
// settings files by relative names); the old working directory comes back after it.
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory();
    ~ScratchWorkingDirectory();
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

private:
    int old_ = -1;
};

// The words of a command line written in an input: split at blanks, tabs and line
// ends (no quoting).
std::vector<std::string> SplitWords(std::string_view text);

// A plain file name made of `name`: its last path component with only letters,
// digits, '.', '-' and '_' kept (at most 40 of them); `fallback` when nothing is left
// or the name is "." or "..".
std::string PlainFileName(std::string_view name, const std::string& fallback);

// Takes option bytes off the front of an input; missing bytes read as zero.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() {
        if (pos_ >= size_) return 0;
        return data_[pos_++];
    }
    // The input after the option bytes taken so far.
    std::string_view Rest() const {
        return std::string_view(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    }
    // Splits the rest at the first "\n--8<--\n" line: the part before it, and the rest
    // after it (empty when there is no such line).
    std::string_view TakeUntilCut();

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Answers every question with its default button and every file dialog with a cancel,
// and forgets what it was told (a fuzz run tells a lot).
class QuietUserInterface : public qv::UserInterface {
public:
    int told = 0;
    void Tell(const std::string&, const std::string&, qv::Icon) override { ++told; }
    qv::Answer Ask(const std::string&, const std::string&, qv::Buttons, qv::Answer defaultAnswer, qv::Icon) override {
        ++told;
        return defaultAnswer;
    }
    std::string ChooseOpenFile(const std::string&, const std::string&, const std::string&) override { return ""; }
    std::string ChooseSaveFile(const std::string&, const std::string&, const std::string&) override { return ""; }
};

}  // namespace qvfuzz
