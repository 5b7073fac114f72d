#include "viewer/commands.h"

#include <map>

namespace qv::viewer {

const std::vector<Menu>& MenuBar(MenuSet set) {
    static const std::vector<Menu> noFile = {
        {"&File", {{kCmdOpen, "&Open", {}}, {kCmdExit, "E&xit", {}}}},
        {"&Edit", {{kCmdFonts, "&Fonts", {}}}},
        {"&Help", {{kCmdHelpIndex, "&Help", {}}, {kCmdAbout, "&About", {}}}},
    };
    static const std::vector<Menu> open = {
        {"&File",
         {{kCmdOpen, "&Open", {}},
          {kCmdClose, "&Close", {}},
          {kCmdMerge, "&Merge\tCtrl+KR", {}},
          {kCmdPrint, "&Print\tCtrl+KP", {}},
          {0,
           "Export to",
           {{kCmdExportPdf, "PDF", {}},
            {kCmdExportRtfCre, "RTF/CRE", {}},
            {kCmdExportStentura, "Stentura/SmartWriter", {}},
            {kCmdExportDiamante, "Diamante Date/Time", {}}}},
          {kCmdExit, "E&xit\tAlt+X", {}}}},
        {"&Edit", {{kCmdPreferences, "&Preferences", {}}, {kCmdChangeReporterCode, "&Change Reporter Code\tCtrl+OR", {}},
                    {kCmdPlaybackOptions, "Play&back Options...", {}}}},
        {"&View",
         {{kCmdViewTranslation, "View &Translation", {}},
          {kCmdViewTimeStamps, "View Time &Stamps", {}},
          {kCmdViewAvsync, "View &AVSync Time", {}},
          {kCmdNoteFileInfo, "View &Note File Info", {}},
          {kCmdViewToolBar, "View Tool &Bar", {}},
          {kCmdViewFunctionKeys, "View &Function Keys", {}},
          {kCmdBreakTimes, "View Break/Proceedings Time", {}},
          {kCmdViewStrokeNumbers, "View Stroke Numbers", {}}}},
        {"&Search",
         {{kCmdFindStenoMenu, "Find &Steno\tCtrl+QF", {}},
          {kCmdFindEnglish, "Find &English\tCtrl+F", {}},
          {kCmdRepeatFind, "&Repeat Find\tCtrl+L", {}},
          {kCmdNextJobBreak, "&Job Break\tCtrl+J", {}}}},
        {"&Go to",
         {{kCmdBeginningOfFile, "&Beginning of File\tCtrl+Home", {}},
          {kCmdEndOfFile, "&End of File\tCtrl+End", {}},
          {kCmdFoldNumber, "&Fold Number", {}},
          {kCmdNextBreak, "Brea&k", {}}}},
        {"S&ound",
         {{kCmdPlay, "&Play Continuously\tCtl+Shf+P", {}},
          {kCmdPlaySnippet, "Play &Snippet\tCtrl+KM", {}},
          {kCmdStopPlay, "&Stop Play", {}},
          {0, "", {}},
          {kCmdSkipBack, "Skip &Back", {}},
          {kCmdSkipForward, "Skip &Forward", {}},
          {kCmdSlower, "S&lower", {}},
          {kCmdFaster, "F&aster", {}},
          {kCmdPlaybackSpeed, "Playback Spee&d...", {}},
          {kCmdSyncOffset, "Sync &Offset...", {}}}},
        {"&Help", {{kCmdHelp, "&Help\tF1", {}}, {kCmdAbout, "&About", {}}}},
    };
    return set == MenuSet::NoNoteFile ? noFile : open;
}

const char* MenuSetName(MenuSet set) { return set == MenuSet::NoNoteFile ? "STENOMENU" : "STENOMENU2"; }
const char* AcceleratorSetName(MenuSet set) { return set == MenuSet::NoNoteFile ? "STENOACCEL" : "STENOACCEL2"; }

const std::vector<ToolButton>& ToolBarButtons() {
    static const std::vector<ToolButton> buttons = {
        {"TBHELP", kCmdHelp},           {"TBATTYS", kCmdAddAttorneys},      {"TBPRINT", kCmdPrint},
        {"TBPLAY", kCmdPlay},           {"TBSTOP", kCmdStopPlay},           {"TBBEGFILE", kCmdBeginningOfFile},
        {"TBENDFILE", kCmdEndOfFile},   {"TBMERGE", kCmdMerge},             {"TBFINDSTENO", kCmdFindSteno},
        {"TBREPEATFIND", kCmdRepeatStenoFind}, {"TBFINDENGLISH", kCmdFindEnglish}, {"TBVIEWENGLISH", kCmdViewTranslation},
        {"TBPREF", kCmdPreferences},    {"TBABOUT", kCmdAbout},             {"TBEXIT", kCmdExit},
    };
    return buttons;
}

const std::vector<FunctionKey>& FunctionKeys() {
    static const std::vector<FunctionKey> keys = {
        {"Help", kCmdHelp},           {"Add Attys", kCmdAddAttorneys}, {"Mark Beg", kCmdMarkBegin},
        {"Mark End", kCmdMarkEnd},    {"Write Marked", kCmdWriteMarked}, {"Merge", kCmdMergeKey},
        {"Search", kCmdFindSteno},    {"Go to ...", kCmdGoTo},         {"View English", kCmdViewTranslation},
        {"Exit", kCmdExit},
    };
    return keys;
}

std::string CommandString(int command) {
    static const std::map<int, const char*> table = {
        {kCmdExit, "Exit the View Notes program"},
        {kCmdHelpIndex, "Help for the View Notes program"},
        {kCmdAbout, "About the View Notes program"},
        {kCmdOpen, "Open a note file"},
        {kCmdClose, "Close the note file"},
        {kCmdEndOfFile, "Go to the end of the note file"},
        {kCmdBeginningOfFile, "Go to the beginning of the note file"},
        {kCmdAddAttorneys, "Add attorney and witness names to the job dictionary"},
        {kCmdHelp, "Help for the View Notes program"},
        {kCmdFindStenoMenu, "Find a steno outline"},
        {kCmdRepeatFind, "Repeat the last find"},
        {kCmdPrint, "Print the notes"},
        {kCmdViewTranslation, "Show or hide the English translation"},
        {kCmdFoldNumber, "Go to a fold number"},
        {kCmdMerge, "Merge a note file to the end of this note file"},
        {kCmdFindEnglish, "Find English words in the translation"},
        {kCmdFonts, "Choose the display font"},
        {kCmdViewTimeStamps, "Show or hide the time stamp column"},
        {kCmdViewAvsync, "Show or hide the AVSync time column"},
        {kCmdPlay, "Play the sound continuously from the caret"},
        {kCmdPlaySnippet, "Play a snippet of sound around the caret"},
        {kCmdStopPlay, "Stop playing the sound"},
        {kCmdSkipBack, "Jump back in the sound while it plays"},
        {kCmdSkipForward, "Jump forward in the sound while it plays"},
        {kCmdSlower, "Play the sound more slowly (down to 0.5x)"},
        {kCmdFaster, "Play the sound faster (up to 2.0x)"},
        {kCmdPlaybackSpeed, "Choose the playback speed"},
        {kCmdSyncOffset, "Move the sound against the stroke times for this job"},
        {kCmdPlaybackOptions, "Skip and rewind seconds and the playback keys"},
        {kCmdPreferences, "Set the preferences"},
        {kCmdExportPdf, "Write the notes to a PDF file"},
        {kCmdNoteFileInfo, "Show information about the note file"},
        {kCmdViewToolBar, "Show or hide the tool bar"},
        {kCmdViewFunctionKeys, "Show or hide the function keys"},
        {kCmdExportRtfCre, "Export the notes as RTF/CRE"},
        {kCmdChangeReporterCode, "Change the reporter code of the note file"},
        {kCmdExportStentura, "Export for Stentura/SmartWriter"},
        {kCmdExportDiamante, "Export Diamante date and time"},
        {kCmdBreakTimes, "Show the breaks and proceedings time"},
        {kCmdNextBreak, "Go to the next break"},
        {kCmdViewStrokeNumbers, "Show stroke numbers instead of fold numbers"},
        {kCmdNextJobBreak, "Go to the next job break"},
        {kCmdFindSteno, "Find a steno outline"},
        {kCmdRepeatStenoFind, "Repeat the steno find"},
    };
    auto it = table.find(command);
    return it == table.end() ? std::string() : std::string(it->second);
}

}  // namespace qv::viewer
