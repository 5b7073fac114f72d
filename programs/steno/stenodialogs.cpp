#include "programs/steno/stenodialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/settings.h"
#include "desktop/fontchooser.h"
#include "desktop/identity.h"
#include "desktop/utility.h"
#include "programs/steno/jobdictextras.h"
#include "programs/steno/notespane.h"
#include "desktop/help.h"
#include "desktop/qtui.h"
#include "viewer/choosejobdict.h"
#include "notesexport/notesprint.h"
#include "viewer/commands.h"
#include "viewer/viewer.h"

namespace steno {

using namespace qv::viewer;

namespace {

QString Q(const std::string& cp1252) { return qv::FromCp1252(cp1252); }

QFont CourierNew(int pixels) {
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixels);
    return f;
}

QPushButton* Button(QDialogButtonBox* box, const QString& text, QDialogButtonBox::ButtonRole role,
                    const QString& name) {
    QPushButton* b = box->addButton(text, role);
    b->setObjectName(name);
    b->setAccessibleName(QString(text).remove('&'));
    return b;
}

// Runs `place` once, as the window is shown (its size final, not yet on the screen).
class PlaceOnShow : public QObject {
public:
    static void Install(QWidget& window, std::function<void()> place) {
        window.installEventFilter(new PlaceOnShow(window, std::move(place)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && place_) {
            auto place = std::move(place_);
            place_ = nullptr;
            place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PlaceOnShow(QWidget& window, std::function<void()> place) : QObject(&window), place_(std::move(place)) {}
    std::function<void()> place_;
};

}  // namespace

// ---------------------------------------------------------------------------------
// The steno entry control

StenoEntry::StenoEntry(qv::StenoOutline& outline, const qv::PhoneticTable& table, QWidget* parent)
    : QWidget(parent), model_(outline, table), font_(CourierNew(16)) {
    setObjectName("EditSteno");
    setAccessibleName("Steno outline");
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(QFontMetrics(font_).horizontalAdvance(QString(26, 'M')), QFontMetrics(font_).lineSpacing() * 4);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void StenoEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font_);
    QFontMetrics m(font_);
    int w = m.horizontalAdvance('M');
    int h = m.lineSpacing();
    const qv::StenoOutline& o = model_.outline();
    int rows = std::max<int>(o.count, model_.row() + 1);
    int first = std::max(0, model_.row() - (height() / h - 1));
    for (int r = first; r < rows && r < qv::StenoOutline::kMaxStrokes; ++r) {
        std::string text = r == model_.row() ? model_.rowText() : qv::RenderStroke(o.strokes[r]);
        int y = (r - first) * h;
        p.setPen(Qt::black);
        p.drawText(4, y + m.ascent(), QString::fromLatin1(text.c_str()));
        if (r == model_.row() && hasFocus()) {
            int x = 4 + (model_.caret() + 1) * w;
            p.fillRect(QRect(x, y + 1, 2, h - 2), Qt::black);
        }
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void StenoEntry::keyPressEvent(QKeyEvent* event) {
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: model_.Press(qv::EntryKey::Enter); break;
        case Qt::Key_Escape: model_.Press(qv::EntryKey::Escape); return;
        case Qt::Key_Backspace: model_.Press(qv::EntryKey::Backspace); break;
        case Qt::Key_Up: model_.Press(qv::EntryKey::Up); break;
        case Qt::Key_Down: model_.Press(qv::EntryKey::Down); break;
        case Qt::Key_Right: model_.Press(qv::EntryKey::Right); break;
        case Qt::Key_Insert: model_.Press(qv::EntryKey::Insert); break;
        case Qt::Key_Delete: model_.Press(qv::EntryKey::Delete, ctrl); break;
        default: {
            QString text = event->text();
            if (text.isEmpty() || ctrl) {
                QWidget::keyPressEvent(event);
                return;
            }
            for (QChar c : text)
                if (c.unicode() >= 0x20 && c.unicode() < 0x7F) model_.Type(static_cast<char>(c.unicode()));
            break;
        }
    }
    update();
}

void StenoEntry::mousePressEvent(QMouseEvent*) { setFocus(); }

// ---------------------------------------------------------------------------------
// Find Steno Outline

FindStenoWindow::FindStenoWindow(qv::StenoOutline& outline, const qv::PhoneticTable& table, QWidget* parent,
                                 std::function<bool()> onOk, std::function<void()> onCancel)
    : QDialog(parent), onOk_(std::move(onOk)), onCancel_(std::move(onCancel)) {
    setObjectName("DoFindSteno");
    setWindowTitle("Find Steno Outline");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD3, 0xD3, 0xD3));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(450, 340);

    auto* layout = new QVBoxLayout(this);
    entry_ = new StenoEntry(outline, table, this);
    QFont legendFont = CourierNew(16);
    for (std::string_view legend : {qv::kLegendNumbers, qv::kLegendKeys}) {
        auto* l = new QLabel(QString::fromLatin1(legend.data(), static_cast<int>(legend.size())), this);
        l->setFont(legendFont);
        l->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(l);
    }
    layout->setSpacing(2);
    layout->addWidget(entry_, 1);
    auto* hint = new QLabel(qv::StenoEntryModel::kHint, this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* group = new QGroupBox(this);
    auto* g = new QGridLayout(group);
    auto* starts = new QRadioButton("Starts with (first stroke)", group);
    auto* ends = new QRadioButton("Ends with (last stroke)", group);
    auto* contains = new QRadioButton("Contains", group);
    auto* all = new QCheckBox("Show All Occurrences", group);
    g->addWidget(starts, 0, 0);
    g->addWidget(ends, 1, 0);
    g->addWidget(contains, 0, 1);
    g->addWidget(all, 1, 1);
    // The outline is always searched as a whole.
    for (QWidget* w : {static_cast<QWidget*>(starts), static_cast<QWidget*>(ends), static_cast<QWidget*>(contains),
                       static_cast<QWidget*>(all)})
        w->setEnabled(false);
    layout->addWidget(group);
    auto* box = new QDialogButtonBox(this);
    Button(box, "&Help", QDialogButtonBox::HelpRole, "Help");
    QPushButton* ok = Button(box, "&OK", QDialogButtonBox::AcceptRole, "OK");
    Button(box, "&Cancel", QDialogButtonBox::RejectRole, "Cancel");
    ok->setDefault(true);
    ok->setAutoDefault(false);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    entry_->model().onAccept = [this] { accept(); };
    entry_->model().onCancel = [this] { reject(); };
    if (parent) {
        QPoint centre = parent->mapToGlobal(parent->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    entry_->setFocus();
}

void FindStenoWindow::accept() {
    if (onOk_ && !onOk_()) {
        // The message went; the reporter goes on typing the outline here.
        activateWindow();
        entry_->setFocus();
        return;
    }
    onOk_ = nullptr;
    onCancel_ = nullptr;
    QDialog::accept();
}

void FindStenoWindow::reject() {
    auto cancel = std::move(onCancel_);
    onOk_ = nullptr;
    onCancel_ = nullptr;
    if (cancel) cancel();
    QDialog::reject();
}

// ---------------------------------------------------------------------------------
// The dialogs

QtViewerDialogs::QtViewerDialogs(QWidget* parent, qv::UserInterface& ui) : parent_(parent), ui_(ui) {}

bool QtViewerDialogs::ChooseJobDictionary(qv::ChooseJobDictionaryDialog& model, qv::JobDictionaryState& state,
                                          qv::JobDatabase& job) {
    QDialog d(parent_);
    d.setObjectName("CHOOSEJOBDICT");
    d.setWindowTitle("Choose Job Dictionary");
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(Q(model.shownName), &d);
    name->setObjectName("JobDictionary");
    name->setAccessibleName("Job dictionary");
    name->setEnabled(false);
    form->addRow("Job Dictionary:", name);
    layout->addLayout(form);
    auto* box = new QDialogButtonBox(&d);
    QPushButton* append = Button(box, "&Append", QDialogButtonBox::ActionRole, "Append");
    QPushButton* ok = Button(box, "&OK", QDialogButtonBox::AcceptRole, "OK");
    Button(box, "&Cancel", QDialogButtonBox::RejectRole, "Cancel");
    QPushButton* help = Button(box, "&Help", QDialogButtonBox::HelpRole, "Help");
    ok->setDefault(true);
    layout->addWidget(box);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, [&] { Help(qv::kChooseJobDictHelpContext); });
    QObject::connect(append, &QPushButton::clicked, [&] {
        std::vector<std::string> files = qv::ChooseJobDictionariesToAppend(ui_);
        if (files.empty()) return;
        Busy(true);
        model.Append(files, state, job, ui_);
        Busy(false);
        name->setText(Q(model.shownName));
    });
    if (d.exec() != QDialog::Accepted) return false;
    model.Ok(state, ui_);
    return true;
}

void QtViewerDialogs::PlaceJobDictDialog(QDialog& d) const {
    if (!viewer_ || !pane_) return;
    // The pane fills the main window's width; its layout gives the stroke column's
    // rule and the first row, mapped to the screen. The window is placed as it is
    // shown, when its width is final.
    PlaceOnShow::Install(d, [this, &d] {
        const qv::viewer::Layout& layout = viewer_->layout();
        const QPoint origin = pane_->mapToGlobal(QPoint(0, 0));
        qv::DialogPlace place =
            qv::JobDictDialogPlace(viewer_->translationOn(), origin.x() + layout.width,
                                   origin.x() + layout.ruleRight, d.frameGeometry().width(), origin.y() + layout.y0,
                                   layout.H);
        d.move(place.x, place.y);
    });
}

bool QtViewerDialogs::AddToJobDictionary(qv::JobDictDialog& model) {
    QDialog d(parent_);
    d.setObjectName("JOBDICTDLG");
    d.setWindowTitle("Add to Job Dictionary");
    auto* layout = new QVBoxLayout(&d);
    auto* strokes = new QListWidget(&d);
    strokes->setObjectName("Strokes");
    strokes->setAccessibleName("Strokes");
    strokes->setFont(CourierNew(14));
    // The strokes are only shown: the list takes no focus and no selection, but it
    // stays enabled so that they are drawn in the normal text colour, not greyed out.
    for (const auto& st : model.strokes) {
        auto* item = new QListWidgetItem(QString::fromLatin1(st.c_str()), strokes);
        item->setFlags(Qt::ItemIsEnabled);
    }
    strokes->setFocusPolicy(Qt::NoFocus);
    strokes->setSelectionMode(QAbstractItemView::NoSelection);
    strokes->setMaximumHeight(QFontMetrics(strokes->font()).lineSpacing() * 9);
    layout->addWidget(strokes);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Translation:", &d);
    auto* edit = new QLineEdit(Q(model.translation), &d);
    edit->setObjectName("Translation");
    edit->setMaxLength(static_cast<int>(qv::kTranslationEditLimit));
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    auto* info1 = new QLabel(Q(model.info1), &d);
    auto* info2 = new QLabel(Q(model.info2), &d);
    info1->setObjectName("Info1");
    info2->setObjectName("Info2");
    layout->addWidget(info1);
    layout->addWidget(info2);
    auto* personal = new QCheckBox(qv::kAddToPersonalLabel, &d);
    personal->setObjectName("AddToPersonal");
    personal->setChecked(model.addToPersonal);
    layout->addWidget(personal);
    // Spell-check lists, format tags, special characters and look-ups.
    qv::EditSettings noTemplates;
    qv::QtUtilityLibrary utility(&d);
    AddTranslationTools(d, layout, edit, viewer_ ? viewer_->editSettings() : noTemplates, utility, ui_);
    auto* box = new QDialogButtonBox(&d);
    Button(box, "OK", QDialogButtonBox::AcceptRole, "OK")->setDefault(true);
    Button(box, "Cancel", QDialogButtonBox::RejectRole, "Cancel");
    QPushButton* help = Button(box, "Help", QDialogButtonBox::HelpRole, "Help");
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, [&] { Help(qv::kJobDictHelpContext); });
    layout->addWidget(box);
    edit->selectAll();
    edit->setFocus();
    PlaceJobDictDialog(d);
    if (d.exec() != QDialog::Accepted) return false;
    model.translation = qv::ToCp1252(edit->text());
    model.addToPersonal = personal->isChecked();
    return true;
}

bool QtViewerDialogs::Preferences(PreferencesModel& model) {
    QDialog d(parent_);
    d.setObjectName("STENOOPTIONS");
    d.setWindowTitle("Options");
    auto* layout = new QVBoxLayout(&d);
    auto check = [&](const char* text, bool value, const char* name) {
        auto* c = new QCheckBox(text, &d);
        c->setObjectName(name);
        c->setChecked(value);
        layout->addWidget(c);
        return c;
    };
    QCheckBox* returnFold = check("Return to Previous Fold", model.returnToPreviousFold, "ReturnToPreviousFold");
    QCheckBox* showTr = check("Show translation when program starts", model.showTranslation, "ShowTranslation");
    QCheckBox* addPer = check("Add to Personal Dictionary", model.addToPersonal, "AddToPersonal");
    QCheckBox* updPer = check("Update Personal Dictionary", model.updatePersonal, "UpdatePersonal");
    QCheckBox* fast = check("Fast Edit", model.fastEdit, "FastEdit");
    auto* breakRow = new QHBoxLayout;
    auto* setBreak = new QCheckBox("Set Break ", &d);
    setBreak->setObjectName("SetBreak");
    setBreak->setChecked(model.setBreak);
    auto* minutes = new QLineEdit(QString::fromStdString(model.breakMinutes), &d);
    minutes->setObjectName("BreakMinutes");
    minutes->setAccessibleName("Break minutes");
    minutes->setMaxLength(4);
    minutes->setFixedWidth(60);
    minutes->setEnabled(model.setBreak);
    breakRow->addWidget(setBreak);
    breakRow->addWidget(minutes);
    breakRow->addWidget(new QLabel("Minutes", &d));
    breakRow->addStretch();
    layout->addLayout(breakRow);
    QObject::connect(setBreak, &QCheckBox::toggled, minutes, &QLineEdit::setEnabled);
    auto* group = new QGroupBox("When I press the Home key, stop at:", &d);
    auto* g = new QVBoxLayout(group);
    auto* flags = new QCheckBox("Flag Strokes", group);
    auto* untr = new QCheckBox("Untranslates", group);
    auto* jobs = new QCheckBox("Job Break Strokes", group);
    flags->setChecked(model.stopAtFlags);
    untr->setChecked(model.stopAtUntranslates);
    jobs->setChecked(model.stopAtJobBreaks);
    g->addWidget(flags);
    g->addWidget(untr);
    g->addWidget(jobs);
    layout->addWidget(group);
    auto* box = new QDialogButtonBox(&d);
    Button(box, "OK", QDialogButtonBox::AcceptRole, "OK")->setDefault(true);
    Button(box, "Cancel", QDialogButtonBox::RejectRole, "Cancel");
    QPushButton* help = Button(box, "Help", QDialogButtonBox::HelpRole, "Help");
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, [&] { Help(kHelpContextPreferences); });
    layout->addWidget(box);
    if (d.exec() != QDialog::Accepted) return false;
    model.returnToPreviousFold = returnFold->isChecked();
    model.showTranslation = showTr->isChecked();
    model.addToPersonal = addPer->isChecked();
    model.updatePersonal = updPer->isChecked();
    model.fastEdit = fast->isChecked();
    model.setBreak = setBreak->isChecked();
    model.breakMinutes = minutes->text().toStdString();
    model.stopAtFlags = flags->isChecked();
    model.stopAtUntranslates = untr->isChecked();
    model.stopAtJobBreaks = jobs->isChecked();
    return true;
}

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

void QtViewerDialogs::ShowNoteFileInfo(const qv::NoteFileInfo& info) {
    QDialog d(parent_);
    d.setObjectName("NOTEFILEINFO");
    d.setWindowTitle(Q(info.caption));
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    // A value is read as its text; the field it belongs to is its description (and
    // the form's label names it as its buddy).
    auto field = [&](const char* label, const std::string& value) {
        auto* v = new QLabel(Q(value), &d);
        v->setAccessibleDescription(QString(label).remove(':'));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, v);
    };
    field("Reporter Code:", info.reporterCode);
    field("Nbr of Strokes:", info.strokes);
    field("Date Taken:", info.dateTaken);
    field("Time Taken:", info.timeTaken);
    field("How Taken:", info.howTaken);
    field("Time Stamp File:", info.timeStampFile);
    field("AVS File:", info.avsFile);
    layout->addLayout(form);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    layout->addWidget(box);
    d.exec();
}

std::optional<int> QtViewerDialogs::GoTo(GoToModel& model, int foldCount, int& fold) {
    QDialog d(parent_);
    d.setObjectName("GOTODLG");
    d.setWindowTitle("Go to . . .");
    auto* layout = new QVBoxLayout(&d);
    auto* group = new QButtonGroup(&d);
    auto radio = [&](const char* text, GoToModel::Choice c, const char* name) {
        auto* r = new QRadioButton(text, &d);
        r->setObjectName(name);
        group->addButton(r, static_cast<int>(c));
        return r;
    };
    QRadioButton* begin = radio("&Beginning of File", GoToModel::Choice::BeginningOfFile, "BeginningOfFile");
    QRadioButton* end = radio("&End of File", GoToModel::Choice::EndOfFile, "EndOfFile");
    QRadioButton* jobBreak = radio("RT-&JOBBREAK", GoToModel::Choice::JobBreak, "JobBreak");
    QRadioButton* foldRadio = radio("&Fold Number:", GoToModel::Choice::FoldNumber, "FoldNumber");
    auto* foldEdit = new QLineEdit(&d);
    foldEdit->setObjectName("Fold");
    foldEdit->setAccessibleName("Fold number");
    QRadioButton* breaks = radio("&Breaks", GoToModel::Choice::Breaks, "Breaks");
    layout->addWidget(begin);
    layout->addWidget(end);
    layout->addWidget(jobBreak);
    auto* foldRow = new QHBoxLayout;
    foldRow->addWidget(foldRadio);
    foldRow->addWidget(foldEdit);
    layout->addLayout(foldRow);
    layout->addWidget(breaks);
    begin->setChecked(true);
    bool typing = false;
    QObject::connect(foldEdit, &QLineEdit::textEdited, [&](const QString& t) {
        typing = true;
        model.FoldTyped(t.toStdString());
        foldRadio->setChecked(true);
        typing = false;
    });
    QObject::connect(group, &QButtonGroup::idClicked, [&](int id) {
        auto c = static_cast<GoToModel::Choice>(id);
        model.Select(c);
        if (c == GoToModel::Choice::FoldNumber) {
            foldEdit->setFocus();
        } else if (!typing) {
            foldEdit->clear();
        }
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    std::optional<int> result;
    QObject::connect(box, &QDialogButtonBox::accepted, [&] {
        model.choice = static_cast<GoToModel::Choice>(group->checkedId());
        if (model.choice == GoToModel::Choice::FoldNumber) model.fold = foldEdit->text().toStdString();
        result = model.Ok(foldCount, fold, ui_);
        if (result) d.accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return result;
}

std::optional<int> QtViewerDialogs::FoldNumber(int foldCount) {
    QDialog d(parent_);
    d.setObjectName("GETFOLDNBR");
    d.setWindowTitle("Enter Fold Number");
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    auto* edit = new QLineEdit(&d);
    edit->setObjectName("Fold");
    edit->setAccessibleName("Fold number");
    form->addRow("Fold Number:", edit);
    layout->addLayout(form);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    std::optional<int> result;
    QObject::connect(box, &QDialogButtonBox::accepted, [&] {
        int fold = 0;
        if (CheckFoldNumber(edit->text().toStdString(), foldCount, fold, ui_)) {
            result = fold;
            d.accept();
        }
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return result;
}

bool QtViewerDialogs::FindEnglish(FindEnglishModel& model) {
    QDialog d(parent_);
    d.setObjectName("FINDENGLISHDLG");
    d.setWindowTitle("Find English");
    auto* layout = new QVBoxLayout(&d);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Find:", &d);
    auto* edit = new QLineEdit(Q(model.pattern), &d);
    edit->setObjectName("Pattern");
    edit->setAccessibleName("Find");
    edit->setMaxLength(static_cast<int>(FindEnglishModel::kMaxPattern));
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    layout->addLayout(row);
    auto* matchCase = new QCheckBox("&Match Case", &d);
    matchCase->setObjectName("MatchCase");
    matchCase->setChecked(model.matchCase);
    auto* whole = new QCheckBox("&Whole Words", &d);
    whole->setObjectName("WholeWords");
    whole->setChecked(model.wholeWords);
    layout->addWidget(matchCase);
    layout->addWidget(whole);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
    edit->selectAll();
    edit->setFocus();
    if (d.exec() != QDialog::Accepted) return false;
    model.pattern = qv::ToCp1252(edit->text());
    model.matchCase = matchCase->isChecked();
    model.wholeWords = whole->isChecked();
    return true;
}

void QtViewerDialogs::ShowFindSteno(qv::StenoOutline& outline) {
    if (!phoneticLoaded_) {
        phonetic_ = qv::PhoneticTable::Load(qv::PhoneticTable::kFileName);
        phoneticLoaded_ = true;
    }
    if (findSteno_) findSteno_->close();
    auto* viewer = viewer_;
    auto changed = changed_;
    findSteno_ = new FindStenoWindow(
        outline, phonetic_, parent_,
        [viewer, changed] {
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
    QObject::connect(findSteno_, &QDialog::finished, main, [main] {
        if (main) main->activateWindow();
    });
    findSteno_->show();
    findSteno_->raise();
    findSteno_->activateWindow();
    findSteno_->entry()->setFocus();
}

void QtViewerDialogs::About() {
    QMessageBox box(parent_);
    box.setObjectName("About");
    box.setWindowTitle("About");
    box.setIconPixmap(qv::ProgramIcon(qv::Program::Steno).pixmap(48, 48));
    box.setText("<b>Quorvanta View Notes Program</b>");
    box.setInformativeText(
        "Shows steno notes beside their translation, searches them and plays the job's recording.\n\n"
        "Quorvanta court reporting suite");
    box.exec();
}

void QtViewerDialogs::Help(uint32_t context) { qv::OpenHelp(ui_, kHelpFile, context); }

void QtViewerDialogs::BreakTimes(const std::vector<std::string>& lines) {
    QDialog d(parent_);
    d.setObjectName("BREAKTIMES");
    d.setWindowTitle("Break/Proceedings Time");
    auto* layout = new QVBoxLayout(&d);
    auto* text = new QPlainTextEdit(&d);
    text->setReadOnly(true);
    text->setAccessibleName("Breaks and proceedings time");
    text->setFont(CourierNew(14));
    QString all;
    for (const auto& l : lines) all += Q(l) + "\n";
    text->setPlainText(all);
    layout->addWidget(text);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    layout->addWidget(box);
    d.resize(520, 400);
    d.exec();
}

void QtViewerDialogs::Busy(bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

}  // namespace steno
