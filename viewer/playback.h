// Reviewing the recording: the playback keys the reporter can change (so that a USB
// foot pedal sending keys works), the skip and rewind seconds and the speed, kept in
// the suite's own settings file under keys starting with "audio."; and the models of
// the Playback Speed, Sync Offset and Playback Options dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "viewer/keys.h"

namespace qv {
class SuiteSettings;
class UserInterface;
}  // namespace qv

namespace qv::viewer {

// The playback actions (viewer/keypress.h) with the reporter's key texts.
using PlaybackKeyTexts = std::array<std::string, kPlaybackActionCount>;

// The action's name on the options page ("Play", "Stop", "Skip back"...).
const char* PlaybackActionName(PlaybackAction action);
// The settings key of an action's key ("audio.key.play"...).
std::string PlaybackKeySetting(PlaybackAction action);
// The keys out of the box: Ctrl+Shift+P plays and Escape stops as always; the new
// commands take keys that nothing else in the window uses.
const PlaybackKeyTexts& DefaultPlaybackKeys();

// A key as text ("Ctrl+Shift+P", "Esc", "Ctrl+Left", "F5") and back. Modifiers in the
// order Ctrl, Shift, Alt; names as the desktop's key sequence editor writes them.
std::optional<KeyPress> ParseKey(const std::string& text);
std::string KeyText(const KeyPress& key);

struct PlaybackSettings {
    static constexpr int kDefaultSkipSeconds = 5;
    static constexpr int kMaxSkipSeconds = 60;
    static constexpr int kMaxRewindSeconds = 60;

    int speedTenths = 10;
    int skipSeconds = kDefaultSkipSeconds;
    int rewindSeconds = 0;  // 0: rewind on resume off
    PlaybackKeyTexts keys = DefaultPlaybackKeys();

    // Missing or invalid values keep their defaults.
    void Load(const SuiteSettings& file);
    void Store(SuiteSettings& file) const;
    // The keys as the key map takes them (an unreadable text gives no key).
    std::array<std::optional<KeyPress>, kPlaybackActionCount> Keys() const;
};

// The speed as the status bar shows it ("Speed: 0.7x"); empty at the recorded speed.
std::string SpeedStatusText(int tenths);
// "0.7x".
std::string SpeedText(int tenths);

// "Playback Speed": a list of the speeds 0.5x to 2.0x.
struct PlaybackSpeedModel {
    int tenths = 10;
};

// "Sync Offset": milliseconds the recording runs late (positive) or early.
struct SyncOffsetModel {
    std::string milliseconds;
    // OK: false (after the message) when the text is not a whole number of
    // milliseconds within an hour either way.
    [[nodiscard]] bool Ok(int64_t& out, UserInterface& ui) const;
};

// "Playback Options": the skip and rewind seconds and the playback keys.
struct PlaybackOptionsModel {
    std::string skipSeconds;
    std::string rewindSeconds;
    PlaybackKeyTexts keys;

    void Init(const PlaybackSettings& settings);
    // OK: false (after the message, naming the value at fault) when a number is out
    // of range, a key cannot be read, two actions share a key, or a key is one the
    // window already uses (the function keys, Ctrl+K and the other prefixes...).
    [[nodiscard]] bool Ok(PlaybackSettings& settings, UserInterface& ui) const;
};

}  // namespace qv::viewer
