// The notes viewer's command numbers and the tables built on them: the two menu sets,
// the two accelerator tables, the tool bar, the function-key bar and the string table
// that gives menu help and tool tips.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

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
    kKeyScrollForward,  // Ctrl+W: window and caret one record forward
    kKeyScrollBack,     // Ctrl+Z
    kKeyHomeStop,       // next Home-key stop
    kKeyDelete,         // mark the caret record deleted
    kKeyEscape,         // stop playing
    kKeyClearMarks,     // Ctrl+K H
    kKeyToggleFastEdit, // Ctrl+O F
    kKeyDigit1,         // 1 to 8: add the last strokes to the job dictionary
    kKeyDigit8 = kKeyDigit1 + 7,
};

inline constexpr const char* kProgramTitle = "Quorvanta View Notes Program";
inline constexpr const char* kHelpFile = "steno.chm";
inline constexpr unsigned kHelpContextIndex = 1;
inline constexpr unsigned kHelpContextMain = 3000;
inline constexpr unsigned kHelpContextPreferences = 0xFFFF040F;

struct MenuItem {
    int command = 0;          // 0: a separator
    std::string text;         // with "&" and "\t" as the menu shows them
    std::vector<MenuItem> submenu;  // a pop-up ("Export to")
};
struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};
enum class MenuSet { NoNoteFile, NoteFileOpen };  // STENOMENU / STENOMENU2
const std::vector<Menu>& MenuBar(MenuSet set);
const char* MenuSetName(MenuSet set);
const char* AcceleratorSetName(MenuSet set);

// One tool bar button: its image name and command.
struct ToolButton {
    const char* image;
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
