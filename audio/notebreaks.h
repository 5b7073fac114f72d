// The breaks report over a loaded note file and the RT-BREAK outlines of the
// personal dictionary.
#pragma once

#include <string>
#include <vector>

#include "audio/stroketimes.h"
#include "audio/timetexts.h"

namespace qv {

class NoteFile;
struct SpecialOutlines;

std::vector<std::string> BreaksReport(const NoteFile& notes, const StrokeTimeFile& time, const SpecialOutlines& special,
                                      const BreakSettings& settings);

}  // namespace qv
