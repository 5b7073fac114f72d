/*
 * Answers whether time stamps can be printed, from the reader's present state; the time file is
 * tested apart, by opening it. LineHasTimeStamp is the test that the text, the check before a run
 * and the rule for each line all rest on. The check may clear the caller's flag, so it has to run
 * before that flag reaches LinePrintsTimeStamp.
 */
#include "transcript/timestamps.h"

#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "common/handles.h"
#include "common/ui.h"
#include "transcript/dotcommands.h"

namespace qv {

bool TimeFileExists(const std::string& jobName) {
    if (jobName.empty()) return false;
    std::string path = ResolveFileName(jobName + ".tim");
    return OpenFile(path, "rb") != nullptr;
}

bool LineHasTimeStamp(const TranscriptReader& r) {
    // The stamp fills indexes 31 to 38, so 39 characters are needed; strnlen stops at the buffer
    // size if no terminator comes first.
    return strnlen(r.companionLine, TRANSCRIPT_LINE_SIZE) >= 39 && r.companionLine[33] == ':';
}

std::string TimeStampText(const TranscriptReader& r) {
    if (!LineHasTimeStamp(r)) return {};
    return std::string(r.companionLine + 31, 8);
}

bool CheckTimeStampsBeforePrinting(const TranscriptReader& r, PrintProgram program, UserInterface& ui,
                                   bool& timeStamps) {
    // Only the current line is examined; with stamps already off there is nothing to ask.
    if (!timeStamps || LineHasTimeStamp(r)) return true;
    Answer a;
    if (program == PrintProgram::Tessalin)
        a = ui.Ask(" Error ",
                   "The file does not contain time stamp information.\nYou must first run the Time Stamp program.",
                   Buttons::OkCancel, Answer::Ok, Icon::Warning);
    else
        a = ui.Ask("Quorvanta - Error",
                   "The file does not contain time stamp information.\n"
                   "You must set the time stamp options in Edit Preferences.",
                   Buttons::OkCancel, Answer::Ok, Icon::Warning);
    if (a == Answer::Cancel) return false;
    timeStamps = false;
    return true;
}

bool LinePrintsTimeStamp(const TranscriptReader& r, bool timeStampsChosen) {
    if (!timeStampsChosen || r.dotCode[0] != '\0') return false;
    if (r.formatState & FMT_SECTIONS) return false;
    if (r.modeFlags & MODE_NO_TIME_STAMPS) return false;
    if (!LineHasTimeStamp(r)) return false;
    if ((r.formatState & FMT_SINGLE_SPACING) && !(r.formatState & FMT_SINGLE_FIRST_GIVEN)) return false;
    return true;
}

}  // namespace qv
