// The notes viewer without its windows: the program state of `steno` and its commands.
// It keeps the settings, the keyboard and the playback choices, and holds the session
// (viewer/session.h: the open note file and the engines it owns) and the row window
// (viewer/rowwindow.h: scrolling, the caret, the rows and status texts). Its commands
// are the rows of the command table (viewer/commands.h). A window draws this model
// through narrow queries and forwards keys, clicks and commands to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "viewer/commands.h"
#include "viewer/dialogs.h"
#include "viewer/keys.h"
#include "viewer/layout.h"
#include "viewer/playback.h"
#include "viewer/rowwindow.h"
#include "viewer/search.h"
#include "viewer/session.h"

namespace qv {
class UserInterface;
class SoundOutput;
}  // namespace qv

namespace qv::viewer {

class NotesViewer {
public:
    NotesViewer(UserInterface& ui, ViewerDialogs& dialogs, SoundOutput& output, std::string currentDirectory = "");
    NotesViewer(const NotesViewer&) = delete;
    NotesViewer& operator=(const NotesViewer&) = delete;

    // Window creation: reads STENO.ATF and EDIT.ATF.
    void Start();
    // The printers the print command uses in place of the system's (kept by the caller).
    void UsePrinters(PrinterAccess& printers) { printers_ = &printers; }
    // Called from the sound device's thread when a buffer has played: the window posts
    // the buffer-done command to its own thread (empty: no call).
    void SetSoundWakeup(std::function<void()> wakeup);

    // Runs a command (menu, accelerator, tool bar, function key, key table): its row
    // of the command table, when the state lets it run.
    void Run(int command);
    // A key press; true when it was used (the window then swallows it).
    [[nodiscard]] bool Key(const KeyPress& key);
    // A left click in the pane.
    void Click(int x, int y);
    // Wheel steps (positive: up).
    void Wheel(int steps) { window_.Wheel(steps); }
    // The main window's close request: true when the window may be destroyed.
    [[nodiscard]] bool RequestClose();
    [[nodiscard]] bool quitRequested() const { return quit_; }

    // Layout: the window reports the pane's size and the font's cell.
    void SetLayout(const LayoutInput& in) { window_.SetLayout(in); }
    const Layout& layout() const { return window_.layout(); }
    const LayoutInput& layoutInput() const { return window_.layoutInput(); }

    // State the window shows.
    [[nodiscard]] bool noteFileOpen() const { return session_.open(); }
    // Opens the given note file as Open does after its file dialog (the program was
    // started with the file). False when it was not opened (the user was told why, or
    // chose so).
    [[nodiscard]] bool OpenNoteFile(const std::string& notePath) { return LoadJob(notePath); }
    MenuSet menuSet() const { return noteFileOpen() ? MenuSet::NoteFileOpen : MenuSet::NoNoteFile; }
    // A command's menu item, tool bar button and state, as its row in the command table
    // says: enabled, checked, and the item's text in the menus of the state.
    [[nodiscard]] bool Enabled(int command) const;
    [[nodiscard]] bool Checked(int command) const;
    std::string MenuText(int command) const;
    [[nodiscard]] bool SoundMenuEnabled() const;
    [[nodiscard]] bool ToolBarShown() const { return noteFileOpen() && settings_.toolBarHidden() == 0; }
    [[nodiscard]] bool FunctionKeysShown() const { return noteFileOpen() && settings_.functionKeysHidden() == 0; }
    std::string Title() const;
    std::string StatusReporter() const;
    std::string StatusPosition() const { return window_.StatusPosition(); }
    std::string StatusMarks() const { return window_.StatusMarks(); }
    // The playback speed when it is not the recorded one ("  Speed: 0.7x"), else empty.
    std::string StatusSpeed() const;
    // The playback choices in use (from the suite's settings file).
    const PlaybackSettings& playback() const { return playback_; }
    // Status part 0 while a menu item is highlighted.
    static std::string MenuHelp(int command);
    std::string DisplayFontFace() const { return settings_.displayFontFace(); }
    HeaderView Header() const { return window_.Header(); }
    // The rows of the window, top first (N + 1 of them).
    std::vector<RowView> Rows() { return window_.Rows(); }
    // What changed since the last call; the window redraws that.
    PaneUpdate TakeUpdate() { return window_.TakeUpdate(); }
    // The rows as the last update left them (what the window draws).
    const std::vector<RowView>& PaintedRows() const { return window_.PaintedRows(); }
    // Asks for a full repaint at the next update (font or layout changes).
    void Invalidate() { window_.Invalidate(); }

    // The window.
    int top() const { return window_.top(); }
    int caret() const { return window_.caret(); }
    int bottom() const { return window_.bottom(); }
    int rows() const { return window_.rows(); }
    [[nodiscard]] bool translationOn() const { return window_.translation(); }
    [[nodiscard]] bool fastEdit() const { return fastEdit_; }

    // The Find Steno window's buttons: OK is true when the outline was searched for
    // (the window closes), false after the message that the outline is incomplete.
    [[nodiscard]] bool FindStenoOk();
    void FindStenoCancel();
    [[nodiscard]] bool findStenoShown() const { return findStenoShown_; }

    // What the windows and the tests read.
    const NoteFile& notes() const { return session_.notes(); }
    const StenoSettings& settings() const { return settings_; }
    const EditSettings& editSettings() const { return edit_; }
    const JobAudio& audio() const { return session_.audio(); }
    const JobDictionaryState& jobState() const { return session_.jobState(); }
    const JobDatabase& jobDatabase() const { return session_.jobDatabase(); }
    const BlockDictionary& personal() const { return session_.personal(); }
    const SpecialOutlines& special() const { return session_.special(); }
    const SearchState& search() const { return search_; }
    const std::string& currentDirectory() const { return currentDirectory_; }
    const std::string& personalName() const { return session_.personalName(); }
    // A translator over the note file's dictionaries, as the searches translate.
    Translator SearchTranslator() const { return session_.SearchTranslator(); }

    // The command table (viewer/commandtable.cpp): its rows run the commands through
    // the viewer's own functions.
    static const std::vector<CommandRow>& CommandRows();

    // Tests arrange states no command reaches (a setting changed behind the viewer's
    // back, a flag on a record) through this, defined by the tests.
    struct TestAccess;

private:
    friend struct TestAccess;

    // Open and Close.
    void Open();
    void Close();
    void CloseFailedOpen() { session_.CloseFailedOpen(); }
    [[nodiscard]] bool LoadJob(const std::string& notePath);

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
    void SkipSound(int seconds);
    void ShowBreakTimes();
    void AddToJobDictionary(int digit);
    // The note file and export commands of notecommands.cpp.
    void WriteMarkedCommand();
    void AddAttorneysCommand();
    void PrintNotesCommand(bool toPdf);
    // The notes PDF of a PDF name (without extension): beside the note file unless
    // the name is a full path.
    std::string NotesPdfPath(const std::string& pdfName) const;

    // Marks and deleted strokes.
    void MarkBegin();
    void MarkEnd();
    void ClearMarks();
    void DeleteAtCaret();

    // Searches (viewer/searchcommands.cpp).
    void FindEnglishCommand();
    void RunFindEnglish();
    void RepeatFind();
    void BeginFindSteno();
    void RepeatStenoFind();
    void NextJobBreak();
    void NextBreak();
    void NextHomeStop();

    UserInterface& ui_;
    ViewerDialogs& dialogs_;
    PrinterAccess systemPrinters_;
    PrinterAccess* printers_ = &systemPrinters_;
    std::string currentDirectory_;
    StenoSettings settings_;
    EditSettings edit_;
    KeyMap keys_;
    PlaybackSettings playback_;
    NoteSession session_;
    RowWindow window_;

    bool quit_ = false;
    bool fastEdit_ = false;
    SearchState search_;
    bool findStenoShown_ = false;
};

}  // namespace qv::viewer
