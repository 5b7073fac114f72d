// The playback keys, their settings in the suite's file and the options page's rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files.h"
#include "common/suitesettings.h"
#include "common/ui.h"
#include "tests/viewer/viewerfixture.h"
#include "viewer/keys.h"
#include "viewer/playback.h"

using namespace qv::viewer;

namespace {

// The flags follow the order ctrl, shift, alt, so Ctrl+Shift+P is C('p', true, true): the letter
// stays lower case and Shift is told by its own flag.
KeyPress C(char c, bool ctrl = false, bool shift = false, bool alt = false) {
    return KeyPress::Char(c, ctrl, shift, alt);
}
KeyPress K(Key k, bool ctrl = false, bool shift = false, bool alt = false) { return KeyPress::Of(k, ctrl, shift, alt); }

// The map is taken by reference because a press can leave a prefix pending in it, which decides
// what the next press means.
std::optional<int> Press(KeyMap& map, const KeyPress& k, bool* consumed = nullptr) { return map.Press(k, consumed); }

TEST(PlaybackKeys, DefaultsKeepTheOldKeysAndGiveTheNewOnesFreeKeys) {
    KeyMap map;
    map.SetNoteFileOpen(true);
    struct Case {
        KeyPress key;
        std::optional<int> command;
    } cases[] = {
        {C('p', true, true), kCmdPlay},
        {K(Key::Escape), kKeyEscape},
        {K(Key::Escape, false, true), kKeyEscape},  // Shift+Escape stopped as well
        {K(Key::Left, true), kCmdSkipBack},
        {K(Key::Right, true), kCmdSkipForward},
        {K(Key::Down, true, true), kCmdSlower},
        {K(Key::Up, true, true), kCmdFaster},
        // The old keys around them keep their commands.
        {K(Key::Down, true), kCmdCaretToBottom},
        {K(Key::Up, true), kCmdCaretToTop},
        {C('p', true), std::nullopt},  // Ctrl+P is a prefix
        {K(Key::Left), std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case presses its key on a fresh copy. Ctrl+P leaves a prefix waiting, and on a
        // shared map the Left that follows it would be read as the second key of that prefix.
        KeyMap m = map;
        EXPECT_EQ(Press(m, c.key), c.command) << KeyText(c.key);
    }
    // Without a note file none of them does anything.
    KeyMap closed;
    // The same two keys gave kCmdPlay and kCmdSkipBack above, so the open note file is what makes
    // the difference.
    EXPECT_EQ(Press(closed, C('p', true, true)), std::nullopt);
    EXPECT_EQ(Press(closed, K(Key::Left, true)), std::nullopt);
}

TEST(PlaybackKeys, NoDefaultCollidesWithTheWindowsOwnKeysOrAPrefix) {
    KeyMap fixed;
    fixed.SetNoteFileOpen(true);
    // Empty playback keys leave just the window's own keys in the map, so a default that collides
    // with one of them shows up below instead of being hidden by its playback command.
    fixed.SetPlaybackKeys({});
    for (size_t i = 0; i < kPlaybackActionCount; ++i) {
        auto k = ParseKey(DefaultPlaybackKeys()[i]);
        ASSERT_TRUE(k) << DefaultPlaybackKeys()[i];
        // Starts as true so that the check below fails if Press leaves the flag untouched for a
        // key it doesn't know.
        bool consumed = true;
        KeyMap m = fixed;
        // No command is not proof enough of a free key, since a prefix such as Ctrl+P also returns
        // none. The key must also be left unconsumed and no prefix may be pending.
        EXPECT_EQ(Press(m, *k, &consumed), std::nullopt) << DefaultPlaybackKeys()[i];
        EXPECT_FALSE(consumed) << DefaultPlaybackKeys()[i];
        EXPECT_EQ(m.pending(), Prefix::None);
    }
}

TEST(PlaybackKeys, AChangedKeyReplacesTheDefaultAndPrefixesStillWin) {
    PlaybackSettings s;
    s.keys[static_cast<size_t>(PlaybackAction::Play)] = "F13";
    s.keys[static_cast<size_t>(PlaybackAction::Back)] = "";
    KeyMap map;
    map.SetNoteFileOpen(true);
    map.SetPlaybackKeys(s.Keys());
    // F13 now plays and the old Ctrl+Shift+P does nothing, so a setting replaces its default and
    // doesn't add a second key. The empty text for Back leaves that action without a key, and
    // Ctrl+Left is free.
    EXPECT_EQ(Press(map, K(Key::F13)), kCmdPlay);
    EXPECT_EQ(Press(map, C('p', true, true)), std::nullopt);
    EXPECT_EQ(Press(map, K(Key::Left, true)), std::nullopt);
    // Ctrl+K L still plays.
    EXPECT_EQ(Press(map, C('k', true)), std::nullopt);
    // Works on the same map as the line before, because L means play only while the Ctrl+K prefix
    // is pending there.
    EXPECT_EQ(Press(map, C('l')), kCmdPlay);
}

TEST(PlaybackKeys, KeyTextsReadBack) {
    for (const char* text : {"Ctrl+Shift+P", "Esc", "Ctrl+Left", "F5", "Shift+F24", "Alt+PgDown", "Ctrl+Del", "B"}) {
        auto k = ParseKey(text);
        ASSERT_TRUE(k) << text;
        EXPECT_EQ(KeyText(*k), text);
    }
    // Reading accepts the modifiers in another order and in lower case, while KeyText writes one
    // fixed spelling. Texts that went through both can therefore be compared as strings.
    EXPECT_EQ(KeyText(*ParseKey("shift+ctrl+p")), "Ctrl+Shift+P");
    EXPECT_EQ(KeyText(*ParseKey("Escape")), "Esc");
    // Function keys end at F24, as F25 and F0 are refused while Shift+F24 reads above. A modifier
    // without a key, an unknown modifier and an unknown key name fail as well.
    for (const char* bad : {"", "Ctrl+", "Hyper+A", "F25", "F0", "Ctrl+Nothing", "F+1"})
        EXPECT_FALSE(ParseKey(bad)) << bad;
}

TEST(PlaybackSettings, StoredUnderAudioKeysAndReadBackWithDefaultsForBadValues) {
    qv::SuiteSettings file;
    // The comment line and the pdf.copy setting don't belong to playback. They are here to show
    // that Store leaves the rest of the file as it was.
    file.Parse(
        "# mine\npdf.copy = yes\naudio.speed_tenths = 7\naudio.skip_seconds = 500\naudio.key.back = F14\n"
        "audio.key.forward = Nonsense\n");
    PlaybackSettings s;
    s.Load(file);
    EXPECT_EQ(s.speedTenths, 7);
    // A bad number falls back to the default and is not cut to the nearest limit: 500 becomes 5.
    EXPECT_EQ(s.skipSeconds, 5);  // out of range
    EXPECT_EQ(s.rewindSeconds, 0);
    EXPECT_EQ(s.keys[static_cast<size_t>(PlaybackAction::Back)], "F14");
    // An unreadable key costs its own action the stored value and no other: Forward returns to
    // Ctrl+Right while Back keeps F14.
    EXPECT_EQ(s.keys[static_cast<size_t>(PlaybackAction::Forward)], "Ctrl+Right");
    s.rewindSeconds = 3;
    s.Store(file);
    const std::string text = file.Text();
    EXPECT_NE(text.find("# mine"), std::string::npos);
    EXPECT_NE(text.find("pdf.copy = yes"), std::string::npos);
    PlaybackSettings again;
    qv::SuiteSettings reread;
    reread.Parse(text);
    // Reads from text parsed anew, so the values must have survived being written out and not just
    // being set in the first object.
    again.Load(reread);
    EXPECT_EQ(again.rewindSeconds, 3);
    EXPECT_EQ(again.speedTenths, 7);
    EXPECT_EQ(again.keys, s.keys);
    // Nothing stored: the defaults.
    PlaybackSettings none;
    none.Load(qv::SuiteSettings());
    // Speeds are whole tenths, so 10 is the recorded speed, 1.0x.
    EXPECT_EQ(none.speedTenths, 10);
    EXPECT_EQ(none.skipSeconds, 5);
    EXPECT_EQ(none.keys, DefaultPlaybackKeys());
}

TEST(PlaybackOptions, OkRefusesCollisionsAndBadNumbers) {
    struct Case {
        const char* why;
        const char* skip;
        const char* rewind;
        size_t action;
        const char* key;
        const char* message;  // part of the message, or null when OK passes
    } cases[] = {
        {"a foot pedal's key", "5", "2", 2, "F13", nullptr},
        {"no key at all", "5", "0", 3, "", nullptr},
        {"F5 writes the marked strokes", "5", "0", 2, "F5", "already used"},
        {"Ctrl+K is a prefix", "5", "0", 2, "Ctrl+K", "already used"},
        {"Ctrl+Up moves the caret", "5", "0", 4, "Ctrl+Up", "already used"},
        {"a digit adds to the job dictionary", "5", "0", 4, "3", "already used"},
        {"two actions, one key", "5", "0", 5, "Ctrl+Left", "both Skip back and Faster"},
        {"unreadable", "5", "0", 5, "Ctrl+Nothing", "cannot be used"},
        {"skip zero", "0", "0", 5, "F13", "seconds to skip"},
        {"skip not a number", "x", "0", 5, "F13", "seconds to skip"},
        {"rewind too long", "5", "61", 5, "F13", "rewind"},
    };
    for (const Case& c : cases) {
        PlaybackSettings settings;
        PlaybackOptionsModel m;
        m.Init(settings);
        // The model holds what was typed as text, and Ok does the checking. Each row departs from
        // a valid page in one respect, so a refusal has one cause: the skip of 0 comes with the
        // free key F13.
        m.skipSeconds = c.skip;
        m.rewindSeconds = c.rewind;
        m.keys[c.action] = c.key;
        qv::ScriptedUserInterface ui;
        bool ok = m.Ok(settings, ui);
        EXPECT_EQ(ok, c.message == nullptr) << c.why;
        if (c.message) {
            // Stops here unless exactly one message was shown, since the next line reads the first
            // one.
            ASSERT_EQ(ui.shown.size(), 1u) << c.why;
            EXPECT_NE(ui.shown[0].text.find(c.message), std::string::npos) << c.why << ": " << ui.shown[0].text;
            EXPECT_EQ(settings.keys, DefaultPlaybackKeys()) << c.why << ": a refused page changes nothing";
        } else {
            EXPECT_TRUE(ui.shown.empty());
            EXPECT_EQ(settings.keys[c.action], c.key);
            EXPECT_EQ(std::to_string(settings.rewindSeconds), c.rewind);
        }
    }
}

TEST(SyncOffsetModel, WholeMillisecondsWithinAnHour) {
    // The first entry spells out std::tuple and so fixes the element type; the later brace lists
    // merely convert to it. The limit is 60 * 60 * 1000 = 3600000 milliseconds, which is still
    // accepted, and spaces around the number are ignored.
    for (auto [text, ok, value] : {std::tuple{"250", true, 250},
                                   {" -1200 ", true, -1200},
                                   {"3600000", true, 3600000},
                                   {"3600001", false, 0},
                                   {"1.5", false, 0},
                                   {"", false, 0},
                                   {"-", false, 0}}) {
        SyncOffsetModel m;
        m.milliseconds = text;
        qv::ScriptedUserInterface ui;
        int64_t out = 0;
        EXPECT_EQ(m.Ok(out, ui), ok) << text;
        if (ok) {
            EXPECT_EQ(out, value) << text;
        }
        // A refusal shows one message and success shows none. The 0 in the refused rows is a
        // filler that is not compared.
        EXPECT_EQ(ui.shown.size(), ok ? 0u : 1u) << text;
    }
}

TEST(PlaybackStatus, SpeedShownOnlyAwayFromTheRecordedSpeed) {
    EXPECT_EQ(SpeedStatusText(10), "");
    EXPECT_EQ(SpeedStatusText(7), "  Speed: 0.7x");
    EXPECT_EQ(SpeedStatusText(20), "  Speed: 2.0x");
    EXPECT_EQ(SpeedText(5), "0.5x");
}

TEST(PlaybackInTheViewer, SpeedKeysStepWithinTheRangeAndAreKeptInTheSuitesFile) {
    viewertest::ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(30);
    ASSERT_TRUE(f.Open());
    // Defaults: nothing shown, nothing written yet.
    EXPECT_EQ(f.v().StatusSpeed(), "");
    // Eight steps down from 10 would reach 2, so the last three must have no effect and the speed
    // stays at 5.
    for (int i = 0; i < 8; ++i) f.Key(Key::Down, true, true);
    EXPECT_EQ(f.v().playback().speedTenths, 5);  // no lower than 0.5x
    // The settings and the audio object each hold the speed, and a key press has to change both.
    EXPECT_EQ(f.v().audio().speedTenths(), 5);
    EXPECT_EQ(f.v().StatusSpeed(), "  Speed: 0.5x");
    // Twenty steps up from 5 would reach 25; the speed stops at 20.
    for (int i = 0; i < 20; ++i) f.Key(Key::Up, true, true);
    EXPECT_EQ(f.v().playback().speedTenths, 20);  // no higher than 2.0x
    qv::SuiteSettings stored;
    ASSERT_TRUE(stored.Load(qv::SuiteSettings::DefaultPath()));
    EXPECT_EQ(stored.Get("audio.speed_tenths"), "20");
    // STENO.ATF is not where it goes.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "STENO.ATF").find("audio"), std::string::npos);
    // The next start takes the stored speed.
    f.v().Run(kCmdClose);
    // A second viewer on the same folder shares no settings object with the first, so its speed of
    // 20 can come only from the stored file.
    NotesViewer again(f.ui, f.dialogs, f.sound, f.dir.path());
    again.Start();
    EXPECT_EQ(again.playback().speedTenths, 20);
    EXPECT_EQ(again.audio().speedTenths(), 20);
}

TEST(PlaybackInTheViewer, AFailedWriteOfTheSettingsIsTold) {
    viewertest::ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(30);
    ASSERT_TRUE(f.Open());
    // A folder where the settings file should be: it cannot be replaced.
    std::filesystem::create_directories(qv::SuiteSettings::DefaultPath());
    // The step from 10 to 9 still takes effect for this session; the failed write adds one message
    // and doesn't undo the speed.
    f.Key(Key::Down, true, true);
    EXPECT_EQ(f.v().playback().speedTenths, 9);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.ui.shown[0].text.find("Unable to write quorvanta.cfg"), std::string::npos) << f.ui.shown[0].text;
}

}  // namespace
