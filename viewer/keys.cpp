#include "common/text.h"
#include "viewer/keys.h"

#include <cctype>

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

bool IsCtrlChar(const KeyPress& k, char c) { return k.key == Key::Character && k.ctrl && !k.alt && k.ch == c; }

// A function key with exactly these modifiers.
bool Fn(const KeyPress& k, Key f, bool shift = false) { return k.key == f && !k.ctrl && !k.alt && k.shift == shift; }

}  // namespace

std::optional<int> KeyMap::Accelerator(const KeyPress& k) const {
    if (k.key == Key::Character && k.alt && !k.ctrl && k.ch == 'X') return kCmdExit;
    if (Fn(k, Key::F10)) return kCmdExit;
    if (!noteFileOpen_) {
        if (IsCtrlChar(k, 'C') && !k.shift) return kCmdClose;
        if (IsCtrlChar(k, 'O') && !k.shift) return kCmdOpen;
        if (Fn(k, Key::F1)) return kCmdHelpIndex;
        return std::nullopt;
    }
    if (Fn(k, Key::F1)) return kCmdHelp;
    if (Fn(k, Key::F2)) return kCmdAddAttorneys;
    if (Fn(k, Key::F3)) return kCmdMarkBegin;
    if (Fn(k, Key::F4)) return kCmdMarkEnd;
    if (Fn(k, Key::F5)) return kCmdWriteMarked;
    if (Fn(k, Key::F6)) return kCmdMergeKey;
    if (Fn(k, Key::F7)) return kCmdFindSteno;
    if (Fn(k, Key::F7, true)) return kCmdRepeatStenoFind;
    if (Fn(k, Key::F8)) return kCmdGoTo;
    if (Fn(k, Key::F8, true)) return kCmdMoveToFold;
    if (Fn(k, Key::F9)) return kCmdViewTranslation;
    if (k.ctrl && !k.alt && !k.shift) {
        if (k.key == Key::Home) return kCmdBeginningOfFile;
        if (k.key == Key::End) return kCmdEndOfFile;
        if (k.key == Key::Up) return kCmdCaretToTop;
        if (k.key == Key::Down) return kCmdCaretToBottom;
        if (IsCtrlChar(k, 'J')) return kCmdNextJobBreak;
    }
    return std::nullopt;
}

std::optional<int> KeyMap::AfterPrefix(Prefix prefix, const KeyPress& k) const {
    if (k.key != Key::Character || k.alt) return std::nullopt;
    // The letter itself or its control character (Ctrl with the letter).
    char c = k.ch;
    switch (prefix) {
        case Prefix::CtrlK:
            switch (c) {
                case 'B': return kCmdMarkBegin;
                case 'K': return kCmdMarkEnd;
                case 'D': return kCmdClose;
                case 'W': return kCmdWriteMarked;
                case 'R': return kCmdMergeKey;
                case 'P': return kCmdPrint;
                case 'X': return kCmdExit;
                case 'H': return kKeyClearMarks;
                case 'L': return kCmdPlay;
                case 'M': return kCmdPlaySnippet;
                default: return std::nullopt;
            }
        case Prefix::CtrlO:
            switch (c) {
                case 'F': return kKeyToggleFastEdit;
                case 'H': return kCmdHelp;
                case 'R': return kCmdChangeReporterCode;
                case ']': return kKeyHomeStop;
                default: return std::nullopt;
            }
        case Prefix::CtrlQ:
            switch (c) {
                case 'R': return kCmdBeginningOfFile;
                case 'C': return kCmdEndOfFile;
                case 'E': return kCmdCaretToTop;
                case 'X': return kCmdCaretToBottom;
                case 'F': return kCmdFindSteno;
                case 'P': return kCmdFoldNumber;
                default: return std::nullopt;
            }
        case Prefix::CtrlP:
        case Prefix::None:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> KeyMap::Press(const KeyPress& k, bool* consumed) {
    if (consumed) *consumed = false;
    if (k.key == Key::None || k.key == Key::Modifier) return std::nullopt;
    if (prefix_ != Prefix::None) {
        Prefix p = prefix_;
        prefix_ = Prefix::None;
        if (consumed) *consumed = true;
        return AfterPrefix(p, k);
    }
    if (noteFileOpen_) {
        // Play, stop, back, forward, slower, faster.
        static constexpr int kPlaybackCommands[] = {kCmdPlay,    kKeyEscape, kCmdSkipBack,
                                                    kCmdSkipForward, kCmdSlower, kCmdFaster};
        for (size_t i = 0; i < playbackKeys_.size(); ++i) {
            const auto& b = playbackKeys_[i];
            // Escape stops with or without Shift, as the key table always had it.
            const bool shiftOk = b && (b->shift == k.shift || (b->key == Key::Escape && !b->shift && !b->ctrl));
            if (!b || b->key != k.key || b->ctrl != k.ctrl || !shiftOk || b->alt != k.alt) continue;
            if (k.key == Key::Character && b->ch != k.ch) continue;
            if (consumed) *consumed = true;
            return kPlaybackCommands[i];
        }
    }
    if (auto cmd = Accelerator(k)) {
        if (consumed) *consumed = true;
        return cmd;
    }
    if (!noteFileOpen_) return std::nullopt;

    auto give = [&](int cmd) -> std::optional<int> {
        if (consumed) *consumed = true;
        return cmd;
    };
    if (!k.alt && !k.ctrl) {
        switch (k.key) {
            case Key::PageUp: return give(kKeyPageUp);
            case Key::PageDown: return give(kKeyPageDown);
            case Key::Home: return give(kKeyHomeStop);
            case Key::Up: return give(kKeyRowUp);
            case Key::Down: return give(kKeyRowDown);
            case Key::Delete: return give(kKeyDelete);
            default: break;
        }
        if (k.key == Key::Character && k.ch >= '1' && k.ch <= '8') return give(kKeyDigit1 + (k.ch - '1'));
        return std::nullopt;
    }
    if (k.key != Key::Character || k.alt || k.shift) return std::nullopt;
    switch (k.ch) {
        case 'C': return give(kKeyPageDown);
        case 'R': return give(kKeyPageUp);
        case 'E': return give(kKeyRowUp);
        case 'X': return give(kKeyRowDown);
        case 'W': return give(kKeyScrollForward);
        case 'Z': return give(kKeyScrollBack);
        case 'F': return give(kCmdFindEnglish);
        case 'L': return give(kCmdRepeatFind);
        case 'K': prefix_ = Prefix::CtrlK; break;
        case 'O': prefix_ = Prefix::CtrlO; break;
        case 'P': prefix_ = Prefix::CtrlP; break;
        case 'Q': prefix_ = Prefix::CtrlQ; break;
        default: return std::nullopt;
    }
    if (consumed) *consumed = true;
    return std::nullopt;
}

}  // namespace qv::viewer
