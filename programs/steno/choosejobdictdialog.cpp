/*
 * Shows the job dictionary's name and lets the user append other dictionaries to it before
 * confirming. Append works at once on the model, the state and the job while the dialog stays
 * open; OK then hands over to the model's Ok. The name is a disabled edit that is filled from the
 * model each time the binder is shown.
 */
#include "programs/steno/choosejobdictdialog.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "desktop/help.h"
#include "viewer/commands.h"

namespace steno {

bool RunChooseJobDictDialog(QWidget* parent, qv::ChooseJobDictionaryDialog& model, qv::JobDictionaryState& state,
                            qv::JobDatabase& job, qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("CHOOSEJOBDICT");
    d.setWindowTitle(QStringLiteral("Choose Job Dictionary"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(&d);
    name->setObjectName("JobDictionary");
    name->setAccessibleName(QStringLiteral("Job dictionary"));
    name->setEnabled(false);
    binder.Shows(name, [&] { return model.shownName; });
    form->addRow(QStringLiteral("Job Dictionary:"), name);
    layout->addLayout(form);
    qv::ButtonRow row = qv::MakeButtonRow(&d, {{"&OK", "OK", qv::RowButton::Right, true},
                                               {"&Append", "Append"},
                                               {"&Cancel", "Cancel"},
                                               {"&Help", "Help"}});
    layout->addLayout(row.layout);
    QObject::connect(row[0], &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(row[2], &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(row[3], &QPushButton::clicked, &d,
                     [&] { qv::OpenHelp(ui, qv::viewer::kHelpFile, qv::kChooseJobDictHelpContext); });
    // No files chosen means nothing to do. The wait cursor is set after the file choice, so it
    // covers only the appending, and each override needs its restore because Qt stacks them.
    QObject::connect(row[1], &QPushButton::clicked, &d, [&] {
        std::vector<std::string> files = qv::ChooseJobDictionariesToAppend(ui);
        if (files.empty()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Files were chosen, so Append has work; what a file holds wrong is told there.
        (void)model.Append(files, state, job, ui);
        QApplication::restoreOverrideCursor();
        // Fetches the shown name again, as Append may have changed the model.
        binder.Show();
    });
    binder.Show();
    if (d.exec() != QDialog::Accepted) return false;
    // Runs after the dialog has closed, and only on OK; Cancel, Escape and the close box return
    // before it.
    model.Ok(state, ui);
    return true;
}

}  // namespace steno
