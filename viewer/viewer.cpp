#include "viewer/viewer.h"

#include <algorithm>
#include <cstdio>

#include "audio/notebreaks.h"
#include "audio/soundoutput.h"
#include "audio/timetexts.h"
#include "common/files.h"
#include "common/format.h"
#include "common/ui.h"
#include "notes/addstrokes.h"
#include "notes/batchupdate.h"
#include "notesexport/rtfcre.h"

namespace qv::viewer {

std::string RowView::AccessibleText() const {
    if (record < 0) return std::string();
    std::vector<std::string> parts;
    std::string n = number;
    n.erase(0, n.find_first_not_of(' '));
    // A 6-character number is a stroke number, a shorter one a fold number.
    if (!n.empty()) parts.push_back((number.size() == 6 ? "Stroke " : "Fold ") + n);
    // The stroke in the steno letters a reporter reads ("STKPW", "KWR-", "-T"): the
    // untranslate form without its brackets (which passes over column 0, where the
    // translation mark stands).
    std::string steno = BracketedForm(ParseColumns(stroke), false);
    if (steno.size() >= 2 && steno.front() == '[' && steno.back() == ']') steno = steno.substr(1, steno.size() - 2);
    if (!steno.empty()) parts.push_back(steno);
    if (!stroke.empty() && stroke[0] == 'D') parts.push_back("deleted");
    if (!stroke.empty() && stroke[0] == 'J') parts.push_back("job dictionary");
    if (!translation.empty()) parts.push_back(translation);
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string RowView::AccessiblePosition() const {
    if (record < 0) return std::string();
    return StringPrintf("Fold %d, stroke %d", NoteFile::FoldOf(record), record + 1);
}

NotesViewer::NotesViewer(UserInterface& ui, ViewerDialogs& dialogs, SoundOutput& output, std::string currentDirectory)
    : ui_(ui), dialogs_(dialogs), currentDirectory_(std::move(currentDirectory)),
      audio_(std::make_unique<JobAudio>(ui, output)) {
    layout_ = ComputeLayout(layoutInput_);
}

NotesViewer::~NotesViewer() {
    if (open_) {
        // Leaving without Close (the program is being torn down): free what is held,
        // and remove the temporary job database.
        audio_->Close();
        batch_.Close();
        jobDb_.Close(ui_);
    }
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
    audio_->SetSpeedTenths(playback_.speedTenths);
    audio_->SetRewindSeconds(playback_.rewindSeconds);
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
    audio_->SetSpeedTenths(tenths);
    statusChanged_ = true;
    SavePlayback();
}

std::string NotesViewer::StatusSpeed() const { return open_ ? SpeedStatusText(playback_.speedTenths) : std::string(); }

void NotesViewer::SaveSettings() {
    if (settings_.Write(JoinPath(currentDirectory_, StenoSettings::kFileName)) == 0)
        ui_.Tell(kErrorCaption, "Unable to write STENO.ATF.", Icon::Error);
}

// ---------------------------------------------------------------------------------
// Open and Close

void NotesViewer::Open() {
    if (open_) Close();
    std::string lastJob, lastCode;
    FindCurrentJob(currentDirectory_, lastJob, lastCode);
    // The last job pre-fills the name: its note file when it is there, so Enter alone
    // opens it.
    std::string initial = PreselectedJobFile(currentDirectory_, lastJob, {".not"});
    std::string path = ui_.ChooseOpenFile("Open Note File", "Note Files (*.not)|*.not", initial);
    if (path.empty()) return;
    LoadJob(path);
}

bool NotesViewer::LoadJob(const std::string& notePath) {
    std::string name = FileNameOf(notePath);
    std::string jobName = name.substr(0, name.find('.'));
    std::string directory = DirectoryOf(notePath);
    if (directory.empty()) directory = currentDirectory_;

    settings_.setPdfFileName("");
    jobState_ = JobDictionaryState();
    jobState_.directory = directory;
    jobState_.jobName = jobName;
    jobDb_.Create(jobState_.JobPath(), ui_);

    ChooseJobDictionaryDialog choose;
    choose.Init(jobState_, ui_);
    if (!dialogs_.ChooseJobDictionary(choose, jobState_, jobDb_)) {
        jobDb_.Close(ui_);
        return false;
    }

    // The reporter's information file, named by the code in the note file's header.
    std::string code = ReadReporterCode(directory, jobName);
    std::string notePathResolved = JoinPath(directory, jobName + ".NOT");
    infoLoaded_ = LoadReporterInfo(notePathResolved, code, info_, ui_);
    if (!infoLoaded_) {
        if (infoDirectory_.empty()) infoDirectory_ = currentDirectory_;
        switch (AskAboutMissingInfoFile(directory, jobName, code, infoDirectory_, ui_)) {
            case MissingInfoOutcome::ContinueWithout:
                InitInfoRecord(info_);
                break;
            case MissingInfoOutcome::CodeChanged:
                infoLoaded_ = OpenInfoFile("", JoinPath(infoDirectory_, code), info_, ui_) ||
                              LoadReporterInfo(notePathResolved, code, info_, ui_);
                if (!infoLoaded_) InitInfoRecord(info_);
                break;
            case MissingInfoOutcome::CloseJob:
                CloseFailedOpen();
                return false;
        }
    }
    StoreCurrentJob(currentDirectory_, jobName, code);

    // The personal dictionary: the name the information file gives, else the code.
    personalName_ = infoLoaded_ ? info_.personalDictionaryName() : std::string();
    if (personalName_.empty()) personalName_ = code;
    // The reporter's files live in the current directory; a job opened from another
    // directory may keep its own copy beside the notes.
    personalBase_ = JoinPath(currentDirectory_, personalName_);
    if (!FileExists(ResolveFileName(personalBase_ + ".PER")) &&
        FileExists(ResolveFileName(JoinPath(directory, personalName_) + ".PER")))
        personalBase_ = JoinPath(directory, personalName_);
    personal_.fileName = ResolveFileName(personalBase_ + ".PER");
    LoadBlockDictionary(personal_, ui_);

    special_.Reset();
    if (personal_.loaded) {
        special_.Collect(personal_);
    } else {
        Answer a = ui_.Ask("Quorvanta - PER Error ",
                           " Unable to find the personal dictionary.\nIs this the correct reporter code? ", Buttons::YesNo,
                           Answer::No, Icon::Question);
        if (a != Answer::Yes) {
            CloseFailedOpen();
            return false;
        }
    }

    char mode = infoLoaded_ ? info_.correctionMode() : '0';
    if (!LoadNoteFile(notes_, directory, jobName, mode, ui_)) {
        UnloadBlockDictionary(personal_);
        CloseFailedOpen();
        return false;
    }
    notes_.reporterCode = code;

    // Time stamps, AVSync times and the recording.
    audio_->Load(jobState_.JobPath());
    batch_.Open(ResolveFileName(personalBase_ + ".BTH"));

    keys_.SetNoteFileOpen(true);
    translation_ = settings_.showTranslation() != 0;
    if (!audio_->hasTimeStamps()) settings_.setShowTimeStampColumn(0);
    if (!audio_->hasAvsync()) settings_.setShowAvsyncColumn(0);

    translator_.personal = &personal_;
    translator_.job = &jobDb_;
    translator_.ignoreNumberBar = infoLoaded_ && info_.ignoreNumberBar() == 'Y';
    translator_.enabled = translation_;

    top_ = 0;
    caret_ = 0;
    notes_.markBegin = notes_.markEnd = -1;
    open_ = true;
    search_.ClearEnglish();

    if (jobState_.HasDictionary() && !jobState_.appended) LoadChosenJobDictionary(jobState_, jobDb_, ui_);
    rowTexts_.Clear();
    fullRepaint_ = true;
    statusChanged_ = true;
    return true;
}

void NotesViewer::CloseFailedOpen() { jobDb_.Close(ui_); }

void NotesViewer::Close() {
    if (!open_) return;
    if (audio_->player().playing()) audio_->Stop();
    if (jobState_.changed) {
        dialogs_.Busy(true);
        jobDb_.SaveToJobDictionaryFile(jobState_.JobPath(), jobState_.header, ui_);
        dialogs_.Busy(false);
    }
    jobDb_.Close(ui_);
    bool personalUpdated = false;
    if (settings_.updatePersonalDictionary() && jobState_.personalBatchAdded) {
        dialogs_.Busy(true);
        MergeCounts counts;
        batch_.Close();
        RunPersonalBatchUpdate(personalBase_, counts, ui_);
        dialogs_.Busy(false);
        personalUpdated = counts.read >= 1;
    }
    keys_.SetNoteFileOpen(false);
    batch_.Close();
    notes_.Free();
    audio_->Close();
    UnloadBlockDictionary(personal_);
    special_.Reset();
    translator_.personal = nullptr;
    translator_.job = nullptr;
    rowTexts_.Clear();
    painted_.clear();
    open_ = false;
    findStenoShown_ = false;
    fullRepaint_ = true;
    statusChanged_ = true;
    // The window shows the closed state at once: behind the closing message, and
    // behind the dialogs of an Open that closed the file first.
    dialogs_.StateChanged();
    if (personalUpdated) ui_.Tell("Quorvanta - Update", "Personal Dictionary Updated.", Icon::Information);
}

bool NotesViewer::RequestClose() {
    if (!open_) {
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
    return consumed;
}

void NotesViewer::Run(int command) {
    const CommandRow* row = FindCommand(command);
    // Without a note file only the commands of the first menus run.
    if (!row || (!open_ && !row->withoutNoteFile)) return;
    if (row->run) row->run(*this);
    else if (row->helpContext) dialogs_.Help(row->helpContext);
}

void NotesViewer::ExitCommand() {
    // Answered No, the program goes on as it was; there is nothing to tell.
    (void)RequestClose();
}

void NotesViewer::GoToCommand() {
    GoToModel model;
    int fold = search_.fold;
    if (auto chosen = dialogs_.GoTo(model, notes_.FoldCount(), fold)) {
        if (*chosen == kCmdMoveToFold) search_.fold = fold;
        Run(*chosen);
    }
}

void NotesViewer::FoldNumberCommand() {
    if (auto fold = dialogs_.FoldNumber(notes_.FoldCount())) {
        search_.fold = *fold;
        MoveToFold(*fold);
    }
}

void NotesViewer::CaretToTop() {
    caret_ = top_;
    AfterMove();
}

void NotesViewer::CaretToBottom() {
    caret_ = bottom();
    AfterMove();
}

void NotesViewer::PlaybackSpeed() {
    PlaybackSpeedModel model;
    model.tenths = playback_.speedTenths;
    if (dialogs_.PlaybackSpeed(model)) ChangeSpeed(model.tenths);
}

void NotesViewer::SyncOffset() {
    SyncOffsetModel model;
    model.milliseconds = std::to_string(audio_->syncOffsetMs());
    int64_t ms = 0;
    if (dialogs_.SyncOffset(model, ms)) audio_->SetSyncOffset(ms);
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
    dialogs_.ShowNoteFileInfo(GetNoteFileInfo(notes_, audio_->hasTimeStamps(), audio_->hasAvsync()));
}

void NotesViewer::ExportRtfCreCommand() { ExportRtfCreNotes(notes_, RtfCreOutputPath(notes_), TodayLocal(), ui_); }

void NotesViewer::ChangeReporterCodeCommand() {
    if (infoDirectory_.empty()) infoDirectory_ = currentDirectory_;
    if (ChangeReporterCode(notes_, infoDirectory_, ui_)) {
        statusChanged_ = true;
        fullRepaint_ = true;
    }
}

void NotesViewer::MergeCommand() {
    if (MergeNoteFile(notes_, ui_)) {
        Clamp();
        fullRepaint_ = true;
        statusChanged_ = true;
    }
}

void NotesViewer::ToggleTranslation() {
    translation_ = !translation_;
    translator_.enabled = translation_;
    if (!translation_) rowTexts_.Clear();
    fullRepaint_ = true;
}

void NotesViewer::ToggleSetting(int32_t (StenoSettings::*get)() const, void (StenoSettings::*set)(int32_t)) {
    (settings_.*set)((settings_.*get)() ? 0 : 1);
    fullRepaint_ = true;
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
    fullRepaint_ = true;
}

void NotesViewer::AddToJobDictionary(int digit) {
    JobRecord record;
    if (!TakeStrokesForJobDictionary(notes_, caret_, digit, record)) return;
    JobDictDialog dialog;
    dialog.Open(record, personal_.loaded ? &personal_ : nullptr, jobDb_, translator_.ignoreNumberBar,
                settings_.addToPersonalByDefault() != 0);
    if (!dialogs_.AddToJobDictionary(dialog)) return;
    if (dialog.Ok(jobDb_, batch_, settings_.updatePersonalDictionary() != 0, jobState_, ui_) ==
        JobDictDialog::Outcome::Cancelled)
        return;
    fullRepaint_ = true;
    if (HomeSearchAfterAdding(translation_, fastEdit_)) NextHomeStop();
}

void NotesViewer::ShowBreakTimes() {
    if (!audio_->hasTimeStamps()) {
        ui_.Tell("Quorvanta - No Time Stamps", "There are no time stamps for this note file.", Icon::Information);
        return;
    }
    dialogs_.BreakTimes(BreaksReport(notes_, audio_->times().time, special_, BreakSettingsFrom(edit_)));
}

// ---------------------------------------------------------------------------------
// State shown by the window

bool NotesViewer::SoundMenuEnabled() const { return open_ && audio_->soundMenuEnabled(); }

bool NotesViewer::Enabled(int command) const {
    const CommandRow* row = FindCommand(command);
    if (!row) return false;
    if (!open_) return row->withoutNoteFile;
    return !row->enabled || row->enabled(*this);
}

bool NotesViewer::Checked(int command) const {
    const CommandRow* row = FindCommand(command);
    return open_ && row && row->checked && row->checked(*this);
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
    if (!open_) return kProgramTitle;
    return "  View Notes - " + notes_.jobName;
}

std::string NotesViewer::StatusReporter() const { return "  RC=" + notes_.reporterCode; }

std::string NotesViewer::StatusPosition() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "  Fold: %d of %d       Stroke: %d of %d", NoteFile::FoldOf(caret_),
                  notes_.FoldCount(), caret_ + 1, notes_.StrokeCount());
    return buf;
}

std::string NotesViewer::StatusMarks() const {
    // An unset mark keeps its place in the status text as blanks.
    auto part = [](const char* label, int mark) {
        std::string s = StringPrintf("%s%d-%.2d", label, NoteFile::FoldOf(std::max(mark, 0)),
                                     NoteFile::PositionInFold(std::max(mark, 0)));
        if (mark < 0) s.assign(s.size(), ' ');
        return s;
    };
    return part(" Beg Fold: ", notes_.markBegin) + part("       End Fold: ", notes_.markEnd);
}

std::string NotesViewer::MenuHelp(int command) {
    std::string s = CommandString(command);
    if (s.size() < 120) s.append(120 - s.size(), ' ');
    return s;
}

HeaderView NotesViewer::Header() const {
    HeaderView h;
    h.legendNumbers = std::string(kLegendNumbers);
    h.legendKeys = std::string(kLegendKeys);
    bool strokeNumbers = settings_.showStrokeNumbers() != 0;
    h.number = strokeNumbers ? "Stroke" : " Fold";
    h.numberColour = strokeNumbers ? kGreen : kRed;
    h.numberUnder = "  Nbr";
    if (settings_.showTimeStampColumn()) {
        h.time1 = "  Time  ";
        h.time2 = " Stamps ";
    }
    if (translation_) h.translation = "Translation";
    if (settings_.showAvsyncColumn()) {
        h.avsync1 = "  AVSync";
        h.avsync2 = "   Time ";
    }
    return h;
}

// ---------------------------------------------------------------------------------
// The window of records

void NotesViewer::SetLayout(const LayoutInput& in) {
    LayoutInput adjusted = in;
    adjusted.functionKeys = in.functionKeys;
    bool changed = !(adjusted.width == layoutInput_.width && adjusted.height == layoutInput_.height &&
                     adjusted.charWidth == layoutInput_.charWidth && adjusted.lineHeight == layoutInput_.lineHeight &&
                     adjusted.toolBarHeight == layoutInput_.toolBarHeight &&
                     adjusted.functionKeys == layoutInput_.functionKeys);
    layoutInput_ = adjusted;
    layout_ = ComputeLayout(adjusted);
    if (changed) {
        fullRepaint_ = true;
        statusChanged_ = true;
        if (open_) {
            // The caret stays on its stroke: a window that became shorter scrolls so
            // that the caret is its bottom row, one that grew is clamped at the end.
            Clamp();
            if (caret_ > top_ + layout_.rows) {
                top_ = caret_ - layout_.rows;
                Clamp();
            }
            caret_ = std::clamp(caret_, top_, bottom());
        }
    }
}

int NotesViewer::bottom() const {
    if (!open_ || notes_.records.empty()) return 0;
    return std::min(top_ + layout_.rows, notes_.LastStroke());
}

void NotesViewer::Clamp() {
    int last = notes_.LastStroke();
    if (last < 0) {
        top_ = caret_ = 0;
        return;
    }
    if (last <= layout_.rows) {
        top_ = 0;
    } else {
        top_ = std::clamp(top_, 0, last - layout_.rows);
    }
    caret_ = std::clamp(caret_, 0, last);
}

void NotesViewer::AfterMove() {
    caret_ = std::clamp(caret_, top_, bottom());
    statusChanged_ = true;
}

void NotesViewer::ShowRecord(int r) {
    if (r > top_ + layout_.rows) {
        top_ = r - layout_.rows;
        Clamp();
        caret_ = bottom();
    } else {
        if (r < top_) {
            top_ = r;
            Clamp();
        }
        caret_ = r;
    }
    AfterMove();
}

void NotesViewer::RowDown() {
    int last = notes_.LastStroke();
    if (caret_ < top_ + layout_.rows && caret_ < last) {
        ++caret_;
    } else if (bottom() < last) {
        ++top_;
        ++caret_;
    }
    AfterMove();
}

void NotesViewer::RowUp() {
    if (caret_ > top_) {
        --caret_;
    } else if (top_ > 0) {
        --top_;
        --caret_;
    }
    AfterMove();
}

void NotesViewer::PageDown() {
    if (notes_.StrokeCount() <= layout_.rows) return;
    int row = caret_ - top_;
    top_ += layout_.rows;
    Clamp();
    caret_ = std::min(top_ + row, notes_.LastStroke());
    AfterMove();
}

void NotesViewer::PageUp() {
    if (notes_.StrokeCount() <= layout_.rows) return;
    int row = caret_ - top_;
    top_ -= layout_.rows;
    Clamp();
    caret_ = std::min(top_ + row, notes_.LastStroke());
    AfterMove();
}

void NotesViewer::ScrollForward() {
    if (bottom() < notes_.LastStroke()) {
        ++top_;
        ++caret_;
    }
    AfterMove();
}

void NotesViewer::ScrollBack() {
    if (top_ > 0) {
        --top_;
        --caret_;
    }
    AfterMove();
}

void NotesViewer::BeginningOfFile() {
    if (!IsWindowLong()) return;
    top_ = caret_ = 0;
    AfterMove();
}

void NotesViewer::EndOfFile() {
    if (!IsWindowLong()) return;
    top_ = notes_.LastStroke() - layout_.rows;
    Clamp();
    caret_ = notes_.LastStroke();
    AfterMove();
}

void NotesViewer::MoveToFold(int fold) {
    if (fold < 1 || fold > notes_.FoldCount() || !IsWindowLong()) return;
    int first = (fold - 1) * kFoldSize;
    top_ = first;
    Clamp();
    caret_ = first;
    AfterMove();
}

void NotesViewer::MarkBegin() {
    notes_.markBegin = caret_;
    if (notes_.markEnd < 0 || notes_.markEnd < caret_) notes_.markEnd = caret_;
    statusChanged_ = true;
}

void NotesViewer::MarkEnd() {
    notes_.markEnd = caret_;
    if (notes_.markBegin < 0 || notes_.markBegin > caret_) notes_.markBegin = caret_;
    statusChanged_ = true;
}

void NotesViewer::ClearMarks() {
    notes_.markBegin = notes_.markEnd = -1;
    statusChanged_ = true;
    fullRepaint_ = true;
}

void NotesViewer::DeleteAtCaret() {
    if (caret_ < top_ + layout_.rows && caret_ < notes_.LastStroke())
        notes_.records[static_cast<size_t>(caret_)].flags |= kNoteDeleted;
}

void NotesViewer::Click(int x, int y) {
    if (!open_) return;
    int key = layout_.FunctionKeyAt(x, y);
    if (key >= 0 && FunctionKeysShown()) {
        Run(FunctionKeys()[static_cast<size_t>(key)].command);
        return;
    }
    if (layout_.InStrokeColumn(x, y)) {
        int row = layout_.RowAt(y);
        if (row >= 0 && top_ + row <= notes_.LastStroke()) {
            caret_ = top_ + row;
            AfterMove();
        }
    }
}

void NotesViewer::Wheel(int steps) {
    if (!open_) return;
    for (; steps > 0; --steps) RowUp();
    for (; steps < 0; ++steps) RowDown();
}

void NotesViewer::Translate() {
    if (!open_) return;
    if (!translation_) {
        rowTexts_.Clear();
        return;
    }
    // The bottom rows' outlines may reach past the window: look up to seven strokes
    // further so that the last row shows what the whole outline means.
    int last = bottom();
    for (int strokes = 0; last < notes_.LastStroke() && strokes < StenoOutline::kMaxStrokes - 1;) {
        ++last;
        const NoteRecord& rec = notes_.records[static_cast<size_t>(last)];
        if (!rec.IsDeleted() && !rec.IsStenoMark()) ++strokes;
    }
    translator_.TranslateRange(notes_, top_, last, top_, rowTexts_);
}

RowView NotesViewer::ComposeRow(int row) const {
    RowView v;
    int r = top_ + row;
    bool inNotes = open_ && r <= notes_.LastStroke() && r >= 0;
    bool strokeNumbers = settings_.showStrokeNumbers() != 0;
    if (!inNotes) {
        v.stroke = std::string(kStrokeColumns, ' ');
        return v;
    }
    v.record = r;
    const NoteRecord& rec = notes_.records[static_cast<size_t>(r)];
    if (strokeNumbers) {
        v.number = StringPrintf("%6d", r + 1);
        v.numberColour = kGreen;
    } else {
        v.number = r % kFoldSize == 0 ? StringPrintf("%5d", NoteFile::FoldOf(r)) : std::string(5, ' ');
        v.numberColour = kRed;
    }
    v.stroke = RenderStroke(rec.stroke);
    if (translation_) {
        if (rec.IsDeleted()) v.stroke[0] = 'D';
        else if (rec.flags & kNoteFromJob) v.stroke[0] = 'J';
        else if (rec.flags & kNoteTranslated) v.stroke[0] = '>';
    }
    v.strokeColour = rec.IsDeleted() ? kRed : kBlack;
    bool marked = notes_.markBegin >= 0 && notes_.markEnd >= 0 && notes_.markBegin <= r && r <= notes_.markEnd;
    if (marked) v.strokeBackground = kYellow;
    if (r == caret_) {
        v.caret = true;
        v.strokeBackground = kBlue;
        v.strokeColour = (notes_.markBegin == r && notes_.markEnd == r) ? kYellow : kWhite;
    }
    int above = caret_ - r;  // rows above the caret
    if (above >= 0 && above < 8) v.count = StringPrintf("%2d", above + 1);
    if (settings_.showTimeStampColumn() && audio_->hasTimeStamps()) v.time = TimeStampText(audio_->times().time, r);
    if (row < TranslationRows::kRows && translation_) {
        v.translation = rowTexts_.text[static_cast<size_t>(row)];
        if (rec.flags & kNoteFromJob) v.translationColour = kBlue;
        else if ((rec.flags & kNoteMarked) || (!v.translation.empty() && v.translation[0] == '['))
            v.translationColour = kRed;
        else v.translationColour = kBlack;
    }
    if (settings_.showAvsyncColumn() && audio_->hasAvsync())
        v.avsync = AvsyncText(audio_->times().avsync, r, audio_->soundRate());
    return v;
}

std::vector<RowView> NotesViewer::Rows() {
    std::vector<RowView> out;
    if (!open_) return out;
    Translate();
    for (int row = 0; row <= layout_.rows; ++row) out.push_back(ComposeRow(row));
    return out;
}

PaneUpdate NotesViewer::TakeUpdate() {
    PaneUpdate u;
    std::vector<RowView> now = Rows();
    u.status = statusChanged_;
    statusChanged_ = false;
    int shift = top_ - paintedTop_;
    if (fullRepaint_ || painted_.size() != now.size() || std::abs(shift) >= static_cast<int>(now.size())) {
        u.full = true;
    } else {
        u.scroll = shift;
        for (size_t row = 0; row < now.size(); ++row) {
            int old = static_cast<int>(row) + shift;
            const RowView* before =
                old >= 0 && old < static_cast<int>(painted_.size()) ? &painted_[static_cast<size_t>(old)] : nullptr;
            if (before && *before == now[row]) continue;
            bool countOnly = false;
            if (before) {
                RowView a = *before, b = now[row];
                a.count = b.count;
                countOnly = a == b;
            }
            u.rows.push_back({static_cast<int>(row), countOnly});
        }
    }
    fullRepaint_ = false;
    painted_ = std::move(now);
    paintedTop_ = top_;
    return u;
}

}  // namespace qv::viewer
