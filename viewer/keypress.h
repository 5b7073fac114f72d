// A key press as the notes viewer reads it, the prefix keys that wait for a second key,
// and the playback actions whose keys the reporter chooses.
#pragma once

#include <cstddef>

namespace qv::viewer {

// Laid out by hand: the keys in rows of a kind.
// clang-format off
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
// clang-format on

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

// Ctrl+K, Ctrl+O, Ctrl+P and Ctrl+Q wait for one more key.
enum class Prefix { None, CtrlK, CtrlO, CtrlP, CtrlQ };

// The playback commands that have a key of the reporter's choosing, in the order the
// options page lists them.
enum class PlaybackAction { Play, Stop, Back, Forward, Slower, Faster };
inline constexpr size_t kPlaybackActionCount = 6;

}  // namespace qv::viewer
