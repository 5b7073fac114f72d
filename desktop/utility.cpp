/*
 * Lets the user edit the PDF output settings, asks yes/no questions whose answer can be
 * remembered, and opens the definition window for a translation. PdfOptionsDialog fills its
 * widgets once from the settings passed in and changes nothing outside itself until Store and
 * StoreSuiteSettings are called, which the library does after OK. QtUtilityLibrary gives its base
 * class a callback that runs this dialog. Its windows go over the active modal window, or over
 * parent_ when there is none.
 */
#include "desktop/utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "desktop/definition.h"
#include "desktop/qtui.h"
#include "pdf/finishing.h"
#include "printcore/jobphases.h"

namespace qv {

namespace {
// Field widths of esign.atf, less the terminating NUL.
constexpr int kSignTextMax = 60;
constexpr int kPasswordMax = 211;

// The limit is set before the text, so a stored value that is too long is cut on loading as well.
// A character takes one byte in code page 1252, so 60 characters fill at most 60 bytes.
QLineEdit* TextField(QWidget* parent, const char* name, const std::string& value, int max) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(max);
    e->setText(FromCp1252(value));
    return e;
}
}  // namespace

// The dialog keeps a reference to ui for the Browse button and for StoreSuiteSettings, so ui must
// outlive it. The settings and the path are only read here.
PdfOptionsDialog::PdfOptionsDialog(QWidget* parent, const EsignSettings& s, const std::string& certificatePath,
                                   UserInterface& ui, bool filing)
    : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("PdfOptions"));
    setWindowTitle(QStringLiteral("PDF Options"));
    auto* layout = new QVBoxLayout(this);

    filingCopy = new QCheckBox(QString::fromLatin1(kFilingCopyLabel), this);
    filingCopy->setObjectName(QStringLiteral("filingCopy"));
    filingCopy->setChecked(filing);
    layout->addWidget(filingCopy);

    auto* signature = new QGroupBox(QStringLiteral("Digital Signature"), this);
    auto* sf = new QFormLayout(signature);
    signerName = TextField(signature, "signerName", s.signerName(), kSignTextMax);
    signText2 = TextField(signature, "signText2", s.signText2(), kSignTextMax);
    signText3 = TextField(signature, "signText3", s.signText3(), kSignTextMax);
    sf->addRow(QStringLiteral("Signature &name:"), signerName);
    sf->addRow(QStringLiteral("Signature text &2:"), signText2);
    sf->addRow(QStringLiteral("Signature text &3:"), signText3);
    certificate = new QLineEdit(signature);
    certificate->setObjectName(QStringLiteral("certificate"));
    // The path is converted with FromPath, not FromCp1252, and has no length limit, as it is kept
    // apart from the signature settings.
    certificate->setText(FromPath(certificatePath));
    browse = new QPushButton(QStringLiteral("&Browse..."), signature);
    auto* certRow = new QHBoxLayout;
    certRow->addWidget(certificate);
    certRow->addWidget(browse);
    // A row whose field is a layout gets no buddy from the form: without one the
    // label would show its ampersand instead of underlining the access key.
    auto* certLabel = new QLabel(QStringLiteral("&Certificate file:"), signature);
    certLabel->setObjectName(QStringLiteral("certificateLabel"));
    certLabel->setBuddy(certificate);
    sf->addRow(certLabel, certRow);
    layout->addWidget(signature);

    auto* security = new QGroupBox(QStringLiteral("Security"), this);
    auto* sec = new QFormLayout(security);
    encryptOnlyWithPassword = new QCheckBox(QStringLiteral("&Encrypt only when a password is set"), security);
    encryptOnlyWithPassword->setObjectName(QStringLiteral("encryptOnlyWithPassword"));
    // Only the value 1 ticks a box; any other number shows as unticked and is written back as 0 by
    // Store.
    encryptOnlyWithPassword->setChecked(s.encryptOnlyWithPassword() == 1);
    allowPrinting = new QCheckBox(QStringLiteral("Allow &printing"), security);
    allowPrinting->setObjectName(QStringLiteral("allowPrinting"));
    allowPrinting->setChecked(s.allowPrinting() == 1);
    allowCopying = new QCheckBox(QStringLiteral("Allow c&opying"), security);
    allowCopying->setObjectName(QStringLiteral("allowCopying"));
    allowCopying->setChecked(s.allowCopying() == 1);
    openPassword = TextField(security, "openPassword", s.openPassword(), kPasswordMax);
    // The stored password is loaded but shown masked, so pressing OK without touching the field
    // keeps it.
    openPassword->setEchoMode(QLineEdit::Password);
    sec->addRow(encryptOnlyWithPassword);
    sec->addRow(allowPrinting);
    sec->addRow(allowCopying);
    sec->addRow(QStringLiteral("Open pass&word:"), openPassword);
    filingNote = new QLabel(QString::fromLatin1(kFilingCopyNotEncrypted), security);
    filingNote->setObjectName(QStringLiteral("filingNote"));
    filingNote->setWordWrap(true);
    sec->addRow(filingNote);
    layout->addWidget(security);
    // A filing copy is never encrypted: the security settings stay as they are, out
    // of use while it is chosen.
    auto showFiling = [this] {
        const bool on = filingCopy->isChecked();
        // Disabling keeps the values in the widgets, so Store still writes them and they return
        // when the filing copy is unticked.
        for (QWidget* w : {static_cast<QWidget*>(encryptOnlyWithPassword), static_cast<QWidget*>(allowPrinting),
                           static_cast<QWidget*>(allowCopying), static_cast<QWidget*>(openPassword)})
            w->setEnabled(!on);
        filingNote->setVisible(on);
    };
    // The signal comes only when the box changes, so the starting state has to be applied once by
    // hand.
    showFiling();
    connect(filingCopy, &QCheckBox::toggled, this, showFiling);

    // Courts cap the size of a filed file: a larger job is written in parts.
    auto* files = new QGroupBox(QStringLiteral("Files"), this);
    auto* ff = new QFormLayout(files);
    splitMegabytes = new QSpinBox(files);
    splitMegabytes->setObjectName(QStringLiteral("splitMegabytes"));
    // The range must come before the value, because a spin box forces each value into its current
    // range.
    splitMegabytes->setRange(0, kMaxPdfSplitMegabytes);
    splitMegabytes->setSuffix(QStringLiteral(" MB"));
    // Qt shows this text in place of the minimum, so 0 reads "Never" and not "0 MB".
    splitMegabytes->setSpecialValueText(QStringLiteral("Never"));
    // This value comes from the suite's settings and not from s, which is why Store leaves it
    // alone and StoreSuiteSettings saves it.
    splitMegabytes->setValue(PdfSplitMegabytes());
    ff->addRow(QStringLiteral("Spli&t at:"), splitMegabytes);
    layout->addWidget(files);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        std::string chosen = ui_.ChooseOpenFile("Signing Certificate",
                                                "Certificates (*.p12 *.pfx)|*.p12;*.pfx|All Files|*",
                                                ToPath(certificate->text()));
        // A cancelled file dialog returns an empty string, and the path already in the field
        // stays.
        if (!chosen.empty()) certificate->setText(FromPath(chosen));
    });
}

bool PdfOptionsDialog::FilingCopy() const { return filingCopy->isChecked(); }

// Reverses the conversions made on loading: texts and the password go back to code page 1252, the
// path to the file system's encoding. The security values are written even when a filing copy is
// chosen.
void PdfOptionsDialog::Store(EsignSettings& s, std::string& certificatePath) const {
    s.setSignerName(ToCp1252(signerName->text()));
    s.setSignText2(ToCp1252(signText2->text()));
    s.setSignText3(ToCp1252(signText3->text()));
    s.setEncryptOnlyWithPassword(encryptOnlyWithPassword->isChecked() ? 1 : 0);
    s.setAllowPrinting(allowPrinting->isChecked() ? 1 : 0);
    s.setAllowCopying(allowCopying->isChecked() ? 1 : 0);
    s.setOpenPassword(ToCp1252(openPassword->text()));
    // Spaces around the path are dropped, as they easily come along when a path is pasted; the
    // password is left exactly as typed.
    certificatePath = ToPath(certificate->text().trimmed());
}

bool PdfOptionsDialog::StoreSuiteSettings() const {
    // An unchanged value is not written again, so an ordinary OK cannot fail on the suite's
    // settings.
    if (splitMegabytes->value() == PdfSplitMegabytes()) return true;
    return StorePdfSplitMegabytes(splitMegabytes->value(), ui_);
}

// The callback reads parent_, which is initialised after the base class, so it must not run before
// the constructor has finished. It also holds this, so it must not be used after the library is
// gone.
QtUtilityLibrary::QtUtilityLibrary(QWidget* parent, std::string directory)
    : BuiltInUtilityLibrary(std::move(directory),
                            [this](EsignSettings& settings, std::string& certificatePath, bool& filing) {
                                QWidget* owner = QApplication::activeModalWidget();
                                if (!owner) owner = parent_;
                                // Declared before the dialog that refers to it, so it is destroyed
                                // after it.
                                QtUserInterface ui(owner);
                                PdfOptionsDialog dialog(owner, settings, certificatePath, ui, filing);
                                // On Cancel the callback returns before Store, and settings, path
                                // and filing keep their values.
                                if (dialog.exec() != QDialog::Accepted) return false;
                                dialog.Store(settings, certificatePath);
                                dialog.StoreSuiteSettings();  // a failure is told; esign.atf is still saved
                                filing = dialog.FilingCopy();
                                return true;
                            }),
      parent_(parent) {}

bool QtUtilityLibrary::AskQuestion(QuestionRecord& record, UserInterface& ui) {
    // Caption and question are cut to one character less than the record's field sizes; shorter
    // texts pass unchanged.
    std::string caption = record.caption.substr(0, QuestionRecord::kCaptionSize - 1);
    std::string question = record.question.substr(0, QuestionRecord::kQuestionSize - 1);
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = parent_;
    // Built here and not through Ask, because the check box has to be added before the box runs.
    QMessageBox* box = MakeMessageBox(owner, caption, question, Icon::Question, Buttons::YesNo, Answer::Yes);
    auto* dontAsk = new QCheckBox(QString::fromLatin1(kDontAskAgain), box);
    box->setCheckBox(dontAsk);
    box->exec();
    // Closing the box without choosing Yes counts as No.
    bool yes = box->clickedButton() && box->standardButton(box->clickedButton()) == QMessageBox::Yes;
    // The check box belongs to the message box and is deleted with it, so its state is read first.
    bool remember = dontAsk->isChecked();
    delete box;
    // Only a Yes is remembered; a No with the box ticked is asked again next time. When saving
    // fails the user is told, but the Yes still holds for this call.
    if (yes && remember && !RememberAnswer(record))
        ui.Tell("Quorvanta - Error", "The settings could not be saved in " + record.settingsFile + ".", Icon::Error);
    return yes;
}

// The local ui serves for the length of this call only, so the definition window must not keep a
// reference to it afterwards.
std::string QtUtilityLibrary::LookUpDefinition(const std::string& translation) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = parent_;
    QtUserInterface ui(owner);
    return LookUpDefinitionWindow(owner, translation, WordNet(), ui);
}

}  // namespace qv
