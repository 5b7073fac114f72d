/*
 * Builds the print preferences window in code and ties it to a model that the caller has already
 * set up. The constructor creates and lays out the widgets, registers them with the binder under
 * the model's control ids, and calls Show on the binder last. The command object is given the same
 * model and binder, so the buttons and a dismissal of the window work on one shared state.
 */
#include "programs/velmar/preferencesdlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"

namespace qv {

namespace {
using P = VelmarPreferencesDialog;
// Hands back the pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
}  // namespace

PreferencesDlg::PreferencesDlg(QWidget* parent, VelmarPreferencesDialog& model)
    : QDialog(parent), binding_(*this), commands_(*this, model, binding_) {
    setObjectName(QStringLiteral("PREFERENCES"));
    setWindowTitle(QStringLiteral("Print Preferences"));
    auto* layout = new QVBoxLayout(this);
    auto* defaultPdf = Named(new QCheckBox(QStringLiteral("Default to 'Export to PDF'"), this), "defaultToPdf");
    auto* dontAsk = Named(new QCheckBox(QStringLiteral("Don't Ask to View PDF"), this), "dontAskViewPdf");
    auto* another = Named(new QCheckBox(QStringLiteral("Ask to Print Another File"), this), "askPrintAnother");
    auto* suffixRow = new QHBoxLayout;
    auto* addSuffix = Named(new QCheckBox(QStringLiteral("Add Suffix to Job Name:"), this), "addSuffix");
    auto* suffix = Named(new QLineEdit(this), "suffix");
    // QLineEdit applies this limit to text set by the program as well as to typing, and cuts what
    // is longer.
    suffix->setMaxLength(P::kMaxSuffix);
    suffixRow->addWidget(addSuffix);
    suffixRow->addWidget(suffix);
    auto* append = Named(new QCheckBox(QStringLiteral("Ask to Append to Existing PDF File"), this), "askAppendPdf");
    layout->addWidget(defaultPdf);
    layout->addWidget(dontAsk);
    layout->addWidget(another);
    layout->addLayout(suffixRow);
    layout->addWidget(append);
    auto [help, ok, cancel] = AddHelpOkCancelRow(this, layout, QStringLiteral("OK"), QStringLiteral("Cancel"));

    binding_.Check(P::kDefaultToPdf, defaultPdf, true);
    binding_.Check(P::kDontAskViewPdf, dontAsk, true);
    binding_.Check(P::kAskPrintAnother, another, true);
    binding_.Check(P::kAddSuffix, addSuffix, true);
    binding_.Edit(P::kSuffix, suffix);
    binding_.Check(P::kAskAppendPdf, append, true);
    binding_.Button(P::kHelp, help);
    binding_.Button(P::kOk, ok);
    binding_.Button(P::kCancel, cancel);
    binding_.Show();
}

// QDialog::reject is not called here, so the window does not close by itself: what happens next is
// up to the Cancel command.
void PreferencesDlg::reject() { commands_.Run(P::kCancel); }

}  // namespace qv
