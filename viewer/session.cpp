#include "viewer/session.h"

#include "audio/soundoutput.h"
#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "dictionaries/batchupdate.h"
#include "viewer/choosejobdict.h"
#include "viewer/dialogs.h"

namespace qv::viewer {

NoteSession::NoteSession(UserInterface& ui, ViewerDialogs& dialogs, SoundOutput& output, std::string currentDirectory)
    : ui_(ui), dialogs_(dialogs), currentDirectory_(std::move(currentDirectory)),
      audio_(std::make_unique<JobAudio>(ui, output)) {}

NoteSession::~NoteSession() {
    if (open_) {
        // Leaving without Close (the program is being torn down): free what is held,
        // and remove the temporary job database.
        audio_->Close();
        batch_.Close();
        jobDb_.Close(ui_);
    }
}

std::string& NoteSession::infoDirectory() {
    if (infoDirectory_.empty()) infoDirectory_ = currentDirectory_;
    return infoDirectory_;
}

bool NoteSession::Load(const std::string& notePath) {
    std::string name = FileNameOf(notePath);
    std::string jobName = name.substr(0, name.find('.'));
    std::string directory = DirectoryOf(notePath);
    if (directory.empty()) directory = currentDirectory_;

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
        switch (AskAboutMissingInfoFile(directory, jobName, code, infoDirectory(), ui_)) {
            case MissingInfoOutcome::ContinueWithout: InitInfoRecord(info_); break;
            case MissingInfoOutcome::CodeChanged:
                infoLoaded_ = OpenInfoFile("", JoinPath(infoDirectory_, code), info_, ui_) ||
                              LoadReporterInfo(notePathResolved, code, info_, ui_);
                if (!infoLoaded_) InitInfoRecord(info_);
                break;
            case MissingInfoOutcome::CloseJob: CloseFailedOpen(); return false;
        }
    }
    // The last job only pre-fills the name the next Open offers; a directory where it
    // cannot be kept costs nothing else, so its failure is not told.
    (void)StoreCurrentJob(currentDirectory_, jobName, code);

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
    // A dictionary that does not load is asked about below (personal_.loaded).
    (void)LoadBlockDictionary(personal_, ui_);

    special_.Reset();
    if (personal_.loaded) {
        special_.Collect(personal_);
    } else {
        Answer a = ui_.Ask("Quorvanta - PER Error ",
                           " Unable to find the personal dictionary.\nIs this the correct reporter code? ",
                           Buttons::YesNo, Answer::No, Icon::Question);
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
    const std::string batchName = personalBase_ + ".BTH";
    if (!batch_.Open(ResolveFileName(batchName)))
        ui_.Tell(kErrorCaption,
                 "Unable to open " + FileNameOf(batchName) +
                     ". Words added to the job dictionary cannot be kept for the personal dictionary.",
                 Icon::Warning);

    translator_.personal = &personal_;
    translator_.job = &jobDb_;
    translator_.ignoreNumberBar = infoLoaded_ && info_.ignoreNumberBar() == 'Y';
    notes_.markBegin = notes_.markEnd = -1;
    open_ = true;

    // Nothing to load (no job dictionary, or one appended) is no failure, and a load
    // that fails was told there.
    if (jobState_.HasDictionary() && !jobState_.appended) (void)LoadChosenJobDictionary(jobState_, jobDb_, ui_);
    return true;
}

void NoteSession::CloseFailedOpen() { jobDb_.Close(ui_); }

bool NoteSession::Close(bool updatePersonal) {
    if (!open_) return false;
    if (audio_->player().playing()) audio_->Stop();
    if (jobState_.changed) {
        dialogs_.Busy(true);
        // A job dictionary that cannot be written is told there (with its name).
        (void)jobDb_.SaveToJobDictionaryFile(jobState_.JobPath(), jobState_.header, ui_);
        dialogs_.Busy(false);
    }
    jobDb_.Close(ui_);
    bool personalUpdated = false;
    if (updatePersonal && jobState_.personalBatchAdded) {
        dialogs_.Busy(true);
        MergeCounts counts;
        batch_.Close();
        // A failed update is told there; the batch file keeps the words for the next one.
        (void)RunPersonalBatchUpdate(personalBase_, counts, ui_);
        dialogs_.Busy(false);
        personalUpdated = counts.read >= 1;
    }
    batch_.Close();
    notes_.Free();
    audio_->Close();
    UnloadBlockDictionary(personal_);
    special_.Reset();
    translator_.personal = nullptr;
    translator_.job = nullptr;
    open_ = false;
    return personalUpdated;
}

Translator NoteSession::SearchTranslator() const {
    Translator searcher;
    searcher.personal = translator_.personal;
    searcher.job = translator_.job;
    searcher.ignoreNumberBar = translator_.ignoreNumberBar;
    searcher.enabled = true;
    return searcher;
}

}  // namespace qv::viewer
