// The usage update: after an old personal dictionary was converted, the note files of
// the current directory are read to give each entry its usage count and its first-
// and last-used days, and the dictionary is written back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictionaries/dictionary.h"

namespace qv {

class UserInterface;

inline constexpr const char* kUsageUpdateCaption = "One moment while updating usage ...";

// The captions of the small progress pop-up: first kUsageUpdateCaption, then
// "%s: %d of %d" (file name, its number, the count) for each file.
using UsageProgress = std::function<void(const std::string& caption)>;

// The note files ("*.NOT", any case) of a directory, sorted by name.
std::vector<std::string> NoteFilesIn(const std::string& directory);

// The day number a note file's usage counts on: its date taken (header "V3" or later),
// in local time, a year before 2000 counting as 2 January 2000; `previous` (a Windows
// file time) for older headers. `previous` becomes the time used.
int NoteFileUsageDay(const uint8_t* header128, uint64_t& previous);

// Adds the usage of one note file image (header and records) to the loaded personal
// dictionary, in memory: from each record, up to 8 strokes are looked up (deleted
// records included); an entry found for m strokes gets usage + 1 (stopping at 0xFFFF),
// last-used = the later of it and `day`, first-used = `day` when it was 0 or later;
// the walk goes on after those m records, else with the next record.
void AddNoteFileUsage(BlockDictionary& personal, const std::string& noteImage, int day);

// Runs the update over the note files of `directory` and writes the dictionary back
// (its previous version kept as ".PBK"); shows "Personal dictionary updated with
// usage.\n\n%d Note files processed." (caption "Quorvanta - Success"). Returns the
// number of note files processed, -1 when the dictionary could not be written.
int RunUsageUpdate(BlockDictionary& personal, const std::string& directory, UserInterface& ui,
                   const UsageProgress& progress = nullptr);

// Loads the personal dictionary (`personal.fileName` set); when the load converted an
// older file, runs the usage update over the note files of `noteDirectory`. False when
// nothing was loaded.
[[nodiscard]] bool LoadPersonalDictionary(BlockDictionary& personal, const std::string& noteDirectory,
                                          UserInterface& ui, const UsageProgress& progress = nullptr);

}  // namespace qv
