// A notes viewer over a job the test makes: information file, personal dictionary,
// note file (and optionally a job dictionary and time stamps), with scripted dialogs
// and answers, no sound device and a fixed pane of ten rows.
#pragma once

#include <functional>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "audio/soundoutput.h"
#include "common/infofile.h"
#include "common/ui.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"
#include "tests/viewer/viewertestaccess.h"
#include "viewer/viewer.h"

namespace viewertest {

using notestest::Entry;
using notestest::Outline;
using notestest::St;

class ScriptedDialogs : public qv::viewer::ViewerDialogs {
public:
    bool chooseJobDictOk = true;
    std::vector<std::string> appendFiles;                     // appended in the Choose Job Dictionary dialog
    std::optional<qv::viewer::PreferencesModel> preferences;  // OK with these values
    std::deque<qv::viewer::FindEnglishModel> findEnglish;     // OK with each in turn
    std::deque<std::optional<int>> gotoChoices;
    std::deque<std::optional<int>> folds;
    std::vector<std::string> shown;  // names of the dialogs shown
    std::vector<uint32_t> helpContexts;
    qv::StenoOutline* findStenoOutline = nullptr;

    bool ChooseJobDictionary(qv::ChooseJobDictionaryDialog& dialog, qv::JobDictionaryState& state,
                             qv::JobDatabase& job) override {
        shown.push_back("CHOOSEJOBDICT");
        if (!chooseJobDictOk) return false;
        if (!appendFiles.empty()) {
            EXPECT_TRUE(dialog.Append(appendFiles, state, job, *ui));
        }
        dialog.Ok(state, *ui);
        return true;
    }
    std::deque<std::string> jobDictTexts;  // OK with each text in turn ("" = Cancel)
    bool addToPersonal = false;
    bool AddToJobDictionary(qv::JobDictDialog& model) override {
        shown.push_back("JOBDICTDLG");
        if (jobDictTexts.empty() || jobDictTexts.front().empty()) {
            if (!jobDictTexts.empty()) jobDictTexts.pop_front();
            return false;
        }
        model.translation = jobDictTexts.front();
        model.addToPersonal = addToPersonal;
        jobDictTexts.pop_front();
        return true;
    }
    bool Preferences(qv::viewer::PreferencesModel& model) override {
        shown.push_back("STENOOPTIONS");
        if (!preferences) return false;
        model = *preferences;
        return true;
    }
    bool ChooseDisplayFont(std::string&) override {
        shown.push_back("Fonts");
        return false;
    }
    void ShowNoteFileInfo(const qv::NoteFileInfo&) override { shown.push_back("NOTEFILEINFO"); }
    std::optional<int> GoTo(qv::viewer::GoToModel&, int, int& fold) override {
        shown.push_back("GOTODLG");
        if (gotoChoices.empty()) return std::nullopt;
        auto c = gotoChoices.front();
        gotoChoices.pop_front();
        if (c && *c < 0) {  // a fold number: -fold
            fold = -*c;
            return qv::viewer::kCmdMoveToFold;
        }
        return c;
    }
    std::optional<int> FoldNumber(int) override {
        shown.push_back("GETFOLDNBR");
        if (folds.empty()) return std::nullopt;
        auto f = folds.front();
        folds.pop_front();
        return f;
    }
    bool FindEnglish(qv::viewer::FindEnglishModel& model) override {
        shown.push_back("FINDENGLISHDLG");
        if (findEnglish.empty()) return false;
        model = findEnglish.front();
        findEnglish.pop_front();
        return true;
    }
    void ShowFindSteno(qv::StenoOutline& outline) override {
        shown.push_back("Find Steno Outline");
        findStenoOutline = &outline;
    }
    void About() override { shown.push_back("About"); }
    void Help(uint32_t context) override { helpContexts.push_back(context); }
    void BreakTimes(const std::vector<std::string>&) override { shown.push_back("Breaks"); }
    std::deque<qv::DuplicateNoteChoice> duplicateChoices;  // Cancel when empty
    qv::DuplicateNoteChoice DuplicateNoteFile(const std::string&) override {
        shown.push_back("DUPNOTEFILE");
        if (duplicateChoices.empty()) return qv::DuplicateNoteChoice::Cancel;
        auto c = duplicateChoices.front();
        duplicateChoices.pop_front();
        return c;
    }
    std::optional<qv::AddAttorneysDialog> attorneys;  // OK with these names
    bool AddAttorneys(qv::AddAttorneysDialog& model) override {
        shown.push_back("ADDATTORNEYS");
        attorneysShown = model;
        if (!attorneys) return false;
        model = *attorneys;
        return true;
    }
    qv::AddAttorneysDialog attorneysShown;  // the names the dialog opened with
    // OK after `editPrint` changed the opened model; Cancel when unset.
    std::function<void(qv::NotesPrintDialogModel&)> editPrint;
    qv::NotesPrintDialogModel printShown;  // the model as the dialog opened
    bool NotesPrintOptions(qv::NotesPrintDialogModel& model, qv::StenoSettings&, const std::string&) override {
        shown.push_back("PRINTOPTIONS");
        printShown = model;
        if (!editPrint) return false;
        editPrint(model);
        return true;
    }

    qv::UserInterface* ui = nullptr;
};

// The personal dictionary of most tests.
inline std::vector<qv::DictEntry> StandardPersonal() {
    return {
        Entry(Outline({"KAT"}), "cat"),         Entry(Outline({"KAT", "-L"}), "cattle"),
        Entry(Outline({"-T"}), "the"),          Entry(Outline({"TKOG"}), "dog"),
        Entry(Outline({"PHRES"}), "please"),    Entry(Outline({"TPHRAG"}), "FLAG"),
        Entry(Outline({"SKWRO*B"}), "JOB BRK"), Entry(Outline({"PWRAEBG"}), "RT-BREAK"),
        Entry(Outline({"PAR"}), "(cat)"),       Entry(Outline({"TK-PL"}), "the cat."),
    };
}

struct ViewerFixture {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    ScriptedDialogs dialogs;
    qv::SilentSoundOutput sound;
    std::unique_ptr<qv::viewer::NotesViewer> viewer;

    ViewerFixture() {
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        dir.Write("RJONES.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
        dialogs.ui = &ui;
    }

    void WritePersonal(const std::vector<qv::DictEntry>& entries = StandardPersonal()) {
        dir.Write("RJONES.PER", notestest::DictImage(entries));
    }
    void WriteNotes(const std::vector<qv::StenoStroke>& strokes, const std::string& job = "JOB") {
        dir.Write(job + ".NOT", notestest::NoteImage(strokes));
    }
    // A note file of `n` strokes cycling through "KAT", "-T", "TKOG".
    void WriteLongNotes(int n) {
        std::vector<qv::StenoStroke> s;
        const char* keys[] = {"KAT", "-T", "TKOG"};
        for (int i = 0; i < n; ++i) s.push_back(St(keys[i % 3]));
        WriteNotes(s);
    }

    // Starts the viewer with a ten-row pane (N = 9) and opens JOB.NOT.
    bool Open(const std::string& job = "JOB") {
        Start();
        ui.fileChoices.push_back(dir / (job + ".NOT"));
        viewer->Run(qv::viewer::kCmdOpen);
        return viewer->noteFileOpen();
    }
    void Start() {
        if (viewer) return;
        viewer = std::make_unique<qv::viewer::NotesViewer>(ui, dialogs, sound, dir.path());
        viewer->Start();
        SetRows(9);
    }
    // A pane that shows rows + 1 records (W = 10, H = 20, no function keys).
    void SetRows(int rows) {
        qv::viewer::LayoutInput in;
        in.width = 800;
        in.charWidth = 10;
        in.lineHeight = 20;
        in.functionKeys = false;
        in.height = 50 + (rows + 1) * 20;
        viewer->SetLayout(in);
    }
    qv::viewer::NotesViewer& v() { return *viewer; }
    // What the test arranges behind the viewer's back.
    using Access = qv::viewer::NotesViewer::TestAccess;
    qv::StenoSettings& settings() { return Access::settings(*viewer); }
    qv::NoteFile& notes() { return Access::notes(*viewer); }
    qv::JobDictionaryState& jobState() { return Access::jobState(*viewer); }
    qv::viewer::SearchState& search() { return Access::search(*viewer); }
    // A key press; true when the viewer used it.
    bool Key(char c, bool ctrl = false, bool shift = false) {
        return viewer->Key(qv::viewer::KeyPress::Char(c, ctrl, shift));
    }
    bool Key(qv::viewer::Key k, bool ctrl = false, bool shift = false) {
        return viewer->Key(qv::viewer::KeyPress::Of(k, ctrl, shift));
    }
};

}  // namespace viewertest
