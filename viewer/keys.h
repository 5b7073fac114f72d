// The notes viewer's keyboard: the keys of the command table (viewer/commands.h) in the
// accelerator set of the state, the reporter's playback keys, and the prefix keys
// Ctrl+K, Ctrl+O, Ctrl+P and Ctrl+Q. A prefix waits for one more key, taken as a letter
// or its control character; any other key cancels it.
#pragma once

#include <array>
#include <optional>

#include "viewer/commands.h"

namespace qv::viewer {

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
    bool noteFileOpen_ = false;
    Prefix prefix_ = Prefix::None;
    std::array<std::optional<KeyPress>, 6> playbackKeys_ = {
        KeyPress::Char('P', true, true), KeyPress::Of(Key::Escape),           KeyPress::Of(Key::Left, true),
        KeyPress::Of(Key::Right, true),  KeyPress::Of(Key::Down, true, true), KeyPress::Of(Key::Up, true, true)};
};

}  // namespace qv::viewer
