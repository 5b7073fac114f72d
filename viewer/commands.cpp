/*
 * Derives the menu bars, tool bar, function-key bar and menu help from the command table. Each
 * list is built on first use, in a function-local static, and then handed out by reference, so the
 * table has to be complete by then and keep its rows in place: the lookup map stores pointers to
 * them. Table order decides menu order, while the tool bar and function keys follow their own
 * numbers.
 */
#include "viewer/commands.h"

#include <algorithm>
#include <unordered_map>

namespace qv::viewer {

const CommandRow* FindCommand(int command) {
    static const std::unordered_map<int, const CommandRow*> rows = [] {
        std::unordered_map<int, const CommandRow*> out;
        // emplace keeps the first row when a number occurs twice.
        for (const CommandRow& row : CommandTable()) out.emplace(row.id, &row);
        return out;
    }();
    auto it = rows.find(command);
    return it == rows.end() ? nullptr : it->second;
}

namespace {

// The menus of one set: the rows placed there, in table order, each menu where its
// first item comes, a pop-up where its first item comes.
std::vector<Menu> MakeMenuBar(MenuSet set) {
    std::vector<Menu> menus;
    for (const CommandRow& row : CommandTable()) {
        if (!row.InMenus(set)) continue;
        auto menu = std::find_if(menus.begin(), menus.end(), [&](const Menu& m) { return m.title == row.menu; });
        // insert may move the menus, so the iterator is taken anew; the `items` pointer below is
        // good for this row only.
        if (menu == menus.end()) menu = menus.insert(menus.end(), Menu{row.menu, {}});
        std::vector<MenuItem>* items = &menu->items;
        if (row.submenu) {
            // Only the last item is compared, so rows of one pop-up must follow each other in the
            // table; another item of the same menu between them would start a second pop-up with
            // the same title.
            if (items->empty() || items->back().command != 0 || items->back().text != row.submenu)
                items->push_back(MenuItem{0, row.submenu, {}});
            // From here the separator and the item go inside the pop-up.
            items = &items->back().submenu;
        }
        if (row.separatorBefore) items->push_back(MenuItem{0, "", {}});
        items->push_back(MenuItem{row.id, row.MenuText(set), {}});
    }
    return menus;
}

}  // namespace

const std::vector<Menu>& MenuBar(MenuSet set) {
    static const std::vector<Menu> noFile = MakeMenuBar(MenuSet::NoNoteFile);
    static const std::vector<Menu> open = MakeMenuBar(MenuSet::NoteFileOpen);
    return set == MenuSet::NoNoteFile ? noFile : open;
}

const char* MenuSetName(MenuSet set) { return set == MenuSet::NoNoteFile ? "STENOMENU" : "STENOMENU2"; }
const char* AcceleratorSetName(MenuSet set) { return set == MenuSet::NoNoteFile ? "STENOACCEL" : "STENOACCEL2"; }

const std::vector<ToolButton>& ToolBarButtons() {
    static const std::vector<ToolButton> buttons = [] {
        std::vector<const CommandRow*> rows;
        for (const CommandRow& row : CommandTable())
            if (row.toolImage) rows.push_back(&row);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const CommandRow* a, const CommandRow* b) { return a->toolPlace < b->toolPlace; });
        std::vector<ToolButton> out;
        for (const CommandRow* row : rows) out.push_back({row->toolImage, row->toolIcon, row->id});
        return out;
    }();
    return buttons;
}

const std::vector<FunctionKey>& FunctionKeys() {
    // The bar's keys F1 to F10 as the note file's accelerators give them.
    static const std::vector<FunctionKey> keys = [] {
        std::vector<FunctionKey> out;
        for (int n = 0; n < 10; ++n) {
            // Counts on F1 to F10 having consecutive values in Key: n = 0 gives F1, n = 9 gives
            // F10.
            const KeyPress f = KeyPress::Of(static_cast<Key>(static_cast<int>(Key::F1) + n));
            for (const CommandRow& row : CommandTable()) {
                if (!row.functionKey) continue;
                // InScope(true) drops keys that hold only without a note file.
                if (std::any_of(row.keys.begin(), row.keys.end(),
                                [&](const KeyBinding& b) { return b.InScope(true) && b.Matches(f); }))
                    out.push_back({row.functionKey, row.id});
            }
        }
        return out;
    }();
    return keys;
}

std::string CommandString(int command) {
    const CommandRow* row = FindCommand(command);
    return row && row->help ? std::string(row->help) : std::string();
}

}  // namespace qv::viewer
