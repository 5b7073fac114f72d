/*
 * Offers five destinations and returns the command that the model makes of the chosen one. The
 * radio buttons and the fold edit are bound to the same model and act on each other through its
 * Select and FoldTyped. OK asks the model to validate, and the dialog closes only when that yields
 * a command.
 */
#include "programs/steno/gotodialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"

namespace steno {

using qv::viewer::GoToModel;

std::optional<int> RunGoToDialog(QWidget* parent, GoToModel& model, int foldCount, int& fold, qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("GOTODLG");
    d.setWindowTitle(QStringLiteral("Go to . . ."));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    // Each button gets the dialog as its parent, so the five exclude one another even though one
    // of them sits in a nested row.
    auto radio = [&](const char* text, const char* name) {
        auto* r = new QRadioButton(QString::fromLatin1(text), &d);
        r->setObjectName(name);
        return r;
    };
    QRadioButton* begin = radio("&Beginning of File", "BeginningOfFile");
    QRadioButton* end = radio("&End of File", "EndOfFile");
    QRadioButton* jobBreak = radio("RT-&JOBBREAK", "JobBreak");
    QRadioButton* foldRadio = radio("&Fold Number:", "FoldNumber");
    auto* foldEdit = new QLineEdit(&d);
    foldEdit->setObjectName("Fold");
    foldEdit->setAccessibleName(QStringLiteral("Fold number"));
    QRadioButton* breaks = radio("&Breaks", "Breaks");
    layout->addWidget(begin);
    layout->addWidget(end);
    layout->addWidget(jobBreak);
    auto* foldRow = new QHBoxLayout;
    foldRow->addWidget(foldRadio);
    foldRow->addWidget(foldEdit);
    layout->addLayout(foldRow);
    layout->addWidget(breaks);
    // Choosing another choice forgets the fold number; "Fold Number" takes the keyboard
    // to its edit, and typing there chooses it.
    binder
        .Radios<GoToModel::Choice>({{begin, GoToModel::Choice::BeginningOfFile},
                                    {end, GoToModel::Choice::EndOfFile},
                                    {jobBreak, GoToModel::Choice::JobBreak},
                                    {foldRadio, GoToModel::Choice::FoldNumber},
                                    {breaks, GoToModel::Choice::Breaks}},
                                   model.choice)
        .OnUser([&] {
            // The binder has already stored the new choice; passing it to Select lets the model
            // adjust what depends on it.
            model.Select(model.choice);
            if (model.choice == GoToModel::Choice::FoldNumber) foldEdit->setFocus();
        });
    // FoldTyped likewise gets the text that the binder has just stored in the model.
    binder.Edit(foldEdit, model.fold).OnUser([&] { model.FoldTyped(model.fold); });
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}});
    std::optional<int> result;
    // An empty result means the model refused the input, and the dialog stays open for another
    // try. The fold number reaches the caller through the reference given to Ok, the command
    // through the return value.
    binder.BindOkCancel(d, buttons[0], buttons[1], [&] {
        result = model.Ok(foldCount, fold, ui);
        return result.has_value();
    });
    layout->addLayout(buttons.layout);
    binder.Show();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return result;
}

}  // namespace steno
