// The job dictionary at Open: the "Choose Job Dictionary" dialog (CHOOSEJOBDICT),
// including appending other job dictionaries into the job database, and the "Add
// Attorneys" dialog (ADDATTORNEYS) over the names in the job dictionary header. Plain
// models; the windows show their fields.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dictionaries/jobdb.h"
#include "viewer/jobdictstate.h"

namespace qv {

class UserInterface;

inline constexpr uint32_t kChooseJobDictHelpContext = 0xFFFF0400;
inline constexpr const char* kAppendCaption = " Append Job Dictionaries ";
inline constexpr const char* kAppendFilter = "Job Dictionaries (*.job)|*.job";

class ChooseJobDictionaryDialog {
public:
    // Edit 1014 (disabled): the job name when the job has a job dictionary, else "none".
    std::string shownName = kNoJobDictionary;

    // Init: when job name + ".job" loads as a block dictionary (an older one is
    // converted), the dialog shows the job name and the header buffer is read from it.
    void Init(JobDictionaryState& state, UserInterface& ui);

    // "&Append": appends the chosen job dictionaries in order. A job database that
    // already holds keys is emptied first; the job's own job dictionary, when it has
    // one, is loaded first so its entries stay; then each chosen file: its attorney
    // slots fill the header's empty ones, and every entry with a text is stored (a later
    // file overwrites an earlier file's text for the same outline). Afterwards the
    // dialog shows the job name and the job dictionary counts as changed, so that it is
    // written at Close. False when nothing was chosen.
    [[nodiscard]] bool Append(const std::vector<std::string>& files, JobDictionaryState& state, JobDatabase& job,
                              UserInterface& ui);

    // OK: the shown name becomes the job dictionary and the header is written into it
    // (nothing for "none").
    void Ok(JobDictionaryState& state, UserInterface& ui);
};

// The multi-select open-file dialog of "&Append": the user interface answers with the
// chosen paths one per line (a single path when only one was chosen); none on Cancel.
std::vector<std::string> ChooseJobDictionariesToAppend(UserInterface& ui, const std::string& initialName = "");

// Open step: when a job dictionary was chosen and none was appended, load it into the
// job database. False when nothing was loaded.
[[nodiscard]] bool LoadChosenJobDictionary(JobDictionaryState& state, JobDatabase& job, UserInterface& ui);

// "Add Attorneys" (command 40006, F2).
class AddAttorneysDialog {
public:
    static constexpr size_t kNameLimit = 40;
    static constexpr const char* kLabels[4] = {"A:LEFT1 (Alt+1)", "A:LEFT2 (Alt+2)", "A:RIGHT1 (Alt+3)",
                                               "A:RIGHT2 (Alt+4)"};
    // Edits 1000 to 1003 (attorney slots 0 to 3) and 1042 (witness).
    std::array<std::string, 4> attorneys;
    std::string witness;

    void Init(const JobDictionaryState& state);
    // OK: a job without a job dictionary gets one (job name + ".JOB", an empty
    // dictionary) first; then the five names (40 characters each) go into the header,
    // which is written.
    [[nodiscard]] bool Ok(JobDictionaryState& state, UserInterface& ui);
};

}  // namespace qv
