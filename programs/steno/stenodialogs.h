// The notes viewer's dialogs as the viewer asks for them: each opens its window (one
// file per dialog, named after it) over the viewer's dialog model; the rules live in
// the model.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/printabort.h"
#include "programs/steno/findstenowindow.h"
#include "viewer/dialogs.h"

namespace qv {
class UserInterface;
namespace viewer {
class NotesViewer;
}
}  // namespace qv

namespace steno {

class QtViewerDialogs : public qv::viewer::ViewerDialogs {
public:
    QtViewerDialogs(QWidget* parent, qv::UserInterface& ui);
    // The viewer the Find Steno window reports to, and what runs after it did.
    void Attach(qv::viewer::NotesViewer* viewer, std::function<void()> changed) {
        viewer_ = viewer;
        changed_ = std::move(changed);
    }
    // The notes pane, whose layout places the "Add to Job Dictionary" window.
    void AttachPane(QWidget* pane) { pane_ = pane; }

    bool ChooseJobDictionary(qv::ChooseJobDictionaryDialog& dialog, qv::JobDictionaryState& state,
                             qv::JobDatabase& job) override;
    bool AddToJobDictionary(qv::JobDictDialog& model) override;
    bool Preferences(qv::viewer::PreferencesModel& model) override;
    bool ChooseDisplayFont(std::string& face) override;
    void ShowNoteFileInfo(const qv::NoteFileInfo& info) override;
    std::optional<int> GoTo(qv::viewer::GoToModel& model, int foldCount, int& fold) override;
    std::optional<int> FoldNumber(int foldCount) override;
    bool FindEnglish(qv::viewer::FindEnglishModel& model) override;
    void ShowFindSteno(qv::StenoOutline& outline) override;
    void About() override;
    void Help(uint32_t context) override;
    void BreakTimes(const std::vector<std::string>& lines) override;
    void Busy(bool on) override;
    void StateChanged() override {
        if (changed_) changed_();
    }
    qv::DuplicateNoteChoice DuplicateNoteFile(const std::string& path) override;
    bool AddAttorneys(qv::AddAttorneysDialog& model) override;
    bool NotesPrintOptions(qv::NotesPrintDialogModel& model, qv::StenoSettings& settings,
                           const std::string& settingsFile) override;
    bool PlaybackSpeed(qv::viewer::PlaybackSpeedModel& model) override;
    bool SyncOffset(qv::viewer::SyncOffsetModel& model, int64_t& offsetMs) override;
    bool PlaybackOptions(qv::viewer::PlaybackOptionsModel& model, qv::viewer::PlaybackSettings& settings) override;

    void BeginPrintProgress(const std::string& notePath) override;
    bool PrintingPage(int page) override;
    void EndPrintProgress() override;

    FindStenoWindow* findSteno() const { return findSteno_.data(); }
    // The print-progress dialog while a notes print runs (null otherwise, and after
    // Cancel).
    qv::PrintAbortDlg* printProgress() const { return printProgress_.Dialog(); }
    // True from the start of a notes print on a printer to its end.
    bool printing() const { return printing_; }

private:
    // Against the main window's right edge with translation on, else beside the
    // stroke column; one line below the first row.
    void PlaceJobDictDialog(QDialog& d) const;

    QWidget* parent_;
    QPointer<QWidget> pane_;
    qv::UserInterface& ui_;
    qv::viewer::NotesViewer* viewer_ = nullptr;
    std::function<void()> changed_;
    qv::PhoneticTable phonetic_;
    bool phoneticLoaded_ = false;
    QPointer<FindStenoWindow> findSteno_;
    qv::PrintAbortSession printProgress_;
    bool printing_ = false;
};

}  // namespace steno
