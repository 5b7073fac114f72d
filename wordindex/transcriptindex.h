// Building a word index from a transcript file the way a print run over all pages
// does: the volume pass first, then the print-run walk over every page, every text line
// handed to the index with the volume, page and line the print programs record.
#pragma once

#include <string>

#include "transcript/pages.h"
#include "wordindex/wordindex.h"

namespace qv {

struct InfoRecord;

// The volume a printed text line is indexed under: the running volume number of the
// walk when the transcript has two or more volumes and no VL command, else the reader's
// volume number (set by VL).
int IndexedVolume(const TranscriptReader& reader, const VolumeTable& volumes, int runningVolume);

// Reads the transcript at `path` with the print programs' reader options and indexes
// every text line of all its pages into `index` (which must be initialised). `info` is
// the reporter's information record (each pass works on its own copy, as the print
// programs reload it); `infoFound` tells whether it came from a file (without one the
// volume pass leaves a single volume). `volumes` receives the volume table. Each line
// is indexed as printed: attribute codes removed and, unless `printRedacted`, redacted
// passages masked. False when the transcript cannot be opened.
[[nodiscard]] bool IndexTranscript(const std::string& path, const InfoRecord& info, bool infoFound, WordIndex& index,
                                   VolumeTable& volumes, bool printRedacted = false);

}  // namespace qv
