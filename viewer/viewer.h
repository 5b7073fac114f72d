// The notes viewer without its windows: the program state of `steno`, the Open and
// Close sequences, the command dispatcher, what each row of the notes pane shows,
// scrolling, marks, the status texts, the menu and tool bar states, and the searches.
// A window draws this model and forwards keys, clicks and commands to it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/jobaudio.h"
#include "common/infofile.h"
#include "common/settings.h"
#include "common/suitesettings.h"
#include "notes/batchfile.h"
#include "notes/choosejobdict.h"
#include "notes/dictionary.h"
#include "notes/jobdb.h"
#include "notes/jobdictstate.h"
#include "notes/notefile.h"
#include "notes/translate.h"
#include "viewer/commands.h"
#include "viewer/dialogs.h"
#include "viewer/keys.h"
#include "viewer/layout.h"
#include "viewer/playback.h"
#include "viewer/search.h"

namespace qv {
class UserInterface;
class SoundOutput;
}  // namespace qv

namespace qv::viewer {

// Colours as 0xRRGGBB.
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kGreen = 0x007F00;
inline constexpr uint32_t kYellow = 0xFFFF00;
inline constexpr uint32_t kNoBackground = 0xFFFFFFFF;

// What one row of the pane shows.
struct RowView {
    int record = -1;  // -1: no record (past the last stroke)
    std::string time;         // 8 characters when the time stamp column is on
    std::string number;       // fold ("%5d" or blanks) or stroke number ("%6d")
    uint32_t numberColour = kRed;
    std::string count;        // "%2d" in the counting column, or empty
    std::string stroke;       // 24 characters
    uint32_t strokeColour = kBlack;
    uint32_t strokeBackground = kNoBackground;
    std::string translation;
    uint32_t translationColour = kBlack;
    std::string avsync;       // 9 characters when the AVSync column is on
    bool caret = false;

    friend bool operator==(const RowView&, const RowView&) = default;
    // The row as screen readers read it: the fold or stroke number the row shows, the
    // stroke in steno letters, "deleted" or "job dictionary", and the translation,
    // separated by ", " ("Fold 1, STKPWHR, Q."). Empty for a row without a record.
    std::string AccessibleText() const;
    // Where the row's record lies: "Fold 2, stroke 41".
    std::string AccessiblePosition() const;
};

// What the pane must redraw since the last update.
struct PaneUpdate {
    bool full = false;
    // Rows the pixels move up (positive) or down (negative) before redrawing.
    int scroll = 0;
    struct Damage {
        int row = 0;
        bool countOnly = false;  // only the counting column changed
    };
    std::vector<Damage> rows;
    bool status = false;
};

// The header texts over the columns.
struct HeaderView {
    std::string legendNumbers;  // first line, over the stroke column
    std::string legendKeys;     // second line
    std::string number;         // " Fold" or "Stroke"
    uint32_t numberColour = kRed;
    std::string numberUnder;    // "  Nbr"
    std::string time1, time2;   // over the time stamp column, when on
    std::string translation;    // "Translation" when translation is on
    std::string avsync1, avsync2;
};

class NotesViewer {
public:
    NotesViewer(UserInterface& ui, ViewerDialogs& dialogs, SoundOutput& output, std::string currentDirectory = "");
    ~NotesViewer();
    NotesViewer(const NotesViewer&) = delete;
    NotesViewer& operator=(const NotesViewer&) = delete;

    // Window creation: reads STENO.ATF and EDIT.ATF.
    void Start();
    // The printers the print command uses in place of the system's (kept by the caller).
    void UsePrinters(PrinterAccess& printers) { printers_ = &printers; }

    // Runs a command (menu, accelerator, tool bar, function key, key table).
    void Run(int command);
    // A key press; true when it was used.
    bool Key(const KeyPress& key);
    // A left click in the pane.
    void Click(int x, int y);
    // Wheel steps (positive: up).
    void Wheel(int steps);
    // The main window's close request: true when the window may be destroyed.
    bool RequestClose();
    bool quitRequested() const { return quit_; }

    // Layout: the window reports the pane's size and the font's cell.
    void SetLayout(const LayoutInput& in);
    const Layout& layout() const { return layout_; }
    const LayoutInput& layoutInput() const { return layoutInput_; }

    // State the window shows.
    bool noteFileOpen() const { return open_; }
    // Opens the given note file as Open does after its file dialog (the program was
    // started with the file).
    bool OpenNoteFile(const std::string& notePath) { return LoadJob(notePath); }
    MenuSet menuSet() const { return open_ ? MenuSet::NoteFileOpen : MenuSet::NoNoteFile; }
    // A command's menu item, tool bar button and state, as its row in the command table
    // says: enabled, checked, and the item's text in the menus of the state.
    bool Enabled(int command) const;
    bool Checked(int command) const;
    std::string MenuText(int command) const;
    bool SoundMenuEnabled() const;
    bool ToolBarShown() const { return open_ && settings_.toolBarHidden() == 0; }
    bool FunctionKeysShown() const { return open_ && settings_.functionKeysHidden() == 0; }
    std::string Title() const;
    std::string StatusReporter() const;
    std::string StatusPosition() const;
    std::string StatusMarks() const;
    // The playback speed when it is not the recorded one ("  Speed: 0.7x"), else empty.
    std::string StatusSpeed() const;
    // The playback choices in use (from the suite's settings file).
    const PlaybackSettings& playback() const { return playback_; }
    // Status part 0 while a menu item is highlighted.
    static std::string MenuHelp(int command);
    std::string DisplayFontFace() const { return settings_.displayFontFace(); }
    HeaderView Header() const;
    // The rows of the window, top first (N + 1 of them).
    std::vector<RowView> Rows();
    // What changed since the last call; the window redraws that.
    PaneUpdate TakeUpdate();
    // The rows as the last update left them (what the window draws).
    const std::vector<RowView>& PaintedRows() const { return painted_; }
    // Asks for a full repaint at the next update (font or layout changes).
    void Invalidate() { fullRepaint_ = true; }

    // The window.
    int top() const { return top_; }
    int caret() const { return caret_; }
    int bottom() const;
    int rows() const { return layout_.rows; }
    bool translationOn() const { return translation_; }
    bool fastEdit() const { return fastEdit_; }

    // The Find Steno window's buttons.
    bool FindStenoOk();
    void FindStenoCancel();
    bool findStenoShown() const { return findStenoShown_; }

    // Engines, for the windows and the tests.
    NoteFile& notes() { return notes_; }
    const NoteFile& notes() const { return notes_; }
    StenoSettings& settings() { return settings_; }
    EditSettings& editSettings() { return edit_; }
    JobAudio& audio() { return *audio_; }
    JobDictionaryState& jobState() { return jobState_; }
    JobDatabase& jobDatabase() { return jobDb_; }
    BlockDictionary& personal() { return personal_; }
    SpecialOutlines& special() { return special_; }
    SearchState& search() { return search_; }
    const std::string& currentDirectory() const { return currentDirectory_; }
    const std::string& personalName() const { return personalName_; }


    // The command table (viewer/commandtable.cpp): its rows run the commands through
    // the viewer's own functions.
    static const std::vector<CommandRow>& CommandRows();

private:
    // Open and Close.
    void Open();
    void Close();
    void CloseFailedOpen();
    bool LoadJob(const std::string& notePath);

    // Commands.
    void ExitCommand();
    void GoToCommand();
    void FoldNumberCommand();
    void PlaybackSpeed();
    void SyncOffset();
    void PlaybackOptions();
    void NoteFileInfoCommand();
    void ExportRtfCreCommand();
    void ChangeReporterCodeCommand();
    void MergeCommand();
    void ToggleTranslation();
    // Flips one of STENO.ATF's on/off view options and saves the file.
    void ToggleSetting(int32_t (StenoSettings::*get)() const, void (StenoSettings::*set)(int32_t));
    void Preferences();
    void Fonts();
    void SaveSettings();
    void ApplyPlayback();
    void SavePlayback();
    void ChangeSpeed(int tenths);
    void ShowBreakTimes();
    void AddToJobDictionary(int digit);
    // The note file and export commands of notecommands.cpp.
    void WriteMarkedCommand();
    void AddAttorneysCommand();
    void PrintNotesCommand(bool toPdf);
    // The notes PDF of a PDF name (without extension): beside the note file unless
    // the name is a full path.
    std::string NotesPdfPath(const std::string& pdfName) const;

    // Window movement.
    void Clamp();
    void ShowRecord(int r);
    void RowDown();
    void RowUp();
    void PageDown();
    void PageUp();
    void ScrollForward();
    void ScrollBack();
    void BeginningOfFile();
    void EndOfFile();
    void MoveToFold(int fold);
    void CaretToTop();
    void CaretToBottom();
    void MarkBegin();
    void MarkEnd();
    void ClearMarks();
    void DeleteAtCaret();
    void AfterMove();

    // Searches (viewer/search.cpp).
    void FindEnglishCommand();
    void RunFindEnglish();
    void RepeatFind();
    void BeginFindSteno();
    void RepeatStenoFind();
    void NextJobBreak();
    void NextBreak();
    void NextHomeStop();

    void Translate();
    RowView ComposeRow(int row) const;
    bool IsWindowLong() const { return notes_.StrokeCount() > layout_.rows + 1; }

    UserInterface& ui_;
    ViewerDialogs& dialogs_;
    PrinterAccess systemPrinters_;
    PrinterAccess* printers_ = &systemPrinters_;
    std::string currentDirectory_;
    StenoSettings settings_;
    EditSettings edit_;
    KeyMap keys_;
    PlaybackSettings playback_;
    Layout layout_;
    LayoutInput layoutInput_;

    bool open_ = false;
    bool quit_ = false;
    bool translation_ = true;
    bool fastEdit_ = false;
    std::string infoDirectory_;
    NoteFile notes_;
    InfoRecord info_;
    bool infoLoaded_ = false;
    std::string personalName_;
    std::string personalBase_;  // directory and name, without extension
    BlockDictionary personal_;
    SpecialOutlines special_;
    JobDatabase jobDb_;
    JobDictionaryState jobState_;
    BatchFile batch_;
    std::unique_ptr<JobAudio> audio_;
    Translator translator_;
    TranslationRows rowTexts_;
    SearchState search_;
    bool findStenoShown_ = false;

    int top_ = 0;
    int caret_ = 0;

    // What the window last drew.
    std::vector<RowView> painted_;
    int paintedTop_ = 0;
    bool fullRepaint_ = true;
    bool statusChanged_ = true;
};

}  // namespace qv::viewer
