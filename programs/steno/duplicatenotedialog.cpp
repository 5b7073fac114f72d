/*
 * Asks what to do when the note file already exists and returns the answer as one value. The radio
 * buttons write into a local choice, which is read only after the dialog was accepted.
 */
#include "programs/steno/duplicatenotedialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "desktop/qtui.h"

namespace steno {

qv::DuplicateNoteChoice RunDuplicateNoteDialog(QWidget* parent, const std::string& path) {
    using Choice = qv::DuplicateNoteChoice;
    QDialog d(parent);
    d.setObjectName("DUPNOTEFILE");
    d.setWindowTitle(QStringLiteral("Duplicate Note File"));
    qv::DialogBinder binder(d);
    // The starting value is also the button selected at first, so pressing OK straight away means
    // New Name and leaves the existing file out of it.
    Choice choice = Choice::NewName;
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(qv::FromPath(path) + QStringLiteral(" already exists."), &d));
    auto* newName = new QRadioButton(QStringLiteral("&New Name"), &d);
    auto* append = new QRadioButton(QStringLiteral("&Append"), &d);
    auto* replace = new QRadioButton(QStringLiteral("&Replace"), &d);
    newName->setObjectName("NewName");
    append->setObjectName("Append");
    replace->setObjectName("Replace");
    binder.Radios<Choice>({{newName, Choice::NewName}, {append, Choice::Append}, {replace, Choice::Replace}}, choice);
    for (auto* b : {newName, append, replace}) layout->addWidget(b);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"&OK", "OK", qv::RowButton::Right, true}, {"&Cancel", "Cancel"}});
    binder.BindOkCancel(d, buttons[0], buttons[1]);
    layout->addLayout(buttons.layout);
    binder.Show();
    // Cancel has no radio button: it stands for each way of leaving without OK, Escape and the
    // close box included, whatever button was selected.
    if (d.exec() != QDialog::Accepted) return Choice::Cancel;
    return choice;
}

}  // namespace steno
