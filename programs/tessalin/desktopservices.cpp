/*
 * Runs the shared desktop layer's dialogs for the tessalin windows and returns plain results,
 * where an empty optional means there is nothing to take over. Printer option choices stay in a
 * map between calls, one entry per printer name. The progress methods pass their texts to one
 * abort session, which Open begins and which the run then asks whether to go on.
 */
#include "programs/tessalin/desktopservices.h"

#include "desktop/fontchooser.h"
#include "desktop/launch.h"
#include "desktop/qtui.h"
#include "desktop/utility.h"
#include "printcore/utillib.h"

namespace tessalin {

std::optional<qv::PageSettings> QtDesktopServices::PrinterProperties(QWidget* parent, const std::string& printer,
                                                                     const std::optional<qv::PageSettings>& current) {
    std::optional<qv::PageSettings> settings = current;
    // Settings are reused only for the printer they name: if the current ones are for printer A
    // and B is asked for, B's own are fetched.
    if (!settings || settings->printer != printer) settings = qv::GetPageSettings(printer, ui_);
    if (!settings) return std::nullopt;
    // The dialog gets the local copy, so a cancel leaves the caller's settings as they were.
    // Indexing creates the printer's entry on first use, even if the user then cancels.
    if (!qv::RunPrinterProperties(parent, printer, ui_, *settings, choices_[printer])) return std::nullopt;
    return settings;
}

void QtDesktopServices::OpenPrinters(QWidget*) { qv::OpenPrintersFolder(ui_); }

void QtDesktopServices::PdfOptions(QWidget* parent, const std::string& directory) {
    qv::QtUtilityLibrary utility(parent, directory);
    utility.EditSignatureSettings(ui_);
}

bool QtDesktopServices::ConfirmOnce(QWidget* parent, qv::TessalinSettings& settings, const std::string& settingsFile,
                                    const qv::FontQuestion& question) {
    qv::QuestionRecord record = qv::QuestionRecord::For(settings, qv::TessalinSettings::kFontQuestionAnswerOffset,
                                                        settingsFile, question.text, question.caption);
    // A question answered earlier counts as agreed and opens no dialog.
    if (record.Answered()) return true;
    qv::QtUtilityLibrary utility(parent);
    return utility.AskQuestion(record, ui_);
}

std::optional<qv::FontChoice> QtDesktopServices::ChooseFont(QWidget* parent, const qv::FontChoice& initial,
                                                            bool fixedOnly, int, int) {
    // The chooser offers 6 to 24 points, the range both print programs ask for.
    qv::InfoFont font;
    font.face = initial.face;
    font.style = initial.style;
    font.points = initial.points;
    font.colour = initial.colour;
    if (!qv::ChooseInfoFont(parent, font, fixedOnly)) return std::nullopt;
    return qv::FontChoice{font.face, font.style, font.points, font.colour};
}

void QtCondensedProgress::Open(const std::string& transcript) {
    session_.Begin(mainWindow_.data(), QString::fromLatin1(kCaption), qv::FromPath(transcript));
}

void QtCondensedProgress::SetCopy(const std::string& text) { session_.SetCopy(QString::fromStdString(text)); }

void QtCondensedProgress::SetPage(const std::string& text) { session_.SetPage(QString::fromStdString(text)); }

bool QtCondensedProgress::Cancelled() const { return !session_.Continue(); }

}  // namespace tessalin
