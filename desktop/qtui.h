// The user interface of the windowed programs: Qt message boxes and file dialogs.
// Engine texts are code page 1252 and are converted here; file names stay in the
// file system's own encoding.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "common/ui.h"

namespace qv {

// Code page 1252 bytes to a QString, and back (characters outside 1252 become '?').
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);
// File names: the file system's bytes to a QString and back.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// "Work Files (*.wrk)|*.wrk|*|*" (name and pattern pairs) as Qt name filters.
QStringList QtNameFilters(const std::string& filter);

class QtUserInterface : public UserInterface {
public:
    // Message boxes and file dialogs are owned by `parent` (may be null). The
    // parent can change while the program runs (a dialog on top of the main window).
    explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    QWidget* Parent() const;

    void Tell(const std::string& caption, const std::string& text, Icon icon = Icon::None) override;
    Answer Ask(const std::string& caption, const std::string& text, Buttons buttons, Answer defaultAnswer,
               Icon icon = Icon::Question) override;
    std::string ChooseOpenFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override;
    std::vector<std::string> ChooseOpenFiles(const std::string& caption, const std::string& filter,
                                             const std::string& initialName) override;
    std::string ChooseSaveFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override;

private:
    // A box that has no owner (the owner is disabled and no window of the program can
    // own it) is put over the owner's window, not where the window system would.
    void PlaceOverOwner(QWidget* box) const;
    QPointer<QWidget> parent_;
};

// The signing certificate's password, asked in a password box over `owner` (caption
// "Quorvanta - Digital Signature"); nothing when the user cancels. Both print programs
// ask with it.
std::optional<std::string> AskCertificatePassword(QWidget* owner);

// The message box Tell and Ask show, built but not run: tests inspect it, and
// QtUserInterface runs it.
QMessageBox* MakeMessageBox(QWidget* parent, const std::string& caption, const std::string& text, Icon icon,
                            Buttons buttons, Answer defaultAnswer);
// The answer of a finished message box.
Answer AnswerOf(QMessageBox::StandardButton button);

}  // namespace qv
