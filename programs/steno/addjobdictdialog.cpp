/*
 * Runs the modal dialog that adds a translation for a list of strokes. The strokes are display
 * only; the translation and the check box are bound to the model, and the two information lines
 * are read back from it. The menus and spelling buttons come from AddTranslationTools, which works
 * on the same translation edit. The bindings are shown first, then the text is selected and
 * focused, then the window is placed and run.
 */
#include "programs/steno/addjobdictdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/settings.h"
#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "desktop/help.h"
#include "desktop/utility.h"
#include "programs/steno/jobdictextras.h"
#include "programs/steno/stenofont.h"
#include "viewer/commands.h"

namespace steno {

bool RunAddJobDictDialog(QWidget* parent, qv::JobDictDialog& model, const qv::EditSettings& templates,
                         qv::UserInterface& ui, const std::function<void(QDialog&)>& place) {
    QDialog d(parent);
    d.setObjectName("JOBDICTDLG");
    d.setWindowTitle(QStringLiteral("Add to Job Dictionary"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    auto* strokes = new QListWidget(&d);
    strokes->setObjectName("Strokes");
    strokes->setAccessibleName(QStringLiteral("Strokes"));
    strokes->setFont(CourierNew(14));
    // The strokes are only shown: the list takes no focus and no selection, but it
    // stays enabled so that they are drawn in the normal text colour, not greyed out.
    for (const auto& st : model.strokes) {
        // Strokes are converted as Latin-1, one item each and in the order of the model.
        auto* item = new QListWidgetItem(QString::fromLatin1(st.c_str()), strokes);
        item->setFlags(Qt::ItemIsEnabled);
    }
    strokes->setFocusPolicy(Qt::NoFocus);
    strokes->setSelectionMode(QAbstractItemView::NoSelection);
    // Nine text lines at most: with a line spacing of 20 pixels the list stops growing at 180 and
    // scrolls beyond that.
    strokes->setMaximumHeight(QFontMetrics(strokes->font()).lineSpacing() * 9);
    layout->addWidget(strokes);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Translation:"), &d);
    auto* edit = new QLineEdit(&d);
    edit->setObjectName("Translation");
    edit->setMaxLength(static_cast<int>(qv::kTranslationEditLimit));
    binder.Edit(edit, model.translation);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    auto* info1 = new QLabel(&d);
    auto* info2 = new QLabel(&d);
    info1->setObjectName("Info1");
    info2->setObjectName("Info2");
    // The labels get functions rather than fixed texts, so showing the binder again picks up what
    // the model holds at that moment.
    binder.Shows(info1, [&] { return model.info1; });
    binder.Shows(info2, [&] { return model.info2; });
    layout->addWidget(info1);
    layout->addWidget(info2);
    auto* personal = new QCheckBox(QString::fromLatin1(qv::kAddToPersonalLabel), &d);
    personal->setObjectName("AddToPersonal");
    binder.Check(personal, model.addToPersonal);
    layout->addWidget(personal);
    binder.Show();
    // Spell-check lists, format tags, special characters and look-ups.
    qv::QtUtilityLibrary utility(&d);
    // The tools keep references to the templates, the utility library and the user interface, so
    // all three have to live until the dialog has finished running.
    AddTranslationTools(d, layout, edit, templates, utility, ui);
    qv::ButtonRow buttons =
        qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}, {"Help", "Help"}});
    binder.BindOkCancel(d, buttons[0], buttons[1]);
    QObject::connect(buttons[2], &QPushButton::clicked, &d,
                     [&] { qv::OpenHelp(ui, qv::viewer::kHelpFile, qv::kJobDictHelpContext); });
    layout->addLayout(buttons.layout);
    // Has to follow the binder's Show, since setting the text of a line edit drops its selection.
    // With everything selected, the first key typed replaces the old translation.
    edit->selectAll();
    edit->setFocus();
    // An empty function is allowed and leaves the position to Qt.
    if (place) place(d);
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
