// The SPELLDCT dialog as a plain model: the words of a spell-check list around the
// typed word.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reference/spelllist.h"

namespace qv {

class UserInterface;

// The SPELLDCT dialog.
class SpellCheckDialog {
public:
    std::string listName;
    std::string word;     // the translation text as typed
    std::string caption;  // "English: Recieve"
    std::vector<std::string> items;
    int selected = -1;  // the item equal to the word, or -1
    int top = 0;        // the item scrolled to the top
    // Finds a list file by its name ("master.dct"); FindInstalledFile (the data
    // directory, then the shipped lists) unless set.
    std::function<std::string(const std::string&)> findList;

    // Opens name + ".dct" (the data directory first, then the shipped files). A missing
    // list shows "Dictionary not Found" (caption "Quorvanta - Master") and the dialog
    // is cancelled (false); so is a word that does not start with a letter a to z.
    [[nodiscard]] bool Open(const std::string& name, const std::string& typedWord, UserInterface& ui);
    // OK or double-click on an item: the item, with the typed word's capitals carried
    // over position by position.
    std::string Choose(int item) const;
};

}  // namespace qv
