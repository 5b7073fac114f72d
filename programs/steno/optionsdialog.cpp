/*
 * Shows the viewer's preferences as check boxes and one minutes field, all bound to the caller's
 * model through a DialogBinder. The controls are created and bound from top to bottom, Show then
 * fills them from the model, and exec runs the window. The result tells whether OK closed it.
 */
#include "programs/steno/optionsdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "desktop/help.h"
#include "viewer/commands.h"

namespace steno {

bool RunOptionsDialog(QWidget* parent, qv::viewer::PreferencesModel& model, qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("STENOOPTIONS");
    d.setWindowTitle(QStringLiteral("Options"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    // Creates, binds and lays out one check box, so the order of the calls below is the order on
    // screen. `value` refers to a field of the model, which must live as long as the dialog.
    auto check = [&](const char* text, bool& value, const char* name) {
        auto* c = new QCheckBox(QString::fromLatin1(text), &d);
        c->setObjectName(name);
        binder.Check(c, value);
        layout->addWidget(c);
        return c;
    };
    check("Return to Previous Fold", model.returnToPreviousFold, "ReturnToPreviousFold");
    check("Show translation when program starts", model.showTranslation, "ShowTranslation");
    check("Add to Personal Dictionary", model.addToPersonal, "AddToPersonal");
    check("Update Personal Dictionary", model.updatePersonal, "UpdatePersonal");
    check("Fast Edit", model.fastEdit, "FastEdit");
    auto* breakRow = new QHBoxLayout;
    // Not made with the helper above, which would put the box on a line of its own; this one
    // shares its line with the minutes field.
    auto* setBreak = new QCheckBox(QStringLiteral("Set Break "), &d);
    setBreak->setObjectName("SetBreak");
    binder.Check(setBreak, model.setBreak);
    auto* minutes = new QLineEdit(&d);
    minutes->setObjectName("BreakMinutes");
    minutes->setAccessibleName(QStringLiteral("Break minutes"));
    // Four characters, so 9999 is the largest whole number that fits.
    minutes->setMaxLength(4);
    minutes->setFixedWidth(60);
    // Asked as a function so that the field can follow the Set Break box while the dialog is open.
    binder.Edit(minutes, model.breakMinutes).EnabledWhen([&] { return model.MinutesEnabled(); });
    breakRow->addWidget(setBreak);
    breakRow->addWidget(minutes);
    breakRow->addWidget(new QLabel(QStringLiteral("Minutes"), &d));
    // Takes up the spare width, which keeps the box, the field and the word Minutes together at
    // the left.
    breakRow->addStretch();
    layout->addLayout(breakRow);
    auto* group = new QGroupBox(QStringLiteral("When I press the Home key, stop at:"), &d);
    auto* g = new QVBoxLayout(group);
    auto* flags = new QCheckBox(QStringLiteral("Flag Strokes"), group);
    auto* untr = new QCheckBox(QStringLiteral("Untranslates"), group);
    auto* jobs = new QCheckBox(QStringLiteral("Job Break Strokes"), group);
    binder.Check(flags, model.stopAtFlags);
    binder.Check(untr, model.stopAtUntranslates);
    binder.Check(jobs, model.stopAtJobBreaks);
    g->addWidget(flags);
    g->addWidget(untr);
    g->addWidget(jobs);
    layout->addWidget(group);
    qv::ButtonRow buttons =
        qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}, {"Help", "Help"}});
    // No check is passed along with OK here, unlike in the playback options, where the model can
    // refuse the values.
    binder.BindOkCancel(d, buttons[0], buttons[1]);
    QObject::connect(buttons[2], &QPushButton::clicked, &d,
                     [&] { qv::OpenHelp(ui, qv::viewer::kHelpFile, qv::viewer::kHelpContextPreferences); });
    layout->addLayout(buttons.layout);
    binder.Show();
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
