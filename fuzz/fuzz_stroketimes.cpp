// The stroke-time files of a job (.TIM and .AVS) as the notes viewer shows them (the
// time and AVSync columns) and as the breaks report walks them beside the note file.
//
// Input: a byte for the break interval, a byte for the sound rate, then the .TIM
// image, a "\n--8<--\n" line, the .AVS image, another cut line and the .NOT image.
#include <cstdint>
#include <optional>
#include <string>

#include "audio/notebreaks.h"
#include "audio/stroketimes.h"
#include "audio/timetexts.h"
#include "dictionaries/dictionary.h"
#include "fuzz/fuzzing.h"
#include "strokes/notefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    qv::BreakSettings settings;
    const uint8_t minutes = in.Byte();
    settings.setBreak = (minutes & 0x80) != 0;
    settings.minutes = minutes & 0x7F;
    const uint8_t rateByte = in.Byte();
    const std::optional<uint32_t> rate =
        rateByte ? std::optional<uint32_t>(static_cast<uint32_t>(rateByte) * 1000u - 1000u) : std::nullopt;
    qvfuzz::WriteScratchFile("TIMES.TIM", in.TakeUntilCut());
    qvfuzz::WriteScratchFile("TIMES.AVS", in.TakeUntilCut());
    qvfuzz::WriteScratchFile("TIMES.NOT", in.Rest());

    qv::StrokeTimes times;
    qv::LoadStrokeTimes(qvfuzz::ScratchDirectory() + "/TIMES", times);
    const int64_t last = std::max(times.time.lastIndex(), times.avsync.lastIndex());
    for (int64_t stroke = -1; stroke <= last + 1; ++stroke) {
        qv::TimeStampText(times.time, stroke);
        qv::AvsyncText(times.avsync, stroke, rate);
        qv::AvsyncText(times.avsync, stroke, std::nullopt);
    }

    qvfuzz::QuietUserInterface ui;
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, qvfuzz::ScratchDirectory(), "TIMES", '0', ui)) return 0;
    qv::SpecialOutlines special;
    qv::BreaksReport(notes, times.time, special, settings);
    return 0;
}
