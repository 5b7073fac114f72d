// The command table drives the viewer's keys, menus, tool bar, function keys and menu
// help: each check loops over the table's rows, so a row added later is checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/viewer/viewerfixture.h"
#include "viewer/keys.h"
#include "viewer/playback.h"

using namespace qv::viewer;

namespace {

// Every key press the key map can be given: each key and printable character with each
// combination of Ctrl, Shift and Alt.
std::vector<KeyPress> EveryPress() {
    // The three low bits of mods stand for Ctrl, Shift and Alt, so 0 to 7 runs through all eight
    // combinations; 5, for example, is Ctrl with Alt.
    std::vector<KeyPress> out;
    for (int mods = 0; mods < 8; ++mods) {
        const bool ctrl = mods & 1, shift = mods & 2, alt = mods & 4;
        // Walks the enumerators by number and so needs them without gaps up to F24. Character is
        // skipped because it means nothing without its character, which the next loop supplies,
        // and Modifier because it is no key press of its own.
        for (int k = static_cast<int>(Key::None) + 1; k <= static_cast<int>(Key::F24); ++k)
            if (static_cast<Key>(k) != Key::Character && static_cast<Key>(k) != Key::Modifier)
                out.push_back(KeyPress::Of(static_cast<Key>(k), ctrl, shift, alt));
        // The printable characters behind the blank, 0x21 to 0x7E. Lower-case letters are left
        // out, as letter keys go by their capitals, the way PrefixKey builds them.
        for (int ch = 0x21; ch < 0x7F; ++ch)
            if (ch < 'a' || ch > 'z') out.push_back(KeyPress::Char(static_cast<char>(ch), ctrl, shift, alt));
    }
    return out;
}

// The presses a binding stands for: each modifier it takes either way both up and down.
std::vector<KeyPress> PressesOf(const KeyBinding& b) {
    // A modifier marked Either doubles the presses. Ctrl held, Shift either way and Alt up give
    // two of them; three times Either would give eight.
    std::vector<KeyPress> out;
    auto states = [](Held h) {
        return h == Held::Either ? std::vector<bool>{false, true} : std::vector<bool>{h == Held::Yes};
    };
    for (bool ctrl : states(b.ctrl))
        for (bool shift : states(b.shift))
            for (bool alt : states(b.alt))
                out.push_back(b.key == Key::Character ? KeyPress::Char(b.ch, ctrl, shift, alt)
                                                      : KeyPress::Of(b.key, ctrl, shift, alt));
    return out;
}

// The first press of a two-key command. There is no default label, so a compiler that warns about
// unhandled enumerators points here when a prefix is added. None yields an empty press.
KeyPress PrefixKey(Prefix p) {
    switch (p) {
        case Prefix::CtrlK: return KeyPress::Char('K', true);
        case Prefix::CtrlO: return KeyPress::Char('O', true);
        case Prefix::CtrlP: return KeyPress::Char('P', true);
        case Prefix::CtrlQ: return KeyPress::Char('Q', true);
        case Prefix::None: break;
    }
    return {};
}

// Used for failure messages only. Keys without a text are shown by their number, so that a message
// never names an empty key.
std::string Describe(const KeyPress& k) {
    std::string s = KeyText(k);
    return s.empty() ? "key " + std::to_string(static_cast<int>(k.key)) : s;
}

// Runs each binding through a real KeyMap, both with and without a note file, as far as the
// binding is in scope there. The answer must be the row's own command, which also fails when
// another row or a prefix takes the key first.
TEST(CommandTable, EveryKeyOfEveryRowReachesItsCommandThroughTheKeyMap) {
    int checked = 0;
    for (const CommandRow& row : CommandTable()) {
        for (const KeyBinding& b : row.keys) {
            for (bool open : {false, true}) {
                if (!b.InScope(open)) continue;
                for (const KeyPress& press : PressesOf(b)) {
                    // A new map for each press, so a prefix left pending by one check cannot
                    // change the next.
                    KeyMap map;
                    map.SetNoteFileOpen(open);
                    // A two-key command needs its prefix pressed first. That press gives no
                    // command but reports that it was consumed and leaves the prefix pending; the
                    // second key then gives the command and clears it.
                    if (b.prefix != Prefix::None) {
                        bool started = false;
                        EXPECT_EQ(map.Press(PrefixKey(b.prefix), &started), std::nullopt);
                        EXPECT_TRUE(started);
                        ASSERT_EQ(map.pending(), b.prefix) << row.id;
                    }
                    bool consumed = false;
                    EXPECT_EQ(map.Press(press, &consumed), std::optional<int>(row.id))
                        << "command " << row.id << " key " << Describe(press) << (open ? " with" : " without")
                        << " a note file";
                    EXPECT_TRUE(consumed) << row.id;
                    EXPECT_EQ(map.pending(), Prefix::None) << row.id;
                    ++checked;
                }
            }
        }
    }
    // Without a lower limit, an empty table or bindings that are never in scope would pass
    // unnoticed.
    EXPECT_GT(checked, 60);
}

TEST(CommandTable, EveryPlaybackKeyReachesItsRowWhateverKeyTheReporterChose) {
    // Out of the box, and with keys a foot pedal sends.
    PlaybackKeyTexts pedal;
    // F13, F14 and so on, one for each action. They lie beyond F1 to F10, which the function key
    // rows use.
    for (size_t i = 0; i < kPlaybackActionCount; ++i) pedal[i] = "F" + std::to_string(13 + i);
    for (const PlaybackKeyTexts& texts : {DefaultPlaybackKeys(), pedal}) {
        PlaybackSettings settings;
        settings.keys = texts;
        const auto keys = settings.Keys();
        // Collects the actions that have a row. A failed insert means two rows for one action, and
        // the size at the end shows whether an action has none.
        std::set<PlaybackAction> reached;
        for (const CommandRow& row : CommandTable()) {
            if (!row.playbackKey) continue;
            EXPECT_TRUE(reached.insert(*row.playbackKey).second) << "two rows answer one playback key: " << row.id;
            const auto& key = keys[static_cast<size_t>(*row.playbackKey)];
            // The settings hold the keys as text, and a text that cannot be read gives no key.
            // Fatal, because the key is used below.
            ASSERT_TRUE(key.has_value()) << texts[static_cast<size_t>(*row.playbackKey)];
            KeyMap map;
            map.SetPlaybackKeys(keys);
            // The playback keys are tried with a note file open.
            map.SetNoteFileOpen(true);
            EXPECT_EQ(map.Press(*key), std::optional<int>(row.id)) << texts[static_cast<size_t>(*row.playbackKey)];
        }
        EXPECT_EQ(reached.size(), kPlaybackActionCount);
    }
}

// The two states are checked apart from each other, so one key may serve one row without a note
// file and another row with one. Within a state it may have one owner at most, or the order of the
// table would decide which command runs.
TEST(CommandTable, NoKeyPressBelongsToTwoRows) {
    const std::vector<KeyPress> presses = EveryPress();
    for (bool open : {false, true}) {
        for (const KeyPress& press : presses) {
            std::vector<int> owners;
            for (const CommandRow& row : CommandTable())
                for (const KeyBinding& b : row.keys)
                    if (b.InScope(open) && b.Matches(press)) owners.push_back(row.id);
            EXPECT_LE(owners.size(), 1u) << Describe(press) << (open ? " with" : " without") << " a note file";
            // Keys without an owner, and the state without a note file, need no trial in the key
            // map.
            if (!open || owners.empty()) continue;
            // A row's own key never hides a prefix key or a playback key out of the box.
            KeyMap probe;
            probe.SetNoteFileOpen(true);
            // Cleared so that the answer can only come from the row's own binding.
            probe.SetPlaybackKeys({});
            EXPECT_EQ(probe.Press(press), std::optional<int>(owners[0])) << Describe(press);
            EXPECT_EQ(probe.pending(), Prefix::None) << Describe(press);
        }
        if (!open) continue;
        // Second keys are a space of their own for each prefix: the same letter may follow two
        // different prefixes, but after one prefix it may belong to one row only.
        for (Prefix p : {Prefix::CtrlK, Prefix::CtrlO, Prefix::CtrlP, Prefix::CtrlQ}) {
            for (const KeyPress& press : presses) {
                int owners = 0;
                for (const CommandRow& row : CommandTable())
                    for (const KeyBinding& b : row.keys)
                        if (b.InScope(true) && b.MatchesAfter(p, press)) ++owners;
                EXPECT_LE(owners, 1) << static_cast<int>(p) << " then " << Describe(press);
            }
        }
    }
    // The default playback keys are keys no row has.
    PlaybackSettings defaults;
    // A clash here would leave one of the two commands out of reach for a reporter who has not
    // changed any settings.
    for (const auto& key : defaults.Keys()) {
        ASSERT_TRUE(key.has_value());
        for (const CommandRow& row : CommandTable())
            for (const KeyBinding& b : row.keys) EXPECT_FALSE(b.InScope(true) && b.Matches(*key)) << row.id;
    }
}

// The counterpart of the check on every row: no key may give a command the table does not list.
TEST(CommandTable, KeysNoRowHasGiveNothing) {
    // Every press that no row claims either does nothing or starts a prefix.
    for (bool open : {false, true}) {
        for (const KeyPress& press : EveryPress()) {
            bool owned = false;
            for (const CommandRow& row : CommandTable())
                for (const KeyBinding& b : row.keys) owned = owned || (b.InScope(open) && b.Matches(press));
            KeyMap map;
            map.SetNoteFileOpen(open);
            // The playback keys are no bindings of a row, so they would count as unowned here and
            // still give a command. They are taken out for this reason.
            map.SetPlaybackKeys({});
            if (owned) continue;
            EXPECT_EQ(map.Press(press), std::nullopt) << Describe(press);
        }
    }
}

// Flattens the menus and filters the table, then compares the two lists position by position.
// Order, text, menu and pop-up must all agree, for both menu sets.
TEST(CommandTable, MenusAreTheRowsInTableOrder) {
    for (MenuSet set : {MenuSet::NoNoteFile, MenuSet::NoteFileOpen}) {
        // The items of the menus, flattened, with the menu and pop-up they are in.
        struct Placed {
            int command;
            std::string text, menu, submenu;
        };
        std::vector<Placed> items;
        int separators = 0;
        for (const Menu& m : MenuBar(set)) {
            for (const MenuItem& item : m.items) {
                // Has to be asked before the test for a separator: the item that opens a pop-up
                // also has command 0 and would be counted as a separator otherwise.
                if (!item.submenu.empty()) {
                    EXPECT_EQ(item.command, 0);
                    for (const MenuItem& sub : item.submenu)
                        items.push_back({sub.command, sub.text, m.title, item.text});
                } else if (item.command == 0) {
                    ++separators;
                } else {
                    items.push_back({item.command, item.text, m.title, ""});
                }
            }
        }
        std::vector<const CommandRow*> rows;
        int rowSeparators = 0;
        for (const CommandRow& row : CommandTable()) {
            if (!row.InMenus(set)) continue;
            rows.push_back(&row);
            // A bool adds 0 or 1. Only the number of separators is compared, not their places.
            rowSeparators += row.separatorBefore;
        }
        EXPECT_EQ(separators, rowSeparators);
        // Fatal, because the loop below indexes both lists with the row counter.
        ASSERT_EQ(items.size(), rows.size()) << MenuSetName(set);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(items[i].command, rows[i]->id);
            EXPECT_EQ(items[i].text, rows[i]->MenuText(set));
            EXPECT_EQ(items[i].menu, rows[i]->menu);
            // A row outside a pop-up has a null pointer here, which stands for the empty name in
            // the flattened list.
            EXPECT_EQ(items[i].submenu, rows[i]->submenu ? rows[i]->submenu : "");
            // Every item has its menu help.
            EXPECT_FALSE(CommandString(rows[i]->id).empty()) << items[i].text;
        }
        // Each menu title is there once.
        std::set<std::string> titles;
        // Rows of one menu must give one menu. A title that comes twice would mean the bar had
        // started a menu anew.
        for (const Menu& m : MenuBar(set)) EXPECT_TRUE(titles.insert(m.title).second) << m.title;
    }
}

// Gathers the rows with a tool image and those with a function key label, checks each row on the
// way, and then compares them with the lists the viewer uses.
TEST(CommandTable, ToolBarAndFunctionKeysAreTheRowsThatHaveThem) {
    std::vector<const CommandRow*> tools;
    std::map<int, const CommandRow*> byFunctionKey;  // 1 to 10
    std::set<int> ids;
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "two rows of command " << row.id;
        // Compares addresses, so FindCommand has to return the row in the table itself and not an
        // equal copy.
        EXPECT_EQ(FindCommand(row.id), &row);
        // A row does something: its own function or its help page.
        EXPECT_TRUE(row.run || row.helpContext) << row.id;
        EXPECT_FALSE(row.menuShowsPlaybackKey && !row.playbackKey) << row.id;
        if (row.toolImage) {
            tools.push_back(&row);
            EXPECT_NE(row.help, nullptr) << "a tool bar button without its tool tip: " << row.toolImage;
            EXPECT_NE(row.toolIcon, nullptr) << "a tool bar button without its icon: " << row.toolImage;
        }
        // A row with a function key label must be bound to exactly one of F1 to F10, in the state
        // with a note file. The key is computed from F1, so n = 3 gives F3, which needs these
        // enumerators to follow one another.
        if (!row.functionKey) continue;
        int fkeys = 0;
        for (const KeyBinding& b : row.keys)
            for (int n = 1; n <= 10; ++n)
                if (b.InScope(true) && b.Matches(KeyPress::Of(static_cast<Key>(static_cast<int>(Key::F1) + n - 1)))) {
                    ++fkeys;
                    // emplace refuses a number that is already there, which shows two rows on one
                    // function key.
                    EXPECT_TRUE(byFunctionKey.emplace(n, &row).second) << "F" << n;
                }
        EXPECT_EQ(fkeys, 1) << row.functionKey;
    }
    // The rows may stand in the table in another order than on the tool bar. Once sorted, their
    // places must be 1, 2, 3 and so on, so a gap or a double place shows at the first row behind
    // it.
    std::sort(tools.begin(), tools.end(), [](auto* a, auto* b) { return a->toolPlace < b->toolPlace; });
    const auto& buttons = ToolBarButtons();
    ASSERT_EQ(buttons.size(), tools.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(tools[i]->toolPlace, static_cast<int>(i) + 1) << tools[i]->toolImage;
        EXPECT_STREQ(buttons[i].image, tools[i]->toolImage);
        EXPECT_EQ(buttons[i].command, tools[i]->id);
        EXPECT_STREQ(buttons[i].icon, tools[i]->toolIcon);
    }
    // The numbers lie between 1 and 10, so ten entries mean that each is present. This has to be
    // certain before byFunctionKey[n] is used below, as a missing number would be inserted there
    // with a null pointer.
    ASSERT_EQ(byFunctionKey.size(), 10u);
    const auto& keys = FunctionKeys();
    ASSERT_EQ(keys.size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(keys[static_cast<size_t>(n - 1)].command, byFunctionKey[n]->id) << "F" << n;
        EXPECT_STREQ(keys[static_cast<size_t>(n - 1)].label, byFunctionKey[n]->functionKey);
    }
}

// What a command run by the viewer showed or changed that the test can see.
struct Seen {
    // The counts are taken from records of what was shown. Comparing a snapshot from before a
    // command with one from after it tells whether the command did anything of this kind.
    size_t messages, fileDialogs, dialogs, helpPages;
    bool quit, open;
    static Seen Of(viewertest::ViewerFixture& f) {
        return {f.ui.shown.size(),     f.ui.fileRequests.size(), f.dialogs.shown.size(), f.dialogs.helpContexts.size(),
                f.v().quitRequested(), f.v().noteFileOpen()};
    }
    friend bool operator==(const Seen&, const Seen&) = default;
};

// All rows run one after the other in the same viewer, so the snapshot is taken anew before each.
// A row that needs a note file must leave it unchanged; one in the menus without a note file must
// change it.
TEST(CommandTable, WithoutANoteFileOnlyTheRowsThatSaySoRun) {
    viewertest::ViewerFixture f;
    f.Start();
    int ran = 0;
    for (const CommandRow& row : CommandTable()) {
        const Seen before = Seen::Of(f);
        f.v().Run(row.id);
        const Seen after = Seen::Of(f);
        if (!row.withoutNoteFile) {
            EXPECT_EQ(after, before) << "command " << row.id << " ran without a note file";
            continue;
        }
        // Every item of the menus without a note file does something there.
        if (row.InMenus(MenuSet::NoNoteFile)) {
            EXPECT_FALSE(after == before) << "the item " << row.noFileText << " did nothing";
            ++ran;
        }
    }
    // Makes sure that the check for an effect was reached by a fair number of rows.
    EXPECT_GE(ran, 5);
    // Enabled must agree with the table as well, so a command is not offered where it would do
    // nothing.
    for (const CommandRow& row : CommandTable()) EXPECT_EQ(f.v().Enabled(row.id), row.withoutNoteFile) << row.id;
}

// Two passes over one viewer, first without and then with a note file. The files are written
// beforehand, as the second pass opens them.
TEST(CommandTable, EveryHelpRowOpensItsPage) {
    viewertest::ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(40);
    int pages = 0;
    for (bool open : {false, true}) {
        if (open)
            ASSERT_TRUE(f.Open());
        else
            f.Start();
        for (const CommandRow& row : CommandTable()) {
            // Leaves each help row to the pass it belongs to: rows that work without a note file
            // run in the first, the others in the second.
            if (!row.helpContext || row.withoutNoteFile == open) continue;
            f.v().Run(row.id);
            // Fatal, since back() on an empty list is undefined.
            ASSERT_FALSE(f.dialogs.helpContexts.empty()) << row.id;
            EXPECT_EQ(f.dialogs.helpContexts.back(), row.helpContext) << row.id;
            ++pages;
        }
    }
    // A table whose rows were all skipped would pass without this limit.
    EXPECT_GE(pages, 2);
}

}  // namespace
