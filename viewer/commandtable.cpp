// The notes viewer's command table: one row per command. The menus, the key map, the
// tool bar, the function-key bar, the menu help and `NotesViewer::Run`, `Enabled` and
// `Checked` are all made from these rows, so a new command is one row here (and its
// number in viewer/commands.h).
#include "viewer/viewer.h"

#include "notesexport/rtfcre.h"

namespace qv::viewer {

// Gives the table to code that includes only commands.h, where NotesViewer is just declared. The
// rows are made in a member function because their lambdas use the viewer's own members, such as
// session_ and window_, and a lambda written there has the same access to them as the function
// itself.
const std::vector<CommandRow>& CommandTable() { return NotesViewer::CommandRows(); }

// Fields are given by name and must stand in the order in which CommandRow declares them; one left
// out keeps its default, so no `text` means no item in the note file's menus and no `toolImage`
// means no button. The lambdas capture nothing, which lets them convert to plain function
// pointers: whatever a command needs has to come through the viewer passed in. A new row needs a
// number of its own, since FindCommand finds only the first row with a given number.
const std::vector<CommandRow>& NotesViewer::CommandRows() {
    using enum Held;
    // Matches with and without a note file. Only the exit row uses it, for Alt+X, with or without
    // Shift, and for F10. That row's third key, X after Ctrl+K, is made by After and belongs to
    // the note file's key table alone.
    constexpr KeyScope kAlways = KeyScope::Always;
    // For keys that mean something else once a note file is open. F1 is given twice, here for
    // kCmdHelpIndex and under kNotes for kCmdHelp, and the scope decides between them. Ctrl+O
    // opens a file in this scope; with a file open it is the prefix for R, H, F and ], so a kNotes
    // binding for Ctrl+O itself would collide with those sequences.
    constexpr KeyScope kNoFile = KeyScope::NoNoteFile;
    // Modifiers not named default to No, which lets one key carry several commands: F7 finds and
    // Shift+F7 repeats, Up moves a row and Ctrl+Up moves the caret to the top. Either accepts both
    // states, as the plain Home row does for Shift, so Shift+Home cannot go to another command
    // without narrowing that row first. Two rows in this scope should not match the same press.
    constexpr KeyScope kNotes = KeyScope::NoteFile;
    using V = NotesViewer;
    using C = const NotesViewer;
    // Digits 1 to 8: the last strokes up to the caret go to the job dictionary.
    auto digit = [](char ch) { return std::vector<KeyBinding>{Press(kNotes, ch, No, Either, No)}; };

    // Built once, on the first call, and not changed afterwards, as other code keeps pointers to
    // these rows. A menu appears where its first row stands, and the four "Export to" rows must
    // stay together or the pop-up splits in two. Without a note file only rows with `noFileText`
    // show: Open, Exit, Fonts, Help and About. Tool places run from 1 to 15 with no gap or repeat,
    // so a button put in the middle means renumbering those after it. Each of F1 to F10 has one
    // labelled row for the function-key bar.
    static const std::vector<CommandRow> rows = {
        // File
        {.id = kCmdOpen, .menu = "&File", .text = "&Open", .noFileText = "&Open",
         .keys = {Press(kNoFile, 'O', Yes)}, .help = "Open a note file", .withoutNoteFile = true,
         .run = [](V& v) { v.Open(); }},
        {.id = kCmdClose, .menu = "&File", .text = "&Close", .keys = {Press(kNoFile, 'C', Yes), After(Prefix::CtrlK, 'D')},
         .help = "Close the note file", .run = [](V& v) { v.Close(); }},
        {.id = kCmdMerge, .menu = "&File", .text = "&Merge\tCtrl+KR", .toolImage = "TBMERGE", .toolIcon = "list-add", .toolPlace = 8,
         .help = "Merge a note file to the end of this note file", .run = [](V& v) { v.MergeCommand(); }},
        {.id = kCmdPrint, .menu = "&File", .text = "&Print\tCtrl+KP", .keys = {After(Prefix::CtrlK, 'P')},
         .toolImage = "TBPRINT", .toolIcon = "document-print", .toolPlace = 3, .help = "Print the notes",
         .run = [](V& v) { v.PrintNotesCommand(false); }},
        {.id = kCmdExportPdf, .menu = "&File", .submenu = "Export to", .text = "PDF",
         .help = "Write the notes to a PDF file", .run = [](V& v) { v.PrintNotesCommand(true); }},
        {.id = kCmdExportRtfCre, .menu = "&File", .submenu = "Export to", .text = "RTF/CRE",
         .help = "Export the notes as RTF/CRE", .run = [](V& v) { v.ExportRtfCreCommand(); }},
        {.id = kCmdExportStentura, .menu = "&File", .submenu = "Export to", .text = "Stentura/SmartWriter",
         .help = "Export for Stentura/SmartWriter", .run = [](V& v) { ExportNotYetAvailable(v.ui_); }},
        {.id = kCmdExportDiamante, .menu = "&File", .submenu = "Export to", .text = "Diamante Date/Time",
         .help = "Export Diamante date and time", .run = [](V& v) { ExportNotYetAvailable(v.ui_); }},
        {.id = kCmdExit, .menu = "&File", .text = "E&xit\tAlt+X", .noFileText = "E&xit",
         .keys = {Press(kAlways, 'X', No, Either, Yes), Press(kAlways, Key::F10), After(Prefix::CtrlK, 'X')},
         .toolImage = "TBEXIT", .toolIcon = "application-exit", .toolPlace = 15, .functionKey = "Exit", .help = "Exit the View Notes program",
         .withoutNoteFile = true, .run = [](V& v) { v.ExitCommand(); }},
        // Edit
        {.id = kCmdFonts, .menu = "&Edit", .noFileText = "&Fonts", .help = "Choose the display font",
         .withoutNoteFile = true, .run = [](V& v) { v.Fonts(); }},
        {.id = kCmdPreferences, .menu = "&Edit", .text = "&Preferences", .toolImage = "TBPREF", .toolIcon = "preferences-system", .toolPlace = 13,
         .help = "Set the preferences", .run = [](V& v) { v.Preferences(); }},
        {.id = kCmdChangeReporterCode, .menu = "&Edit", .text = "&Change Reporter Code\tCtrl+OR",
         .keys = {After(Prefix::CtrlO, 'R')}, .help = "Change the reporter code of the note file",
         .run = [](V& v) { v.ChangeReporterCodeCommand(); }},
        {.id = kCmdPlaybackOptions, .menu = "&Edit", .text = "Play&back Options...",
         .help = "Skip and rewind seconds and the playback keys", .run = [](V& v) { v.PlaybackOptions(); }},
        // View
        {.id = kCmdViewTranslation, .menu = "&View", .text = "View &Translation", .keys = {Press(kNotes, Key::F9)},
         .toolImage = "TBVIEWENGLISH", .toolIcon = "format-justify-left", .toolPlace = 12, .functionKey = "View English",
         .help = "Show or hide the English translation", .run = [](V& v) { v.ToggleTranslation(); },
         .checked = [](C& v) { return v.window_.translation(); }},
        {.id = kCmdViewTimeStamps, .menu = "&View", .text = "View Time &Stamps",
         .help = "Show or hide the time stamp column",
         .run =
             [](V& v) {
                 // The test is the same as in `enabled`, so the setting stays as it is even if the
                 // command is run while there are no stamps. The getter and setter handed to
                 // ToggleSetting must belong to the same setting. `checked` reads the setting
                 // alone, so a column switched on earlier still counts as checked where the item
                 // is disabled. The tool bar and function-key rows keep the opposite, hidden, and
                 // so test for 0.
                 if (v.session_.audio().hasTimeStamps())
                     v.ToggleSetting(&StenoSettings::showTimeStampColumn, &StenoSettings::setShowTimeStampColumn);
             },
         .enabled = [](C& v) { return v.session_.audio().hasTimeStamps(); },
         .checked = [](C& v) { return v.settings_.showTimeStampColumn() != 0; }},
        {.id = kCmdViewAvsync, .menu = "&View", .text = "View &AVSync Time", .help = "Show or hide the AVSync time column",
         .run =
             [](V& v) {
                 // AVSync times are tested apart from time stamps, and each column has a setting
                 // of its own, so one can be offered without the other. The stroke number row
                 // further down has no such test and can be switched with any note file open.
                 if (v.session_.audio().hasAvsync())
                     v.ToggleSetting(&StenoSettings::showAvsyncColumn, &StenoSettings::setShowAvsyncColumn);
             },
         .enabled = [](C& v) { return v.session_.audio().hasAvsync(); },
         .checked = [](C& v) { return v.settings_.showAvsyncColumn() != 0; }},
        {.id = kCmdNoteFileInfo, .menu = "&View", .text = "View &Note File Info",
         .help = "Show information about the note file", .run = [](V& v) { v.NoteFileInfoCommand(); }},
        {.id = kCmdViewToolBar, .menu = "&View", .text = "View Tool &Bar", .help = "Show or hide the tool bar",
         .run = [](V& v) { v.ToggleSetting(&StenoSettings::toolBarHidden, &StenoSettings::setToolBarHidden); },
         .checked = [](C& v) { return v.settings_.toolBarHidden() == 0; }},
        {.id = kCmdViewFunctionKeys, .menu = "&View", .text = "View &Function Keys",
         .help = "Show or hide the function keys",
         .run = [](V& v) { v.ToggleSetting(&StenoSettings::functionKeysHidden, &StenoSettings::setFunctionKeysHidden); },
         .checked = [](C& v) { return v.settings_.functionKeysHidden() == 0; }},
        {.id = kCmdBreakTimes, .menu = "&View", .text = "View Break/Proceedings Time",
         .help = "Show the breaks and proceedings time", .run = [](V& v) { v.ShowBreakTimes(); },
         .enabled = [](C& v) { return v.session_.audio().hasTimeStamps(); }},
        {.id = kCmdViewStrokeNumbers, .menu = "&View", .text = "View Stroke Numbers",
         .help = "Show stroke numbers instead of fold numbers",
         .run = [](V& v) { v.ToggleSetting(&StenoSettings::showStrokeNumbers, &StenoSettings::setShowStrokeNumbers); },
         .checked = [](C& v) { return v.settings_.showStrokeNumbers() != 0; }},
        // Search
        {.id = kCmdFindStenoMenu, .menu = "&Search", .text = "Find &Steno\tCtrl+QF", .help = "Find a steno outline",
         .run = [](V& v) { v.BeginFindSteno(); }},
        {.id = kCmdFindEnglish, .menu = "&Search", .text = "Find &English\tCtrl+F", .keys = {Press(kNotes, 'F', Yes)},
         .toolImage = "TBFINDENGLISH", .toolIcon = "system-search", .toolPlace = 11, .help = "Find English words in the translation",
         .run = [](V& v) { v.FindEnglishCommand(); }, .enabled = [](C& v) { return v.window_.translation(); }},
        {.id = kCmdRepeatFind, .menu = "&Search", .text = "&Repeat Find\tCtrl+L", .keys = {Press(kNotes, 'L', Yes)},
         .help = "Repeat the last find", .run = [](V& v) { v.RepeatFind(); }},
        {.id = kCmdNextJobBreak, .menu = "&Search", .text = "&Job Break\tCtrl+J", .keys = {Press(kNotes, 'J', Yes)},
         .help = "Go to the next job break", .run = [](V& v) { v.NextJobBreak(); }},
        // Go to
        {.id = kCmdBeginningOfFile, .menu = "&Go to", .text = "&Beginning of File\tCtrl+Home",
         .keys = {Press(kNotes, Key::Home, Yes), After(Prefix::CtrlQ, 'R')}, .toolImage = "TBBEGFILE", .toolIcon = "go-top", .toolPlace = 6,
         .help = "Go to the beginning of the note file", .run = [](V& v) { v.window_.BeginningOfFile(); }},
        {.id = kCmdEndOfFile, .menu = "&Go to", .text = "&End of File\tCtrl+End",
         .keys = {Press(kNotes, Key::End, Yes), After(Prefix::CtrlQ, 'C')}, .toolImage = "TBENDFILE", .toolIcon = "go-bottom", .toolPlace = 7,
         .help = "Go to the end of the note file", .run = [](V& v) { v.window_.EndOfFile(); }},
        {.id = kCmdFoldNumber, .menu = "&Go to", .text = "&Fold Number", .keys = {After(Prefix::CtrlQ, 'P')},
         .help = "Go to a fold number", .run = [](V& v) { v.FoldNumberCommand(); }},
        {.id = kCmdNextBreak, .menu = "&Go to", .text = "Brea&k", .help = "Go to the next break",
         .run = [](V& v) { v.NextBreak(); }},
        // Sound
        {.id = kCmdPlay, .menu = "S&ound", .text = "&Play Continuously\tCtl+Shf+P", .keys = {After(Prefix::CtrlK, 'L')},
         .playbackKey = PlaybackAction::Play, .toolImage = "TBPLAY", .toolIcon = "media-playback-start", .toolPlace = 4,
         .help = "Play the sound continuously from the caret",
         .run =
             [](V& v) {
                 // Two different tests are at work: `enabled` follows playButtonEnabled, while the
                 // run itself asks soundMenuEnabled and does nothing when that is false. The caret
                 // is read at the moment of the call. The row answers to L after Ctrl+K and also
                 // to the playback key for Play, which is not fixed here but is the reporter's
                 // choice.
                 if (v.session_.audio().soundMenuEnabled()) v.session_.audio().PlayContinuously(v.window_.caret());
             },
         .enabled = [](C& v) { return v.session_.audio().playButtonEnabled(); }},
        {.id = kCmdPlaySnippet, .menu = "S&ound", .text = "Play &Snippet\tCtrl+KM", .keys = {After(Prefix::CtrlK, 'M')},
         .help = "Play a snippet of sound around the caret",
         .run =
             [](V& v) {
                 // Here `enabled` and the run use the same test; the one in the run covers a call
                 // that did not look at `enabled` first. No playback key is set, so M after Ctrl+K
                 // is the one key for a snippet.
                 if (v.session_.audio().soundMenuEnabled()) v.session_.audio().PlaySnippet(v.window_.caret());
             },
         .enabled = [](C& v) { return v.session_.audio().soundMenuEnabled(); }},
        {.id = kCmdStopPlay, .menu = "S&ound", .text = "&Stop Play", .toolImage = "TBSTOP", .toolIcon = "media-playback-stop", .toolPlace = 5,
         .help = "Stop playing the sound", .run = [](V& v) { v.session_.audio().Stop(v.window_.caret()); },
         .enabled = [](C& v) { return v.session_.audio().stopButtonEnabled(); }},
        {.id = kCmdSkipBack, .menu = "S&ound", .separatorBefore = true, .text = "Skip &Back",
         .playbackKey = PlaybackAction::Back, .menuShowsPlaybackKey = true,
         .help = "Jump back in the sound while it plays",
         .run =
             [](V& v) {
                 // The sign gives the direction: with skipSeconds at 5 this asks for -5 and the
                 // forward row for 5. The value is read from playback_ on each run, not when the
                 // table is built, so a changed setting counts from the next press.
                 // `separatorBefore` sits on this row because it opens a new group of the menu; an
                 // item put ahead of it in that group has to take the flag over.
                 if (v.session_.audio().soundMenuEnabled()) v.SkipSound(-v.playback_.skipSeconds);
             },
         .enabled = [](C& v) { return v.session_.audio().soundMenuEnabled(); }},
        {.id = kCmdSkipForward, .menu = "S&ound", .text = "Skip &Forward", .playbackKey = PlaybackAction::Forward,
         .menuShowsPlaybackKey = true, .help = "Jump forward in the sound while it plays",
         .run =
             [](V& v) {
                 // Same field as for the skip back, so both ask for the same length. The speed
                 // rows below pass the wanted speed in tenths: from 10 (1.0x) Slower asks for 9
                 // and Faster for 11. They do not check the limits themselves, so a value one step
                 // outside the range can reach ChangeSpeed.
                 if (v.session_.audio().soundMenuEnabled()) v.SkipSound(v.playback_.skipSeconds);
             },
         .enabled = [](C& v) { return v.session_.audio().soundMenuEnabled(); }},
        {.id = kCmdSlower, .menu = "S&ound", .text = "S&lower", .playbackKey = PlaybackAction::Slower,
         .menuShowsPlaybackKey = true, .help = "Play the sound more slowly (down to 0.5x)",
         .run = [](V& v) { v.ChangeSpeed(v.playback_.speedTenths - 1); }},
        {.id = kCmdFaster, .menu = "S&ound", .text = "F&aster", .playbackKey = PlaybackAction::Faster,
         .menuShowsPlaybackKey = true, .help = "Play the sound faster (up to 2.0x)",
         .run = [](V& v) { v.ChangeSpeed(v.playback_.speedTenths + 1); }},
        {.id = kCmdPlaybackSpeed, .menu = "S&ound", .text = "Playback Spee&d...", .help = "Choose the playback speed",
         .run = [](V& v) { v.PlaybackSpeed(); }},
        {.id = kCmdSyncOffset, .menu = "S&ound", .text = "Sync &Offset...",
         .help = "Move the sound against the stroke times for this job", .run = [](V& v) { v.SyncOffset(); },
         .enabled = [](C& v) { return v.session_.audio().soundMenuEnabled(); }},
        // Help
        {.id = kCmdHelpIndex, .menu = "&Help", .noFileText = "&Help", .keys = {Press(kNoFile, Key::F1)},
         .help = "Help for the View Notes program", .helpContext = kHelpContextIndex, .withoutNoteFile = true},
        {.id = kCmdHelp, .menu = "&Help", .text = "&Help\tF1", .keys = {Press(kNotes, Key::F1), After(Prefix::CtrlO, 'H')},
         .toolImage = "TBHELP", .toolIcon = "help-browser", .toolPlace = 1, .functionKey = "Help", .help = "Help for the View Notes program",
         .helpContext = kHelpContextMain},
        {.id = kCmdAbout, .menu = "&Help", .text = "&About", .noFileText = "&About", .toolImage = "TBABOUT", .toolIcon = "help-about",
         .toolPlace = 14, .help = "About the View Notes program", .withoutNoteFile = true,
         .run = [](V& v) { v.dialogs_.About(); }},

        // Commands of the keys, the function keys and the tool bar only.
        {.id = kCmdAddAttorneys, .keys = {Press(kNotes, Key::F2)}, .toolImage = "TBATTYS", .toolIcon = "contact-new", .toolPlace = 2,
         .functionKey = "Add Attys", .help = "Add attorney and witness names to the job dictionary",
         .run = [](V& v) { v.AddAttorneysCommand(); }},
        {.id = kCmdMarkBegin, .keys = {Press(kNotes, Key::F3), After(Prefix::CtrlK, 'B')}, .functionKey = "Mark Beg",
         .run = [](V& v) { v.MarkBegin(); }},
        {.id = kCmdMarkEnd, .keys = {Press(kNotes, Key::F4), After(Prefix::CtrlK, 'K')}, .functionKey = "Mark End",
         .run = [](V& v) { v.MarkEnd(); }},
        {.id = kCmdWriteMarked, .keys = {Press(kNotes, Key::F5), After(Prefix::CtrlK, 'W')},
         .functionKey = "Write Marked", .run = [](V& v) { v.WriteMarkedCommand(); }},
        {.id = kCmdMergeKey, .keys = {Press(kNotes, Key::F6), After(Prefix::CtrlK, 'R')}, .functionKey = "Merge",
         .run = [](V& v) { v.MergeCommand(); }},
        {.id = kCmdFindSteno, .keys = {Press(kNotes, Key::F7), After(Prefix::CtrlQ, 'F')}, .toolImage = "TBFINDSTENO", .toolIcon = "edit-find",
         .toolPlace = 9, .functionKey = "Search", .help = "Find a steno outline",
         .run = [](V& v) { v.BeginFindSteno(); }},
        {.id = kCmdRepeatStenoFind, .keys = {Press(kNotes, Key::F7, No, Yes)}, .toolImage = "TBREPEATFIND", .toolIcon = "edit-redo",
         .toolPlace = 10, .help = "Repeat the steno find", .run = [](V& v) { v.RepeatStenoFind(); }},
        {.id = kCmdGoTo, .keys = {Press(kNotes, Key::F8)}, .functionKey = "Go to ...",
         .run = [](V& v) { v.GoToCommand(); }},
        {.id = kCmdMoveToFold, .keys = {Press(kNotes, Key::F8, No, Yes)},
         .run = [](V& v) { v.window_.MoveToFold(v.search_.fold); }},
        {.id = kCmdCaretToTop, .keys = {Press(kNotes, Key::Up, Yes), After(Prefix::CtrlQ, 'E')},
         .run = [](V& v) { v.window_.CaretToTop(); }},
        {.id = kCmdCaretToBottom, .keys = {Press(kNotes, Key::Down, Yes), After(Prefix::CtrlQ, 'X')},
         .run = [](V& v) { v.window_.CaretToBottom(); }},
        {.id = kKeyPageDown, .keys = {Press(kNotes, Key::PageDown, No, Either), Press(kNotes, 'C', Yes)},
         .run = [](V& v) { v.window_.PageDown(); }},
        {.id = kKeyPageUp, .keys = {Press(kNotes, Key::PageUp, No, Either), Press(kNotes, 'R', Yes)},
         .run = [](V& v) { v.window_.PageUp(); }},
        {.id = kKeyRowDown, .keys = {Press(kNotes, Key::Down, No, Either), Press(kNotes, 'X', Yes)},
         .run = [](V& v) { v.window_.RowDown(); }},
        {.id = kKeyRowUp, .keys = {Press(kNotes, Key::Up, No, Either), Press(kNotes, 'E', Yes)},
         .run = [](V& v) { v.window_.RowUp(); }},
        {.id = kKeyScrollForward, .keys = {Press(kNotes, 'W', Yes)}, .run = [](V& v) { v.window_.ScrollForward(); }},
        {.id = kKeyScrollBack, .keys = {Press(kNotes, 'Z', Yes)}, .run = [](V& v) { v.window_.ScrollBack(); }},
        {.id = kKeyHomeStop, .keys = {Press(kNotes, Key::Home, No, Either), After(Prefix::CtrlO, ']')},
         .run = [](V& v) { v.NextHomeStop(); }},
        {.id = kKeyDelete, .keys = {Press(kNotes, Key::Delete, No, Either)}, .run = [](V& v) { v.DeleteAtCaret(); }},
        {.id = kKeyEscape, .playbackKey = PlaybackAction::Stop,
         .run =
             [](V& v) {
                 // With nothing playing the key does nothing. The test stands in the run because
                 // this row has no `enabled`; the menu's Stop Play makes the same Stop call and
                 // has stopButtonEnabled in `enabled` instead. No fixed key is listed: the row
                 // answers to the playback key for Stop, and a key added to `keys` would come on
                 // top of the chosen one.
                 if (v.session_.audio().player().playing()) v.session_.audio().Stop(v.window_.caret());
             }},
        {.id = kKeyClearMarks, .keys = {After(Prefix::CtrlK, 'H')}, .run = [](V& v) { v.ClearMarks(); }},
        {.id = kKeyToggleFastEdit, .keys = {After(Prefix::CtrlO, 'F')}, .run = [](V& v) { v.fastEdit_ = !v.fastEdit_; }},
        {.id = kKeyDigit1 + 0, .keys = digit('1'), .run = [](V& v) { v.AddToJobDictionary(1); }},
        {.id = kKeyDigit1 + 1, .keys = digit('2'), .run = [](V& v) { v.AddToJobDictionary(2); }},
        {.id = kKeyDigit1 + 2, .keys = digit('3'), .run = [](V& v) { v.AddToJobDictionary(3); }},
        {.id = kKeyDigit1 + 3, .keys = digit('4'), .run = [](V& v) { v.AddToJobDictionary(4); }},
        {.id = kKeyDigit1 + 4, .keys = digit('5'), .run = [](V& v) { v.AddToJobDictionary(5); }},
        {.id = kKeyDigit1 + 5, .keys = digit('6'), .run = [](V& v) { v.AddToJobDictionary(6); }},
        {.id = kKeyDigit1 + 6, .keys = digit('7'), .run = [](V& v) { v.AddToJobDictionary(7); }},
        {.id = kKeyDigit1 + 7, .keys = digit('8'), .run = [](V& v) { v.AddToJobDictionary(8); }},

        // Commands of the program itself.
        {.id = kCmdBufferDone, .withoutNoteFile = true, .run = [](V& v) { v.session_.audio().ProcessBufferDone(); }},
        {.id = kCmdCloseFailedOpen, .run = [](V& v) { v.CloseFailedOpen(); }},
    };
    // The digit rows above count from two bases: the number is kKeyDigit1 plus 0 to 7, the
    // argument 1 to 8, so the key 3 has number kKeyDigit1 + 2, which is 60014, and passes 3. The
    // last two rows have no menu, key or button and are reached by number alone; of these,
    // kCmdBufferDone is marked to run without a note file too, kCmdCloseFailedOpen is not.
    return rows;
}

}  // namespace qv::viewer
