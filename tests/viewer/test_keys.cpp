/*
 * Checks how key presses become command numbers in a KeyMap, with and without an open note file,
 * and that the keys shown in the menus agree with it. The small builders make the presses, the
 * tests feed them to Press one by one, and a two-key command shows its number only on the last
 * press. SetNoteFileOpen comes before the presses because it chooses the table and drops a waiting
 * prefix. The menu test turns the shown key texts into presses and sends them through the same
 * Press.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "viewer/keys.h"

using namespace qv::viewer;

namespace {

KeyPress C(char c, bool ctrl = false, bool shift = false, bool alt = false) {
    return KeyPress::Char(c, ctrl, shift, alt);
}
// There is no Alt parameter here; code that needs Alt with a named key calls KeyPress::Of
// directly.
KeyPress K(Key k, bool ctrl = false, bool shift = false) { return KeyPress::Of(k, ctrl, shift); }

// An empty command means the keys must produce nothing at all.
struct Case {
    const char* name;
    std::vector<KeyPress> keys;
    std::optional<int> command;  // of the last key
};

TEST(KeyMap, NoteFileTable) {
    // Digit commands are numbered in a row from kKeyDigit1, so digit 3 is kKeyDigit1 + 2, while 9
    // has no command. After a prefix the second letter works with or without Ctrl, as the two
    // Ctrl+K B rows show.
    const Case cases[] = {
        {"F1 help", {K(Key::F1)}, kCmdHelp},
        {"F7 find steno", {K(Key::F7)}, kCmdFindSteno},
        {"Shift+F7 repeats the steno find", {K(Key::F7, false, true)}, kCmdRepeatStenoFind},
        {"Shift+F8 moves to the fold", {K(Key::F8, false, true)}, kCmdMoveToFold},
        {"F10 exit", {K(Key::F10)}, kCmdExit},
        {"Alt+X exit", {C('x', false, false, true)}, kCmdExit},
        {"Ctrl+Home", {K(Key::Home, true)}, kCmdBeginningOfFile},
        {"Ctrl+End", {K(Key::End, true)}, kCmdEndOfFile},
        {"Ctrl+Up", {K(Key::Up, true)}, kCmdCaretToTop},
        {"Ctrl+J job break", {C('j', true)}, kCmdNextJobBreak},
        {"Ctrl+Shift+P plays", {C('p', true, true)}, kCmdPlay},
        {"Home stops", {K(Key::Home)}, kKeyHomeStop},
        {"Page Down", {K(Key::PageDown)}, kKeyPageDown},
        {"Ctrl+C pages down", {C('c', true)}, kKeyPageDown},
        {"Ctrl+R pages up", {C('r', true)}, kKeyPageUp},
        {"Ctrl+E record up", {C('e', true)}, kKeyRowUp},
        {"Ctrl+X record down", {C('x', true)}, kKeyRowDown},
        {"Ctrl+W scrolls forward", {C('w', true)}, kKeyScrollForward},
        {"Ctrl+Z scrolls back", {C('z', true)}, kKeyScrollBack},
        {"Ctrl+F find English", {C('f', true)}, kCmdFindEnglish},
        {"Ctrl+L repeat", {C('l', true)}, kCmdRepeatFind},
        {"digit 3", {C('3')}, kKeyDigit1 + 2},
        {"digit 9 is nothing", {C('9')}, std::nullopt},
        {"Ctrl+K B", {C('k', true), C('b')}, kCmdMarkBegin},
        {"Ctrl+K Ctrl+B (control character)", {C('k', true), C('b', true)}, kCmdMarkBegin},
        {"Ctrl+K K", {C('k', true), C('k')}, kCmdMarkEnd},
        {"Ctrl+K D closes", {C('k', true), C('d')}, kCmdClose},
        {"Ctrl+K W", {C('k', true), C('w')}, kCmdWriteMarked},
        {"Ctrl+K R", {C('k', true), C('r')}, kCmdMergeKey},
        {"Ctrl+K P", {C('k', true), C('p')}, kCmdPrint},
        {"Ctrl+K X", {C('k', true), C('x')}, kCmdExit},
        {"Ctrl+K H clears marks", {C('k', true), C('h')}, kKeyClearMarks},
        {"Ctrl+K L plays", {C('k', true), C('l')}, kCmdPlay},
        {"Ctrl+K M snippet", {C('k', true), C('m')}, kCmdPlaySnippet},
        {"Ctrl+K unknown letter", {C('k', true), C('z')}, std::nullopt},
        {"Ctrl+K F3 is cancelled, not marked", {C('k', true), K(Key::F3)}, std::nullopt},
        {"Ctrl+O F fast edit", {C('o', true), C('f')}, kKeyToggleFastEdit},
        {"Ctrl+O H help", {C('o', true), C('h')}, kCmdHelp},
        {"Ctrl+O R reporter code", {C('o', true), C('r', true)}, kCmdChangeReporterCode},
        {"Ctrl+O Ctrl+] home stop", {C('o', true), C(']', true)}, kKeyHomeStop},
        {"Ctrl+Q R", {C('q', true), C('r')}, kCmdBeginningOfFile},
        {"Ctrl+Q C", {C('q', true), C('c')}, kCmdEndOfFile},
        {"Ctrl+Q E", {C('q', true), C('e')}, kCmdCaretToTop},
        {"Ctrl+Q X", {C('q', true), C('x')}, kCmdCaretToBottom},
        {"Ctrl+Q F", {C('q', true), C('f')}, kCmdFindSteno},
        {"Ctrl+Q P", {C('q', true), C('p')}, kCmdFoldNumber},
        {"Ctrl+P has no second keys", {C('p', true), C('b')}, std::nullopt},
        {"a modifier alone keeps the prefix", {C('k', true), K(Key::Modifier), C('b')}, kCmdMarkBegin},
    };
    for (const Case& c : cases) {
        // Each case gets a new map, so a prefix left over from one row cannot change the next.
        KeyMap map;
        map.SetNoteFileOpen(true);
        std::optional<int> got;
        // Each press overwrites the result, so only the command of the last key is compared.
        for (const KeyPress& k : c.keys) got = map.Press(k);
        EXPECT_EQ(got, c.command) << c.name;
        // No case may leave a prefix waiting, not even one whose second key is unknown.
        EXPECT_EQ(map.pending(), Prefix::None) << c.name;
    }
}

TEST(KeyMap, PrefixWaitsForOneKeyAndAnyOtherKeyEndsIt) {
    KeyMap map;
    map.SetNoteFileOpen(true);
    bool consumed = false;
    EXPECT_EQ(map.Press(C('k', true), &consumed), std::nullopt);
    // Press returns no command for a prefix but reports the key as consumed. A caller has to look
    // at this flag, since the empty result alone does not tell a used key from an unused one.
    EXPECT_TRUE(consumed);
    EXPECT_EQ(map.pending(), Prefix::CtrlK);
    // An unknown key does nothing and ends the prefix; the key after it is normal again.
    EXPECT_EQ(map.Press(C('y'), &consumed), std::nullopt);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(map.pending(), Prefix::None);
    // The prefix is gone, so b is an ordinary key here and does not mark the beginning of a block.
    EXPECT_EQ(map.Press(C('b')), std::nullopt);
    EXPECT_EQ(map.Press(K(Key::PageDown)), kKeyPageDown);
    // A prefix swallows even a key that is an accelerator on its own.
    map.Press(C('q', true));
    // The first F7 only ends the Ctrl+Q prefix; the second one finds steno.
    EXPECT_EQ(map.Press(K(Key::F7)), std::nullopt);
    EXPECT_EQ(map.Press(K(Key::F7)), kCmdFindSteno);
}

// The same keys mean other things without a note file: Ctrl+O opens at once and is no prefix,
// Ctrl+C closes where it would otherwise page down, and F1 leads to the help index.
TEST(KeyMap, WithoutNoteFileOnlyTheFirstAcceleratorsWork) {
    KeyMap map;
    EXPECT_EQ(map.Press(C('o', true)), kCmdOpen);
    EXPECT_EQ(map.Press(C('c', true)), kCmdClose);
    EXPECT_EQ(map.Press(K(Key::F1)), kCmdHelpIndex);
    EXPECT_EQ(map.Press(K(Key::F10)), kCmdExit);
    EXPECT_EQ(map.Press(C('x', false, false, true)), kCmdExit);
    EXPECT_EQ(map.Press(K(Key::F7)), std::nullopt);
    EXPECT_EQ(map.Press(C('k', true)), std::nullopt);
    EXPECT_EQ(map.pending(), Prefix::None);
    EXPECT_EQ(map.Press(K(Key::PageDown)), std::nullopt);
    // Opening a note file switches the tables and forgets a pending prefix.
    map.SetNoteFileOpen(true);
    EXPECT_EQ(map.Press(C('o', true)), std::nullopt);
    EXPECT_EQ(map.pending(), Prefix::CtrlO);
    // Closing the note file must also drop the waiting Ctrl+O, or the next key would be taken as
    // its second key.
    map.SetNoteFileOpen(false);
    EXPECT_EQ(map.pending(), Prefix::None);
}

// The keys a menu item shows after its tab ("Ctrl+KR", "Ctl+Shf+P", "Ctrl+Home",
// "F1") as the presses a reporter makes: modifiers, then a named key, one letter, or a
// prefix letter and its second letter.
std::vector<KeyPress> PressesOf(const std::string& shown) {
    bool ctrl = false, shift = false, alt = false;
    std::string rest = shown;
    // Strips modifier words from the front until a whole pass finds none, so they may come in any
    // order. "Ctl+Shf+P" loses both words in the first pass, leaving "P", and the second pass ends
    // the loop.
    for (bool more = true; more;) {
        more = false;
        for (auto [word, flag] : {std::pair<const char*, bool*>{"Ctrl+", &ctrl},
                                  {"Ctl+", &ctrl},
                                  {"Shf+", &shift},
                                  {"Shift+", &shift},
                                  {"Alt+", &alt}}) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a leading word.
            if (rest.rfind(word, 0) == 0) {
                rest.erase(0, std::string(word).size());
                *flag = true;
                more = true;
            }
        }
    }
    const std::pair<const char*, Key> named[] = {{"Home", Key::Home},
                                                 {"End", Key::End},
                                                 {"F10", Key::F10},
                                                 {"F1", Key::F1}};
    // Named keys are compared before the length rules below, because "F1" has two characters and
    // would otherwise be read as prefix F followed by 1.
    for (auto [name, key] : named)
        if (rest == name) return {KeyPress::Of(key, ctrl, shift, alt)};
    if (rest.size() == 1) return {C(rest[0], ctrl, shift, alt)};
    // The modifiers belong to the prefix letter alone: "Ctrl+KR" becomes Ctrl+K and then a plain
    // R. The letters come from the menu in capitals, so the map has to accept both cases.
    if (rest.size() == 2) return {C(rest[0], ctrl, shift, alt), C(rest[1])};
    // This failure does not stop the test. The empty list returned next produces no command, so
    // the menu item fails its own comparison as well.
    ADD_FAILURE() << "unreadable key text " << shown;
    return {};
}

// Every key a menu item of the open note file shows does what the item does: a key
// shown that is really a prefix (Ctrl+O while a note file is open) would do nothing.
TEST(KeyMap, EveryShownKeyOfTheNoteFileMenuRunsItsItem) {
    // Items whose own number no command carries: their keys reach the command that
    // does the same.
    auto same = [](int command) {
        switch (command) {
            // The casts make each return an int; a lambda without a stated return type needs the
            // same type in all of them.
            case kCmdMerge: return static_cast<int>(kCmdMergeKey);
            case kCmdFindStenoMenu: return static_cast<int>(kCmdFindSteno);
            default: return command;
        }
    };
    int shown = 0;
    // A lambda cannot call itself by its own auto name, so it is held in a std::function and
    // captures that by reference.
    std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            // The submenu is walked before the test below, because an item that only opens a
            // submenu may have no command and would be skipped.
            walk(item.submenu);
            size_t tab = item.text.find('\t');
            if (!item.command || tab == std::string::npos) continue;
            ++shown;
            KeyMap map;
            map.SetNoteFileOpen(true);
            std::optional<int> got;
            for (const KeyPress& k : PressesOf(item.text.substr(tab + 1))) got = map.Press(k);
            EXPECT_EQ(got, same(item.command)) << item.text;
            EXPECT_EQ(map.pending(), Prefix::None) << item.text;
        }
    };
    for (const Menu& m : MenuBar(MenuSet::NoteFileOpen)) walk(m.items);
    // Without this count the test would pass even if the menu were empty or its texts had no tabs.
    EXPECT_GE(shown, 12);
}

}  // namespace
