// Time stamps of transcript lines as the print programs see them: the stamp sits in the
// companion line (columns 31 to 38, "hh:mm:ss"); the job's time file <job>.tim only has to
// exist for the time-stamp option to be offered.
#pragma once

#include <string>

#include "transcript/pages.h"
#include "transcript/reader.h"

namespace qv {

class UserInterface;

// True when <job>.tim (found without regard to case) in the current directory can be
// opened for reading. `jobName` is the transcript's name without directory and extension.
[[nodiscard]] bool TimeFileExists(const std::string& jobName);

// The companion line of the current line carries a stamp: at least 39 characters with
// ':' in column 33.
[[nodiscard]] bool LineHasTimeStamp(const TranscriptReader& reader);

// The 8 characters of the stamp ("" when the line has none).
std::string TimeStampText(const TranscriptReader& reader);

// Check before printing with time stamps, once the transcript stands at the start of
// the volume to print: when the current line has no stamp, warn (OK/Cancel). Cancel
// returns false (stop the run); OK switches `timeStamps` off for this run.
[[nodiscard]] bool CheckTimeStampsBeforePrinting(const TranscriptReader& reader, PrintProgram program,
                                                 UserInterface& ui, bool& timeStamps);

// The condensed printer's rule: a stamp is printed for a text line when stamps were
// chosen, the line is in no title, exhibit or other section, .TS OFF is not in force,
// the line has a stamp and, with single spacing, it is the first text line of its
// numbered line.
[[nodiscard]] bool LinePrintsTimeStamp(const TranscriptReader& reader, bool timeStampsChosen);

}  // namespace qv
