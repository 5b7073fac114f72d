/*
 * Asks for a search text and two options, all bound to the caller's model. It does no searching
 * itself: the caller starts that when the result is true.
 */
#include "programs/steno/findenglishdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"

namespace steno {

using qv::viewer::FindEnglishModel;

bool RunFindEnglishDialog(QWidget* parent, FindEnglishModel& model) {
    QDialog d(parent);
    d.setObjectName("FINDENGLISHDLG");
    d.setWindowTitle(QStringLiteral("Find English"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Find:"), &d);
    auto* edit = new QLineEdit(&d);
    edit->setObjectName("Pattern");
    edit->setAccessibleName(QStringLiteral("Find"));
    // The edit stops taking characters at the model's limit, so a longer pattern cannot be typed
    // or pasted.
    edit->setMaxLength(static_cast<int>(FindEnglishModel::kMaxPattern));
    // The pattern already in the model is offered again, so a model kept between calls remembers
    // the last search.
    binder.Edit(edit, model.pattern);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    layout->addLayout(row);
    auto* matchCase = new QCheckBox(QStringLiteral("&Match Case"), &d);
    matchCase->setObjectName("MatchCase");
    binder.Check(matchCase, model.matchCase);
    auto* whole = new QCheckBox(QStringLiteral("&Whole Words"), &d);
    whole->setObjectName("WholeWords");
    binder.Check(whole, model.wholeWords);
    layout->addWidget(matchCase);
    layout->addWidget(whole);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}});
    binder.BindOkCancel(d, buttons[0], buttons[1]);
    layout->addLayout(buttons.layout);
    binder.Show();
    // Comes after Show has put the pattern in, since setting the text would drop the selection.
    // Typing then replaces the old pattern, while Enter repeats it.
    edit->selectAll();
    edit->setFocus();
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
