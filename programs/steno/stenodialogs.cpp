// The notes viewer's dialogs on screen: each dialog is a window of its own file (named
// after it); this adapter opens them for the viewer.
#include "programs/steno/stenodialogs.h"

#include <QApplication>
#include <QDialog>

#include "common/settings.h"
#include "desktop/fontchooser.h"
#include "desktop/help.h"
#include "desktop/qtui.h"
#include "printcore/progress.h"
#include "programs/steno/aboutdialog.h"
#include "programs/steno/addattorneysdialog.h"
#include "programs/steno/addjobdictdialog.h"
#include "programs/steno/breaktimesdialog.h"
#include "programs/steno/choosejobdictdialog.h"
#include "programs/steno/duplicatenotedialog.h"
#include "programs/steno/findenglishdialog.h"
#include "programs/steno/foldnumberdialog.h"
#include "programs/steno/gotodialog.h"
#include "programs/steno/notefileinfodialog.h"
#include "programs/steno/notespane.h"
#include "programs/steno/notesprintdialog.h"
#include "programs/steno/optionsdialog.h"
#include "programs/steno/playbackoptionsdialog.h"
#include "programs/steno/playbackspeeddialog.h"
#include "programs/steno/syncoffsetdialog.h"
#include "viewer/commands.h"
#include "viewer/viewer.h"

namespace steno {

using namespace qv::viewer;

namespace {

// Runs `place` once, as the window is shown (its size final, not yet on the screen).
class PlaceOnShow : public QObject {
public:
    // The filter is made a child of the window, which deletes it, so nobody has to keep or free
    // it.
    static void Install(QWidget& window, std::function<void()> place) {
        window.installEventFilter(new PlaceOnShow(window, std::move(place)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The function is moved out and the member cleared before the call. Later Show events,
        // even one set off by place() itself, then find it empty and the window isn't moved again.
        // The explicit nullptr is needed because a moved-from std::function need not be empty.
        if (event->type() == QEvent::Show && place_) {
            auto place = std::move(place_);
            place_ = nullptr;
            place();
        }
        // The base class returns false, so the Show event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    PlaceOnShow(QWidget& window, std::function<void()> place) : QObject(&window), place_(std::move(place)) {}
    std::function<void()> place_;
};

}  // namespace

QtViewerDialogs::QtViewerDialogs(QWidget* parent, qv::UserInterface& ui) : parent_(parent), ui_(ui) {}

bool QtViewerDialogs::ChooseJobDictionary(qv::ChooseJobDictionaryDialog& model, qv::JobDictionaryState& state,
                                          qv::JobDatabase& job) {
    return RunChooseJobDictDialog(parent_, model, state, job, ui_);
}

// Without a viewer or a pane there is nothing to place the dialog against, and it keeps its
// default position. The function holds `d` by reference, which is sound because the filter that
// keeps it is a child of `d`.
void QtViewerDialogs::PlaceJobDictDialog(QDialog& d) const {
    if (!viewer_ || !pane_) return;
    // The pane fills the main window's width; its layout gives the stroke column's
    // rule and the first row, mapped to the screen. The window is placed as it is
    // shown, when its width is final.
    PlaceOnShow::Install(d, [this, &d] {
        const qv::viewer::Layout& layout = viewer_->layout();
        const QPoint origin = pane_->mapToGlobal(QPoint(0, 0));
        // Layout values count from the pane's corner, so its screen position is added to each:
        // with the pane at x = 100 and ruleRight at 300, the rule is passed as 400. The frame's
        // width is used so that the window borders count too.
        qv::DialogPlace place = qv::JobDictDialogPlace(viewer_->translationOn(), origin.x() + layout.width,
                                                       origin.x() + layout.ruleRight, d.frameGeometry().width(),
                                                       origin.y() + layout.y0, layout.H);
        d.move(place.x, place.y);
    });
}

// The default settings stand in when no viewer is set. Placement is passed as a function because
// the dialog object is created only inside RunAddJobDictDialog.
bool QtViewerDialogs::AddToJobDictionary(qv::JobDictDialog& model) {
    qv::EditSettings noTemplates;
    return RunAddJobDictDialog(parent_, model, viewer_ ? viewer_->editSettings() : noTemplates, ui_,
                               [this](QDialog& d) { PlaceJobDictDialog(d); });
}

bool QtViewerDialogs::Preferences(PreferencesModel& model) { return RunOptionsDialog(parent_, model, ui_); }

// The caller may use `face` only when the result is true. A cancelled chooser leaves it alone, but
// an accepted one whose confirmed name is empty has already overwritten it.
bool QtViewerDialogs::ChooseDisplayFont(std::string& face) {
    qv::InfoFont font;
    font.face = face;
    font.points = 12;
    // The chooser opens on the face the notes pane is drawn with; OK without a change
    // keeps the stored face.
    const qv::DrawnFace drawn = qv::ScreenFace(NotesPane::FittedFont(qv::FromCp1252(face), 400));
    if (!qv::ChooseInfoFont(parent_, font, true, drawn)) return false;
    face = qv::FontChooserModel::Confirm(font.face);
    return !face.empty();
}

void QtViewerDialogs::ShowNoteFileInfo(const qv::NoteFileInfo& info) { RunNoteFileInfoDialog(parent_, info); }

std::optional<int> QtViewerDialogs::GoTo(GoToModel& model, int foldCount, int& fold) {
    return RunGoToDialog(parent_, model, foldCount, fold, ui_);
}

std::optional<int> QtViewerDialogs::FoldNumber(int foldCount) { return RunFoldNumberDialog(parent_, foldCount, ui_); }

bool QtViewerDialogs::FindEnglish(FindEnglishModel& model) { return RunFindEnglishDialog(parent_, model); }

// Opens the search window with show and not exec, so this returns at once and the outcome arrives
// later through the two callbacks. The outline must therefore stay alive while the window uses it.
void QtViewerDialogs::ShowFindSteno(qv::StenoOutline& outline) {
    // The table is loaded at the first search and kept for later ones. The flag is set whatever
    // Load gave, so the file isn't read again.
    if (!phoneticLoaded_) {
        phonetic_ = qv::PhoneticTable::Load(qv::PhoneticTable::kFileName);
        phoneticLoaded_ = true;
    }
    if (findSteno_) findSteno_->close();
    // The callbacks hold copies of the viewer pointer and the listener and don't touch this
    // adapter. An open window keeps those it was opened with, even if the members are set anew.
    auto* viewer = viewer_;
    auto changed = changed_;
    findSteno_ = new FindStenoWindow(
        outline, phonetic_, parent_,
        [viewer, changed] {
            // The search runs before the listener, which then sees its outcome. The listener is
            // told even when the search failed or no viewer is set.
            bool ok = viewer && viewer->FindStenoOk();
            if (changed) changed();
            return ok;
        },
        [viewer, changed] {
            if (viewer) viewer->FindStenoCancel();
            if (changed) changed();
        });
    // Closed, the window hands the keyboard back to the main window (and so to the
    // notes pane, where a screen reader reads the row the search found).
    QWidget* main = parent_;
    // With the main window as the context of the connection, Qt drops the connection when that
    // window is destroyed.
    QObject::connect(findSteno_, &QDialog::finished, main, [main] {
        if (main) main->activateWindow();
    });
    findSteno_->show();
    findSteno_->raise();
    findSteno_->activateWindow();
    // Comes last, once the window is shown and activated, so typing goes straight into the entry
    // field.
    findSteno_->entry()->setFocus();
}

void QtViewerDialogs::About() { RunAboutDialog(parent_); }

void QtViewerDialogs::Help(uint32_t context) { qv::OpenHelp(ui_, kHelpFile, context); }

void QtViewerDialogs::BreakTimes(const std::vector<std::string>& lines) { RunBreakTimesDialog(parent_, lines); }

// Qt stacks override cursors, so each call with true needs one with false. After two calls with
// true, the first false still leaves the wait cursor up.
void QtViewerDialogs::Busy(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

qv::DuplicateNoteChoice QtViewerDialogs::DuplicateNoteFile(const std::string& path) {
    return RunDuplicateNoteDialog(parent_, path);
}

bool QtViewerDialogs::AddAttorneys(qv::AddAttorneysDialog& model) { return RunAddAttorneysDialog(parent_, model); }

bool QtViewerDialogs::NotesPrintOptions(qv::NotesPrintDialogModel& model, qv::StenoSettings& settings,
                                        const std::string& settingsFile) {
    return RunNotesPrintDialog(parent_, model, settings, settingsFile, ui_);
}

bool QtViewerDialogs::PlaybackSpeed(PlaybackSpeedModel& model) { return RunPlaybackSpeedDialog(parent_, model); }

bool QtViewerDialogs::SyncOffset(SyncOffsetModel& model, int64_t& offsetMs) {
    return RunSyncOffsetDialog(parent_, model, offsetMs, ui_);
}

bool QtViewerDialogs::PlaybackOptions(PlaybackOptionsModel& model, PlaybackSettings& settings) {
    return RunPlaybackOptionsDialog(parent_, model, settings, ui_);
}

// Opens the progress display for one print run; PrintingPage and EndPrintProgress follow. The copy
// text is set once here, as copy 1 of 1, and later calls change only the page.
void QtViewerDialogs::BeginPrintProgress(const std::string& notePath) {
    printing_ = true;
    printProgress_.Begin(parent_, QString::fromLatin1(qv::viewer::kProgramTitle), qv::FromPath(notePath));
    printProgress_.SetCopy(QString::fromStdString(qv::PrintProgress::CopyText(1, 1)));
}

// A page of zero or less leaves the displayed page alone and only asks whether to go on. The
// result is the progress display's answer, to be checked between pages.
bool QtViewerDialogs::PrintingPage(int page) {
    if (page > 0) printProgress_.SetPage(QString::fromStdString(qv::PrintProgress::PageText(page)));
    return printProgress_.Continue();
}

// The flag falls only after the display has ended, so it still reads true while End runs.
void QtViewerDialogs::EndPrintProgress() {
    printProgress_.End();
    printing_ = false;
}

}  // namespace steno
