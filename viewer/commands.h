// The notes viewer's commands: their numbers and the one table that describes each
// command (menu item, keys, tool bar button, function key, menu help, help page, what it
// does, when it is enabled and checked). The menus, the key map, the tool bar, the
// function-key bar, the menu help and the dispatcher are all made from that table.
//
// A new command is one row of the table in viewer/commandtable.cpp
// (`NotesViewer::CommandRows`), and its number in `Command` below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/keypress.h"

namespace qv::viewer {

class NotesViewer;

// Commands of the menus, accelerators, tool bar and function keys.
enum Command : int {
    kCmdExit = 101,
    kCmdHelpIndex = 103,
    kCmdAbout = 104,
    kCmdOpen = 105,
    kCmdClose = 106,
    kCmdCloseFailedOpen = 107,
    kCmdBufferDone = 3026,
    kCmdEndOfFile = 40001,
    kCmdBeginningOfFile = 40002,
    kCmdMarkBegin = 40003,
    kCmdMarkEnd = 40004,
    kCmdWriteMarked = 40005,
    kCmdAddAttorneys = 40006,
    kCmdMergeKey = 40007,
    kCmdCaretToTop = 40009,
    kCmdCaretToBottom = 40010,
    kCmdHelp = 40011,
    kCmdGoTo = 40012,
    kCmdNextJobBreak = 40013,
    kCmdMoveToFold = 40014,
    kCmdFindStenoMenu = 40015,
    kCmdRepeatFind = 40016,
    kCmdPrint = 40017,
    kCmdViewTranslation = 40018,
    kCmdFoldNumber = 40019,
    kCmdMerge = 40020,
    kCmdFindEnglish = 40021,
    kCmdFonts = 40024,
    kCmdViewTimeStamps = 40025,
    kCmdViewAvsync = 40026,
    kCmdPlay = 40027,
    kCmdPlaySnippet = 40028,
    kCmdStopPlay = 40029,
    kCmdPreferences = 40030,
    kCmdExportPdf = 40031,
    kCmdNoteFileInfo = 40032,
    kCmdViewToolBar = 40033,
    kCmdViewFunctionKeys = 40034,
    kCmdExportRtfCre = 40060,
    kCmdChangeReporterCode = 40170,
    kCmdExportStentura = 40172,
    kCmdExportDiamante = 40173,
    kCmdBreakTimes = 40175,
    kCmdNextBreak = 40177,
    kCmdViewStrokeNumbers = 40179,
    kCmdFindSteno = 40180,
    kCmdRepeatStenoFind = 40181,
    // Reviewing the recording.
    kCmdSkipBack = 40190,
    kCmdSkipForward = 40191,
    kCmdSlower = 40192,
    kCmdFaster = 40193,
    kCmdPlaybackSpeed = 40194,
    kCmdSyncOffset = 40195,
    kCmdPlaybackOptions = 40196,
};

// What keys do that no menu item names. These numbers never reach a resource; they
// only let one dispatcher carry every key.
enum KeyCommand : int {
    kKeyPageDown = 60001,
    kKeyPageUp,
    kKeyRowDown,
    kKeyRowUp,
    kKeyScrollForward,   // Ctrl+W: window and caret one record forward
    kKeyScrollBack,      // Ctrl+Z
    kKeyHomeStop,        // next Home-key stop
    kKeyDelete,          // mark the caret record deleted
    kKeyEscape,          // stop playing
    kKeyClearMarks,      // Ctrl+K H
    kKeyToggleFastEdit,  // Ctrl+O F
    kKeyDigit1,          // 1 to 8: add the last strokes to the job dictionary
    kKeyDigit8 = kKeyDigit1 + 7,
};

inline constexpr const char* kProgramTitle = "Quorvanta View Notes Program";
inline constexpr const char* kHelpFile = "steno.chm";
inline constexpr unsigned kHelpContextIndex = 1;
inline constexpr unsigned kHelpContextMain = 3000;
inline constexpr unsigned kHelpContextPreferences = 0xFFFF040F;

enum class MenuSet { NoNoteFile, NoteFileOpen };  // STENOMENU / STENOMENU2

// How a modifier must be held for a key to give its command.
enum class Held : uint8_t { No, Yes, Either };

// Where a key gives its command: in both accelerator sets, only without a note file
// (STENOACCEL), or only with one (STENOACCEL2 and the notes window's key table).
enum class KeyScope : uint8_t { Always, NoNoteFile, NoteFile };

// One key of a command. A key after a prefix is a character, taken as the letter
// itself or its control character.
struct KeyBinding {
    KeyScope scope = KeyScope::NoteFile;
    Prefix prefix = Prefix::None;
    Key key = Key::None;
    char ch = 0;  // for Key::Character, upper-cased
    Held ctrl = Held::No;
    Held shift = Held::No;
    Held alt = Held::No;

    [[nodiscard]] bool InScope(bool noteFileOpen) const {
        return scope == KeyScope::Always || (scope == KeyScope::NoteFile) == noteFileOpen;
    }
    // True when `press` (not after a prefix) gives the command.
    [[nodiscard]] bool Matches(const KeyPress& press) const;
    // True when `press`, the key after `pending`, gives the command.
    [[nodiscard]] bool MatchesAfter(Prefix pending, const KeyPress& press) const;
};

// A key without a prefix, with how Ctrl, Shift and Alt must be held.
KeyBinding Press(KeyScope scope, Key key, Held ctrl = Held::No, Held shift = Held::No, Held alt = Held::No);
KeyBinding Press(KeyScope scope, char ch, Held ctrl = Held::No, Held shift = Held::No, Held alt = Held::No);
// The letter (or `]`) after a prefix, in the note file's key table.
KeyBinding After(Prefix prefix, char ch);

// One command.
struct CommandRow {
    int id = 0;
    // Its menu item: the menu's title, an optional pop-up inside it ("Export to"), a
    // separator before the item, and the item's text ("&" and "\t" as the menu shows
    // them) in the note file's menus and in the menus without a note file (null: no
    // item there). Items appear in the order of the table.
    const char* menu = nullptr;
    const char* submenu = nullptr;
    bool separatorBefore = false;
    const char* text = nullptr;
    const char* noFileText = nullptr;
    // Its fixed keys; and the playback key of the reporter's choosing it answers to,
    // whose text the menu item shows after a tab when `menuShowsPlaybackKey`.
    std::vector<KeyBinding> keys;
    std::optional<PlaybackAction> playbackKey;
    bool menuShowsPlaybackKey = false;
    // Its tool bar button: the image, the desktop theme's icon drawn for it (a
    // freedesktop icon name) and the place from the left (1 first).
    const char* toolImage = nullptr;
    const char* toolIcon = nullptr;
    int toolPlace = 0;
    // The label on the function-key bar; the bar's place is the command's function key.
    const char* functionKey = nullptr;
    // The string table entry: menu help and tool tip.
    const char* help = nullptr;
    // The help page the command opens (its `run` is then empty).
    uint32_t helpContext = 0;
    // It runs (and is enabled) without a note file too.
    bool withoutNoteFile = false;
    void (*run)(NotesViewer& viewer) = nullptr;
    // With a note file open: enabled (empty: always) and checked (empty: not a check item).
    bool (*enabled)(const NotesViewer& viewer) = nullptr;
    bool (*checked)(const NotesViewer& viewer) = nullptr;

    [[nodiscard]] bool InMenus(MenuSet set) const {
        return (set == MenuSet::NoteFileOpen ? text : noFileText) != nullptr;
    }
    const char* MenuText(MenuSet set) const { return set == MenuSet::NoteFileOpen ? text : noFileText; }
};

// Every command, in the order of the menus.
const std::vector<CommandRow>& CommandTable();
// The row of a command number, or null.
const CommandRow* FindCommand(int command);

// The menu bars, the tool bar, the function keys and the string table as made from the
// table.
struct MenuItem {
    int command = 0;                // 0: a separator
    std::string text;               // with "&" and "\t" as the menu shows them
    std::vector<MenuItem> submenu;  // a pop-up ("Export to")
};
struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};
const std::vector<Menu>& MenuBar(MenuSet set);
const char* MenuSetName(MenuSet set);
const char* AcceleratorSetName(MenuSet set);

// One tool bar button: its image name, the theme's icon for it and its command.
struct ToolButton {
    const char* image;
    const char* icon;
    int command;
};
const std::vector<ToolButton>& ToolBarButtons();

// The ten function keys: label and command.
struct FunctionKey {
    const char* label;
    int command;
};
const std::vector<FunctionKey>& FunctionKeys();

// The string table entry of a command: menu help and tool tips. Empty when none.
std::string CommandString(int command);

}  // namespace qv::viewer
