// The open note file of the notes viewer and the engines it owns: the notes, the
// reporter's information record, the personal dictionary and its special outlines, the
// job database with the job dictionary's state, the batch file of personal dictionary
// updates, the recording with its stroke times, and the translator over the
// dictionaries. Load and Close are the Open and Close sequences; between them the
// viewer's commands change the session through its functions.
#pragma once

#include <memory>
#include <string>

#include "audio/jobaudio.h"
#include "common/infofile.h"
#include "dictionaries/batchfile.h"
#include "dictionaries/dictionary.h"
#include "dictionaries/jobdb.h"
#include "dictionaries/translate.h"
#include "strokes/notefile.h"
#include "viewer/jobdictstate.h"

namespace qv {
class UserInterface;
class SoundOutput;
}  // namespace qv

namespace qv::viewer {

class ViewerDialogs;

class NoteSession {
public:
    NoteSession(UserInterface& ui, ViewerDialogs& dialogs, SoundOutput& output, std::string currentDirectory);
    ~NoteSession();
    NoteSession(const NoteSession&) = delete;
    NoteSession& operator=(const NoteSession&) = delete;

    // Opens the note file with its job dictionary, information file, personal
    // dictionary, stroke times and recording, asking the reporter where one is missing.
    // False (the user was told or chose so) when the job is not opened; nothing is
    // then held.
    [[nodiscard]] bool Load(const std::string& notePath);
    // Stops the sound, saves a changed job dictionary, and updates the personal
    // dictionary from the batch file when `updatePersonal` (the preference) and words
    // were added for it. True when that update read at least one entry.
    [[nodiscard]] bool Close(bool updatePersonal);
    // The job database of an Open that did not finish is closed and removed.
    void CloseFailedOpen();
    [[nodiscard]] bool open() const { return open_; }

    // What the viewer reads.
    const NoteFile& notes() const { return notes_; }
    const JobAudio& audio() const { return *audio_; }
    const JobDictionaryState& jobState() const { return jobState_; }
    const JobDatabase& jobDatabase() const { return jobDb_; }
    const BlockDictionary& personal() const { return personal_; }
    const SpecialOutlines& special() const { return special_; }
    const std::string& personalName() const { return personalName_; }
    [[nodiscard]] bool infoLoaded() const { return infoLoaded_; }
    const InfoRecord& info() const { return info_; }
    [[nodiscard]] bool ignoreNumberBar() const { return translator_.ignoreNumberBar; }

    // What the viewer's commands change.
    // The directory the information files are looked for in (the current one until a
    // Change Reporter Code or a missing information file names another).
    std::string& infoDirectory();
    NoteFile& notes() { return notes_; }
    JobAudio& audio() { return *audio_; }
    JobDictionaryState& jobState() { return jobState_; }
    JobDatabase& jobDatabase() { return jobDb_; }
    BatchFile& batch() { return batch_; }
    // The personal dictionary when it was loaded (words added look it up), else null.
    BlockDictionary* loadedPersonal() { return personal_.loaded ? &personal_ : nullptr; }
    // The translator of the pane (View Translation switches it on and off), and one for
    // a search that translates whatever the pane shows.
    Translator& translator() { return translator_; }
    Translator SearchTranslator() const;

private:
    UserInterface& ui_;
    ViewerDialogs& dialogs_;
    std::string currentDirectory_;
    bool open_ = false;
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
};

}  // namespace qv::viewer
