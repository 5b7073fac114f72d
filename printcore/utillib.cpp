/*
 * Asks questions and remembers their answers in a settings image, and runs the signature settings
 * through an editor supplied by the caller. Editing works on loaded copies: nothing is written
 * until the editor accepts, and then the signature settings, the certificate and the filing choice
 * are saved in that order. Failures in saving are told to the user, not returned.
 */
#include "printcore/utillib.h"

#include <cerrno>

#include <sys/stat.h>

#include "common/bytes.h"
#include "common/files.h"
#include "common/suitesettings.h"
#include "pdf/finishing.h"

namespace qv {

bool QuestionRecord::Answered() const { return answerField && GetI32(answerField) != 0; }

BuiltInUtilityLibrary::BuiltInUtilityLibrary(std::string directory, SignatureEditor editor)
    : directory_(std::move(directory)), editor_(std::move(editor)) {}

BuiltInUtilityLibrary::BuiltInUtilityLibrary(std::string directory, SignatureOnlyEditor editor)
    : directory_(std::move(directory)) {
    // An empty editor must stay empty: wrapped, it would pass the test in EditSignatureSettings
    // and throw when called. The wrapper ignores the filing flag, so that choice stays unchanged.
    if (editor)
        editor_ = [editor = std::move(editor)](EsignSettings& settings, std::string& certificatePath, bool&) {
            return editor(settings, certificatePath);
        };
}

bool BuiltInUtilityLibrary::AskQuestion(QuestionRecord& record, UserInterface& ui) {
    // The record's fields hold at most their size less the NUL.
    std::string caption = record.caption.substr(0, QuestionRecord::kCaptionSize - 1);
    std::string question = record.question.substr(0, QuestionRecord::kQuestionSize - 1);
    // Anything but Yes counts as no.
    return ui.Ask(caption, question, Buttons::YesNo, Answer::Yes, Icon::Question) == Answer::Yes;
}

void BuiltInUtilityLibrary::EditSignatureSettings(UserInterface& ui) {
    if (!editor_) return;
    std::string path = ResolveFileName(JoinPath(directory_, EsignSettings::kFileName));
    EsignSettings settings;
    // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
    (void)settings.Load(path);
    std::string certificate = ReadCertificateSetting(directory_);
    const bool filingBefore = FilingCopyChosen();
    bool filing = filingBefore;
    if (!editor_(settings, certificate, filing)) return;
    // Save reports the bytes written, and only the full size counts as success.
    if (settings.Save(path) == static_cast<int>(EsignSettings::kSize)) {
        // A file written earlier by something else keeps its mode on replacement;
        // this one holds a password.
        ::chmod(path.c_str(), 0600);
    } else {
        ui.Tell("Quorvanta - PDF Options",
                "The settings could not be saved in " + path + ":\n" + SystemReason(errno ? errno : EIO) + ".",
                Icon::Error);
        // Stops here, so the certificate and the filing choice are not saved either.
        return;
    }
    // Written only when it differs from the stored value; a failure here does not stop the filing
    // choice below.
    if (certificate != ReadCertificateSetting(directory_) && !WriteCertificateSetting(directory_, certificate)) {
        // Taken before the message is built, since those calls may change errno; 0 is reported as
        // EIO.
        const int error = errno ? errno : EIO;
        ui.Tell("Quorvanta - PDF Options",
                "The certificate setting could not be saved" +
                    NotWrittenLines(ResolveFileName(JoinPath(directory_, kCertificateSettingFile)),
                                    SystemReason(error)),
                Icon::Error);
    }
    std::string why;
    if (filing != filingBefore && !SaveFilingCopyChoice(filing, &why))
        ui.Tell("Quorvanta - PDF Options",
                "The PDF for filing choice could not be saved in " + SuiteSettings::DefaultPath() + ":\n" + why,
                Icon::Error);
}

std::string BuiltInUtilityLibrary::LookUpDefinition(const std::string& translation) {
    (void)translation;
    // Empty for every translation.
    return {};
}

bool BuiltInUtilityLibrary::RememberAnswer(QuestionRecord& record) {
    // The field, the image and a file name are all needed before anything changes.
    if (!record.answerField || !record.settingsImage || record.settingsFile.empty()) return false;
    // Set before the write, so the field must lie within the image for the answer to reach the
    // file. If the write fails, the field keeps its 1 and Answered() is true.
    PutI32(record.answerField, 1);
    return WriteSettingsFile(record.settingsFile, record.settingsImage, record.settingsSize) ==
           static_cast<int>(record.settingsSize);
}

}  // namespace qv
