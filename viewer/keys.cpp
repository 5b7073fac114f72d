/*
 * Turns key presses into command ids. A pending prefix takes the next key first; otherwise the
 * playback keys are tried, then the command table, and a key that neither claims can start a
 * prefix. The prefix is carried from one press to the next, so presses must arrive in order.
 * Playback keys and prefixes count only while a note file is open.
 */
#include "viewer/keys.h"

#include "common/text.h"

namespace qv::viewer {

KeyPress KeyPress::Char(char c, bool ctrl, bool shift, bool alt) {
    KeyPress p;
    p.key = Key::Character;
    p.ch = AsciiUpper(c);
    p.ctrl = ctrl;
    p.shift = shift;
    p.alt = alt;
    return p;
}

namespace {

// Yes needs the modifier down and No needs it up: with No and an unheld key both sides of the
// comparison are false, so it fits.
bool Fits(Held held, bool down) { return held == Held::Either || (held == Held::Yes) == down; }

// The prefix a key starts in the note file's key table: Ctrl with K, O, P or Q.
Prefix PrefixOf(const KeyPress& k) {
    if (k.key != Key::Character || !k.ctrl || k.alt || k.shift) return Prefix::None;
    switch (k.ch) {
        case 'K': return Prefix::CtrlK;
        case 'O': return Prefix::CtrlO;
        case 'P': return Prefix::CtrlP;
        case 'Q': return Prefix::CtrlQ;
        default: return Prefix::None;
    }
}

}  // namespace

bool KeyBinding::Matches(const KeyPress& k) const {
    // A binding that needs a prefix is refused here, or its second key alone would run the
    // command.
    if (prefix != Prefix::None || k.key != key || (key == Key::Character && k.ch != ch)) return false;
    return Fits(ctrl, k.ctrl) && Fits(shift, k.shift) && Fits(alt, k.alt);
}

bool KeyBinding::MatchesAfter(Prefix pending, const KeyPress& k) const {
    if (prefix == Prefix::None || prefix != pending || k.key != key || (key == Key::Character && k.ch != ch))
        return false;
    return Fits(ctrl, k.ctrl) && Fits(shift, k.shift) && Fits(alt, k.alt);
}

KeyBinding Press(KeyScope scope, Key key, Held ctrl, Held shift, Held alt) {
    return KeyBinding{scope, Prefix::None, key, 0, ctrl, shift, alt};
}

KeyBinding Press(KeyScope scope, char ch, Held ctrl, Held shift, Held alt) {
    return KeyBinding{scope, Prefix::None, Key::Character, AsciiUpper(ch), ctrl, shift, alt};
}

KeyBinding After(Prefix prefix, char ch) {
    // Ctrl may still be held from the prefix, so B and Ctrl+B after Ctrl+K count as the same key.
    return KeyBinding{KeyScope::NoteFile, prefix, Key::Character, AsciiUpper(ch), Held::Either, Held::Either, Held::No};
}

std::optional<int> KeyMap::Press(const KeyPress& k, bool* consumed) {
    if (consumed) *consumed = false;
    // Returns before the prefix is touched, so pressing Ctrl again between Ctrl+K and its second
    // key keeps the prefix pending.
    if (k.key == Key::None || k.key == Key::Modifier) return std::nullopt;
    auto give = [&](int command) -> std::optional<int> {
        if (consumed) *consumed = true;
        return command;
    };
    if (prefix_ != Prefix::None) {
        // The key after a prefix is consumed whatever it is.
        const Prefix pending = prefix_;
        // Cleared before the search, so an unknown second key cancels the prefix and the press
        // after it is read afresh.
        prefix_ = Prefix::None;
        if (consumed) *consumed = true;
        for (const CommandRow& row : CommandTable())
            for (const KeyBinding& b : row.keys)
                if (b.InScope(noteFileOpen_) && b.MatchesAfter(pending, k)) return row.id;
        return std::nullopt;
    }
    if (noteFileOpen_) {
        // The reporter's playback keys come first.
        for (size_t i = 0; i < playbackKeys_.size(); ++i) {
            const auto& b = playbackKeys_[i];
            // Escape stops with or without Shift, as the key table always had it.
            const bool shiftOk = b && (b->shift == k.shift || (b->key == Key::Escape && !b->shift && !b->ctrl));
            if (!b || b->key != k.key || b->ctrl != k.ctrl || !shiftOk || b->alt != k.alt) continue;
            if (k.key == Key::Character && b->ch != k.ch) continue;
            // The index of the key is its PlaybackAction value; if two actions hold the same key,
            // the lower one is tried first.
            for (const CommandRow& row : CommandTable())
                if (row.playbackKey && static_cast<size_t>(*row.playbackKey) == i) return give(row.id);
        }
    }
    for (const CommandRow& row : CommandTable())
        for (const KeyBinding& b : row.keys)
            if (b.InScope(noteFileOpen_) && b.Matches(k)) return give(row.id);
    if (!noteFileOpen_) return std::nullopt;
    const Prefix started = PrefixOf(k);
    if (started == Prefix::None) return std::nullopt;
    prefix_ = started;
    if (consumed) *consumed = true;
    return std::nullopt;
}

}  // namespace qv::viewer
