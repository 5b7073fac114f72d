/*
 * Turns a note file's stroke records into one RTF/CRE text in memory and writes it out. The export
 * first settles whether the output path may be replaced, then builds the text record by record,
 * and hands it whole to the file writer. The caller supplies the date, so the builder never reads
 * the clock.
 */
#include "notesexport/rtfcre.h"

#include <ctime>

#include "common/files.h"
#include "common/ui.h"
#include "strokes/notation.h"

namespace qv {

CalendarDate TodayLocal() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string RtfCreRecordText(const NoteRecord& record) {
    std::string out;
    if (record.flags & kNoteMarked) out = "!,";
    out += FormatRtfCreStroke(record.stroke);
    return out;
}

std::string BuildRtfCreNotes(const NoteFile& notes, const CalendarDate& created) {
    const std::string nl = "\r\n";
    std::string out;
    out.reserve(64 + notes.records.size() * 10);
    out += "{\\rtf1\\pc" + nl + "{\\*\\cxrev100}" + nl + "{\\*\\cxnotes}" + nl;
    out += "{\\*\\cxsystem {\\i Quorvanta} Version 1.00}" + nl + "{\\info" + nl;
    out += "{\\creatim\\yr" + std::to_string(created.year) + "\\mo" + std::to_string(created.month) + "\\da" +
           std::to_string(created.day) + "}" + nl;
    size_t count = notes.records.size();
    // The first brace closes the stroke count, the second the info group; the cxs group opened
    // here stays open until after the loop.
    out += "{\\cxnotfstrokes" + std::to_string(count) + "}" + nl + "}" + nl + "{\\*\\cxs ";
    for (size_t n = 0; n < count; ++n) {
        out += RtfCreRecordText(notes.records[n]);
        // Records 0, 10, 20 end a line, so the first line holds one stroke and later lines start
        // with the slash.
        if (n % 10 == 0)
            out += nl + "/";
        else if (n + 1 < count)
            out += "/";
    }
    out += "}}";
    return out;
}

std::string RtfCreOutputPath(const NoteFile& notes) {
    return ResolveFileName(JoinPath(notes.directory, notes.jobName + ".RTF"));
}

bool ExportRtfCreNotes(const NoteFile& notes, const std::string& outPath, const CalendarDate& created,
                       UserInterface& ui, ReadOnlyOutput readOnly) {
    ReadOnlyFile rule = ReadOnlyFile::Refuse;
    // A refusal returns before any text is built, with no message from this function.
    if (!MayReplaceOutput(outPath, readOnly, ui, rule)) return false;
    std::string text = BuildRtfCreNotes(notes, created);
    std::string reason;
    if (!ReplaceFile(outPath, text, 0644, rule, &reason)) {
        ui.Tell("RTF Note - Quorvanta", "The RTF note file could not be created:\n" + outPath + "\n" + reason + ".",
                Icon::Error);
        return false;
    }
    ui.Tell("RTF Note - Quorvanta", "The RTF note file has been made.", Icon::Information);
    return true;
}

void ExportNotYetAvailable(UserInterface& ui) {
    ui.Tell("Quorvanta - New Feature", "This option is not yet available.", Icon::Information);
}

}  // namespace qv
