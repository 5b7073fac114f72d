// The notes viewer's keyboard: the accelerator tables and the key table of the notes
// window, with the prefix keys Ctrl+K, Ctrl+O, Ctrl+P and Ctrl+Q. A prefix waits for
// one more key, taken as a letter or its control character; any other key cancels it.
#pragma once

#include <array>
#include <optional>

#include "viewer/commands.h"

namespace qv::viewer {

enum class Key {
    None,
    Character,  // a printable character in `ch` (letters upper-cased)
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Home, End, PageUp, PageDown, Up, Down, Left, Right, Delete, Escape, Enter, Tab, Backspace,
    Modifier,   // Shift, Ctrl or Alt alone: never ends a prefix
    Other,
    // Keys foot pedals and extended keyboards send.
    F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
};

struct KeyPress {
    Key key = Key::None;
    char ch = 0;  // for Key::Character: 'A'..'Z', '0'..'9', ']' ...
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    static KeyPress Char(char c, bool ctrl = false, bool shift = false, bool alt = false);
    static KeyPress Of(Key k, bool ctrl = false, bool shift = false, bool alt = false) {
        KeyPress p;
        p.key = k;
        p.ctrl = ctrl;
        p.shift = shift;
        p.alt = alt;
        return p;
    }
};

enum class Prefix { None, CtrlK, CtrlO, CtrlP, CtrlQ };

// The keyboard state of the main window: which accelerator set is active and the
// pending prefix.
class KeyMap {
public:
    // STENOACCEL (no note file) or STENOACCEL2 with the notes window's key table.
    void SetNoteFileOpen(bool open) {
        noteFileOpen_ = open;
        prefix_ = Prefix::None;
    }
    Prefix pending() const { return prefix_; }
    // The keys of the playback commands (play, stop, back, forward, slower, faster),
    // checked before every other key once a note file is open; an empty one gives its
    // command no key. Out of the box Ctrl+Shift+P plays and Escape stops.
    void SetPlaybackKeys(const std::array<std::optional<KeyPress>, 6>& keys) { playbackKeys_ = keys; }

    // The command a key gives, if any. A key that starts or ends a prefix is consumed
    // (`consumed` true) even when it gives no command.
    std::optional<int> Press(const KeyPress& key, bool* consumed = nullptr);

private:
    std::optional<int> Accelerator(const KeyPress& key) const;
    std::optional<int> AfterPrefix(Prefix prefix, const KeyPress& key) const;
    bool noteFileOpen_ = false;
    Prefix prefix_ = Prefix::None;
    std::array<std::optional<KeyPress>, 6> playbackKeys_ = {
        KeyPress::Char('P', true, true), KeyPress::Of(Key::Escape), KeyPress::Of(Key::Left, true),
        KeyPress::Of(Key::Right, true),  KeyPress::Of(Key::Down, true, true), KeyPress::Of(Key::Up, true, true)};
};

}  // namespace qv::viewer
