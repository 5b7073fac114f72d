/*
 * Moves names and entries between job dictionary files, the header held in JobDictionaryState and
 * the job database. The dialogs fill their fields from that state in Init and put them back in Ok,
 * which writes the header into the file. Append works on the database and the state and sets two
 * flags there; LoadChosenJobDictionary reads one of them and leaves the database alone after an
 * append.
 */
#include "viewer/choosejobdict.h"

#include "common/files.h"
#include "common/ui.h"

namespace qv {

namespace {

// Appends one block dictionary: its attorney slots fill the empty ones of `header`,
// its entries with a text are stored (an existing outline's text is overwritten).
[[nodiscard]] bool AppendDictionary(const std::string& path, JobHeader& header, JobDatabase& job, UserInterface& ui) {
    BlockDictionary dict;
    dict.fileName = path;
    if (!LoadBlockDictionary(dict, ui)) return false;
    // An image shorter than a header has no names to copy. SlotsToText comes before the slots of
    // the copy are read.
    if (dict.image.size() >= kDictHeaderSize) {
        JobHeader appended;
        std::copy(dict.image.begin(), dict.image.begin() + kDictHeaderSize, appended.bytes.begin());
        SlotsToText(appended.bytes);
        // Slots already filled win, so of several files the first one with a name for a slot
        // supplies it, the reverse of what happens to entry texts.
        for (int k = 0; k < JobHeader::kSlotCount; ++k)
            if (header.attorney(k).empty() && !appended.attorney(k).empty())
                header.setAttorney(k, appended.attorney(k));
    }
    // Every Store falls between BeginBulk and EndBulk, whose result is this function's answer; a
    // failed load returns before the bulk is opened.
    job.file().BeginBulk();
    dict.ForEachEntry([&](const DictEntryView& v) {
        if (v.textLength == 0) return;
        JobRecord r;
        r.setOutline(v.Outline());
        r.setText(v.DecodedText());
        job.Store(r, ui, "Could not newdata CT1", "Could not writedata CT2", "Could not addkey CT3",
                  "Could not rewritedata CT2");
    });
    const bool committed = job.EndBulk(ui);
    UnloadBlockDictionary(dict);
    return committed;
}

bool LoadsAsBlockDictionary(const std::string& path, UserInterface& ui) {
    BlockDictionary dict;
    dict.fileName = path;
    bool loaded = LoadBlockDictionary(dict, ui);
    UnloadBlockDictionary(dict);
    return loaded;
}

}  // namespace

void ChooseJobDictionaryDialog::Init(JobDictionaryState& state, UserInterface& ui) {
    std::string path = ResolveFileName(state.JobPath() + ".job");
    if (FileExists(path) && LoadsAsBlockDictionary(path, ui)) {
        shownName = state.jobName;
        ReadJobDictionaryHeader(path, state.header, ui);
    } else {
        shownName = kNoJobDictionary;
    }
}

bool ChooseJobDictionaryDialog::Append(const std::vector<std::string>& files, JobDictionaryState& state,
                                       JobDatabase& job, UserInterface& ui) {
    if (files.empty()) return false;
    // Keys from an earlier load or append would otherwise mix with the new entries; a database
    // without keys is used as it stands.
    if (job.file().KeyCount() > 0) {
        job.Close(ui);
        job.Create(state.JobPath(), ui);
    }
    // The job's own entries stay: they go in first, the appended files over them.
    std::string own = ResolveFileName(state.JobPath() + ".job");
    // A file that cannot be read or stored was told there; the others are still appended.
    if (FileExists(own)) (void)AppendDictionary(own, state.header, job, ui);
    for (const std::string& f : files) (void)AppendDictionary(ResolveFileName(f), state.header, job, ui);
    shownName = state.jobName;
    state.changed = true;
    // Keeps LoadChosenJobDictionary from loading the file over what was just appended.
    state.appended = true;
    return true;
}

void ChooseJobDictionaryDialog::Ok(JobDictionaryState& state, UserInterface& ui) {
    state.dictionaryName = shownName;
    // A header that cannot be read back or written was told there, with the file's name.
    (void)WriteJobDictionaryHeader(state.DictionaryPath(), state.header, ui);
}

std::vector<std::string> ChooseJobDictionariesToAppend(UserInterface& ui, const std::string& initialName) {
    std::string answer = ui.ChooseOpenFile(kAppendCaption, kAppendFilter, initialName);
    std::vector<std::string> files;
    size_t start = 0;
    while (start < answer.size()) {
        size_t nl = answer.find('\n', start);
        // The last path has no newline after it, so the end of the answer closes it; `start` then
        // passes the end and the loop stops.
        if (nl == std::string::npos) nl = answer.size();
        std::string f = answer.substr(start, nl - start);
        if (!f.empty() && f.back() == '\r') f.pop_back();
        if (!f.empty()) files.push_back(f);
        start = nl + 1;
    }
    return files;
}

bool LoadChosenJobDictionary(JobDictionaryState& state, JobDatabase& job, UserInterface& ui) {
    if (!state.HasDictionary() || state.appended) return false;
    return job.LoadJobDictionaryFile(state.DictionaryPath(), state.header, ui);
}

void AddAttorneysDialog::Init(const JobDictionaryState& state) {
    for (int k = 0; k < 4; ++k) attorneys[static_cast<size_t>(k)] = state.header.attorney(k);
    witness = state.header.witness();
}

bool AddAttorneysDialog::Ok(JobDictionaryState& state, UserInterface& ui) {
    if (!state.HasDictionary()) {
        state.dictionaryName = state.jobName;
        std::string path = ResolveFileName(state.JobPath() + ".JOB");
        // An existing file is kept; an empty dictionary is written only where none is found,
        // because the header write at the end needs a file to go into.
        if (!FileExists(path) && !ReplaceFile(path, EmptyDictionaryImage(NewDictHeader()))) {
            ui.Tell("Quorvanta - Error", "Unable to create the job dictionary " + path + ".", Icon::Error);
            return false;
        }
    }
    // substr cuts at 40 characters and accepts an empty string, so an emptied field is passed on
    // as an empty name.
    for (int k = 0; k < 4; ++k) state.header.setAttorney(k, attorneys[static_cast<size_t>(k)].substr(0, kNameLimit));
    state.header.setWitness(witness.substr(0, kNameLimit));
    return WriteJobDictionaryHeader(state.DictionaryPath(), state.header, ui);
}

}  // namespace qv
