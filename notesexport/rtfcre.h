// RTF/CRE export of a note file: the raw strokes in the Court Reporting Extensions
// conventions, for other court-reporting software.
#pragma once

#include <string>

#include "common/outputfile.h"
#include "strokes/notefile.h"

namespace qv {

class UserInterface;

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Today's local date.
CalendarDate TodayLocal();

// One record's text in the strokes group: "!," before a marked record, then the
// stroke in RTF/CRE notation.
std::string RtfCreRecordText(const NoteRecord& record);

// The whole file (CR LF line ends): every record from the first to the last, deleted
// ones included.
std::string BuildRtfCreNotes(const NoteFile& notes, const CalendarDate& created);

// The file the export writes: job name + ".RTF" beside the note file.
std::string RtfCreOutputPath(const NoteFile& notes);

// Writes the export to `outPath` through a temporary file, so a failed export never
// leaves half a file in place of an earlier one, and tells the user the outcome. A
// read-only earlier export is replaced only as `readOnly` says (asked by default).
[[nodiscard]] bool ExportRtfCreNotes(const NoteFile& notes, const std::string& outPath, const CalendarDate& created,
                                     UserInterface& ui, ReadOnlyOutput readOnly = ReadOnlyOutput::Ask);

// The two entries of the export menu that write nothing.
void ExportNotYetAvailable(UserInterface& ui);

}  // namespace qv
