// The tools of the "Add to Job Dictionary" window around its translation edit: the
// spell-check buttons with their list window (SPELLDCT), and the menu PRTATTRS
// (format tags, special characters, definition and web look-ups).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "common/settings.h"
#include "viewer/lookuptemplates.h"
#include "viewer/spellcheck.h"

class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

namespace qv {
class UserInterface;
class UtilityLibrary;
}  // namespace qv

namespace steno {

// SPELLDCT: the words of a spell-check list around the typed word.
class SpellCheckWindow : public QDialog {
public:
    SpellCheckWindow(QWidget* parent, const qv::SpellCheckDialog& model);
    QListWidget* list = nullptr;
};

// Opens the list `listName` on `word`; true when a word was chosen (then in `word`,
// with the typed word's capitals). A missing list is told and gives false.
bool RunSpellCheck(QWidget* parent, const std::string& listName, std::string& word, qv::UserInterface& ui);

// The PRTATTRS menu's Special Characters: command number and code page 1252 byte (the
// item shows the character; qv::SpecialCharacterText gives what it inserts).
struct SpecialCharacterItem {
    int command;
    unsigned char byte;
};
const std::vector<SpecialCharacterItem>& SpecialCharacters();

struct TranslationTools {
    QMenuBar* menu = nullptr;
    QPushButton* english = nullptr;
    QPushButton* medical = nullptr;
    QPushButton* legal = nullptr;
};
// Adds the menu (at the top of `layout`) and the three spell-check buttons (below the
// edit) to the window. `settings` gives the look-up templates; `utility` the
// definition look-up.
TranslationTools AddTranslationTools(QDialog& dialog, QVBoxLayout* layout, QLineEdit* edit,
                                     const qv::EditSettings& settings, qv::UtilityLibrary& utility,
                                     qv::UserInterface& ui);

}  // namespace steno
