/*
 * Runs message boxes, file dialogs and a password prompt as blocking Qt dialogs, converting texts
 * and file names on the way in and out. Tell, Ask and the file choosers first pick an owner with
 * Parent, then build the dialog through MakeMessageBox or MakeFileDialog, run it, read the result
 * and delete it. Captions and texts pass through code page 1252 but paths through the file
 * system's encoding, so the two pairs of converters must not be mixed. The only state kept is
 * parent_, which turns null by itself when that widget is destroyed.
 */
#include "desktop/qtui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include "common/cp1252.h"

namespace qv {

// Goes by way of UTF-8, which is what QString::fromStdString expects; passing the 1252 bytes
// directly would spoil accented letters.
QString FromCp1252(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

std::string ToCp1252(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QStringList QtNameFilters(const std::string& filter) {
    QStringList parts = FromCp1252(filter).split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts two at a time: "Work Files (*.wrk)|*.wrk|*|*" splits into four and gives
    // "Work Files (*.wrk)" and "* (*)". A last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        // Qt separates patterns by spaces, so "*.p12;*.pfx" becomes "*.p12 *.pfx".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the last parentheses of a filter's name.
        if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('(')))
            out << name;
        else
            out << QStringLiteral("%1 (%2)").arg(name, pattern);
    }
    // An empty or incomplete filter still shows all files.
    if (out.isEmpty()) out << QStringLiteral("* (*)");
    return out;
}

// Tries the candidates from the most to the least specific, so the order of the tests matters. The
// result can change from one call to the next and should be asked for just before a box is made.
QWidget* QtUserInterface::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // A modeless window of the program the user works in (a search window over the
    // main window) owns the box, so that it shows above that window and the focus
    // returns there when it closes.
    QWidget* active = QApplication::activeWindow();
    // Only a window whose chain of parents leads to parent_ qualifies here; an unrelated active
    // window is considered further down, when parent_ cannot serve.
    if (active && parent_ && active != parent_ && active->isEnabled())
        for (QWidget* w = active->parentWidget(); w; w = w->parentWidget())
            if (w == parent_) return active;
    // A window made under a disabled owner (the main window while a job runs) would
    // be disabled too: the box goes above the active window instead, else above a
    // visible window made under the owner (the status dialog of the job), or stands
    // alone over the owner (PlaceOverOwner).
    if (parent_ && parent_->isEnabled()) return parent_.data();
    if (active && active->isEnabled()) return active;
    if (parent_)
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The owner itself is skipped because it has already been found disabled; hidden or
            // disabled windows could not carry a usable box either.
            if (w == parent_ || !w->isVisible() || !w->isEnabled()) continue;
            for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
                if (up == parent_) return w;
        }
    return nullptr;
}

void QtUserInterface::PlaceOverOwner(QWidget* box) const {
    // A box with a parent is placed by Qt, and a hidden owner gives no useful position.
    if (box->parentWidget() || !parent_ || !parent_->isVisible()) return;
    // The box has not been shown yet, so its size must be settled before it can be centred. A box
    // of 400 by 200 over a frame centred at (500, 400) goes to (300, 300).
    box->adjustSize();
    QRect frame = parent_->frameGeometry();
    box->move(frame.center() - QPoint(box->width() / 2, box->height() / 2));
}

namespace {

QMessageBox::StandardButton StandardFor(Answer a) {
    switch (a) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(Icon icon) {
    switch (icon) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The file dialog's starting place: the initial name in the current directory (the
// directory the program was started in), unless the name carries its own directory.
QString StartingPath(const std::string& initialName) {
    QString name = FromPath(initialName);
    // A directory as the result makes MakeFileDialog open it without selecting a name.
    if (name.isEmpty()) return QDir::currentPath();
    QFileInfo info(name);
    if (info.isRelative()) return QDir::current().absoluteFilePath(name);
    return name;
}

// The caller owns the dialog and sets its accept mode and file mode before running it.
QFileDialog* MakeFileDialog(QWidget* parent, const std::string& caption, const std::string& filter,
                            const std::string& initialName) {
    auto* dialog = new QFileDialog(parent, FromCp1252(caption));
    // The dialog must outlive its closing: the callers still read the selected files and then
    // delete it themselves.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setNameFilters(QtNameFilters(filter));
    QFileInfo start(StartingPath(initialName));
    // A directory is only opened, while for "work/a.wrk" the dialog opens "work" and preselects
    // "a.wrk". The file need not exist, which lets a save dialog propose a new name.
    if (start.isDir()) {
        dialog->setDirectory(start.absoluteFilePath());
    } else {
        dialog->setDirectory(start.absolutePath());
        dialog->selectFile(start.fileName());
    }
    return dialog;
}

}  // namespace

// The default case also takes in NoButton, so anything unexpected counts as Cancel and not as
// consent.
Answer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
    }
}

// The caller runs the box and deletes it.
QMessageBox* MakeMessageBox(QWidget* parent, const std::string& caption, const std::string& text, Icon icon,
                            Buttons buttons, Answer defaultAnswer) {
    QMessageBox::StandardButtons standard;
    switch (buttons) {
        case Buttons::Ok: standard = QMessageBox::Ok; break;
        case Buttons::OkCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Buttons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; break;
        case Buttons::YesNoCancel: standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    auto* box = new QMessageBox(QtIcon(icon), FromCp1252(caption), FromCp1252(text), standard, parent);
    // Qt would otherwise guess the format, and a text or path that looks like markup could be
    // shown altered.
    box->setTextFormat(Qt::PlainText);
    QMessageBox::StandardButton def = StandardFor(defaultAnswer);
    // A default answer that has no button in this box is replaced: Cancel asked for in a Yes/No
    // box makes Yes the default.
    if (!(standard & def))
        def = buttons == Buttons::Ok || buttons == Buttons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
    box->setDefaultButton(def);
    // Escape answers Cancel when there is one, else No (Yes/No), else OK.
    if (standard & QMessageBox::Cancel)
        box->setEscapeButton(QMessageBox::Cancel);
    else if (standard & QMessageBox::No)
        box->setEscapeButton(QMessageBox::No);
    else
        box->setEscapeButton(QMessageBox::Ok);
    return box;
}

void QtUserInterface::Tell(const std::string& caption, const std::string& text, Icon icon) {
    QMessageBox* box = MakeMessageBox(Parent(), caption, text, icon, Buttons::Ok, Answer::Ok);
    PlaceOverOwner(box);
    box->exec();
    delete box;
}

Answer QtUserInterface::Ask(const std::string& caption, const std::string& text, Buttons buttons, Answer defaultAnswer,
                            Icon icon) {
    QMessageBox* box = MakeMessageBox(Parent(), caption, text, icon, buttons, defaultAnswer);
    PlaceOverOwner(box);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // The clicked button is read before the box is deleted, since the box owns it. Without one the
    // answer starts as Cancel, and the two tests below correct it for the boxes that have no
    // Cancel button.
    Answer a = clicked ? AnswerOf(box->standardButton(clicked)) : Answer::Cancel;
    // Closing a Yes/No box by its window frame counts as No.
    if (!clicked && buttons == Buttons::YesNo) a = Answer::No;
    if (!clicked && buttons == Buttons::Ok) a = Answer::Ok;
    delete box;
    return a;
}

// An empty string means that the user cancelled, so callers must test for it before using the
// name.
std::string QtUserInterface::ChooseOpenFile(const std::string& caption, const std::string& filter,
                                            const std::string& initialName) {
    QFileDialog* dialog = MakeFileDialog(Parent(), caption, filter, initialName);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    std::string chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = ToPath(dialog->selectedFiles().front());
    delete dialog;
    return chosen;
}

// Returns the files in the dialog's order, and an empty list on Cancel.
std::vector<std::string> QtUserInterface::ChooseOpenFiles(const std::string& caption, const std::string& filter,
                                                          const std::string& initialName) {
    QFileDialog* dialog = MakeFileDialog(Parent(), caption, filter, initialName);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> chosen;
    if (dialog->exec() == QDialog::Accepted)
        for (const QString& f : dialog->selectedFiles()) chosen.push_back(ToPath(f));
    delete dialog;
    return chosen;
}

std::string QtUserInterface::ChooseSaveFile(const std::string& caption, const std::string& filter,
                                            const std::string& initialName) {
    QFileDialog* dialog = MakeFileDialog(Parent(), caption, filter, initialName);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet; with AcceptSave, Qt asks by
    // default before an existing file is chosen.
    dialog->setFileMode(QFileDialog::AnyFile);
    std::string chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = ToPath(dialog->selectedFiles().front());
    delete dialog;
    return chosen;
}

std::optional<std::string> AskCertificatePassword(QWidget* owner) {
    bool ok = false;
    QString password = QInputDialog::getText(owner, QStringLiteral("Quorvanta - Digital Signature"),
                                             QStringLiteral("Password of the signing certificate:"),
                                             QLineEdit::Password, QString(), &ok);
    // The flag tells Cancel from an empty password, which is returned as an empty string because a
    // certificate may have none.
    if (!ok) return std::nullopt;
    // The password is returned in UTF-8, not in code page 1252 like the other texts.
    return password.toStdString();
}

}  // namespace qv
