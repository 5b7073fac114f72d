// EDITCMNWDS ("Edit Common Word List") and INSERTWORD ("Word to Insert") on screen,
// bound to the common word list model.
#pragma once

#include <QDialog>

#include "condensed/commonwords.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {
class UserInterface;
}

namespace tessalin {

class InsertWordWindow : public QDialog {
public:
    enum : int { kWord = 1003 };
    // OK hands the typed word to `list`; a refused word keeps the dialog open.
    InsertWordWindow(qv::CommonWordList& list, qv::UserInterface& ui, QWidget* parent = nullptr);
    QLineEdit* edit() const { return edit_; }

public:
    void accept() override;

private:
    qv::CommonWordList& list_;
    qv::UserInterface& ui_;
    QLineEdit* edit_;
};

class EditCommonWordsWindow : public QDialog {
public:
    enum : int { kList = 1000, kInsert = 1001, kDelete = 1002, kHelp = 1037 };
    static constexpr uint32_t kHelpContext = 0xFFFF040D;

    // Reads common.wds from `currentDirectory` ("" = the process's) or the installed
    // copy.
    EditCommonWordsWindow(qv::UserInterface& ui, const std::string& currentDirectory = "", QWidget* parent = nullptr);

    const qv::CommonWordList& list() const { return list_; }
    QListWidget* listWidget() const { return listWidget_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* deleteButton() const { return delete_; }

    void InsertWord();
    void DeleteWord();

public:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill(int current);

    qv::CommonWordList list_;
    qv::UserInterface& ui_;
    QListWidget* listWidget_;
    QPushButton* insert_;
    QPushButton* delete_;
};

}  // namespace tessalin
