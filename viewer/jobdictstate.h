// What the notes viewer keeps about the job dictionary of the open job: which file was
// chosen at Open, the job header buffer (attorney and witness names), and whether the
// job dictionary or the personal batch changed while the job was open.
#pragma once

#include <string>

#include "common/files.h"
#include "dictionaries/dictionary.h"

namespace qv {

inline constexpr const char* kNoJobDictionary = "none";

struct JobDictionaryState {
    std::string directory;  // where the job's files live ("" = the current directory)
    std::string jobName;    // the note file's name without directory and extension
    // The job dictionary chosen at Open: "none" or the job name.
    std::string dictionaryName = kNoJobDictionary;
    JobHeader header;
    bool changed = false;             // written back to job name + ".JOB" at Close
    bool appended = false;            // other job dictionaries were appended at Open
    bool personalBatchAdded = false;  // an entry was queued for the personal dictionary

    JobDictionaryState() { header.Clear(); }

    // directory + job name: the base of the job's companion files.
    std::string JobPath() const { return JoinPath(directory, jobName); }
    // The chosen dictionary with its directory, or "none".
    std::string DictionaryPath() const {
        return HasDictionary() ? JoinPath(directory, dictionaryName) : std::string(kNoJobDictionary);
    }
    [[nodiscard]] bool HasDictionary() const { return !dictionaryName.empty() && dictionaryName != kNoJobDictionary; }
};

}  // namespace qv
