// The merge writer: merges records given in descending key order into a block
// dictionary file (a personal dictionary at Close). The result is packed by the
// 1015-byte rule into the upper-cased name with ".DC$", flushed to disk, and only then
// put in place of the target; the old target is kept as name + ".PBK" (a ".PER"
// target) or goes to the desktop's trash (any other). A crash at any moment leaves the
// target either old or new, and whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictionaries/dictionary.h"

namespace qv {

class UserInterface;

inline constexpr const char* kUnableToAccessDictionary =
    "Unable to Access Dictionary.  Make\nsure all other programs are closed.";

// The steps of Finish after which the files on disk are in a new state.
enum class MergeStep {
    OutputWritten,  // the ".DC$" file is complete and flushed
    BackupMade,     // the old target is also the ".PBK" backup (or is in the trash)
    Replaced,       // the ".DC$" file has become the target
};
// Called after each step; returning false stops the merge right there, as if the
// program had died (nothing is tidied up).
using MergeStepHook = std::function<bool(MergeStep)>;

struct MergeCounts {
    int64_t read = 0;  // entries read from the dictionary file
    int64_t added = 0;
    int64_t changed = 0;
    int64_t removed = 0;
};

class MergeWriter {
public:
    MergeWriter();
    ~MergeWriter();
    MergeWriter(const MergeWriter&) = delete;
    MergeWriter& operator=(const MergeWriter&) = delete;

    void SetStepHook(MergeStepHook hook) { hook_ = std::move(hook); }
    // The day number new entries get as first-used day (today unless set).
    void SetToday(int day) { today_ = day; }

    // Opens the target for exclusive reading (creating an empty dictionary when it
    // does not exist). Any other failure shows kUnableToAccessDictionary (caption
    // "Error") and returns false.
    [[nodiscard]] bool Start(const std::string& target, UserInterface& ui);
    // Merges one record (count, strokes, text, flags; descending key order): file
    // entries with greater keys are copied first. A new outline is added unless the
    // record removes (flag 0x10, no text, or "REMOVE"); an outline in the file is
    // dropped by a removing record, else written anew with the record's text
    // (first-used today, last-used and usage 0).
    void Add(const JobRecord& record);
    // Copies the rest and puts the new file in place. False when something failed (the
    // target is then unchanged).
    [[nodiscard]] bool Finish(UserInterface& ui);

    const MergeCounts& counts() const { return counts_; }
    const std::string& target() const { return target_; }

private:
    [[nodiscard]] bool NextFileEntry();
    void CopyCurrent();
    [[nodiscard]] bool Step(MergeStep step) { return !hook_ || hook_(step); }
    void Release();

    MergeStepHook hook_;
    int today_;
    std::string target_;
    int fd_ = -1;
    std::vector<uint8_t> image_;
    size_t blockStart_ = 0;
    size_t offset_ = 0;
    bool haveEntry_ = false;
    DictEntryView current_;
    std::string out_;
    BlockPacker packer_;
    MergeCounts counts_;
};

// Keeps the current `path` as stem + ".PBK" beside it (replacing an older backup in
// one step): a hard link when possible, else a flushed copy. The file itself is left
// in place, so a crash never leaves the dictionary missing.
[[nodiscard]] bool KeepPersonalBackup(const std::string& path);

// The merge writer's temporary output for a target: its name upper-cased, ".DC$".
std::string MergeOutputName(const std::string& target);

}  // namespace qv
