#include <gtest/gtest.h>

#include "audio/jobaudio.h"
#include "audio/player.h"
#include "common/ui.h"
#include "tests/audio/audiofixtures.h"
#include "tests/support/testsupport.h"

using namespace audiotest;

namespace {

// 4000 samples a second, 16-bit mono: 8000 bytes a second, buffers of 16000 bytes.
const Fmt kFmt{1, 1, 4000, 16};

// The player works with ui and out for its whole life, so they must be declared before it: members
// are built in this order and destroyed in reverse.
struct Rig {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    ScriptedOutput out;
    qv::StrokeTimes times;
    qv::SoundPlayer player{ui, out};
    std::string data;

    // An empty string leaves that file unwritten, which is how the tests set up an incomplete job.
    // The stroke times are loaded before the player is opened because it takes its mode from them:
    // positions give AvSync, time stamps alone give TimeStamp.
    bool Open(const std::string& wav, const std::string& tim, const std::string& avs) {
        if (!wav.empty()) dir.Write("JOB.WAV", wav);
        if (!tim.empty()) dir.Write("JOB.TIM", tim);
        if (!avs.empty()) dir.Write("JOB.AVS", avs);
        qv::LoadStrokeTimes(dir / "JOB", times);
        return player.Open(dir / "JOB.WAV", times);
    }
    // Lets the device play everything, handing each done event to the player as the
    // window would. Never more than the two buffers are with the device.
    std::string PlayAll() {
        // Ends when nothing is queued or the device is paused. Each turn takes one buffer away and
        // gives the player one chance to refill it.
        while (out.PlayOne()) {
            EXPECT_LE(out.queued.size(), 1u);
            player.ProcessBufferDone();
            EXPECT_LE(out.queued.size(), 2u);
        }
        // The device gathers bytes from the moment the rig is made, so buffers played before this
        // call are included.
        return out.played;
    }
};

struct RangeCase {
    int stroke;
    bool snippet;
    uint32_t start, end;
};

TEST(SoundPlayerAvsync, RangesAroundTheStroke) {
    // Strokes at 3 s, at an odd byte, near the end; the recording lasts 10 s.
    const std::string avs = TimeFile({Pos(24000), Pos(40001), Pos(76000)});
    // The snippet reach is 5 s, or 40000 bytes, each way: 24000 - 40000 is cut to 0 and 24000 +
    // 40000 is 64000, while 76000 gives 36000 and an end cut from 116000 to 80000.
    const RangeCase cases[] = {
        {0, true, 0, 64000},       // snippet at the start: from 0 to 8 s
        {0, false, 24000, 80000},  // continuous: to the end
        {1, false, 40000, 80000},  // start rounded down to whole blocks
        {2, true, 36000, 80000},   // snippet near the end ends with the data
        {9, true, 36000, 80000},   // beyond the last record: the last record's position
        {9, false, 76000, 80000},
    };
    for (const RangeCase& c : cases) {
        // A new rig for each case, as the bytes played would otherwise add up from case to case.
        Rig rig;
        rig.data = Pattern(80000);
        ASSERT_TRUE(rig.Open(Wav(kFmt, rig.data), "", avs));
        EXPECT_EQ(rig.player.mode(), qv::SoundPlayer::Mode::AvSync);
        rig.player.setHasSound(true);
        rig.player.Play(c.stroke, c.snippet);
        EXPECT_EQ(rig.player.streamStart(), c.start) << c.stroke << c.snippet;
        EXPECT_EQ(rig.player.streamEnd(), c.end) << c.stroke << c.snippet;
        // Only a continuous play counts as playing; a snippet runs without setting that state.
        EXPECT_EQ(rig.player.playing(), !c.snippet);
        EXPECT_EQ(rig.PlayAll(), rig.data.substr(c.start, c.end - c.start)) << c.stroke << c.snippet;
        EXPECT_TRUE(rig.ui.shown.empty());
    }
}

TEST(SoundPlayerAvsync, BuffersAreRefilledOnlyWhenDone) {
    Rig rig;
    rig.data = Pattern(80000);
    ASSERT_TRUE(rig.Open(Wav(kFmt, rig.data), "", TimeFile({Pos(8000)})));
    ASSERT_EQ(rig.player.bufferSize(), 16000u);
    rig.player.Play(0, false);
    ASSERT_EQ(rig.out.queued.size(), 2u);
    EXPECT_EQ(rig.out.queued[0].length, 16000u);
    EXPECT_EQ(rig.out.queued[1].length, 16000u);
    // Counts what has not yet been handed to the device: from 8000 to 80000 there are 72000 bytes,
    // less two full buffers, which leaves 40000.
    EXPECT_EQ(rig.player.remaining(), 72000u - 32000u);
    ASSERT_TRUE(rig.out.PlayOne());
    // The device thread only posted the event; nothing was read yet.
    EXPECT_EQ(rig.out.queued.size(), 1u);
    EXPECT_EQ(rig.player.doneQueue().Size(), 1u);
    EXPECT_EQ(rig.player.ProcessBufferDone(), 1u);
    ASSERT_EQ(rig.out.queued.size(), 2u);
    // Buffer 0 was the one finished, so it is refilled and goes behind buffer 1, which is still
    // waiting.
    EXPECT_EQ(rig.out.queued[1].buffer, 0);
    EXPECT_EQ(rig.PlayAll(), rig.data.substr(8000));
    EXPECT_FALSE(rig.player.Streaming());
    // A continuous play stays in the playing state after the end, until Stop.
    EXPECT_TRUE(rig.player.playing());
    rig.player.Stop();
    EXPECT_FALSE(rig.player.playing());
}

// The first start plays 8000 to 24000 and leaves two buffers queued. The second start gets those
// back unplayed, with done events that still carry the tickets of the first start.
TEST(SoundPlayerAvsync, PlayWhilePlayingRestartsFromTheNewStroke) {
    Rig rig;
    rig.data = Pattern(80000);
    ASSERT_TRUE(rig.Open(Wav(kFmt, rig.data), "", TimeFile({Pos(8000), Pos(70000)})));
    rig.player.Play(0, false);
    ASSERT_TRUE(rig.out.PlayOne());
    rig.player.ProcessBufferDone();
    rig.player.Play(1, false);
    EXPECT_TRUE(rig.player.playing());
    // The buffers still queued from the first start come back as done; they must not
    // be refilled a second time.
    EXPECT_EQ(rig.PlayAll(), rig.data.substr(8000, 16000) + rig.data.substr(70000));
    // Counted from the latest start only: 70000 to 80000, which fits in one short buffer.
    EXPECT_EQ(rig.player.queuedBytes(), 10000u);
}

TEST(SoundPlayerAvsync, StopActsOnlyOnAContinuousPlay) {
    Rig rig;
    rig.data = Pattern(80000);
    ASSERT_TRUE(rig.Open(Wav(kFmt, rig.data), "", TimeFile({Pos(40000)})));
    rig.player.Play(0, true);
    EXPECT_FALSE(rig.player.playing());
    rig.player.Stop();
    EXPECT_EQ(rig.out.queued.size(), 2u);  // the snippet goes on

    // This replaces the snippet still queued, so the first buffer played starts at 40000 and not
    // at the snippet's 0.
    rig.player.Play(0, false);
    ASSERT_TRUE(rig.out.PlayOne());
    rig.player.Stop();
    EXPECT_FALSE(rig.player.playing());
    EXPECT_TRUE(rig.out.queued.empty());
    EXPECT_EQ(rig.player.remaining(), 0u);
    // Stopping makes the device post done events for the buffers it gives back. Handling them
    // afterwards must not start the stream again.
    rig.player.ProcessBufferDone();
    EXPECT_TRUE(rig.out.queued.empty());
    EXPECT_EQ(rig.out.played, rig.data.substr(40000, 16000));
}

TEST(SoundPlayerAvsync, PositionPastTheRecordingPlaysNothingAndSilencesThePrevious) {
    Rig rig;
    rig.data = Pattern(16000);
    ASSERT_TRUE(rig.Open(Wav(kFmt, rig.data), "", TimeFile({Pos(0), Pos(50000)})));
    rig.player.Play(0, false);
    ASSERT_FALSE(rig.out.queued.empty());
    rig.player.Play(1, false);
    EXPECT_FALSE(rig.player.playing());
    EXPECT_TRUE(rig.out.queued.empty());
    // 50000 - 40000 is 10000, which lies before the end at 16000, so the same stroke that had
    // nothing to play continuously does have a snippet.
    rig.player.Play(1, true);  // snippet: 10000..16000 is still inside
    EXPECT_EQ(rig.player.streamStart(), 10000u);
    EXPECT_EQ(rig.player.streamEnd(), 16000u);
}

TEST(SoundPlayerTimeStamps, MillisecondsFromTheFirstStroke) {
    // 100 bytes a second, 8-bit mono, so long recordings stay small.
    const Fmt slow{1, 1, 100, 8};
    const std::string tim = TimeFile({Hms(1, 0, 0), Hms(1, 0, 3), Hms(1, 2, 10)});
    // The millisecond range is kept as computed and may begin below zero; start and end are the
    // byte offsets after cutting to the recording.
    struct Case {
        int stroke;
        bool snippet;
        int64_t startMs, endMs;
        uint32_t start, end;
    };
    // Ten milliseconds are one byte. Stroke 2 is 2 min 10 s after the first, so 130000 ms becomes
    // byte 13000. The snippet of stroke 1 covers 3 s less and plus 5 s, -2000 to 8000 ms, which is
    // cut to bytes 0 to 800. Stroke 7 has no record and uses the last one. An endMs of 0 means up
    // to the end of the data.
    const Case cases[] = {
        {0, false, 0, 0, 0, 20000},
        {2, false, 130000, 0, 13000, 20000},
        {1, true, -2000, 8000, 0, 800},
        {7, true, 125000, 135000, 12500, 13500},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.data = Pattern(20000);
        ASSERT_TRUE(rig.Open(Wav(slow, rig.data), tim, ""));
        EXPECT_EQ(rig.player.mode(), qv::SoundPlayer::Mode::TimeStamp);
        rig.player.Play(c.stroke, c.snippet);
        EXPECT_EQ(rig.player.rangeStart(), c.startMs) << c.stroke;
        EXPECT_EQ(rig.player.rangeEnd(), c.endMs) << c.stroke;
        EXPECT_EQ(rig.player.streamStart(), c.start) << c.stroke;
        EXPECT_EQ(rig.player.streamEnd(), c.end) << c.stroke;
        EXPECT_EQ(rig.PlayAll(), rig.data.substr(c.start, c.end - c.start));
    }
}

TEST(SoundPlayerTimeStamps, BaseTimeOfTheOlderLayout) {
    // Ten bytes a second: two hours fit in 72000 bytes.
    const Fmt slow{1, 1, 10, 8};
    struct Case {
        char headerLast;
        std::vector<uint8_t> first;
        int64_t startMs;
    };
    // The stroke played is at 02:00:00 = 7200 s.
    const Case cases[] = {
        {' ', {0, 5, 9, 0}, (7200 - 309) * 1000},                  // blank: the first record itself
        {'\x01', {0, 5, 9, 0}, (7200 - 3605) * 1000},              // 01:00:05 read one byte earlier
        {'\x00', {0, 5, 9, 0}, (7200 - 5) * 1000},                 // a NUL is not a blank: 00:00:05
        {'\x01', {0, 'V', '2', 0}, (7200 - 86 * 60 - 50) * 1000},  // "V2" is not below "V2"
        {'\x01', {0, 'V', '1', 0}, (7200 - 3600 - 86) * 1000},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.data = Pattern(80000);
        ASSERT_TRUE(rig.Open(Wav(slow, rig.data), TimeFile({c.first, Hms(2, 0, 0)}, c.headerLast), ""));
        rig.player.Play(1, false);
        EXPECT_EQ(rig.player.rangeStart(), c.startMs) << int(c.headerLast) << " " << int(c.first[1]);
        EXPECT_EQ(rig.player.streamStart(), c.startMs / 100);
    }
}

// The stroke comes 2 s in, at byte 16000, but the data ends at 8000.
TEST(SoundPlayerTimeStamps, StrokeAfterTheRecordingEndedIsReported) {
    Rig rig;
    rig.data = Pattern(8000);  // one second
    ASSERT_TRUE(rig.Open(Wav(kFmt, rig.data), TimeFile({Hms(9, 0, 0), Hms(9, 0, 2)}), ""));
    rig.player.Play(1, false);
    EXPECT_FALSE(rig.player.playing());
    EXPECT_TRUE(rig.out.queued.empty());
    ASSERT_EQ(rig.ui.shown.size(), 1u);
    EXPECT_EQ(rig.ui.shown[0].caption, qv::kDeviceMessageCaption);
    EXPECT_EQ(rig.ui.shown[0].text, qv::kPastEndText);
    // Its snippet still reaches back into the recording.
    rig.player.Play(1, true);
    // The snippet would run from -3 s to 7 s, which cut to the recording is all of it.
    EXPECT_EQ(rig.PlayAll(), rig.data);
}

TEST(SoundPlayerOpen, FailuresAndTheirMessages) {
    const std::string tim = TimeFile({Hms(9, 0, 0)});
    const std::string avs = TimeFile({Pos(0)});
    {
        Rig rig;
        EXPECT_FALSE(rig.Open("", tim, ""));
        ASSERT_EQ(rig.ui.shown.size(), 1u);
        EXPECT_EQ(rig.ui.shown[0].caption, qv::kNoWaveFileCaption);
        EXPECT_EQ(rig.ui.shown[0].text, qv::kNoWaveFileText);
    }
    {
        Rig rig;
        EXPECT_FALSE(rig.Open("not a recording at all", tim, ""));
        EXPECT_TRUE(rig.ui.shown.empty());
    }
    for (qv::Answer a : {qv::Answer::No, qv::Answer::Yes}) {
        Rig rig;
        rig.ui.answers.push_back(a);
        EXPECT_FALSE(rig.Open(Riff(Chunk("fmt ", FmtBody(kFmt))), tim, ""));
        ASSERT_GE(rig.ui.shown.size(), 2u);
        EXPECT_EQ(rig.ui.shown[0].text, qv::kMissingDataChunk);
        EXPECT_EQ(rig.ui.shown[1].caption, qv::kCorruptWavCaption);
        EXPECT_EQ(rig.ui.shown[1].text, qv::kCorruptWavText);
        if (a == qv::Answer::No) {
            EXPECT_EQ(rig.ui.shown.size(), 2u);
        } else {
            ASSERT_EQ(rig.ui.shown.size(), 3u);
            EXPECT_EQ(rig.ui.shown[2].caption, qv::kDeviceMessageCaption);
        }
        EXPECT_EQ(rig.out.opens, 0);
    }
    {
        // The AVSync mode goes on without the data: there is simply nothing to play.
        Rig rig;
        EXPECT_TRUE(rig.Open(Riff(Chunk("fmt ", FmtBody(kFmt))), "", avs));
        EXPECT_TRUE(rig.ui.Saw(qv::kMissingDataChunk));
        rig.player.Play(0, true);
        EXPECT_TRUE(rig.out.queued.empty());
    }
    {
        // A format chunk too short to hold a format.
        Rig rig;
        EXPECT_FALSE(rig.Open(Riff(Chunk("fmt ", FmtBody(kFmt).substr(0, 8)) + Chunk("data", Pattern(10))), "", avs));
        ASSERT_EQ(rig.ui.shown.size(), 1u);
        EXPECT_EQ(rig.ui.shown[0].caption, qv::kWaveErrorCaption);
        EXPECT_NE(rig.ui.shown[0].text.find("format that cannot be played"), std::string::npos);
        EXPECT_EQ(rig.out.opens, 0);
    }
    {
        // No device reported (the sound system did not start): the default device is
        // tried once and its reason told once, in both modes.
        for (bool avsync : {true, false}) {
            SCOPED_TRACE(avsync);
            Rig rig;
            rig.out.devices = 0;
            rig.out.failOpens = 5;
            rig.out.openError = "Audio target 'pulseaudio' not available";
            EXPECT_FALSE(rig.Open(Wav(kFmt, Pattern(100)), avsync ? "" : tim, avsync ? avs : ""));
            EXPECT_EQ(rig.out.opens, 1);
            ASSERT_EQ(rig.ui.shown.size(), 1u);
            EXPECT_EQ(rig.ui.shown[0].text, rig.out.openError);
            EXPECT_EQ(rig.ui.shown[0].caption, avsync ? qv::kWaveErrorCaption : qv::kDeviceMessageCaption);
            EXPECT_EQ(rig.player.deviceError(), rig.out.openError);
        }
        // None reported, yet the default device opens: the recording plays.
        Rig rig;
        rig.out.devices = 0;
        EXPECT_TRUE(rig.Open(Wav(kFmt, Pattern(100)), "", avs));
        EXPECT_TRUE(rig.ui.shown.empty());
        EXPECT_TRUE(rig.player.deviceError().empty());
    }
    {
        // One attempt per device; each failure is told.
        Rig rig;
        rig.out.devices = 3;
        rig.out.failOpens = 2;
        EXPECT_TRUE(rig.Open(Wav(kFmt, Pattern(100)), "", avs));
        EXPECT_EQ(rig.out.opens, 3);
        EXPECT_EQ(rig.ui.shown.size(), 2u);
        EXPECT_EQ(rig.ui.shown[0].text, rig.out.openError);
    }
    {
        Rig rig;
        rig.out.failOpens = 1;
        EXPECT_FALSE(rig.Open(Wav(kFmt, Pattern(100)), tim, ""));
        ASSERT_EQ(rig.ui.shown.size(), 1u);
        EXPECT_EQ(rig.ui.shown[0].caption, qv::kDeviceMessageCaption);
    }
}

// Play on a machine whose sound device could not be opened says that, with the
// device's reason, every time; not that the job's files are missing. A later Open
// that finds a device forgets it.
TEST(SoundPlayer, PlayWithoutADeviceSaysTheDeviceCouldNotBeOpened) {
    const std::string avs = TimeFile({Pos(0)});
    Rig rig;
    rig.out.devices = 0;
    rig.out.failOpens = 1;
    rig.out.openError = "No available audio device";
    ASSERT_FALSE(rig.Open(Wav(kFmt, Pattern(100)), "", avs));
    rig.ui.shown.clear();
    for (bool snippet : {false, true, false}) {
        rig.player.Play(0, snippet);
        ASSERT_EQ(rig.ui.shown.size(), 1u);
        EXPECT_EQ(rig.ui.shown[0].caption, qv::kCantPlayCaption);
        EXPECT_EQ(rig.ui.shown[0].text, std::string(qv::kNoDeviceText) + "\n\nNo available audio device");
        EXPECT_NE(rig.ui.shown[0].text, qv::kCantPlayText);
        rig.ui.shown.clear();
    }
    EXPECT_EQ(rig.out.opens, 1);
    // An empty reason from the device still names the device.
    Rig quiet;
    quiet.out.failOpens = 1;
    quiet.out.openError = "";
    ASSERT_FALSE(quiet.Open(Wav(kFmt, Pattern(100)), "", avs));
    EXPECT_EQ(quiet.ui.shown.at(0).text, qv::kNoDeviceReason);
    quiet.player.Play(0, false);
    EXPECT_EQ(quiet.ui.shown.at(1).text, std::string(qv::kNoDeviceText) + "\n\n" + qv::kNoDeviceReason);
    // Opened again with a device: plays, and a Close forgets the reason.
    ASSERT_TRUE(rig.Open(Wav(kFmt, Pattern(100)), "", avs));
    EXPECT_TRUE(rig.player.deviceError().empty());
    rig.player.Close();
    rig.player.Play(0, false);
    EXPECT_EQ(rig.ui.shown.back().text, qv::kCantPlayText);
}

TEST(SoundPlayer, PlayWithoutSoundTellsSo) {
    Rig rig;
    // Nothing was opened in this rig, so the play is refused with a message instead of reaching
    // the device.
    rig.player.Play(0, false);
    ASSERT_EQ(rig.ui.shown.size(), 1u);
    EXPECT_EQ(rig.ui.shown[0].caption, qv::kCantPlayCaption);
    EXPECT_EQ(rig.ui.shown[0].text, qv::kCantPlayText);
    EXPECT_EQ(rig.ui.shown[0].icon, qv::Icon::Information);
}

// As in Rig, ui and out come before the object that works with them.
struct JobRig {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    ScriptedOutput out;
    qv::JobAudio job{ui, out};
};

// The menu follows which files are there, a recording plus stroke times of either kind, while
// hasSound tells whether the recording could be opened. The two differ for the garbage recording:
// the menu is on but there is no sound. The rate is in bytes a second and is known even when the
// stroke times are missing.
TEST(JobAudio, CommandStatesFollowTheJobsFiles) {
    struct Case {
        const char* name;
        bool wav, tim, avs, corrupt;
        bool menu, sound;
        std::optional<uint32_t> rate;
    };
    const Case cases[] = {
        {"all three", true, true, true, false, true, true, 8000},
        {"recording and time stamps", true, true, false, false, true, true, 8000},
        {"recording without stroke times", true, false, false, false, false, false, 8000},
        {"stroke times without a recording", false, true, true, false, false, false, std::nullopt},
        {"recording that cannot be played", true, false, true, true, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        JobRig r;
        // The lower-case name must still be found for job SMITH.
        if (c.wav) r.dir.Write("smith.wav", c.corrupt ? std::string("garbage") : Wav(kFmt, Pattern(80000)));
        if (c.tim) r.dir.Write("SMITH.TIM", TimeFile({Hms(9, 0, 0), Hms(9, 0, 4)}));
        if (c.avs) r.dir.Write("SMITH.AVS", TimeFile({Pos(0), Pos(32000)}));
        r.job.Load(r.dir / "SMITH");
        EXPECT_EQ(r.job.soundMenuEnabled(), c.menu) << c.name;
        EXPECT_EQ(r.job.playButtonEnabled(), c.menu) << c.name;
        EXPECT_FALSE(r.job.stopButtonEnabled()) << c.name;
        EXPECT_EQ(r.job.hasSound(), c.sound) << c.name;
        EXPECT_EQ(r.job.soundRate(), c.rate) << c.name;
        EXPECT_EQ(r.job.hasTimeStamps(), c.tim) << c.name;
        EXPECT_EQ(r.job.hasAvsync(), c.avs) << c.name;
        // Comes after the state checks because it changes them. Stroke 1 is 4 s into a 10 s
        // recording, so a play with sound really starts and enables Stop; otherwise the user gets
        // the message instead.
        r.job.PlayContinuously(1);
        EXPECT_EQ(r.job.stopButtonEnabled(), c.sound) << c.name;
        EXPECT_EQ(r.ui.Saw(qv::kCantPlayText), !c.sound) << c.name;
    }
}

TEST(JobAudio, ButtonsFollowThePlayingState) {
    JobRig r;
    r.dir.Write("SMITH.WAV", Wav(kFmt, Pattern(80000)));
    r.dir.Write("SMITH.AVS", TimeFile({Pos(0), Pos(32000)}));
    r.job.Load(r.dir / "SMITH");
    r.job.PlayContinuously(0);
    EXPECT_FALSE(r.job.playButtonEnabled());
    EXPECT_TRUE(r.job.stopButtonEnabled());
    // A snippet replaces the continuous play and does not itself count as playing.
    r.job.PlaySnippet(1);
    EXPECT_TRUE(r.job.playButtonEnabled());
    EXPECT_FALSE(r.job.stopButtonEnabled());
    r.job.PlayContinuously(1);
    r.job.Stop();
    EXPECT_TRUE(r.job.playButtonEnabled());
    EXPECT_FALSE(r.job.stopButtonEnabled());
    // Closing forgets the job as well as releasing the device, so the menu goes off although the
    // files are still in the folder.
    r.job.Close();
    EXPECT_FALSE(r.job.soundMenuEnabled());
    EXPECT_FALSE(r.job.hasAvsync());
    EXPECT_FALSE(r.out.open);
}

}  // namespace
