#include "viewer/viewer.h"

#include <algorithm>
#include <cstdio>

#include "audio/notebreaks.h"
#include "audio/soundoutput.h"
#include "audio/timetexts.h"
#include "common/files.h"
#include "common/format.h"
#include "common/suitesettings.h"
#include "common/ui.h"
#include "dictionaries/addstrokes.h"
#include "dictionaries/batchupdate.h"
#include "notesexport/rtfcre.h"

namespace qv::viewer {

NotesViewer::NotesViewer(UserInterface& ui, ViewerDialogs& dialogs, SoundOutput& output, std::string currentDirectory)
    : ui_(ui), dialogs_(dialogs), currentDirectory_(std::move(currentDirectory)),
      session_(ui, dialogs, output, currentDirectory_), window_(session_, settings_) {}

void NotesViewer::SetSoundWakeup(std::function<void()> wakeup) {
    session_.audio().player().doneQueue().SetWakeup(std::move(wakeup));
}

void NotesViewer::Start() {
    settings_.Load(JoinPath(currentDirectory_, StenoSettings::kFileName));
    settings_.setExportToPdf(0);
    // Fast Edit in use: the stored value until Preferences changes it or Ctrl+O F
    // toggles it for this run of the program.
    fastEdit_ = settings_.fastEdit() != 0;
    edit_.Read(JoinPath(currentDirectory_, EditSettings::kFileName));
    keys_.SetNoteFileOpen(false);
    // Playback choices live in the suite's own settings file.
    SuiteSettings suite;
    std::string error;
    // A settings file that is there but cannot be read leaves the playback defaults.
    if (!suite.Load(SuiteSettings::DefaultPath(), &error))
        ui_.Tell(kErrorCaption, "Unable to read " + std::string(kSuiteSettingsFileName) + ": " + error, Icon::Warning);
    playback_.Load(suite);
    ApplyPlayback();
}

void NotesViewer::ApplyPlayback() {
    session_.audio().SetSpeedTenths(playback_.speedTenths);
    session_.audio().SetRewindSeconds(playback_.rewindSeconds);
    keys_.SetPlaybackKeys(playback_.Keys());
}

void NotesViewer::SavePlayback() {
    // Read afresh so that what another program stored there meanwhile is kept.
    const std::string path = SuiteSettings::DefaultPath();
    SuiteSettings suite;
    std::string error;
    // A file that is there but cannot be read is not written over: its other settings
    // would be lost.
    if (!suite.Load(path, &error)) {
        ui_.Tell(kErrorCaption, "Unable to read " + std::string(kSuiteSettingsFileName) + ": " + error, Icon::Error);
        return;
    }
    playback_.Store(suite);
    if (!suite.Save(path, &error))
        ui_.Tell(kErrorCaption, "Unable to write " + std::string(kSuiteSettingsFileName) + ": " + error, Icon::Error);
}

void NotesViewer::ChangeSpeed(int tenths) {
    tenths = std::clamp(tenths, kMinSpeedTenths, kMaxSpeedTenths);
    if (tenths == playback_.speedTenths) return;
    playback_.speedTenths = tenths;
    session_.audio().SetSpeedTenths(tenths);
    window_.StatusChanged();
    SavePlayback();
}

void NotesViewer::SkipSound(int seconds) {
    // Skipping while nothing plays does nothing, and there is nothing to tell.
    (void)session_.audio().Skip(seconds);
}

std::string NotesViewer::StatusSpeed() const {
    return session_.open() ? SpeedStatusText(playback_.speedTenths) : std::string();
}

void NotesViewer::SaveSettings() {
    // Write reports failure as 0. The settings in memory stay as they are, so the session goes on
    // with them.
    if (settings_.Write(JoinPath(currentDirectory_, StenoSettings::kFileName)) == 0)
        ui_.Tell(kErrorCaption, "Unable to write STENO.ATF.", Icon::Error);
}

// ---------------------------------------------------------------------------------
// Open and Close

void NotesViewer::Open() {
    if (session_.open()) Close();
    std::string lastJob, lastCode;
    FindCurrentJob(currentDirectory_, lastJob, lastCode);
    // The last job pre-fills the name: its note file when it is there, so Enter alone
    // opens it.
    std::string initial = PreselectedJobFile(currentDirectory_, lastJob, {".not"});
    std::string path = ui_.ChooseOpenFile("Open Note File", "Note Files (*.not)|*.not", initial);
    if (path.empty()) return;
    // A job that does not open was told why (or the reporter chose not to go on); the
    // window stays without a note file.
    (void)LoadJob(path);
}

bool NotesViewer::LoadJob(const std::string& notePath) {
    settings_.setPdfFileName("");
    if (!session_.Load(notePath)) return false;

    keys_.SetNoteFileOpen(true);
    const bool translation = settings_.showTranslation() != 0;
    if (!session_.audio().hasTimeStamps()) settings_.setShowTimeStampColumn(0);
    if (!session_.audio().hasAvsync()) settings_.setShowAvsyncColumn(0);
    session_.translator().enabled = translation;
    search_.ClearEnglish();
    window_.Opened(translation);
    return true;
}

void NotesViewer::Close() {
    if (!session_.open()) return;
    const bool personalUpdated = session_.Close(settings_.updatePersonalDictionary() != 0);
    keys_.SetNoteFileOpen(false);
    window_.Closed();
    findStenoShown_ = false;
    // The window shows the closed state at once: behind the closing message, and
    // behind the dialogs of an Open that closed the file first.
    dialogs_.StateChanged();
    if (personalUpdated) ui_.Tell("Quorvanta - Update", "Personal Dictionary Updated.", Icon::Information);
}

bool NotesViewer::RequestClose() {
    if (!session_.open()) {
        quit_ = true;
        return true;
    }
    Answer a = ui_.Ask("Quorvanta - Confirm Exit", "Are you sure you want to exit?", Buttons::YesNo, Answer::No,
                       Icon::Question);
    if (a != Answer::Yes) return false;
    Close();
    quit_ = true;
    return true;
}

// ---------------------------------------------------------------------------------
// Commands

bool NotesViewer::Key(const KeyPress& key) {
    bool consumed = false;
    auto cmd = keys_.Press(key, &consumed);
    if (cmd) Run(*cmd);
    // Reports whether the key was used up, not whether a command ran: Ctrl+K alone is consumed but
    // gives no command yet. Press is given the flag for exactly this difference.
    return consumed;
}

void NotesViewer::Run(int command) {
    const CommandRow* row = FindCommand(command);
    // Without a note file only the commands of the first menus run.
    if (!row || (!session_.open() && !row->withoutNoteFile)) return;
    if (row->run)
        row->run(*this);
    else if (row->helpContext)
        dialogs_.Help(row->helpContext);
}

void NotesViewer::ExitCommand() {
    // Answered No, the program goes on as it was; there is nothing to tell.
    (void)RequestClose();
}

void NotesViewer::GoToCommand() {
    GoToModel model;
    int fold = search_.fold;
    if (auto chosen = dialogs_.GoTo(model, session_.notes().FoldCount(), fold)) {
        if (*chosen == kCmdMoveToFold) search_.fold = fold;
        Run(*chosen);
    }
}

void NotesViewer::FoldNumberCommand() {
    if (auto fold = dialogs_.FoldNumber(session_.notes().FoldCount())) {
        search_.fold = *fold;
        window_.MoveToFold(*fold);
    }
}

void NotesViewer::PlaybackSpeed() {
    PlaybackSpeedModel model;
    model.tenths = playback_.speedTenths;
    if (dialogs_.PlaybackSpeed(model)) ChangeSpeed(model.tenths);
}

void NotesViewer::SyncOffset() {
    SyncOffsetModel model;
    model.milliseconds = std::to_string(session_.audio().syncOffsetMs());
    int64_t ms = 0;
    // The dialog checked the range; an offset that cannot be stored for the job was told
    // there, and the sound keeps the offset it had.
    if (dialogs_.SyncOffset(model, ms)) (void)session_.audio().SetSyncOffset(ms);
}

void NotesViewer::PlaybackOptions() {
    PlaybackOptionsModel model;
    model.Init(playback_);
    if (dialogs_.PlaybackOptions(model, playback_)) {
        ApplyPlayback();
        SavePlayback();
    }
}

void NotesViewer::NoteFileInfoCommand() {
    dialogs_.ShowNoteFileInfo(
        GetNoteFileInfo(session_.notes(), session_.audio().hasTimeStamps(), session_.audio().hasAvsync()));
}

void NotesViewer::ExportRtfCreCommand() {
    // The export tells its outcome, made or not.
    (void)ExportRtfCreNotes(session_.notes(), RtfCreOutputPath(session_.notes()), TodayLocal(), ui_);
}

void NotesViewer::ChangeReporterCodeCommand() {
    if (ChangeReporterCode(session_.notes(), session_.infoDirectory(), ui_)) {
        window_.StatusChanged();
        window_.Invalidate();
    }
}

void NotesViewer::MergeCommand() {
    if (MergeNoteFile(session_.notes(), ui_)) {
        window_.Clamp();
        window_.Invalidate();
        window_.StatusChanged();
    }
}

void NotesViewer::ToggleTranslation() {
    const bool on = !window_.translation();
    session_.translator().enabled = on;
    window_.SetTranslation(on);
}

void NotesViewer::ToggleSetting(int32_t (StenoSettings::*get)() const, void (StenoSettings::*set)(int32_t)) {
    (settings_.*set)((settings_.*get)() ? 0 : 1);
    window_.Invalidate();
    SaveSettings();
}

void NotesViewer::Preferences() {
    PreferencesModel model;
    model.Init(settings_, edit_);
    // The dialog shows the Fast Edit in use (Ctrl+O F may have toggled it), and OK
    // puts the ticked value in use at once as well as storing it.
    model.fastEdit = fastEdit_;
    if (!dialogs_.Preferences(model)) return;
    bool editChanged = model.Store(settings_, edit_);
    fastEdit_ = model.fastEdit;
    SaveSettings();
    if (editChanged && edit_.Write(JoinPath(currentDirectory_, EditSettings::kWriteName)) == 0)
        ui_.Tell(kErrorCaption, "Unable to write EDIT.ATF.", Icon::Error);
}

void NotesViewer::Fonts() {
    std::string face = settings_.displayFontFace();
    if (!dialogs_.ChooseDisplayFont(face)) return;
    settings_.setDisplayFontFace(face.substr(0, 31));
    SaveSettings();
    window_.Invalidate();
}

void NotesViewer::AddToJobDictionary(int digit) {
    JobRecord record;
    if (!TakeStrokesForJobDictionary(session_.notes(), window_.caret(), digit, record)) return;
    JobDictDialog dialog;
    dialog.Open(record, session_.loadedPersonal(), session_.jobDatabase(), session_.ignoreNumberBar(),
                settings_.addToPersonalByDefault() != 0);
    if (!dialogs_.AddToJobDictionary(dialog)) return;
    if (dialog.Ok(session_.jobDatabase(), session_.batch(), settings_.updatePersonalDictionary() != 0,
                  session_.jobState(), ui_) == JobDictDialog::Outcome::Cancelled)
        return;
    window_.Invalidate();
    if (HomeSearchAfterAdding(window_.translation(), fastEdit_)) NextHomeStop();
}

void NotesViewer::ShowBreakTimes() {
    if (!session_.audio().hasTimeStamps()) {
        ui_.Tell("Quorvanta - No Time Stamps", "There are no time stamps for this note file.", Icon::Information);
        return;
    }
    dialogs_.BreakTimes(
        BreaksReport(session_.notes(), session_.audio().times().time, session_.special(), BreakSettingsFrom(edit_)));
}

// ---------------------------------------------------------------------------------
// State shown by the window

bool NotesViewer::SoundMenuEnabled() const { return session_.open() && session_.audio().soundMenuEnabled(); }

bool NotesViewer::Enabled(int command) const {
    const CommandRow* row = FindCommand(command);
    if (!row) return false;
    if (!session_.open()) return row->withoutNoteFile;
    return !row->enabled || row->enabled(*this);
}

bool NotesViewer::Checked(int command) const {
    const CommandRow* row = FindCommand(command);
    return session_.open() && row && row->checked && row->checked(*this);
}

std::string NotesViewer::MenuText(int command) const {
    const CommandRow* row = FindCommand(command);
    const char* text = row ? row->MenuText(menuSet()) : nullptr;
    if (!text) return std::string();
    std::string out = text;
    // The playback commands of the reporter's keys show the key chosen.
    if (row->menuShowsPlaybackKey && row->playbackKey) {
        const std::string& key = playback_.keys[static_cast<size_t>(*row->playbackKey)];
        if (!key.empty()) out += "\t" + key;
    }
    return out;
}

std::string NotesViewer::Title() const {
    if (!session_.open()) return kProgramTitle;
    return "  View Notes - " + session_.notes().jobName;
}

std::string NotesViewer::StatusReporter() const { return "  RC=" + session_.notes().reporterCode; }

std::string NotesViewer::MenuHelp(int command) {
    std::string s = CommandString(command);
    // Short help texts are filled up to 120 characters; longer ones are not cut.
    if (s.size() < 120) s.append(120 - s.size(), ' ');
    return s;
}

// ---------------------------------------------------------------------------------
// The window of records

void NotesViewer::MarkBegin() {
    NoteFile& notes = session_.notes();
    const int caret = window_.caret();
    notes.markBegin = caret;
    if (notes.markEnd < 0 || notes.markEnd < caret) notes.markEnd = caret;
    window_.StatusChanged();
}

void NotesViewer::MarkEnd() {
    NoteFile& notes = session_.notes();
    const int caret = window_.caret();
    notes.markEnd = caret;
    if (notes.markBegin < 0 || notes.markBegin > caret) notes.markBegin = caret;
    window_.StatusChanged();
}

void NotesViewer::ClearMarks() {
    session_.notes().markBegin = session_.notes().markEnd = -1;
    window_.StatusChanged();
    window_.Invalidate();
}

void NotesViewer::DeleteAtCaret() {
    NoteFile& notes = session_.notes();
    const int caret = window_.caret();
    if (caret < window_.top() + window_.rows() && caret < notes.LastStroke())
        notes.records[static_cast<size_t>(caret)].flags |= kNoteDeleted;
}

void NotesViewer::Click(int x, int y) {
    if (!session_.open()) return;
    int key = window_.layout().FunctionKeyAt(x, y);
    if (key >= 0 && FunctionKeysShown()) {
        Run(FunctionKeys()[static_cast<size_t>(key)].command);
        return;
    }
    window_.Click(x, y);
}

}  // namespace qv::viewer
