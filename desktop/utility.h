// The utility library's windows: "PDF Options" (the signature texts and PDF security
// of esign.atf, the signing certificate of esign.cfg) and the confirm-once question
// with its "don't ask again" box.
#pragma once

#include <QDialog>
#include <string>

#include "common/settings.h"
#include "printcore/utillib.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qv {

class PdfOptionsDialog : public QDialog {
public:
    PdfOptionsDialog(QWidget* parent, const EsignSettings& settings, const std::string& certificatePath,
                     UserInterface& ui, bool filingCopy = false);

    // The dialog's values written into `settings` (other bytes kept) and the
    // certificate path.
    void Store(EsignSettings& settings, std::string& certificatePath) const;
    // The split size into the suite's settings file; false when it cannot be written
    // (the user told).
    bool StoreSuiteSettings() const;
    // "PDF for filing (PDF/A)": with it checked, the security settings are shown
    // (and kept) but not applied, and the dialog says why.
    bool FilingCopy() const;

    QCheckBox* filingCopy = nullptr;
    QLabel* filingNote = nullptr;

    QLineEdit* signerName = nullptr;
    QLineEdit* signText2 = nullptr;
    QLineEdit* signText3 = nullptr;
    QCheckBox* encryptOnlyWithPassword = nullptr;
    QCheckBox* allowPrinting = nullptr;
    QCheckBox* allowCopying = nullptr;
    QLineEdit* openPassword = nullptr;
    QLineEdit* certificate = nullptr;
    QPushButton* browse = nullptr;
    // "Split at N MB" for both print programs (0: one file), kept in the suite's own
    // settings file, not in esign.atf.
    QSpinBox* splitMegabytes = nullptr;

private:
    UserInterface& ui_;
};

// The suite's utility library with windows: ordinal 1 shows PdfOptionsDialog,
// ordinal 7 asks with a "Don't ask me again" box.
class QtUtilityLibrary : public BuiltInUtilityLibrary {
public:
    // `directory` holds esign.atf and esign.cfg ("" = the current directory).
    explicit QtUtilityLibrary(QWidget* parent, std::string directory = "");
    // Yes goes on. With "Don't ask me again" checked, a Yes is recorded in the
    // answer field and the caller's settings image is saved under its name (a
    // failed save is told); a No is never recorded, so the question comes back.
    bool AskQuestion(QuestionRecord& record, UserInterface& ui) override;
    // Ordinal 5: the definition window over the system's WordNet database.
    std::string LookUpDefinition(const std::string& translation) override;

    static constexpr const char* kDontAskAgain = "Don't ask me this again";

private:
    QWidget* parent_;
};

}  // namespace qv
