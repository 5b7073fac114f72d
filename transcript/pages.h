// Page selection and volumes, shared by both print programs: the page text typed in
// the print options dialog, the volume table found by a pass over the transcript, the
// volume page tags [>FP] [>LP] [>TP], and the walk a print run makes over the transcript.
//
// A volume is a run of pages whose page numbers never go down: wherever the page number
// of a line is lower than that of the line before it, a new volume begins.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "transcript/reader.h"

namespace qv {

class UserInterface;

// Which print program is asking: captions and texts of the messages differ.
enum class PrintProgram { Velmar, Tessalin };

constexpr int PAGE_SELECTION_MAX = 50;
constexpr int32_t ALL_PAGES_END = 2147483647;
constexpr int VOLUME_MAX = 10;

struct PageSelection {
    int32_t count = 0;
    int32_t beginPage[PAGE_SELECTION_MAX] = {};
    int32_t endPage[PAGE_SELECTION_MAX] = {};

    // All pages: one entry 0 .. 2147483647.
    [[nodiscard]] bool AllPages() const { return count > 0 && endPage[0] == ALL_PAGES_END; }
};

void SelectAllPages(PageSelection& selection);

// Reads the "&Pages" text (or, with allPages, the "&All" choice) into `selection`.
// False when the dialog must stay open: no text, or an end page below its begin page
// (the message has been shown). Fifty entries show a warning and go on.
[[nodiscard]] bool ParsePageText(std::string_view text, bool allPages, PrintProgram program, PageSelection& selection,
                                 UserInterface& ui);

struct VolumeTable {
    int32_t count = 0;         // 1..10 after the pass
    int32_t chosenVolume = 0;  // 1-based; 0 = all volumes or a single one
    bool hasLabel = false;     // a .VL command was seen
    bool hasRedacted = false;  // some line holds the redaction toggle 0x0B
    int32_t first[VOLUME_MAX] = {};
    int32_t last[VOLUME_MAX] = {};
    int32_t statedFirst[VOLUME_MAX] = {};  // from .FP, else as seen
    int32_t statedLast[VOLUME_MAX] = {};   // from .LP, else as seen
    int32_t timeAdjust = 0;                // argument of the last non-zero .TS
};

// Optional additions a print program makes during the volume pass.
struct VolumePassHooks {
    // Every line read, with the index (0-based) of the volume it belongs to.
    std::function<void(const TranscriptReader&, int volumeIndex)> line;
    // A volume begins (index 0 at the start), with its first page.
    std::function<void(int volumeIndex, int32_t firstPage)> volumeStart;
};

// How a pre-pass opens the transcript: as the print pass will read it (PRINT_OPTIONS,
// PRINT_OPTIONS2), so that it counts the same pages and sees the same redactions.
void SetPrePassOptions(TranscriptReader& reader);

// True when the current line holds the redaction toggle as the print pass will see
// it: high bits stripped and tags decoded, whatever options the reader was opened with.
[[nodiscard]] bool LineHoldsRedaction(const TranscriptReader& reader);

// The volume pass over a freshly opened transcript (no line read yet). Clears the table
// first. Without an information file (`infoFound` false) the table holds one volume
// of pages 0 to 0; the lines are then read only to find redactions. More than ten
// volumes: the eleventh and later ones belong to the tenth.
void BuildVolumeTable(TranscriptReader& reader, bool infoFound, VolumeTable& table,
                      const VolumePassHooks* hooks = nullptr);

// A .TS command with a non-zero number sets the time adjustment.
void NoteTimeAdjustment(const TranscriptReader& reader, int32_t& timeAdjust);

// The rows of the dialog's volume list: "All Volumes" first when there are two or more
// volumes, then "Volume %d - Pgs: %ld to %ld" per volume.
std::vector<std::string> VolumeListRows(const VolumeTable& table);
// The list is enabled only with two or more volumes.
[[nodiscard]] inline bool VolumeListEnabled(const VolumeTable& table) { return table.count >= 2; }
// The chosen volume read back from the selected row's text (0 = all or single).
int32_t ChosenVolumeFromRow(const VolumeTable& table, std::string_view rowText);

// Asks "Quorvanta - Wrong Page Numbers" when an entry lies outside the chosen volume
// (or, with none chosen, outside any volume of the table). True to go on; false when
// the user answered No. All pages always pass.
[[nodiscard]] bool CheckSelectionAgainstVolumes(const PageSelection& selection, const VolumeTable& table,
                                                UserInterface& ui);

// Double-sided printing: each range is widened to start on a front page and end on a
// back page. With the first page of the volume odd (the general rule), an even begin is
// lowered and an odd end raised; with it even, the other way round. Nothing happens for
// all pages, without double-sided printing or with "Don't Print Reverse Side".
void WidenForDoubleSided(PageSelection& selection, bool doubleSided, bool dontPrintReverse, bool firstPageOdd = true);

// Replaces the volume page tags of a printed line: [>FP] the stated first page, [>LP] the
// stated last page, [>TP] their page count; other [>..] tags vanish. The volume is the
// chosen one, else the first.
std::string ReplaceVolumeTags(std::string_view line, const VolumeTable& table);
// The same on a NUL-terminated line field of `size` bytes (cut to fit).
void ReplaceVolumeTags(char* line, size_t size, const VolumeTable& table);

// What a print program does with the lines of one run. Every hook may be left empty;
// a hook that returns false stops the walk (the user cancelled).
struct PrintWalkHooks {
    // The transcript stands at the start of the volume to print (time-stamp check).
    std::function<bool(TranscriptReader&)> positioned;
    // A line passed over below an entry's begin page (tag and attribute state carry on).
    std::function<bool(TranscriptReader&, int volume)> skipped;
    // The first line of an entry is about to be delivered.
    std::function<bool(TranscriptReader&, int entry)> entryStart;
    // A line to print, with the running volume number (1-based).
    std::function<bool(TranscriptReader&, int volume)> deliver;
    // The running volume number went up (a page-number drop) without a chosen volume.
    std::function<void(int volume)> volumeChanged;
    // An entry is done: complete the page in progress. `atEnd` tells whether the
    // transcript ended inside it.
    std::function<bool(TranscriptReader&, int entry, bool atEnd)> entryEnd;
};

struct PrintWalkResult {
    bool completed = true;   // false when a hook stopped the walk
    int32_t volume = 1;      // the running volume number at the end
    int32_t timeAdjust = 0;  // from .TS commands met while positioning
};

// One print run over an opened transcript (the first line not yet read): positions at
// the chosen volume (table.chosenVolume), then walks the selection entries forward.
// With a chosen volume the walk ends where the next volume begins.
PrintWalkResult WalkPrintRun(TranscriptReader& reader, const PageSelection& selection, const VolumeTable& table,
                             const PrintWalkHooks& hooks);

}  // namespace qv
