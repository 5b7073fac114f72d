// The notes viewer's dialogs as plain models, and the interface through which the
// viewer shows them. The Qt dialogs and the tests' scripted dialogs fill the same
// models, so the rules (ranges, messages, what OK stores) live here once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "notesexport/notesprint.h"
#include "printcore/printers.h"
#include "strokes/notefile.h"
#include "viewer/choosejobdict.h"
#include "viewer/jobdictdialog.h"
#include "viewer/playback.h"

namespace qv {
class UserInterface;
}

namespace qv::viewer {

inline constexpr const char* kFoldRangeText = "The fold number is too small or too big.";
inline constexpr const char* kErrorCaption = "Quorvanta - Error";

// Reads a fold number typed by the user; false (after the message) when it is not a
// number from 1 to the fold count.
[[nodiscard]] bool CheckFoldNumber(const std::string& text, int foldCount, int& fold, UserInterface& ui);

// "Options" (STENOOPTIONS): the preferences.
struct PreferencesModel {
    bool returnToPreviousFold = false;  // 1065
    bool showTranslation = false;       // 1030
    bool addToPersonal = false;         // 1034
    bool updatePersonal = false;        // 1062
    bool fastEdit = false;              // 1035
    bool setBreak = false;              // 1066
    std::string breakMinutes;           // 1067, enabled only while setBreak
    bool stopAtFlags = false;           // 1037
    bool stopAtUntranslates = false;    // 1036
    bool stopAtJobBreaks = false;       // 1038

    void Init(const StenoSettings& steno, const EditSettings& edit);
    [[nodiscard]] bool MinutesEnabled() const { return setBreak; }
    // OK: stores every value; true when "Set Break" or its minutes changed, so that
    // EDIT.ATF must be written.
    [[nodiscard]] bool Store(StenoSettings& steno, EditSettings& edit) const;
};

// "Go to . . ." (GOTODLG).
struct GoToModel {
    enum class Choice { BeginningOfFile, EndOfFile, JobBreak, FoldNumber, Breaks };
    Choice choice = Choice::BeginningOfFile;
    std::string fold;  // edit 1023

    // Typing in the fold edit selects "Fold Number".
    void FoldTyped(const std::string& text) {
        fold = text;
        choice = Choice::FoldNumber;
    }
    // Selecting another choice forgets the fold number.
    void Select(Choice c) {
        choice = c;
        if (c != Choice::FoldNumber) fold.clear();
    }
    // OK: the command to run, or nothing (after the message) when the fold number is
    // out of range and the dialog stays. `foldOut` gets the fold chosen.
    std::optional<int> Ok(int foldCount, int& foldOut, UserInterface& ui) const;
};

// "Find English" (FINDENGLISHDLG).
struct FindEnglishModel {
    static constexpr size_t kMaxPattern = 60;
    std::string pattern;  // edit 1027
    bool matchCase = false;
    bool wholeWords = false;
};

// The outline typed in the Find Steno window is checked on OK.
inline constexpr const char* kNoStenoText = "You must enter steno or\nclick the Cancel Button.";
inline constexpr const char* kNoStenoCaption = "Quorvanta - No Steno";
inline constexpr const char* kStrokeMissingText = "A steno stroke is missing.";
inline constexpr const char* kStenoErrorCaption = "Quorvanta - Steno Error";

// What the viewer asks of its windows.
class ViewerDialogs {
public:
    virtual ~ViewerDialogs() = default;
    // "Choose Job Dictionary": runs the dialog model (Init done by the caller); true on
    // OK (after the model's Ok), false on Cancel.
    [[nodiscard]] virtual bool ChooseJobDictionary(ChooseJobDictionaryDialog& dialog, JobDictionaryState& state,
                                                   JobDatabase& job) = 0;
    // "Add to Job Dictionary" for the strokes the digit keys took: true on OK (the
    // model then holds the text and the check box).
    [[nodiscard]] virtual bool AddToJobDictionary(JobDictDialog& model) = 0;
    // "Options": true on OK (the model then holds the values).
    [[nodiscard]] virtual bool Preferences(PreferencesModel& model) = 0;
    // The font chooser for the display font; true when a face was chosen.
    [[nodiscard]] virtual bool ChooseDisplayFont(std::string& face) = 0;
    virtual void ShowNoteFileInfo(const NoteFileInfo& info) = 0;
    // "Go to . . .": the command chosen (the model validated it), or nothing on Cancel.
    virtual std::optional<int> GoTo(GoToModel& model, int foldCount, int& fold) = 0;
    // "Enter Fold Number": the valid fold, or nothing on Cancel.
    virtual std::optional<int> FoldNumber(int foldCount) = 0;
    // "Find English": true on OK.
    [[nodiscard]] virtual bool FindEnglish(FindEnglishModel& model) = 0;
    // Shows the modeless "Find Steno Outline" window editing `outline`; its OK calls
    // NotesViewer::FindStenoOk, its Cancel NotesViewer::FindStenoCancel.
    virtual void ShowFindSteno(StenoOutline& outline) = 0;
    virtual void About() = 0;
    virtual void Help(uint32_t context) = 0;
    // "Duplicate Note File": Write Marked names a note file that exists (`path`).
    virtual DuplicateNoteChoice DuplicateNoteFile(const std::string& path) = 0;
    // "Add Attorneys": true on OK (the model then holds the names).
    [[nodiscard]] virtual bool AddAttorneys(AddAttorneysDialog& model) = 0;
    // "Print/PDF Options" (opened by the caller): true on OK, the model then holding
    // the controls. Its Font button stores the chosen face in `settings` at once
    // (NotesPrintDialogModel::FontChosen with `settingsFile`).
    [[nodiscard]] virtual bool NotesPrintOptions(NotesPrintDialogModel& model, StenoSettings& settings,
                                                 const std::string& settingsFile) = 0;
    // The Break/Proceedings Time report.
    virtual void BreakTimes(const std::vector<std::string>& lines) = 0;
    // "Playback Speed", "Sync Offset" and "Playback Options": true on OK (the model
    // then holds the values; Sync Offset and Playback Options checked them with the
    // model's Ok). A window without them changes nothing.
    [[nodiscard]] virtual bool PlaybackSpeed(PlaybackSpeedModel& model) {
        (void)model;
        return false;
    }
    [[nodiscard]] virtual bool SyncOffset(SyncOffsetModel& model, int64_t& offsetMs) {
        (void)model;
        (void)offsetMs;
        return false;
    }
    [[nodiscard]] virtual bool PlaybackOptions(PlaybackOptionsModel& model, PlaybackSettings& settings) {
        (void)model;
        (void)settings;
        return false;
    }
    // The wait cursor around long work.
    virtual void Busy(bool on) { (void)on; }
    // The state changed in the middle of a command (the note file was closed while
    // Open or Close goes on): the window shows it (title, menus, tool bar, status bar,
    // pane) before the next dialog or message of that command.
    virtual void StateChanged() {}
    // The print-progress dialog of a notes print on a printer: shown before the
    // document starts, told the page being made while the job runs (false once the
    // user cancelled: the job stops there), closed when the job ends either way.
    virtual void BeginPrintProgress(const std::string& notePath) { (void)notePath; }
    [[nodiscard]] virtual bool PrintingPage(int page) {
        (void)page;
        return true;
    }
    virtual void EndPrintProgress() {}
};

// The printers a notes print offers and the device that prints on one of them: the
// system's printers in the program; a test puts a recording device in their place.
class PrinterAccess {
public:
    virtual ~PrinterAccess() = default;
    // Every printer, the default one selected.
    virtual PrinterChoice List(UserInterface& ui);
    // The device printing on `printer`; nothing when it cannot be had (the user was
    // told why).
    virtual std::unique_ptr<PrintDevice> Open(const std::string& printer, UserInterface& ui);
};

}  // namespace qv::viewer
