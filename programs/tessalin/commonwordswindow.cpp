/*
 * Edits the common word list through two dialogs that share one list object. The main dialog loads
 * the list, shows it and deletes from it, while the small one inserts a typed word straight into
 * it. Each successful change is followed by a refill of the list widget, since the widget holds
 * only copies of the words. Save is called from the main dialog's OK alone.
 */
#include "programs/tessalin/commonwordswindow.h"

#include <algorithm>
#include <cerrno>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "desktop/help.h"
#include "desktop/qtui.h"

namespace tessalin {

InsertWordWindow::InsertWordWindow(qv::CommonWordList& list, qv::UserInterface& ui, QWidget* parent)
    : QDialog(parent), list_(list), ui_(ui) {
    setWindowTitle(QStringLiteral("Word to Insert"));
    auto* layout = new QVBoxLayout(this);
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("c%1").arg(kWord));
    edit_->setMaxLength(static_cast<int>(qv::CommonWordList::kMaxWordLength));
    layout->addWidget(edit_);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so this connection runs the override below, as does the Enter key.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    edit_->setFocus();
}

// Closes as accepted only after the list took the word; InsertWord relies on that when it looks
// for the new entry.
void InsertWordWindow::accept() {
    std::string word = qv::ToCp1252(edit_->text());
    if (word.empty()) {  // nothing typed: as if cancelled
        reject();
        return;
    }
    if (!list_.Insert(word, ui_)) {  // refused: the user was told, the word stays to be mended
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    QDialog::accept();
}

EditCommonWordsWindow::EditCommonWordsWindow(qv::UserInterface& ui, const std::string& currentDirectory,
                                             QWidget* parent)
    : QDialog(parent), ui_(ui) {
    setWindowTitle(QStringLiteral("Edit Common Word List"));
    auto* layout = new QHBoxLayout(this);
    listWidget_ = new QListWidget;
    listWidget_->setObjectName(QStringLiteral("c%1").arg(kList));
    listWidget_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(listWidget_);
    auto* column = new QVBoxLayout;
    insert_ = new QPushButton(QStringLiteral("&Insert"));
    delete_ = new QPushButton(QStringLiteral("&Delete"));
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"));
    // QDialog makes its push buttons auto-default, so a focused one would take the Enter key; with
    // this off, Enter stays with OK.
    for (QPushButton* b : {insert_, delete_, cancel, help}) b->setAutoDefault(false);
    ok->setDefault(true);
    for (QPushButton* b : {ok, cancel, insert_, delete_, help}) column->addWidget(b);
    column->addStretch();
    layout->addLayout(column);
    connect(insert_, &QPushButton::clicked, this, &EditCommonWordsWindow::InsertWord);
    connect(delete_, &QPushButton::clicked, this, &EditCommonWordsWindow::DeleteWord);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        qv::QtUserInterface helpUi(this);
        qv::OpenHelp(helpUi, "tessalin.chm", kHelpContext);
    });

    // The words must be loaded before Fill copies them into the widget.
    list_.Open(currentDirectory);
    Fill(0);
    listWidget_->setFocus();
}

// Rebuilds the rows in the order of the words, because DeleteWord uses the row number as the index
// into the list. The wanted row is clamped: after the last of 5 words (row 4) is deleted, row 3
// becomes current. An empty list gets no current row.
void EditCommonWordsWindow::Fill(int current) {
    listWidget_->clear();
    for (const auto& w : list_.words()) listWidget_->addItem(qv::FromCp1252(w));
    if (listWidget_->count() > 0) listWidget_->setCurrentRow(std::clamp(current, 0, listWidget_->count() - 1));
}

void EditCommonWordsWindow::InsertWord() {
    // A copy, not a reference, as the dialog below changes the list in place.
    std::vector<std::string> before = list_.words();
    InsertWordWindow word(list_, ui_, this);
    if (word.exec() != QDialog::Accepted) return;
    // The caret goes to the word just placed.
    const auto& after = list_.words();
    // The first position where the old and new lists differ is the new word's. With "and, of, the"
    // before and "and, in, of, the" after, the loop stops at 1. For a word added at the end no
    // difference is found, and it stops at the old size, which is the new last row.
    int at = 0;
    while (at < static_cast<int>(before.size()) && before[static_cast<size_t>(at)] == after[static_cast<size_t>(at)])
        ++at;
    Fill(at);
}

void EditCommonWordsWindow::DeleteWord() {
    int row = listWidget_->currentRow();
    // currentRow() is -1 when there is no current row, as in an empty list.
    if (row < 0) return;
    // Refilling with the same row selects the word that moved up into the gap.
    if (list_.Delete(static_cast<size_t>(row), ui_)) Fill(row);
    listWidget_->setFocus();
}

// Gives the Insert and Delete keys the work of the two buttons. Other keys and key combinations go
// on to QDialog, which closes on Escape and presses the default button on Enter.
void EditCommonWordsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Insert) {
        InsertWord();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        DeleteWord();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditCommonWordsWindow::accept() {
    if (!list_.Save()) {
        // Taken at once, since building the message below could change errno. When it is 0, the
        // message falls back to the general I/O error.
        const int error = errno;
        ui_.Tell("Quorvanta - Tessalin",
                 "The common word list could not be written to\n" + list_.path() + ":\n" +
                     qv::SystemReason(error ? error : EIO) + ".",
                 qv::Icon::Error);
    }
    QDialog::accept();
}

}  // namespace tessalin
