/*
 * Converts the playback options between three forms: texts in the settings file, texts in the
 * dialogs, and the key presses KeyMap compares. ParseKey and KeyText are the two directions for
 * keys, and the models' Ok methods check what was typed before any of it reaches the settings.
 * Arrays of keys and names are indexed by PlaybackAction throughout, so their order must follow
 * that enum.
 */
#include "viewer/playback.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "audio/player.h"
#include "audio/syncoffset.h"
#include "common/integers.h"
#include "common/suitesettings.h"
#include "common/ui.h"
#include "viewer/dialogs.h"

namespace qv::viewer {

namespace {

struct KeyName {
    Key key;
    const char* name;
};
// Serves both directions: ParseKey reads these names and KeyText writes them. Function keys are
// worked out by number instead.
constexpr KeyName kKeyNames[] = {
    {Key::Home, "Home"},           {Key::End, "End"},      {Key::PageUp, "PgUp"},
    {Key::PageDown, "PgDown"},     {Key::Up, "Up"},        {Key::Down, "Down"},
    {Key::Left, "Left"},           {Key::Right, "Right"},  {Key::Delete, "Del"},
    {Key::Escape, "Esc"},          {Key::Enter, "Return"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
};

// Both strings must end together, so "Esc" does not equal "Escape". The casts are needed because
// toupper is undefined for negative char values.
bool EqualNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

std::optional<long> WholeNumber(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    t.erase(0, t.find_first_not_of(' '));
    // Nine characters at most, a sign included, so the value fits even a 32-bit long: 999999999 is
    // the largest.
    if (t.size() > 9) return std::nullopt;
    return ParseInteger<long>(t);
}

}  // namespace

const char* PlaybackActionName(PlaybackAction action) {
    static const char* names[] = {"Play", "Stop", "Skip back", "Skip forward", "Slower", "Faster"};
    return names[static_cast<size_t>(action)];
}

// These words are part of the names in the settings file; changing one would leave the reporter's
// stored key unread.
std::string PlaybackKeySetting(PlaybackAction action) {
    static const char* names[] = {"play", "stop", "back", "forward", "slower", "faster"};
    return std::string("audio.key.") + names[static_cast<size_t>(action)];
}

const PlaybackKeyTexts& DefaultPlaybackKeys() {
    static const PlaybackKeyTexts keys = {"Ctrl+Shift+P",    "Esc",          "Ctrl+Left", "Ctrl+Right",
                                          "Ctrl+Shift+Down", "Ctrl+Shift+Up"};
    return keys;
}

// Strips the modifiers from the front, then reads what is left as one character, a named key or F1
// to F24. "ctrl+shift+p" leaves "p" with both flags set, and Char makes it 'P'.
std::optional<KeyPress> ParseKey(const std::string& text) {
    KeyPress k;
    std::string rest = text;
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    rest.erase(0, rest.find_first_not_of(' '));
    // Modifiers, each followed by "+" (a lone "+" is the key itself).
    for (;;) {
        size_t plus = rest.find('+');
        // A "+" in first or last place is not a separator. "Ctrl++" loses "Ctrl+" and leaves "+"
        // as the key, while "Ctrl+" alone ends up matching no key and is refused.
        if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
        std::string mod = rest.substr(0, plus);
        if (EqualNoCase(mod, "Ctrl"))
            k.ctrl = true;
        else if (EqualNoCase(mod, "Shift"))
            k.shift = true;
        else if (EqualNoCase(mod, "Alt"))
            k.alt = true;
        else
            return std::nullopt;
        rest.erase(0, plus + 1);
    }
    if (rest.empty()) return std::nullopt;
    if (rest.size() == 1) {
        unsigned char c = static_cast<unsigned char>(rest[0]);
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
        KeyPress p = KeyPress::Char(static_cast<char>(c), k.ctrl, k.shift, k.alt);
        return p;
    }
    for (const KeyName& n : kKeyNames)
        if (EqualNoCase(rest, n.name)) return KeyPress::Of(n.key, k.ctrl, k.shift, k.alt);
    // Longer spellings are accepted when reading only; KeyText writes "Esc" and "Del".
    if (EqualNoCase(rest, "Escape")) return KeyPress::Of(Key::Escape, k.ctrl, k.shift, k.alt);
    if (EqualNoCase(rest, "Delete")) return KeyPress::Of(Key::Delete, k.ctrl, k.shift, k.alt);
    if ((rest[0] == 'F' || rest[0] == 'f') && rest.size() <= 3) {
        auto n = WholeNumber(rest.substr(1));
        if (!n || rest[1] == '+' || rest[1] == '-') return std::nullopt;
        // F1 to F10 and F11 to F24 are two separate runs in Key, so each is counted from its own
        // start: F12 is F11 + 12 - 11.
        if (*n >= 1 && *n <= 10)
            return KeyPress::Of(static_cast<Key>(static_cast<int>(Key::F1) + *n - 1), k.ctrl, k.shift, k.alt);
        if (*n >= 11 && *n <= 24)
            return KeyPress::Of(static_cast<Key>(static_cast<int>(Key::F11) + *n - 11), k.ctrl, k.shift, k.alt);
    }
    return std::nullopt;
}

// The modifiers come out in a fixed order, so each key press has one spelling.
// PlaybackOptionsModel::Ok relies on this to compare keys. Keys without a name, such as Modifier
// and Other, give an empty text.
std::string KeyText(const KeyPress& k) {
    std::string out;
    if (k.ctrl) out += "Ctrl+";
    if (k.shift) out += "Shift+";
    if (k.alt) out += "Alt+";
    if (k.key == Key::Character) return out + k.ch;
    for (const KeyName& n : kKeyNames)
        if (n.key == k.key) return out + n.name;
    const int key = static_cast<int>(k.key);
    if (key >= static_cast<int>(Key::F1) && key <= static_cast<int>(Key::F10))
        return out + "F" + std::to_string(key - static_cast<int>(Key::F1) + 1);
    if (key >= static_cast<int>(Key::F11) && key <= static_cast<int>(Key::F24))
        return out + "F" + std::to_string(key - static_cast<int>(Key::F11) + 11);
    return "";
}

void PlaybackSettings::Load(const SuiteSettings& file) {
    speedTenths = static_cast<int>(file.GetInt("audio.speed_tenths", 10, kMinSpeedTenths, kMaxSpeedTenths));
    skipSeconds = static_cast<int>(file.GetInt("audio.skip_seconds", kDefaultSkipSeconds, 1, kMaxSkipSeconds));
    rewindSeconds = static_cast<int>(file.GetInt("audio.rewind_seconds", 0, 0, kMaxRewindSeconds));
    for (size_t i = 0; i < kPlaybackActionCount; ++i) {
        const std::string key = PlaybackKeySetting(static_cast<PlaybackAction>(i));
        // The default goes in first, so it stays when the setting is absent or unreadable.
        keys[i] = DefaultPlaybackKeys()[i];
        if (!file.Has(key)) continue;
        std::string v = file.Get(key);
        // An empty value leaves the action without a key; an unreadable one keeps the default.
        if (v.empty() || ParseKey(v)) keys[i] = v;
    }
}

// Empty key texts are written too: if they were left out, Load would bring the default key back.
void PlaybackSettings::Store(SuiteSettings& file) const {
    file.SetInt("audio.speed_tenths", speedTenths);
    file.SetInt("audio.skip_seconds", skipSeconds);
    file.SetInt("audio.rewind_seconds", rewindSeconds);
    for (size_t i = 0; i < kPlaybackActionCount; ++i)
        file.Set(PlaybackKeySetting(static_cast<PlaybackAction>(i)), keys[i]);
}

// An empty text does not parse, so its entry stays empty and KeyMap gives that action no key.
std::array<std::optional<KeyPress>, kPlaybackActionCount> PlaybackSettings::Keys() const {
    std::array<std::optional<KeyPress>, kPlaybackActionCount> out;
    for (size_t i = 0; i < kPlaybackActionCount; ++i) out[i] = ParseKey(keys[i]);
    return out;
}

// Tenths are kept as an integer, so 15 gives "1.5x" without rounding.
std::string SpeedText(int tenths) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%dx", tenths / 10, tenths % 10);
    return text;
}

std::string SpeedStatusText(int tenths) { return tenths == 10 ? std::string() : "  Speed: " + SpeedText(tenths); }

// The result is written only on success. The message spells out the limits, so it must change
// together with kMaxSyncOffsetMs.
bool SyncOffsetModel::Ok(int64_t& out, UserInterface& ui) const {
    auto n = WholeNumber(milliseconds);
    if (!n || *n < -kMaxSyncOffsetMs || *n > kMaxSyncOffsetMs) {
        ui.Tell(kErrorCaption, "The sync offset must be a whole number of milliseconds from -3600000 to 3600000.",
                Icon::Error);
        return false;
    }
    out = *n;
    return true;
}

void PlaybackOptionsModel::Init(const PlaybackSettings& settings) {
    skipSeconds = std::to_string(settings.skipSeconds);
    rewindSeconds = std::to_string(settings.rewindSeconds);
    keys = settings.keys;
}

// Everything is checked before anything is stored, so a refusal leaves the settings as they were.
// The speed is not part of this dialog and is left alone.
bool PlaybackOptionsModel::Ok(PlaybackSettings& settings, UserInterface& ui) const {
    auto skip = WholeNumber(skipSeconds);
    if (!skip || *skip < 1 || *skip > PlaybackSettings::kMaxSkipSeconds) {
        ui.Tell(kErrorCaption, "The seconds to skip must be a whole number from 1 to 60.", Icon::Error);
        return false;
    }
    auto rewind = WholeNumber(rewindSeconds);
    if (!rewind || *rewind < 0 || *rewind > PlaybackSettings::kMaxRewindSeconds) {
        ui.Tell(kErrorCaption, "The seconds to rewind on resume must be a whole number from 0 (off) to 60.",
                Icon::Error);
        return false;
    }
    // The window's own keys, without any playback key.
    KeyMap fixed;
    fixed.SetNoteFileOpen(true);
    // Takes away KeyMap's built-in playback keys; otherwise Ctrl+Shift+P would be reported as used
    // by another command.
    fixed.SetPlaybackKeys({});
    std::array<std::optional<KeyPress>, kPlaybackActionCount> parsed;
    for (size_t i = 0; i < kPlaybackActionCount; ++i) {
        const std::string name = PlaybackActionName(static_cast<PlaybackAction>(i));
        // An empty text means no key for this action. A text of spaces only is not empty and is
        // refused below.
        if (keys[i].empty()) continue;
        parsed[i] = ParseKey(keys[i]);
        if (!parsed[i]) {
            ui.Tell(kErrorCaption, "The key \"" + keys[i] + "\" for " + name + " cannot be used.", Icon::Error);
            return false;
        }
        bool consumed = false;
        // A fresh copy for each key: trying Ctrl+K leaves a prefix pending, and a shared map would
        // then consume the next key whatever it was.
        KeyMap probe = fixed;
        probe.Press(*parsed[i], &consumed);
        // Tests consumption, not the returned command, because a key that starts a prefix is taken
        // although it gives no command.
        if (consumed) {
            ui.Tell(kErrorCaption,
                    "The key " + KeyText(*parsed[i]) + " for " + name + " is already used by another command.",
                    Icon::Error);
            return false;
        }
        // Compares with the earlier actions by spelling, so "esc" and "Escape" clash as "Esc".
        for (size_t j = 0; j < i; ++j)
            if (parsed[j] && KeyText(*parsed[j]) == KeyText(*parsed[i])) {
                ui.Tell(kErrorCaption,
                        "The key " + KeyText(*parsed[i]) + " is given to both " +
                            PlaybackActionName(static_cast<PlaybackAction>(j)) + " and " + name + ".",
                        Icon::Error);
                return false;
            }
    }
    settings.skipSeconds = static_cast<int>(*skip);
    settings.rewindSeconds = static_cast<int>(*rewind);
    // Stores the uniform spelling, so "shift+ctrl+p" is kept as "Ctrl+Shift+P".
    for (size_t i = 0; i < kPlaybackActionCount; ++i) settings.keys[i] = parsed[i] ? KeyText(*parsed[i]) : "";
    return true;
}

}  // namespace qv::viewer
