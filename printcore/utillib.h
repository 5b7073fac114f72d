// The maker's utility library as the print programs and the notes viewer call it:
// the font question (ordinal 7), editing the signature and PDF security settings
// of esign.atf (ordinal 1) and the definition look-up (ordinal 5). Programs hold a
// UtilityLibrary and call it; BuiltInUtilityLibrary is the suite's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "common/settings.h"
#include "common/ui.h"

namespace qv {

// The question record of ordinal 7.
struct QuestionRecord {
    static constexpr size_t kFileNameSize = 260;  // field sizes, NUL included
    static constexpr size_t kCaptionSize = 41;
    static constexpr size_t kQuestionSize = 300;

    uint8_t* answerField = nullptr;  // 4 bytes in the caller's settings image
    int32_t field4 = 1;
    int32_t field8 = 1;
    uint8_t* settingsImage = nullptr;  // the caller's whole settings image
    size_t settingsSize = 0;
    std::string settingsFile;  // "print.atf" or "tessalin.atf"
    std::string caption;       // "Quorvanta - Change Font"
    std::string question;      // 1252

    // The caller skips the question while its answer field is non-zero.
    [[nodiscard]] bool Answered() const;

    // A record for a settings image: the answer field at `answerOffset`.
    template <size_t N>
    static QuestionRecord For(SettingsImage<N>& image, size_t answerOffset, std::string fileName, std::string question,
                              std::string caption = "Quorvanta - Change Font") {
        QuestionRecord r;
        r.answerField = image.bytes.data() + answerOffset;
        r.settingsImage = image.bytes.data();
        r.settingsSize = N;
        r.settingsFile = std::move(fileName);
        r.caption = std::move(caption);
        r.question = std::move(question);
        return r;
    }
};

class UtilityLibrary {
public:
    virtual ~UtilityLibrary() = default;
    // Ordinal 7: asks the record's question; true when the user agrees to go on.
    [[nodiscard]] virtual bool AskQuestion(QuestionRecord& record, UserInterface& ui) = 0;
    // Ordinal 1: lets the user edit the signature texts and the PDF security settings
    // in esign.atf (the caller reads the file again afterwards).
    virtual void EditSignatureSettings(UserInterface& ui) = 0;
    // Ordinal 5: a replacement for a translation text, or an empty text.
    virtual std::string LookUpDefinition(const std::string& translation) = 0;
};

class BuiltInUtilityLibrary : public UtilityLibrary {
public:
    // Edits the settings in place; false when the user cancels. The program windows
    // supply the dialog; `certificatePath` is the signing certificate kept beside
    // esign.atf; `filingCopy` the "PDF for filing (PDF/A)" choice of the suite's own
    // settings file.
    using SignatureEditor =
        std::function<bool(EsignSettings& settings, std::string& certificatePath, bool& filingCopy)>;

    // An editor of esign.atf and the certificate only: the filing copy choice stays.
    using SignatureOnlyEditor = std::function<bool(EsignSettings& settings, std::string& certificatePath)>;

    // `directory` holds esign.atf ("" = the current directory).
    explicit BuiltInUtilityLibrary(std::string directory = "", SignatureEditor editor = nullptr);
    BuiltInUtilityLibrary(std::string directory, SignatureOnlyEditor editor);

    // Asks with Yes and No (Yes the default); Yes agrees.
    [[nodiscard]] bool AskQuestion(QuestionRecord& record, UserInterface& ui) override;
    // Reads esign.atf (defaults when it cannot be read), the certificate setting and
    // the filing copy choice, lets the editor change them, and on confirmation writes
    // esign.atf (readable by its owner only: it holds a password), the certificate
    // setting and, when it changed, the filing copy choice. Nothing happens without
    // an editor.
    void EditSignatureSettings(UserInterface& ui) override;
    // No definitions are built in: always empty.
    std::string LookUpDefinition(const std::string& translation) override;

    // Records in the answer field that the question is not to be asked again and
    // saves the caller's settings image under its file name. False when it cannot
    // be written.
    [[nodiscard]] static bool RememberAnswer(QuestionRecord& record);

private:
    std::string directory_;
    SignatureEditor editor_;
};

}  // namespace qv
