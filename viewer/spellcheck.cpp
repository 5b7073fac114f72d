#include "viewer/spellcheck.h"

#include "common/files.h"
#include "common/ui.h"

namespace qv {

bool SpellCheckDialog::Open(const std::string& name, const std::string& typedWord, UserInterface& ui) {
    listName = name;
    word = typedWord;
    items.clear();
    selected = -1;
    top = 0;
    caption = SpellCheckCaption(name, typedWord);
    std::string path = findList ? findList(name + ".dct") : FindInstalledFile(name + ".dct");
    SpellList list;
    if (path.empty() || !list.Load(path)) {
        ui.Tell("Quorvanta - Master", "Dictionary not Found");
        return false;
    }
    const std::string lower = SpellListLower(typedWord);
    int block = list.ShownBlock(lower);
    if (block < 0) return false;
    items = list.WordsFrom(block);
    for (size_t i = 0; i < items.size(); ++i) {
        std::string item = SpellListLower(items[i]);
        if (item == lower) {
            selected = top = static_cast<int>(i);
            break;
        }
        if (item > lower) {
            top = static_cast<int>(i);
            break;
        }
    }
    return true;
}

std::string SpellCheckDialog::Choose(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= items.size()) return word;
    return CarryCapitals(word, items[static_cast<size_t>(item)]);
}

}  // namespace qv
