// The personal dictionary batch update at Close: the entries queued in the batch file
// (name + ".BTH") for the personal dictionary are gathered in a temporary keyed file
// (name + ".d$$"; the later record of an outline wins) and merged into name + ".PER".
// Only after the merge succeeded are the batch records marked as processed; when it
// fails they stay as they are and are taken again next time.
#pragma once

#include <string>

#include "dictionaries/mergewriter.h"

namespace qv {

class UserInterface;

// True for a batch record the update takes: batch slot 1, 1 to 8 strokes, a text,
// flags 0x80 and 0x20 clear, 0x40 set and 0x08 clear.
[[nodiscard]] bool BatchRecordIsTaken(const JobRecord& record);
// True for a batch record the update marks once the merge succeeded: batch slot 1,
// flag 0x40 set and 0x08 clear.
[[nodiscard]] bool BatchRecordIsMarked(const JobRecord& record);

struct BatchUpdateOptions {
    MergeStepHook stepHook;  // see MergeWriter
    int today = -1;          // the day number of new entries (-1: today)
};

// Runs the update for the personal dictionary `name` (directory and name without
// extension). Failures of the keyed file show "Could not initialize CT" and similar
// messages with caption "Error". `counts` gets the entries read from the dictionary
// and those added, changed and removed. False when the dictionary was not rewritten.
[[nodiscard]] bool RunPersonalBatchUpdate(const std::string& name, MergeCounts& counts, UserInterface& ui,
                                          const BatchUpdateOptions& options = {});

}  // namespace qv
