/*
 * Turns stroke time records into display text and builds the break report. Clock prints a record's
 * first three bytes as hours, minutes and seconds, for both the time stamp column and the report.
 * BreaksReport walks the strokes once in order, finds breaks by a marker outline or by a long gap,
 * and puts its totals into words through DurationPhrase.
 */
#include "audio/timetexts.h"

#include <cstdio>
#include <cstring>

#include "common/settings.h"

namespace qv {

namespace {

std::string Clock(const char* label, const uint8_t* r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d:%02d:%02d", label, r[0], r[1], r[2]);
    return buf;
}

// The whole outline must lie within the strokes: with q 10 and count 2, last must be at least 11.
// Records advance by 4 bytes and outline strokes by 3, so a record's fourth byte is not compared.
bool Matches(const BreakOutline& o, const uint8_t* records, int64_t q, int64_t last) {
    if (o.count <= 0 || !o.strokes) return false;
    if (q + o.count - 1 > last) return false;
    for (int i = 0; i < o.count; ++i)
        if (std::memcmp(records + (q + i) * 4, o.strokes + i * 3, 3) != 0) return false;
    return true;
}

}  // namespace

std::string TimeStampText(const StrokeTimeFile& time, int64_t stroke) {
    const uint8_t* r = time.Record(stroke);
    if (!r) return std::string(8, ' ');
    std::string t = Clock("", r);
    for (char& c : t)
        if (c == ' ') c = '0';
    return t;
}

std::string AvsyncText(const StrokeTimeFile& avsync, int64_t stroke, std::optional<uint32_t> soundRate) {
    const uint8_t* r = avsync.Record(stroke);
    if (!r) return std::string(9, ' ');
    uint32_t v = AvsyncValue(r);
    char buf[32];
    // A rate of zero also takes the raw branch, which keeps the division from failing. At a rate
    // of 32000, position 120000000 is 3750 seconds, shown as " 01:02:30".
    if (soundRate && *soundRate > 0) {
        uint32_t s = v / *soundRate;
        uint32_t hours = s >= 3600 ? s / 3600 : 0;
        uint32_t rest = s - 3600 * hours;
        uint32_t minutes = rest >= 60 ? rest / 60 : 0;
        uint32_t seconds = rest - 60 * minutes;
        std::snprintf(buf, sizeof buf, " %02u:%02u:%02u", hours, minutes, seconds);
    } else {
        std::snprintf(buf, sizeof buf, "%u", v);
    }
    return buf;
}

// Parts that come to zero are left out, so 7205 gives "2 hours 5 seconds ".
std::string DurationPhrase(int64_t d) {
    std::string out;
    char buf[48];
    if (d >= 3600) {
        std::snprintf(buf, sizeof buf, "%lld hours ", static_cast<long long>(d / 3600));
        out += buf;
        d %= 3600;
    }
    if (d >= 60) {
        std::snprintf(buf, sizeof buf, "%lld minutes ", static_cast<long long>(d / 60));
        out += buf;
        d %= 60;
    }
    if (d > 0) {
        std::snprintf(buf, sizeof buf, "%lld seconds ", static_cast<long long>(d));
        out += buf;
    }
    return out;
}

BreakSettings BreakSettingsFrom(const EditSettings& edit) {
    BreakSettings s;
    s.setBreak = edit.setBreak() == 1;
    s.minutes = edit.breakInterval();
    return s;
}

std::vector<std::string> BreaksReport(const uint8_t* records, size_t strokeCount, const StrokeTimeFile& time,
                                      const std::vector<BreakOutline>& breakOutlines, const BreakSettings& settings) {
    std::vector<std::string> lines;
    if (!time.present() || strokeCount == 0) return lines;
    const int64_t lastStroke = static_cast<int64_t>(strokeCount) - 1;
    const int64_t lastTime = time.lastIndex();
    const uint8_t* first = time.First();
    const uint8_t* end = time.RecordOrLast(lastStroke);

    int32_t previousSeconds = RecordSeconds(first);
    int64_t totalBreak = 0;
    const uint8_t* breakOpen = nullptr;
    bool startShown = false;
    const uint8_t* previous = first;
    for (int64_t q = 0; q < lastStroke && q < lastTime; ++q) {
        const uint8_t* t = time.Record(q);
        for (const BreakOutline& o : breakOutlines) {
            if (!Matches(o, records, q, lastStroke)) continue;
            // The same outline opens and closes a break, so matches alternate between the two.
            if (!breakOpen) {
                breakOpen = t;
                lines.push_back(Clock("RT-BREAK started: ", t));
            } else {
                lines.push_back(Clock("RT-BREAK ended: ", t));
                int32_t d = RecordDifference(breakOpen, t);
                totalBreak += d;
                lines.push_back("RT-BREAK lasted: " + DurationPhrase(d));
                breakOpen = nullptr;
                // With breakOpen cleared, the gap test below runs for this same stroke. Moving
                // previousSeconds up to it makes that gap 0; otherwise a pause just before the
                // marker would enter totalBreak twice.
                previousSeconds = RecordSeconds(t);
            }
        }
        if (!breakOpen) {
            if (settings.setBreak) {
                int64_t gap = RecordSeconds(t) - previousSeconds;
                // With minutes at 5, a gap of 300 seconds counts and 299 does not.
                if (gap >= static_cast<int64_t>(settings.minutes) * 60) {
                    lines.push_back(Clock("Break started: ", previous));
                    lines.push_back(Clock("Break ended: ", t));
                    totalBreak += gap;
                    lines.push_back("Break lasted: " + DurationPhrase(gap));
                }
            }
            // Waits for a stroke after stroke 0 that is outside a marked break: if stroke 0 opens
            // a break and stroke 40 closes it, the start shown is stroke 40's time.
            if (!startShown && q != 0) {
                lines.push_back(Clock("Proceedings started: ", t));
                startShown = true;
            }
        }
        previous = t;
        previousSeconds = RecordSeconds(t);
    }
    lines.push_back(Clock("Proceedings ended: ", end));
    lines.push_back(" ");
    int64_t whole = RecordDifference(first, end);
    // For 7325 seconds with 600 of breaks this gives 6725, "1 hours 52 minutes 5 seconds ".
    lines.push_back("Total proceedings time: " + DurationPhrase(whole - totalBreak));
    lines.push_back("Total break time: " + DurationPhrase(totalBreak));
    lines.push_back("Total time: " + DurationPhrase(whole));
    return lines;
}

}  // namespace qv
