// The job's sync offset: how many milliseconds the recording runs late (positive) or
// early (negative) against the stroke times, so that playback for a stroke starts
// that much later (or earlier) in the recording. The stroke-time files, the columns
// and the breaks report are not touched by it.
//
// It is kept beside the note file in a small text file of the suite's own, job name +
// ".qvsync" ("sync_offset_ms = 250"), never in the job's stroke-time files.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

class UserInterface;

inline constexpr const char* kSyncOffsetExtension = ".qvsync";
inline constexpr const char* kSyncOffsetKey = "sync_offset_ms";
// One hour either way.
inline constexpr int64_t kMaxSyncOffsetMs = 3600 * 1000;

// The file for job `job` (the note file's path without extension).
std::string SyncOffsetPath(const std::string& job);
// The job's offset; 0 when there is no file or it holds no valid offset.
int64_t LoadSyncOffset(const std::string& job);
// Stores the job's offset (an offset of 0 with no file leaves no file). False, after
// telling the user the file and the reason, when the file cannot be written.
[[nodiscard]] bool SaveSyncOffset(const std::string& job, int64_t offsetMs, UserInterface& ui);

}  // namespace qv
