// Page selection, volume table, volume tags, widening and the print-run walk.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "tests/support/testsupport.h"
#include "tests/transcript/fixture.h"
#include "transcript/pages.h"

namespace {

using Entries = std::vector<std::pair<int32_t, int32_t>>;

// Only the first count slots of the two parallel arrays are read, in stored order, so comparing
// the result checks the sorting as well as the values.
Entries EntriesOf(const qv::PageSelection& s) {
    Entries e;
    for (int i = 0; i < s.count; ++i) e.push_back({s.beginPage[i], s.endPage[i]});
    return e;
}

// Volumes of pages first..last, one text line "v<V> p<P>" on each page; each volume
// starts with a .PN command.
std::vector<std::string> VolumeLines(const std::vector<std::pair<int, int>>& volumes) {
    // For {{1, 2}, {1, 1}} the lines are .PN 1, v1 p1, .PA, v1 p2, .PA, .PN 1, v2 p1. The break
    // comes before the .PN so that the new number falls on the page just opened.
    std::vector<std::string> v;
    bool firstLine = true;
    for (size_t k = 0; k < volumes.size(); ++k)
        for (int p = volumes[k].first; p <= volumes[k].second; ++p) {
            if (!firstLine) v.push_back(".PA");
            if (p == volumes[k].first) v.push_back(".PN " + std::to_string(p));
            // The volume number in the text counts from 1 while k counts from 0. The walk tests
            // read it back out of the printed text.
            v.push_back("v" + std::to_string(k + 1) + " p" + std::to_string(p));
            firstLine = false;
        }
    return v;
}

// One job file on disk together with the reader that goes over it. The constructor writes the
// file; Open and Volumes can then be called repeatedly, each call taking the file from its start.
// Members are destroyed in reverse order, so the reader goes before the info record whose address
// it was given and before the directory object.
struct Transcript {
    qvtest::TempDir dir;
    qv::InfoRecord info = qvtest::DefaultInfo();
    std::string path;
    qv::TranscriptReader reader;

    explicit Transcript(const std::vector<std::string>& lines) { path = dir.Write("job.txt", qvtest::CrLf(lines)); }
    // Setting the reader up again on each call lets a test build the volume table first and walk
    // the same file afterwards. The open is checked with EXPECT_TRUE because the ASSERT macros
    // need a function returning void, so a failed open is recorded and the test runs on. Closing
    // is left to the caller.
    qv::TranscriptReader& Open() {
        qvtest::SetUpPrintReader(reader, path, &info);
        EXPECT_TRUE(qv::OpenTranscript(reader));
        qv::BuildQuestionPatterns(reader);
        return reader;
    }
    // Runs a whole pre-pass and closes the reader, so a following Open can start the print walk.
    // The table comes back by value and tests may change it, for example to choose a volume,
    // without touching the file.
    qv::VolumeTable Volumes(bool infoFound = true, const qv::VolumePassHooks* hooks = nullptr) {
        qv::VolumeTable t;
        qv::BuildVolumeTable(Open(), infoFound, t, hooks);
        qv::CloseTranscript(reader);
        return t;
    }
};

// ---- Page text ----

struct PageTextCase {
    const char* text;
    Entries entries;
};

// A hyphen makes a range only when it directly follows a number. In "11 -15" the blank has already
// ended the 11, so two single pages result. In "4- 7" the range takes 7 as its end across the
// blank, and the 7 then counts once more as an entry of its own. Letters merely separate, entries
// are sorted by first page, and a number too large for 32 bits is held at 2147483647.
TEST(PageText, Grammar) {
    const PageTextCase cases[] = {
        {"4,7,11-15,23,32-40", {{4, 4}, {7, 7}, {11, 15}, {23, 23}, {32, 40}}},
        {"4,7 11-15;23", {{4, 4}, {7, 7}, {11, 15}, {23, 23}}},
        {"11 -15", {{11, 11}, {15, 15}}},
        {"-5", {{5, 5}}},
        {"4- 7", {{4, 7}, {7, 7}}},
        {"23,4", {{4, 4}, {23, 23}}},
        {"9-12,5-9,5-6", {{5, 9}, {5, 6}, {9, 12}}},  // equal begins keep their typed order
        {",,--", {}},
        {"pages 12 and 14", {{12, 12}, {14, 14}}},
        {"99999999999", {{2147483647, 2147483647}}},
    };
    for (const auto& c : cases) {
        qv::ScriptedUserInterface ui;
        qv::PageSelection s;
        EXPECT_TRUE(qv::ParsePageText(c.text, false, qv::PrintProgram::Velmar, s, ui)) << c.text;
        EXPECT_EQ(EntriesOf(s), c.entries) << c.text;
        // No case may raise a message, not even ",,--", which yields no entries at all: the
        // refusal for missing page numbers belongs to an empty text.
        EXPECT_TRUE(ui.shown.empty()) << c.text;
    }
}

// A range without an end, as in "5-", is refused like a reversed one. The captions and messages
// are compared exactly because the programs differ in small things: for an empty text Velmar's
// caption has no trailing blank and its message has a full stop, while Tessalin's is the other way
// round.
TEST(PageText, RefusalsPerProgram) {
    struct {
        const char* text;
        qv::PrintProgram program;
        const char* caption;
        const char* message;
    } cases[] = {
        {"40-32", qv::PrintProgram::Velmar, "Quorvanta - Velmar Error ",
         "End Page Number is less than Beg Page Number"},
        {"5-", qv::PrintProgram::Tessalin, "Quorvanta - Tessalin Error ",
         "End Page Number is less than Beg Page Number"},
        {"", qv::PrintProgram::Velmar, "Quorvanta - Velmar Error", " No page numbers entered. "},
        {"", qv::PrintProgram::Tessalin, "Quorvanta - Tessalin Error ", " No page numbers entered "},
    };
    for (const auto& c : cases) {
        qv::ScriptedUserInterface ui;
        qv::PageSelection s;
        EXPECT_FALSE(qv::ParsePageText(c.text, false, c.program, s, ui)) << c.text;
        // This must be an ASSERT, since the next lines index shown[0] and would read past the end
        // of an empty list.
        ASSERT_EQ(ui.shown.size(), 1u) << c.text;
        EXPECT_EQ(ui.shown[0].caption, c.caption);
        EXPECT_EQ(ui.shown[0].text, c.message);
    }
}

// The warning comes on reaching fifty entries, not only on passing it, so n = 50 warns just as 51
// and 60 do. The call still succeeds with the first fifty entries kept.
TEST(PageText, FiftyEntriesWarnAndAreKept) {
    for (int n : {50, 51, 60}) {
        std::string text;
        // Pages go up in steps of two, so the fiftieth entry is 100 and a wrong cut-off would show
        // in beginPage[49].
        for (int i = 1; i <= n; ++i) text += std::to_string(i * 2) + ",";
        qv::ScriptedUserInterface ui;
        qv::PageSelection s;
        EXPECT_TRUE(qv::ParsePageText(text, false, qv::PrintProgram::Tessalin, s, ui));
        EXPECT_EQ(s.count, 50);
        EXPECT_EQ(s.beginPage[49], 100);
        // A single message is expected even for sixty numbers: the ones beyond the limit do not
        // each warn again.
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Tessalin Warning ");
        EXPECT_EQ(ui.shown[0].text, "Too many page selections");
    }
    qv::ScriptedUserInterface ui;
    qv::PageSelection s;
    // Separators do not use up the limit. Here 98 commas stand before a single page number and no
    // warning appears.
    EXPECT_TRUE(qv::ParsePageText(std::string(49 * 2, ',') + "1", false, qv::PrintProgram::Velmar, s, ui));
    EXPECT_TRUE(ui.shown.empty());
}

// With the all-pages flag set the text is not parsed. The selection becomes one entry from 0 to
// the largest 32-bit value, a pair that the volume check and the widening later treat apart.
TEST(PageText, AllPages) {
    qv::ScriptedUserInterface ui;
    qv::PageSelection s;
    EXPECT_TRUE(qv::ParsePageText("ignored", true, qv::PrintProgram::Velmar, s, ui));
    EXPECT_TRUE(s.AllPages());
    EXPECT_EQ(EntriesOf(s), (Entries{{0, 2147483647}}));
}

// ---- Volume table ----

TEST(VolumeTable, TwoVolumesAndTheirRows) {
    Transcript t(VolumeLines({{1, 120}, {1, 95}}));
    qv::VolumeTable v = t.Volumes();
    EXPECT_EQ(v.count, 2);
    EXPECT_EQ(v.first[0], 1);
    EXPECT_EQ(v.last[0], 120);
    EXPECT_EQ(v.first[1], 1);
    EXPECT_EQ(v.last[1], 95);
    // Nothing in this file states page numbers by command, so the stated pages equal the counted
    // ones.
    EXPECT_EQ(v.statedLast[0], 120);
    EXPECT_EQ(v.statedFirst[1], 1);
    EXPECT_EQ(v.statedLast[1], 95);
    EXPECT_FALSE(v.hasLabel);
    EXPECT_FALSE(v.hasRedacted);
    std::vector<std::string> rows = qv::VolumeListRows(v);
    EXPECT_EQ(rows, (std::vector<std::string>{"All Volumes", "Volume 1 - Pgs: 1 to 120", "Volume 2 - Pgs: 1 to 95"}));
    EXPECT_TRUE(qv::VolumeListEnabled(v));
    // The first row stands for all volumes and maps to 0; the rows after it map to volume numbers
    // counted from 1.
    EXPECT_EQ(qv::ChosenVolumeFromRow(v, rows[0]), 0);
    EXPECT_EQ(qv::ChosenVolumeFromRow(v, rows[2]), 2);
}

// With one volume there is no "All Volumes" row and the list is disabled. Its only row therefore
// maps to 0, the value for all volumes, and not to 1.
TEST(VolumeTable, SingleVolumeAndNoInformationFile) {
    Transcript t(VolumeLines({{3, 7}}));
    qv::VolumeTable v = t.Volumes();
    EXPECT_EQ(v.count, 1);
    EXPECT_EQ(v.first[0], 3);
    EXPECT_EQ(v.last[0], 7);
    std::vector<std::string> rows = qv::VolumeListRows(v);
    EXPECT_EQ(rows, (std::vector<std::string>{"Volume 1 - Pgs: 3 to 7"}));
    EXPECT_FALSE(qv::VolumeListEnabled(v));
    EXPECT_EQ(qv::ChosenVolumeFromRow(v, rows[0]), 0);

    // Without an information file the table still has one volume, but its counted and stated pages
    // are all 0.
    qv::VolumeTable none = t.Volumes(false);
    EXPECT_EQ(none.count, 1);
    EXPECT_EQ(none.first[0], 0);
    EXPECT_EQ(none.last[0], 0);
    EXPECT_EQ(none.statedFirst[0], 0);
    EXPECT_EQ(none.statedLast[0], 0);
}

TEST(VolumeTable, StatedPagesLabelsRedactionAndTimeAdjustment) {
    // The first volume starts on page 3 but states page 1.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the literal is split to end the \x0B escape
    std::vector<std::string> lines = {".PN 3", ".FP 1", ".VL 1", ".TS 15",
                                      "title \x0B"
                                      "secret\x0B"};
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (int p = 2; p <= 6; ++p) {
        // The number in the text is only a label. Counting began at 3, so "page 2" lies on page 4
        // and "page 6" on page 8.
        lines.push_back(".PA");
        lines.push_back("page " + std::to_string(p));
        // A later time adjustment with a number replaces the earlier one, so 30 takes over from
        // 15.
        if (p == 5) lines.push_back(".TS 30");
    }
    // Zero, ON and OFF must leave the adjustment at 30, which is why they come after the last real
    // value.
    for (const char* keep : {".TS 0", ".TS ON", ".TS OFF"}) lines.push_back(keep);
    lines.push_back(".LP 250");
    lines.push_back(".PA");
    lines.push_back(".PN 1");
    lines.push_back("second volume");
    lines.push_back(".FP");  // no number: the current page
    Transcript t(lines);
    qv::VolumeTable v = t.Volumes();
    EXPECT_EQ(v.count, 2);
    EXPECT_EQ(v.timeAdjust, 30);
    EXPECT_TRUE(v.hasLabel);
    EXPECT_TRUE(v.hasRedacted);  // found on the very first text line
    EXPECT_EQ(v.first[0], 3);
    EXPECT_EQ(v.statedFirst[0], 1);
    EXPECT_EQ(v.statedLast[0], 250);
    // Page 3 plus five breaks gives 8. The sixth .PA is followed by .PN 1 and so belongs to the
    // second volume, leaving this count alone, while the stated last page is the 250 from .LP.
    EXPECT_EQ(v.last[0], 8);
    EXPECT_EQ(v.statedFirst[1], 1);
    EXPECT_EQ(v.statedLast[1], 1);
    // No volume is chosen, so the first one's stated pages are used: 250 - 1 + 1 = 250.
    EXPECT_EQ(qv::ReplaceVolumeTags("[>TP]", v), "250");
}

// The table has room for ten volumes. The first pages fall from 111 by tens to 11, so every volume
// begins below the end of the one before it, and the pages alone tell which volume a line came
// from.
TEST(VolumeTable, ElevenVolumesFoldIntoTen) {
    std::vector<std::pair<int, int>> volumes;
    for (int k = 1; k <= 11; ++k) volumes.push_back({(12 - k) * 10 + 1, (12 - k) * 10 + 3});
    Transcript t(VolumeLines(volumes));
    std::vector<std::pair<int, int32_t>> starts;
    std::vector<int> lineVolume;
    qv::VolumePassHooks hooks;
    // The index handed to this hook counts from 0. It is called ten times, as the eleventh volume
    // opens no new slot.
    hooks.volumeStart = [&](int index, int32_t first) { starts.push_back({index, first}); };
    // An empty dotCode marks a text line. Leaving out command lines gives one record per page, 11
    // volumes of 3 pages making 33.
    hooks.line = [&](const qv::TranscriptReader& r, int index) {
        if (r.dotCode[0] == '\0') lineVolume.push_back(index);
    };
    qv::VolumeTable v = t.Volumes(true, &hooks);
    EXPECT_EQ(v.count, 10);
    EXPECT_EQ(v.first[0], 111);
    EXPECT_EQ(v.last[0], 113);
    EXPECT_EQ(v.first[8], 31);
    EXPECT_EQ(v.last[8], 33);
    // The tenth runs on to the end of the eleventh.
    EXPECT_EQ(v.first[9], 21);
    // Folding leaves a last page of 13 below the first page of 21, so code using this table cannot
    // take first <= last for granted in the tenth slot.
    EXPECT_EQ(v.last[9], 13);
    EXPECT_EQ(v.statedLast[9], 13);
    ASSERT_EQ(starts.size(), 10u);
    EXPECT_EQ(starts[9], (std::pair<int, int32_t>{9, 21}));
    ASSERT_EQ(lineVolume.size(), 33u);
    // Records 0 to 2 belong to the first volume and record 3 opens the second, so the index has to
    // change exactly at the boundary.
    EXPECT_EQ(lineVolume[2], 0);
    EXPECT_EQ(lineVolume[3], 1);
    EXPECT_EQ(lineVolume.back(), 9);

    // A chosen tenth volume prints the eleventh as well.
    v.chosenVolume = 10;
    std::vector<std::string> printed;
    qv::PageSelection all;
    qv::SelectAllPages(all);
    qv::PrintWalkHooks walk;
    // Only deliver is set here. The other hooks stay empty and the walk has to manage without
    // them.
    walk.deliver = [&](qv::TranscriptReader& r, int) {
        if (r.dotCode[0] == '\0') printed.push_back(r.currentLine);
        return true;
    };
    qv::WalkPrintRun(t.Open(), all, v, walk);
    EXPECT_EQ(printed, (std::vector<std::string>{"v10 p21", "v10 p22", "v10 p23", "v11 p11", "v11 p12", "v11 p13"}));
}

// ---- Checks against the volumes and widening ----

TEST(VolumeCheck, AsksWhenPagesLieOutside) {
    qv::VolumeTable one;
    one.count = 1;
    one.first[0] = 1;
    one.last[0] = 10;
    qv::VolumeTable two = one;
    two.count = 2;
    two.last[0] = 120;
    two.first[1] = 1;
    two.last[1] = 95;
    // Its page fields are left as they were constructed, like a table built without an information
    // file.
    qv::VolumeTable noInfo;
    noInfo.count = 1;

    // Returns whether printing may go on, and reports through asked whether the user was
    // consulted. Both are needed: a true result alone could mean either that the pages fit or that
    // the user answered Yes.
    auto check = [](const char* text, const qv::VolumeTable& t, qv::Answer answer, bool& asked) {
        qv::ScriptedUserInterface ui;
        ui.answers.push_back(answer);
        qv::PageSelection s;
        EXPECT_TRUE(qv::ParsePageText(text, false, qv::PrintProgram::Velmar, s, ui));
        bool go = qv::CheckSelectionAgainstVolumes(s, t, ui);
        asked = !ui.shown.empty();
        if (asked) {
            EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Wrong Page Numbers");
            EXPECT_EQ(ui.shown[0].text,
                      "The page numbers you entered to print do\nnot match the page numbers in the transcript.\n"
                      "The requested page numbers may not print.\n\nDo you wish to continue?");
            EXPECT_TRUE(ui.shown[0].question);
            EXPECT_EQ(ui.shown[0].buttons, qv::Buttons::YesNo);
        }
        return go;
    };
    bool asked = false;
    // The waiting answer is No, so a true result can only mean that no question was put.
    EXPECT_TRUE(check("2-5", one, qv::Answer::No, asked));
    EXPECT_FALSE(asked);
    // Overlapping is not enough. Pages 8 to 10 exist, but 12 lies beyond the last page 10, so the
    // question is asked.
    EXPECT_FALSE(check("8-12", one, qv::Answer::No, asked));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(check("8-12", one, qv::Answer::Yes, asked));
    EXPECT_TRUE(asked);
    // All volumes: every volume must hold the entry.
    EXPECT_FALSE(check("100-110", two, qv::Answer::No, asked));
    EXPECT_TRUE(asked);
    // Only volume 1 with pages 1 to 120 counts now, so the same entry no longer asks, although
    // volume 2 ends at 95.
    two.chosenVolume = 1;
    EXPECT_TRUE(check("100-110", two, qv::Answer::No, asked));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(check("1", noInfo, qv::Answer::No, asked));
    EXPECT_TRUE(asked);

    qv::ScriptedUserInterface ui;
    qv::PageSelection all;
    qv::SelectAllPages(all);
    // Selecting all pages skips the comparison, even against a table without real page numbers.
    EXPECT_TRUE(qv::CheckSelectionAgainstVolumes(all, noInfo, ui));
    EXPECT_TRUE(ui.shown.empty());
}

// With odd front pages, 4-7 grows to 3-8, so that each sheet touched is printed on both sides,
// while 9-10 already fills its sheet. With even front pages, 2-3 is a full sheet and 3-6 grows to
// 2-7. Single-sided printing or the dontReverse flag leaves the entries as typed.
TEST(Widening, RangesStartOnFrontPagesAndEndOnBackPages) {
    auto widen = [](Entries in, bool doubleSided, bool dontReverse, bool firstOdd) {
        qv::PageSelection s;
        s.count = static_cast<int32_t>(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            s.beginPage[i] = in[i].first;
            s.endPage[i] = in[i].second;
        }
        qv::WidenForDoubleSided(s, doubleSided, dontReverse, firstOdd);
        return EntriesOf(s);
    };
    EXPECT_EQ(widen({{4, 7}, {9, 10}}, true, false, true), (Entries{{3, 8}, {9, 10}}));
    EXPECT_EQ(widen({{4, 7}}, true, true, true), (Entries{{4, 7}}));
    EXPECT_EQ(widen({{4, 7}}, false, false, true), (Entries{{4, 7}}));
    // The parity variant: a volume that starts on an even page.
    EXPECT_EQ(widen({{2, 3}}, true, false, true), (Entries{{1, 4}}));
    EXPECT_EQ(widen({{2, 3}}, true, false, false), (Entries{{2, 3}}));
    EXPECT_EQ(widen({{3, 6}}, true, false, false), (Entries{{2, 7}}));
    qv::PageSelection all;
    qv::SelectAllPages(all);
    // The all-pages entry must come through unchanged: moving its ends outward would give -1 and
    // overflow the 32-bit end page.
    qv::WidenForDoubleSided(all, true, false, true);
    EXPECT_EQ(EntriesOf(all), (Entries{{0, 2147483647}}));
}

// ---- Volume page tags ----

TEST(VolumeTags, ReplacedFromTheStatedPages) {
    // No volume is chosen, so the cases draw on slot 0. Tag letters may be in either case, and
    // only the first two count, so [>FPX] works as FP. An unknown tag disappears, a new opening
    // bracket ends the tag before it, and a tag that is never closed stays as text.
    qv::VolumeTable t;
    t.count = 2;
    t.statedFirst[0] = 1;
    t.statedLast[0] = 250;
    t.statedFirst[1] = 251;
    t.statedLast[1] = 400;
    const std::pair<const char*, const char*> cases[] = {
        {"[>TP]", "250"},
        {"Pages [>fp] to [>LP]", "Pages 1 to 250"},
        {"x[>XX]y", "xy"},
        {"a[>FP[b]", "a1[b]"},
        {"[>FPX] pages", "1 pages"},
        {"[>FP] and [>TP", "1 and [>TP"},
        {"a [>LP", "a [>LP"},
        {"no tags [here]", "no tags [here]"},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::ReplaceVolumeTags(c.first, t), c.second) << c.first;
    t.chosenVolume = 2;
    // The total comes from the chosen volume's stated pages, both ends included: 400 - 251 + 1 =
    // 150.
    EXPECT_EQ(qv::ReplaceVolumeTags("[>FP]-[>LP] ([>TP])", t), "251-400 (150)");

    // This overload edits the buffer in place and is given its full size. The result is shorter
    // than the tag, so the text after it has to move up.
    char field[8] = "[>TP]!";
    qv::ReplaceVolumeTags(field, sizeof field, t);
    EXPECT_STREQ(field, "150!");
    // The three characters and the terminator fill the array completely, so the unclosed tag ends
    // right at the buffer's edge and must stay as it is.
    char small[4] = "[>L";
    qv::ReplaceVolumeTags(small, sizeof small, t);
    EXPECT_STREQ(small, "[>L");
}

// ---- The print-run walk ----

struct WalkLog {
    std::vector<std::string> printed;  // text lines delivered
    std::vector<std::string> skipped;  // text lines passed over
    // Filled in step with printed, so the same index in both lists describes one line.
    std::vector<int> volumes;          // running volume of each printed line
    // Holds only the volumes moved into during the walk; the one it starts in is not reported.
    std::vector<int> changes;
    std::vector<std::string> positionedAt;
    // Entry number, and whether the transcript had run out when the entry ended.
    std::vector<std::pair<int, bool>> entryEnds;
    int entryStarts = 0;
    int stopAfter = -1;  // deliver returns false after this many lines

    // The callbacks keep a pointer to this log, so it must outlive the walk and must not be copied
    // or moved while they are in use. Returning true lets the walk go on.
    qv::PrintWalkHooks Hooks() {
        qv::PrintWalkHooks h;
        h.positioned = [this](qv::TranscriptReader& r) {
            positionedAt.push_back(r.currentLine);
            return true;
        };
        h.skipped = [this](qv::TranscriptReader& r, int) {
            if (r.dotCode[0] == '\0') skipped.push_back(r.currentLine);
            return true;
        };
        h.entryStart = [this](qv::TranscriptReader&, int) {
            ++entryStarts;
            return true;
        };
        h.deliver = [this](qv::TranscriptReader& r, int volume) {
            if (r.dotCode[0] == '\0') {
                printed.push_back(r.currentLine);
                volumes.push_back(volume);
            }
            // Checked after the line has been stored, so with stopAfter at 2 the second line is
            // still recorded and then the walk is stopped.
            return stopAfter < 0 || static_cast<int>(printed.size()) < stopAfter;
        };
        h.volumeChanged = [this](int volume) { changes.push_back(volume); };
        h.entryEnd = [this](qv::TranscriptReader&, int entry, bool atEnd) {
            entryEnds.push_back({entry, atEnd});
            return true;
        };
        return h;
    }
};

// The word "all" is a shorthand of these tests and never reaches the parser, which would find no
// number in it and give an empty selection.
qv::PageSelection Pages(const char* text) {
    qv::ScriptedUserInterface ui;
    qv::PageSelection s;
    if (std::string(text) == "all")
        qv::SelectAllPages(s);
    else
        EXPECT_TRUE(qv::ParsePageText(text, false, qv::PrintProgram::Velmar, s, ui));
    return s;
}

using Texts = std::vector<std::string>;

// The walk is limited to volume 2 at both ends. The range 3-10 stops at its page 4 and does not go
// on into volume 3. Positioning is on the first line of the volume even when the first selected
// page comes later.
TEST(PrintWalk, ChosenVolumeOnly) {
    Transcript t(VolumeLines({{1, 3}, {1, 4}, {1, 2}}));
    qv::VolumeTable v = t.Volumes();
    ASSERT_EQ(v.count, 3);
    v.chosenVolume = 2;
    struct {
        const char* pages;
        Texts printed;
    } cases[] = {
        {"all", {"v2 p1", "v2 p2", "v2 p3", "v2 p4"}},
        {"2-3", {"v2 p2", "v2 p3"}},
        {"3-10", {"v2 p3", "v2 p4"}},
    };
    for (const auto& c : cases) {
        WalkLog log;
        qv::PrintWalkResult r = qv::WalkPrintRun(t.Open(), Pages(c.pages), v, log.Hooks());
        qv::CloseTranscript(t.reader);
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(log.printed, c.printed) << c.pages;
        EXPECT_EQ(log.positionedAt, Texts{"v2 p1"}) << c.pages;
        EXPECT_TRUE(log.changes.empty());
        for (int vol : log.volumes) EXPECT_EQ(vol, 2);
    }
}

// Volume 1 ends at page 3, so the search for page 4 runs into volume 2, which does have one. It
// must not print, and the second entry must not even start.
TEST(PrintWalk, ChosenVolumeEndsWhileSkipping) {
    Transcript t(VolumeLines({{1, 3}, {1, 4}}));
    qv::VolumeTable v = t.Volumes();
    v.chosenVolume = 1;
    WalkLog log;
    qv::WalkPrintRun(t.Open(), Pages("2,4"), v, log.Hooks());
    EXPECT_EQ(log.printed, Texts{"v1 p2"});
    EXPECT_EQ(log.entryStarts, 1);
}

TEST(PrintWalk, AllVolumesCountTheRunningVolume) {
    Transcript t(VolumeLines({{3, 4}, {1, 2}, {1, 1}}));
    qv::VolumeTable v = t.Volumes();
    ASSERT_EQ(v.count, 3);
    WalkLog log;
    qv::PrintWalkResult r = qv::WalkPrintRun(t.Open(), Pages("all"), v, log.Hooks());
    EXPECT_EQ(log.printed, (Texts{"v1 p3", "v1 p4", "v2 p1", "v2 p2", "v3 p1"}));
    EXPECT_EQ(log.volumes, (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(log.changes, (std::vector<int>{2, 3}));
    EXPECT_EQ(r.volume, 3);
    // The page number falls twice, yet the all-pages entry stays open across both falls and ends
    // once, at the end of the transcript.
    ASSERT_EQ(log.entryEnds.size(), 1u);
    EXPECT_TRUE(log.entryEnds[0].second);
}

// With all volumes each entry selects its pages in every volume, and only those print.
TEST(PrintWalk, AllVolumesEveryEntrySelectsItsPagesInEveryVolume) {
    // An entry starts again whenever printing resumes after pages left out. For 2-3 the first page
    // of volume 2 interrupts it, giving two starts; for 1-3 the step from page 3 to page 1 stays
    // inside the range, giving one.
    Transcript t(VolumeLines({{1, 3}, {1, 2}}));
    qv::VolumeTable v = t.Volumes();
    ASSERT_EQ(v.count, 2);
    struct {
        const char* pages;
        Texts printed;
        int entryStarts;
    } cases[] = {
        {"2-3", {"v1 p2", "v1 p3", "v2 p2"}, 2},
        {"1-3", {"v1 p1", "v1 p2", "v1 p3", "v2 p1", "v2 p2"}, 1},  // the drop stays inside the entry
        {"1,3", {"v1 p1", "v1 p3", "v2 p1"}, 3},
        {"3", {"v1 p3"}, 1},
        {"2", {"v1 p2", "v2 p2"}, 2},  // the rest of volume 1 is passed over
        {"5-9", {}, 0},
    };
    for (const auto& c : cases) {
        WalkLog log;
        qv::PrintWalkResult r = qv::WalkPrintRun(t.Open(), Pages(c.pages), v, log.Hooks());
        qv::CloseTranscript(t.reader);
        EXPECT_TRUE(r.completed) << c.pages;
        EXPECT_EQ(log.printed, c.printed) << c.pages;
        EXPECT_EQ(log.entryStarts, c.entryStarts) << c.pages;
        EXPECT_EQ(static_cast<int>(log.entryEnds.size()), c.entryStarts) << c.pages;
        // The move to volume 2 is reported even for 5-9, where nothing prints, so lines passed
        // over also keep the running volume up to date.
        EXPECT_EQ(log.changes, (std::vector<int>{2})) << c.pages;
        for (size_t i = 0; i < log.printed.size(); ++i)
            EXPECT_EQ(log.volumes[i], log.printed[i][1] - '0') << c.pages << " " << log.printed[i];
    }
}

TEST(PrintWalk, EntriesSkipForwardAndNeverPrintAPageTwice) {
    Transcript t(VolumeLines({{1, 6}}));
    qv::VolumeTable v = t.Volumes();
    WalkLog log;
    qv::WalkPrintRun(t.Open(), Pages("3,2-4,6"), v, log.Hooks());
    // Sorted: 2-4, 3, 6. The entry 3 lies behind the reading position.
    EXPECT_EQ(log.printed, (Texts{"v1 p2", "v1 p3", "v1 p4", "v1 p6"}));
    EXPECT_EQ(log.skipped, (Texts{"v1 p1", "v1 p5"}));
    // Starts and ends are expected to number three although only two runs of pages print: the
    // entry for page 3 adds no line of its own.
    EXPECT_EQ(log.entryStarts, 3);
    ASSERT_EQ(log.entryEnds.size(), 3u);
    EXPECT_FALSE(log.entryEnds[0].second);
    EXPECT_TRUE(log.entryEnds[2].second);
}

TEST(PrintWalk, HooksCanStopTheRun) {
    Transcript t(VolumeLines({{1, 6}}));
    qv::VolumeTable v = t.Volumes();
    WalkLog log;
    log.stopAfter = 2;
    qv::PrintWalkResult r = qv::WalkPrintRun(t.Open(), Pages("all"), v, log.Hooks());
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(log.printed.size(), 2u);
    // An entry cut short by deliver gets no end call, so a hook cannot count on entryEnd to finish
    // its work after a stop.
    EXPECT_TRUE(log.entryEnds.empty());
    qv::CloseTranscript(t.reader);

    WalkLog refused;
    qv::PrintWalkHooks h = refused.Hooks();
    // Refusing at the positioning step ends the run before any line is delivered.
    h.positioned = [](qv::TranscriptReader&) { return false; };
    EXPECT_FALSE(qv::WalkPrintRun(t.Open(), Pages("all"), v, h).completed);
    EXPECT_TRUE(refused.printed.empty());
}

TEST(PrintWalk, PositioningNotesTheTimeAdjustment) {
    std::vector<std::string> lines = VolumeLines({{1, 2}, {1, 2}});
    lines.insert(lines.begin(), ".TS 42");
    Transcript t(lines);
    qv::VolumeTable v = t.Volumes();
    EXPECT_EQ(v.timeAdjust, 42);
    // Clearing the value found by the pre-pass means that the 42 checked below can only come from
    // the walk itself, which meets the command while passing over volume 1.
    v.timeAdjust = 0;
    v.chosenVolume = 2;
    WalkLog log;
    qv::PrintWalkResult r = qv::WalkPrintRun(t.Open(), Pages("all"), v, log.Hooks());
    EXPECT_EQ(r.timeAdjust, 42);
    EXPECT_EQ(log.printed, (Texts{"v2 p1", "v2 p2"}));
}

// A redaction written as a code tag, a format tag or a byte with the high bit set is
// the redaction toggle the print pass sees: the pre-pass must find it too, whatever
// options its reader was opened with, and with or without an information file.
TEST(VolumeTable, RedactionsInEveryFormTheReaderDecodes) {
    // The code is 11 in each form: hexadecimal 0b, decimal 0011, or 0x8B, which is 0x0B with the
    // high bit set. The literals are split because a hex escape takes in every hex digit that
    // follows, and the 4417 would become part of it.
    const char* forms[] = {"the code <x0b>4417<x0B>", "the code <0011>4417<0011>", "the code <re>4417<re>",
                           "the code \x8B"
                           "4417\x8B",
                           "the code \x0B"
                           "4417\x0B",
                           // A euro sign (0x80) before it strips to NUL and is dropped.
                           "the \x80"
                           "5 code \x0B"
                           "4417\x0B"};
    for (const char* form : forms) {
        for (bool infoFound : {true, false}) {
            Transcript t({"plain line", form, "after"});
            EXPECT_TRUE(t.Volumes(infoFound).hasRedacted) << form << (infoFound ? "" : " without information file");
        }
        // A reader opened with dot commands only still judges the line as printed.
        Transcript raw({"plain line", form, "after"});
        // Open is not used here because it would open the file with the print options. The
        // narrower ones have to be set after the setup, which would otherwise replace them, and
        // before the opening.
        qvtest::SetUpPrintReader(raw.reader, raw.path, &raw.info);
        raw.reader.options = qv::OPT_DOT_COMMANDS;
        raw.reader.options2 = 0;
        ASSERT_TRUE(qv::OpenTranscript(raw.reader));
        qv::VolumeTable v;
        qv::BuildVolumeTable(raw.reader, true, v);
        qv::CloseTranscript(raw.reader);
        EXPECT_TRUE(v.hasRedacted) << form << " read raw";
    }
    // Near misses must stay text: x0c is code 12, and neither <rx> nor <ret> is the tag <re>.
    Transcript none({"no <x0c> toggle <rx> here", "<ret> is text"});
    EXPECT_FALSE(none.Volumes().hasRedacted);
    // The pre-pass options are the print pass's.
    qv::TranscriptReader r;
    qv::SetPrePassOptions(r);
    EXPECT_EQ(r.options, qv::PRINT_OPTIONS);
    EXPECT_EQ(r.options2, qv::PRINT_OPTIONS2);
}

}  // namespace
