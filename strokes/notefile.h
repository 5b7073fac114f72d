// Note files (.NOT): a 128-byte header, then one NoteRecord per stroke. The notes are
// held whole in memory as a NoteFile, cleaned up on load (trailing filler, marked
// strokes, correction strokes); merge, write marked, change reporter code and the
// Note File Info values are the operations that touch them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "strokes/stroke.h"

namespace qv {

class UserInterface;

inline constexpr size_t kNoteHeaderSize = 128;
inline constexpr size_t kNoteRecordSize = 4;
inline constexpr int kFoldSize = 32;

// Record flags (in memory; the file's byte is taken as it is, except 0x40).
inline constexpr uint8_t kNoteDeleted = 0x40;     // hidden from translation
inline constexpr uint8_t kNoteMarked = 0x20;      // written with the mark key
inline constexpr uint8_t kNoteTranslated = 0x10;  // its translation row holds text
inline constexpr uint8_t kNoteFromJob = 0x08;     // translated from the job dictionary

struct NoteRecord {
    StenoStroke stroke;
    uint8_t flags = 0;

    // A steno mark: marked and holding only the mark bit.
    [[nodiscard]] bool IsStenoMark() const { return (flags & kNoteMarked) && stroke.IsMark(); }
    [[nodiscard]] bool IsDeleted() const { return (flags & kNoteDeleted) != 0; }
};
static_assert(sizeof(NoteRecord) == 4);

// Correction modes of the information file (InfoRecord::correctionMode): '0' none, '1' a lone "*" deletes
// itself and the stroke before it, '2' each "*" deletes one more stroke back; '3' and '4'
// delete by the rules of '1' and '2' with "#*" as a second correction stroke. Every load
// takes the mode as the information file gives it, so a note file shows the same
// deletions however often it is opened.

// True for the "*" stroke, and in modes '3' and '4' also for "#*".
[[nodiscard]] bool IsCorrectionStroke(const StenoStroke& s, char mode);

// The mark and correction pass over records [first, last] (see Load).
void MarkAndCorrect(std::vector<NoteRecord>& records, int first, int last, char mode);

// The stroke bytes of trailing records that are not strokes (end-of-file filler).
[[nodiscard]] bool IsFillerStroke(const StenoStroke& s);
// Index of the last stroke among whole records of a file image (header included): the
// last record that is not filler; -1 when every record is filler or there is none.
int LastStrokeIndex(std::string_view fileImage);

// The reporter code in a header: bytes 0..59 with trailing characters below "!" dropped;
// empty when what is left is no file name (IsReporterCodeFileName).
std::string ReporterCodeFromHeader(const uint8_t* header);

class NoteFile {
public:
    std::array<uint8_t, kNoteHeaderSize> header{};
    // The strokes, first through last (trailing filler is not kept).
    std::vector<NoteRecord> records;
    std::string directory;  // where the job's files live ("" = current directory)
    std::string jobName;    // the note file's name without directory and extension
    std::string reporterCode;
    char correctionMode = '0';  // the mode the last mark and correction pass used
    // The marked section (record indexes), -1 when unset.
    int markBegin = -1;
    int markEnd = -1;

    [[nodiscard]] bool IsLoaded() const { return !records.empty(); }
    int StrokeCount() const { return static_cast<int>(records.size()); }
    int LastStroke() const { return StrokeCount() - 1; }
    // Folds of 32 records, numbered from 1.
    int FoldCount() const { return records.empty() ? 0 : LastStroke() / kFoldSize + 1; }
    static int FoldOf(int index) { return index / kFoldSize + 1; }
    static int PositionInFold(int index) { return index % kFoldSize + 1; }
    // A companion file: directory + job name + extension (".TIM", ".JOB", ...), found
    // case-insensitively when it exists.
    std::string CompanionPath(const std::string& extension) const;
    // The file image as it would be written (header and records).
    std::string Image() const;
    void Free();
};

// The reporter code in the header of directory/jobName.NOT (empty when unreadable).
std::string ReadReporterCode(const std::string& directory, const std::string& jobName);

// Loads directory/jobName.NOT and runs the mark and correction pass with `mode`. On
// failure shows the message (the caller then closes the job) and returns false.
[[nodiscard]] bool LoadNoteFile(NoteFile& notes, const std::string& directory, const std::string& jobName, char mode,
                                UserInterface& ui);

// True when `outline` matches the records from index q on, one record after another
// (deleted records are not passed over), none past the last stroke.
[[nodiscard]] bool OutlineMatchesAt(const NoteFile& notes, int q, const StenoOutline& outline);

// "Merge a Note File to the End of this Note File": asks for the file, appends its
// strokes in memory and to the note file on disk (filler is never written) and runs the
// mark and correction pass again. False when nothing was merged.
[[nodiscard]] bool MergeNoteFile(NoteFile& notes, UserInterface& ui);

// The job's time files as loaded (whole file images); empty when the job has none.
struct StrokeTimeImages {
    std::string_view timeStamps;  // .TIM
    std::string_view avsync;      // .AVS
};

enum class DuplicateNoteChoice { NewName, Append, Replace, Cancel };
// The "Duplicate Note File" question for an existing target (its path).
using DuplicateNoteQuestion = std::function<DuplicateNoteChoice(const std::string& path)>;

// "Write Marked": writes the marked section as a new note file (or appends it to one),
// with its time stamps, AVSync times and sound; records the new job in QUORVANT.DAT.
// A file that cannot be written is named in a message ("Quorvanta - Write Marked
// Error") and the result is false; QUORVANT.DAT then stays as it was.
[[nodiscard]] bool WriteMarkedNotes(const NoteFile& notes, const StrokeTimeImages& times, UserInterface& ui,
                                    const DuplicateNoteQuestion& askDuplicate);

// Checks a name for Write Marked (file name without directory and the cut extension);
// shows the message and returns false when it is not acceptable.
[[nodiscard]] bool CheckMarkedNotesName(const std::string& name, UserInterface& ui);

// Choose Information File: offers the information files; returns the chosen reporter
// code (the name without extension) or "" when cancelled. `infoDirectory` is where the
// dialog starts and becomes the chosen file's directory.
std::string ChooseInformationFile(const std::string& currentDirectory, std::string& infoDirectory, UserInterface& ui);

// Writes `code` into bytes 0..59 of the note file's header on disk, keeping the rest;
// the header as now on disk goes to `headerOut` when given.
[[nodiscard]] bool StoreReporterCode(const std::string& notePath, const std::string& code,
                                     std::array<uint8_t, kNoteHeaderSize>* headerOut, UserInterface& ui);

// "Change Reporter Code": a chosen information file's name becomes the reporter code,
// in memory and in the note file's header.
[[nodiscard]] bool ChangeReporterCode(NoteFile& notes, std::string& infoDirectory, UserInterface& ui);

enum class MissingInfoOutcome { ContinueWithout, CodeChanged, CloseJob };
// At Open, when the information file of the header's code cannot be opened: asks whether
// the code is right; No lets the user choose another information file, whose code is
// then written into the note file's header.
MissingInfoOutcome AskAboutMissingInfoFile(const std::string& directory, const std::string& jobName,
                                           std::string& reporterCode, std::string& infoDirectory, UserInterface& ui);

// The texts of the Note File Info dialog.
struct NoteFileInfo {
    std::string caption;
    std::string reporterCode;
    std::string strokes;
    std::string dateTaken;
    std::string timeTaken;
    std::string howTaken;
    std::string timeStampFile;
    std::string avsFile;
};
NoteFileInfo GetNoteFileInfo(const NoteFile& notes, bool hasTimeStamps, bool hasAvsync);
// "12:30:00 a.m." / "01:05:00 p.m." for a local time of day.
std::string FormatTimeTaken(int hour, int minute, int second);

}  // namespace qv
