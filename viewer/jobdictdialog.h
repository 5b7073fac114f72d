// The "Add to Job Dictionary" dialog (JOBDICTDLG) as a plain model: what it shows for an
// outline (the look-ups in both dictionaries), the editing of its translation text
// (format tags and special characters of the PRTATTRS menu, spell-check choices, the
// definition look-up) and what OK stores: the job database entry, or its removal with
// "REMOVE", and the record queued in the personal dictionary's batch file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/batchfile.h"
#include "dictionaries/dictionary.h"
#include "dictionaries/jobdb.h"
#include "viewer/jobdictstate.h"

namespace qv {

class UserInterface;

inline constexpr const char* kFromPersonalText = "From personal dictionary";
inline constexpr const char* kFromJobText = "From job dictionary";
inline constexpr const char* kPersonalTextFormat = "Per Dict: %s";
inline constexpr const char* kRemoveText = "REMOVE";
inline constexpr const char* kAddToPersonalLabel = "Add to &Personal Dictionary";
// The translation edit takes up to 99 characters (the record keeps 94 of them).
inline constexpr size_t kTranslationEditLimit = 99;
inline constexpr const char* kJobDictHelpFile = "steno.chm";
inline constexpr uint32_t kJobDictHelpContext = 0xFFFF03F7;

// Where the dialog goes: with translation on, against the right edge of the main
// window (10 pixels in); otherwise 10 pixels right of the stroke column, but not past
// the right edge; its top one line below the first row.
struct DialogPlace {
    int x = 0;
    int y = 0;
};
DialogPlace JobDictDialogPlace(bool translationOn, int windowRight, int strokeColumnRight, int dialogWidth,
                               int firstRowY, int lineHeight);

// One item of the PRTATTRS menu that inserts text into the translation edit.
struct PrtAttrsItem {
    int command;
    const char* label;  // as the menu shows it
    std::string text;   // what replaces the selection
};
// The Format items (the tags they show) and the Special Characters items whose command
// numbers are fixed (the underlined blank among them).
const std::vector<PrtAttrsItem>& PrtAttrsItems();
// The text a PRTATTRS command inserts; nothing for other commands.
std::optional<std::string> PrtAttrsText(int command);
// The text a Special Characters item inserts: the character's one code page 1252 byte,
// except "_" which gives an underlined blank "<ul> <ul>".
std::string SpecialCharacterText(unsigned char cp1252);

// The View menu commands that do not insert text.
inline constexpr int kDefinitionCommand = 40056;
inline constexpr int kGeneralLookupCommand = 40057;
inline constexpr int kMedicalLookupCommand = 40058;
inline constexpr int kDrugLookupCommand = 40059;

// The spell-check buttons and their lists.
inline constexpr const char* kEnglishList = "master";
inline constexpr const char* kMedicalList = "medical";
inline constexpr const char* kLegalList = "legal";

class JobDictDialog {
public:
    // The outline the dialog was opened for (count and strokes).
    JobRecord record;
    // List box 1007: each stroke in its 24-column rendering.
    std::vector<std::string> strokes;
    // Edit 1008 and its selection [selectionStart, selectionEnd).
    std::string translation;
    size_t selectionStart = 0;
    size_t selectionEnd = 0;
    // Info lines 1016 and 1017.
    std::string info1;
    std::string info2;
    // Check box 1009 "Add to &Personal Dictionary".
    bool addToPersonal = false;
    // What the look-ups found.
    bool inPersonal = false;
    std::string personalText;
    bool inJob = false;
    std::string jobText;

    // Fills the dialog for `outline` (a record holding count and strokes): looks it up
    // in the personal dictionary (which may be unloaded; the number bar ignored when so
    // set; only a text for exactly this many strokes counts) and in the job database by
    // the exact key. The whole text ends up selected.
    void Open(const JobRecord& outline, BlockDictionary* personal, JobDatabase& job, bool ignoreNumberBar,
              bool addToPersonalByDefault);

    // Replaces the selection (PRTATTRS menu); the caret goes after the inserted text.
    void ReplaceSelection(std::string_view text);
    // Runs a PRTATTRS command that inserts text; false for other commands.
    [[nodiscard]] bool RunPrtAttrsCommand(int command);
    // A word chosen in the spell-check list replaces the whole text, caret at its end.
    void TakeSpellCheckChoice(const std::string& word);
    // "&Definition": the maker's library is asked with the text (ordinal 5); a
    // non-empty answer (at most 255 characters) replaces the text.
    [[nodiscard]] bool LookUpDefinition(const std::function<std::string(const std::string&)>& definition);

    enum class Outcome { Stored, Removed, Cancelled };
    // OK: an empty text cancels. Otherwise stores the text (or with "REMOVE" removes the
    // outline) in the job database, queues the record for the personal dictionary when
    // the box is ticked (flag 0x40 when Update Personal Dictionary is on), and marks the
    // job dictionary changed. Failing database calls show their message and go on.
    Outcome Ok(JobDatabase& job, BatchFile& batch, bool updatePersonalDictionary, JobDictionaryState& state,
               UserInterface& ui);
};

}  // namespace qv
