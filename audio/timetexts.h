// The time columns beside the strokes and the Breaks/Proceedings Time report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/stroketimes.h"

namespace qv {

struct EditSettings;

// Time stamp column: the stroke's time record as "hh:mm:ss", or eight blanks when
// the stroke has no record.
std::string TimeStampText(const StrokeTimeFile& time, int64_t stroke);

// AVSync column: with the recording's rate known, the stroke's position as a time
// " hh:mm:ss" (leading blank); without it the raw byte position. Nine blanks when
// the stroke has no AVSync record.
std::string AvsyncText(const StrokeTimeFile& avsync, int64_t stroke, std::optional<uint32_t> soundRate);

// "1 hours 2 minutes 5 seconds " style: each part followed by one blank; zero or a
// negative duration gives the empty text.
std::string DurationPhrase(int64_t seconds);

// The "Set Break" preference: gaps of at least `minutes` between two strokes count as
// breaks when it is on.
struct BreakSettings {
    bool setBreak = false;
    int32_t minutes = 0;
};
BreakSettings BreakSettingsFrom(const EditSettings& edit);

// An outline that marks the start and the end of a break ("RT-BREAK"): `count`
// strokes of 3 bytes each at `strokes`.
struct BreakOutline {
    int count = 0;
    const uint8_t* strokes = nullptr;
};

// The report's lines, in order. `records` are the note file's records (4 bytes each,
// the stroke in the first three), `strokeCount` of them; `time` must be present.
std::vector<std::string> BreaksReport(const uint8_t* records, size_t strokeCount, const StrokeTimeFile& time,
                                      const std::vector<BreakOutline>& breakOutlines, const BreakSettings& settings);

}  // namespace qv
