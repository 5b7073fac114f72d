/*
 * Checks how note files are loaded, corrected, merged, cut into sections and given a new reporter
 * code, working on real files in a temporary folder. An image is a 128-byte header followed by
 * four-byte records, three bytes of stroke and one of flags, so record k starts at 128 + 4k; the
 * time-stamp images follow the same layout. Strokes are spelled as letters, turned into images and
 * written to disk, and the results are compared both in memory and byte for byte in the files.
 * Dialogs are answered from a scripted user interface that also keeps the messages shown, so
 * answers must be queued before the call that asks for them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "strokes/notefile.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using notestest::NoteHeader;
using notestest::NoteImage;
using notestest::Raw;
using notestest::St;
using qv::StenoStroke;

namespace {

const StenoStroke kA = St("A");
const StenoStroke kB = St("PW");
const StenoStroke kC = St("KR");
const StenoStroke kD = St("TK");

// A record of either kind is dropped only from the end of a file. Between strokes a Zero() record
// counts as a stroke without keys and is kept.
std::string Filler() { return Raw(0x1A, 0x1A, 0x1A); }
std::string Zero() { return Raw(0, 0, 0); }

// Strokes from letters: A B C D, * (correction), n (#*), ! (steno mark), 0 (no keys).
std::vector<StenoStroke> Strokes(const std::string& letters) {
    // An unknown letter throws, so a typing slip in a test table fails loudly instead of quietly
    // testing a shorter run of strokes.
    std::vector<StenoStroke> out;
    for (char c : letters) {
        switch (c) {
            case 'A': out.push_back(kA); break;
            case 'B': out.push_back(kB); break;
            case 'C': out.push_back(kC); break;
            case 'D': out.push_back(kD); break;
            case '*': out.push_back(St("*")); break;
            case 'n': out.push_back(St("#*")); break;
            case '!': out.push_back(St("!")); break;
            case '0': out.push_back(StenoStroke()); break;
            default: throw std::runtime_error("bad letter");
        }
    }
    return out;
}

// One character for each record, D for deleted and - for kept, so "AB*C" with B and its asterisk
// deleted reads "-DD-" and a failed comparison shows which records differ.
std::string DeletedPattern(const qv::NoteFile& notes) {
    std::string out;
    for (const auto& r : notes.records) out += r.IsDeleted() ? 'D' : '-';
    return out;
}

// Keeps the name each open dialog was offered at the start, then lets the scripted base class give
// the answer, so queued choices and recorded captions work as usual.
class RecordingUi : public qv::ScriptedUserInterface {
public:
    std::vector<std::string> initialNames;
    std::string ChooseOpenFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override {
        initialNames.push_back(initialName);
        return ScriptedUserInterface::ChooseOpenFile(caption, filter, initialName);
    }
};

TEST(NoteFileLoad, RefusesFilesWithoutSteno) {
    qvtest::TempDir dir;
    // Three ways to have no steno: nothing after the header, three records that are all trimmed as
    // filler, and two bytes that do not make up a four-byte record. All must end in the same
    // single message.
    const std::pair<const char*, std::string> cases[] = {
        {"header only", NoteHeader()},
        {"all filler", NoteHeader() + Filler() + Zero() + Filler()},
        {"no whole record", NoteHeader() + std::string("\x10\x00", 2)},
    };
    for (const auto& [what, image] : cases) {
        SCOPED_TRACE(what);
        dir.Write("JOB.NOT", image);
        qv::ScriptedUserInterface ui;
        qv::NoteFile notes;
        EXPECT_FALSE(qv::LoadNoteFile(notes, dir.path(), "JOB", '0', ui));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Error");
        EXPECT_EQ(ui.shown[0].text, " The note file does not contain steno.");
        EXPECT_FALSE(notes.IsLoaded());
    }
    // A file that is not there gets a different message from one without steno, so the user can
    // tell a wrong name from an empty job.
    qv::ScriptedUserInterface ui;
    qv::NoteFile notes;
    EXPECT_FALSE(qv::LoadNoteFile(notes, dir.path(), "MISSING", '0', ui));
    EXPECT_TRUE(ui.Saw(" Unable to open the note file "));
}

TEST(NoteFileLoad, TrimsTrailingFillerOnlyAndFindsTheFileCaseInsensitively) {
    qvtest::TempDir dir;
    // The image ends in three filler records and two stray 0x1A bytes, so the trimming has to cope
    // with a length that is not a whole number of records. What remains is A, the empty stroke and
    // B, which makes three.
    dir.Write("smith.not", NoteImage(Strokes("A0B"), "RJONES", Filler() + Zero() + Filler() + "\x1A\x1A"));
    qv::ScriptedUserInterface ui;
    qv::NoteFile notes;
    ASSERT_TRUE(qv::LoadNoteFile(notes, dir.path(), "SMITH", '0', ui));
    ASSERT_EQ(notes.StrokeCount(), 3);
    EXPECT_TRUE(notes.records[1].stroke.IsEmpty());  // a zero stroke inside the notes stays
    EXPECT_EQ(notes.records[2].stroke, kB);
    EXPECT_EQ(notes.reporterCode, "RJONES");
    // The job keeps the name it was asked for, not the spelling found on disk.
    EXPECT_EQ(notes.jobName, "SMITH");
}

TEST(NoteFileLoad, MarkBitsBecomeFlagsAndTheFilesDeletedBitIsRederived) {
    qvtest::TempDir dir;
    std::string img = NoteHeader();
    img += Raw(0x80 | 0x10, 0x00, 0x04, 0x10);  // marked T-S, flags 0x10 from the file
    img += Raw(0x00, 0x40, 0x00, 0x40);         // A with a stale deleted bit
    img += Raw(0x80, 0x00, 0x00, 0x00);         // a steno mark
    dir.Write("J.NOT", img);
    qv::ScriptedUserInterface ui;
    qv::NoteFile notes;
    ASSERT_TRUE(qv::LoadNoteFile(notes, dir.path(), "J", '0', ui));
    EXPECT_EQ(notes.records[0].stroke, St("T-S"));
    // The top bit of the first byte moves out of the stroke and into the flags: 0x10 from the file
    // plus 0x20 for the mark gives 0x30.
    EXPECT_EQ(notes.records[0].flags, 0x30);
    // A deletion is worked out from the strokes and the mode at each load, so the 0x40 stored in
    // the file must not survive. In mode 0 nothing deletes the stroke again.
    EXPECT_EQ(notes.records[1].flags, 0x00);
    EXPECT_EQ(notes.records[2].stroke, St("!"));  // the mark stroke keeps its bit
    EXPECT_EQ(notes.records[2].flags, qv::kNoteMarked);
    EXPECT_TRUE(notes.records[2].IsStenoMark());
    EXPECT_FALSE(notes.records[2].IsDeleted());  // mode 0 shows marks
}

TEST(NoteFileLoad, CorrectionModes) {
    struct Case {
        char mode;
        const char* strokes;
        const char* deleted;
    };
    // In mode 1 an asterisk deletes itself and the stroke before it, but only when another stroke
    // follows that is not an asterisk too: "A*B" gives "DD-", while "A*" and "A**" stay whole. In
    // mode 2 each asterisk takes back one more stroke and needs nothing after it, so "AB**" loses
    // all four. Modes 3 and 4 accept "#*" as well as "*", which mode 1 does not. A steno mark is
    // deleted in mode 1 and kept in mode 0.
    const Case cases[] = {
        {'1', "A*B", "DD-"},   {'1', "A**", "---"}, {'1', "A*", "--"},       {'1', "*A", "--"},
        {'1', "AB*C", "-DD-"}, {'1', "A!B", "-D-"}, {'1', "AnB", "---"},     {'2', "AB**", "DDDD"},
        {'2', "A*", "DD"},     {'2', "*", "D"},     {'2', "AB*C*", "-DDDD"}, {'2', "A*B*", "DDDD"},
        {'3', "AnB", "DD-"},   {'3', "A*B", "DD-"}, {'4', "ABnn", "DDDD"},   {'0', "A*B", "---"},
        {'0', "A!B", "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " " + c.strokes);
        std::vector<qv::NoteRecord> recs;
        for (const auto& s : Strokes(c.strokes)) recs.push_back({s, 0});
        qv::NoteFile notes;
        notes.records = recs;
        // The records are put together by hand with clear flags, so the correction rules are
        // tested without the trimming and mark handling of a load.
        qv::MarkAndCorrect(notes.records, 0, notes.LastStroke(), c.mode);
        EXPECT_EQ(DeletedPattern(notes), c.deleted);
    }
}

TEST(NoteFileLoad, ModesThreeAndFourCorrectWithNumberStarOnEveryLoad) {
    // "#*" deletes by the rules of mode 1 (3) and mode 2 (4), the first time the file is
    // opened and every time after.
    struct Case {
        char mode;
        const char* strokes;
        const char* deleted;
    };
    // "A*n" in mode 4 shows both correction strokes at work in one file: the asterisk takes A, and
    // "#*" is deleted though no stroke is left for it to take.
    const Case cases[] = {
        {'3', "AnB", "DD-"}, {'3', "Ann", "---"}, {'4', "AnB", "DD-"}, {'4', "ABnn", "DDDD"}, {'4', "A*n", "DDD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " " + c.strokes);
        qvtest::TempDir dir;
        dir.Write("J.NOT", NoteImage(Strokes(c.strokes)));
        qv::ScriptedUserInterface ui;
        // The file is written once and loaded three times into a fresh NoteFile, so a load that
        // changed the file or carried state over would give another pattern on the second or third
        // pass.
        for (int load = 0; load < 3; ++load) {
            qv::NoteFile notes;
            ASSERT_TRUE(qv::LoadNoteFile(notes, dir.path(), "J", c.mode, ui));
            EXPECT_EQ(DeletedPattern(notes), c.deleted) << "load " << load;
        }
    }
}

TEST(NoteFile, FoldsAndOutlineMatching) {
    qv::NoteFile notes;
    // A fold holds 32 strokes. Stroke indexes count from 0 but folds and positions from 1, so
    // index 31 is position 32 of fold 1 and index 32 is position 1 of fold 2.
    notes.records.resize(32);
    EXPECT_EQ(notes.FoldCount(), 1);
    notes.records.resize(33);
    EXPECT_EQ(notes.FoldCount(), 2);
    EXPECT_EQ(qv::NoteFile::FoldOf(31), 1);
    EXPECT_EQ(qv::NoteFile::FoldOf(32), 2);
    EXPECT_EQ(qv::NoteFile::PositionInFold(32), 1);
    EXPECT_EQ(qv::NoteFile::PositionInFold(31), 32);

    notes.records.clear();
    for (const auto& s : Strokes("ABCD")) notes.records.push_back({s, 0});
    auto bc = notestest::Outline({kB, kC});
    EXPECT_TRUE(qv::OutlineMatchesAt(notes, 1, bc));
    EXPECT_FALSE(qv::OutlineMatchesAt(notes, 0, bc));
    auto dx = notestest::Outline({kD, kA});
    // D matches at index 3, the last stroke, but A would have to be at index 4. The length has to
    // be checked before the second stroke is read.
    EXPECT_FALSE(qv::OutlineMatchesAt(notes, 3, dx));  // would run past the last stroke
}

TEST(NoteFile, ReporterCodeDropsTrailingBlanksAndControls) {
    qvtest::TempDir dir;
    std::string h = NoteHeader("RJONES  \t");
    dir.Write("J.NOT", h + Raw(0, 0x40, 0));
    EXPECT_EQ(qv::ReadReporterCode(dir.path(), "J"), "RJONES");
    EXPECT_EQ(qv::ReadReporterCode(dir.path(), "NONE"), "");
}

TEST(NoteFile, AReporterCodeThatIsAPathIsNoCode) {
    qvtest::TempDir dir;
    // The code serves as the name of an information file, so one with a folder in it or a control
    // character inside is read as empty. The notes themselves must still load. Controls at the end
    // are another matter: they are trimmed and the rest of the code is kept.
    for (const std::string& code :
         {std::string("../other/X"), std::string("/some/where/X"), std::string("sub/X"), std::string("R\x01J")}) {
        dir.Write("J.NOT", NoteHeader(code) + Raw(0, 0x40, 0));
        EXPECT_EQ(qv::ReadReporterCode(dir.path(), "J"), "") << code;
        qv::ScriptedUserInterface ui;
        qv::NoteFile notes;
        ASSERT_TRUE(qv::LoadNoteFile(notes, dir.path(), "J", '0', ui));
        EXPECT_EQ(notes.reporterCode, "") << code;
    }
}

std::string HeaderTaken(int64_t unixSeconds, uint8_t how, bool v3) {
    std::string h = NoteHeader("RJONES");
    // Seconds since 1970 become 100-nanosecond steps since 1601, the Windows FILETIME count:
    // 11644473600 seconds lie between the two starting points. The eight bytes are stored lowest
    // first from header byte 118, whatever the byte order of the machine.
    uint64_t ft = static_cast<uint64_t>(unixSeconds + 11644473600LL) * 10000000ULL;
    for (int i = 0; i < 8; ++i) h[118 + i] = static_cast<char>((ft >> (8 * i)) & 0xFF);
    h[101] = static_cast<char>(how);
    // These two bytes tell the reader that the date and the way of taking are filled in. Without
    // them both must come out as "Unknown", even though the other bytes are set.
    if (v3) {
        h[126] = 'V';
        h[127] = '3';
    }
    return h;
}

TEST(NoteFileInfo, DateTimeAndHowTaken) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned. After that
    // oldTz only tells whether the variable was set at all, which decides between restoring and
    // removing it.
    std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 12;
    t.tm_min = 30;
    int64_t noonThirty = ::timegm(&t);

    struct Case {
        int64_t seconds;
        uint8_t how;
        bool v3;
        const char* date;
        const char* time;
        const char* howText;
    };
    // 35 minutes after 12:30 is 13:05, shown as "01:05:00 p.m.". Taking off 12 hours and 30
    // minutes and adding 5 seconds gives five seconds past midnight on the same day. A way of
    // taking of 9 is not a known one, and the last case has a valid 1 but no "V3".
    const Case cases[] = {
        {noonThirty, 1, true, "03-03-2026", "12:30:00 a.m.", "Read Notes Program"},
        {noonThirty + 35 * 60, 2, true, "03-03-2026", "01:05:00 p.m.", "Real-time Program"},
        {noonThirty - 12 * 3600 - 30 * 60 + 5, 9, true, "03-03-2026", "00:00:05 a.m.", "Unknown"},
        {noonThirty, 1, false, "Unknown", "Unknown", "Unknown"},
    };
    // Only EXPECT checks are used in this loop: an ASSERT would leave the test before the time
    // zone is put back, and later tests would run in UTC.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        qv::NoteFile notes;
        notes.jobName = "SMITH";
        notes.reporterCode = "RJONES";
        std::string h = HeaderTaken(c.seconds, c.how, c.v3);
        std::memcpy(notes.header.data(), h.data(), h.size());
        notes.records.resize(3);
        // The two switches are handed in by the caller and appear only in the Yes and No lines;
        // the date is judged by the header alone.
        auto info = qv::GetNoteFileInfo(notes, c.v3, false);
        EXPECT_EQ(info.caption, "Note File Info - SMITH.not");
        EXPECT_EQ(info.reporterCode, "RJONES");
        EXPECT_EQ(info.strokes, "3");
        EXPECT_EQ(info.dateTaken, c.date);
        EXPECT_EQ(info.timeTaken, c.time);
        EXPECT_EQ(info.howTaken, c.howText);
        EXPECT_EQ(info.timeStampFile, c.v3 ? "Yes" : "No");
        EXPECT_EQ(info.avsFile, "No");
    }
    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

struct Loaded {
    qv::ScriptedUserInterface ui;
    qv::NoteFile notes;
};

// Fills an argument instead of returning a value because ASSERT needs a function that returns
// void. A failure leaves only this helper, and the calling test goes on.
void Load(const qvtest::TempDir& dir, const std::string& job, char mode, Loaded& out) {
    ASSERT_TRUE(qv::LoadNoteFile(out.notes, dir.path(), job, mode, out.ui));
}

TEST(NoteFileMerge, AppendsInMemoryAndOnDiskWithoutFiller) {
    qvtest::TempDir dir;
    dir.Write("SMITH.NOT", NoteImage(Strokes("AB"), "RJONES", Filler() + Filler()));
    dir.Write("other.not", NoteImage(Strokes("CD"), "XX", Filler() + Zero()));
    Loaded l;
    Load(dir, "SMITH", '0', l);
    l.notes.records[0].flags |= qv::kNoteDeleted;  // a deletion by hand is lost by the merge
    // Only the file name of the choice counts: the folder does not exist, and "other.not" is found
    // beside the open notes whatever the case of its letters.
    l.ui.fileChoices = {"/elsewhere/OTHER.NOT"};
    ASSERT_TRUE(qv::MergeNoteFile(l.notes, l.ui));
    EXPECT_EQ(l.ui.fileRequests, std::vector<std::string>{" Note File to Merge "});
    ASSERT_EQ(l.notes.StrokeCount(), 4);
    EXPECT_EQ(l.notes.records[2].stroke, kC);
    EXPECT_EQ(l.notes.records[3].stroke, kD);
    EXPECT_FALSE(l.notes.records[0].IsDeleted());
    // Exactly four records follow the header: the filler of both files is gone, and the deletion
    // made by hand was not written either.
    EXPECT_EQ(qvtest::ReadFile(dir / "SMITH.NOT"), NoteImage(Strokes("ABCD")));

    qv::NoteFile again;
    ASSERT_TRUE(qv::LoadNoteFile(again, dir.path(), "SMITH", '0', l.ui));
    // Loading the merged file gives the same image as the notes in memory, so a merge needs no
    // reload afterwards.
    EXPECT_EQ(again.Image(), l.notes.Image());
}

TEST(NoteFileMerge, WritesAfterTheLastStrokeWhateverTheFiller) {
    qvtest::TempDir dir;
    dir.Write("SMITH.NOT", NoteImage(Strokes("A*"), "RJONES", Zero()));
    dir.Write("OTHER.NOT", NoteImage(Strokes("B")));
    Loaded l;
    Load(dir, "SMITH", '1', l);
    EXPECT_EQ(DeletedPattern(l.notes), "--");  // the asterisk is the last record
    l.ui.fileChoices = {"OTHER.NOT"};
    ASSERT_TRUE(qv::MergeNoteFile(l.notes, l.ui));
    // The merge is not told the correction mode, so the notes have to remember the one they were
    // loaded with. With B after it the asterisk is no longer last and now deletes A and itself.
    EXPECT_EQ(DeletedPattern(l.notes), "DD-");  // now it applies
    EXPECT_EQ(qvtest::ReadFile(dir / "SMITH.NOT"), NoteImage(Strokes("A*B")));
}

TEST(NoteFileMerge, FailuresLeaveTheNotesAlone) {
    qvtest::TempDir dir;
    std::string original = NoteImage(Strokes("AB"));
    dir.Write("SMITH.NOT", original);
    dir.Write("EMPTY.NOT", NoteHeader());
    Loaded l;
    Load(dir, "SMITH", '0', l);
    // One answer for each call below: a file without strokes, a file that is missing, and a
    // cancelled dialog. The first two each show a message and the last shows none, hence two
    // messages for three failures.
    l.ui.fileChoices = {"EMPTY.NOT", "NOPE.NOT", ""};
    EXPECT_FALSE(qv::MergeNoteFile(l.notes, l.ui));
    EXPECT_FALSE(qv::MergeNoteFile(l.notes, l.ui));
    EXPECT_FALSE(qv::MergeNoteFile(l.notes, l.ui));  // cancelled
    ASSERT_EQ(l.ui.shown.size(), 2u);
    EXPECT_EQ(l.ui.shown[0].caption, "Quorvanta - Merge Error");
    EXPECT_EQ(l.ui.shown[0].text, "Unable to allocate new note file");
    EXPECT_EQ(l.ui.shown[1].text, "Unable to open note file");
    EXPECT_EQ(l.notes.StrokeCount(), 2);
    EXPECT_EQ(qvtest::ReadFile(dir / "SMITH.NOT"), original);
}

std::string TimeImage(char headerByte, int records) {
    std::string img(128, headerByte);
    // The second byte is the record's index, so a section cut from the wrong place differs from
    // the expected bytes.
    for (int i = 0; i < records; ++i) img += std::string{char(9), char(i), char(30), char(0)};
    return img;
}

// Notes A B C D with B to C marked, sound beside them and time stamps in memory. Every question
// about an existing file takes the next entry of choices, so a test must queue one for each
// question it expects; asked keeps the file names in question, without their folders.
struct WriteMarkedFixture {
    qvtest::TempDir dir;
    Loaded l;
    std::string tim = TimeImage('T', 4);
    std::string avs = TimeImage('V', 4);
    std::vector<std::string> asked;
    std::deque<qv::DuplicateNoteChoice> choices;

    WriteMarkedFixture() {
        std::string h = NoteHeader("RJONES");
        h[70] = 'k';  // uninterpreted header bytes travel with the section
        std::string img = h;
        for (const auto& s : Strokes("ABCD")) img += Raw(s.bytes[0], s.bytes[1], s.bytes[2]);
        dir.Write("SMITH.NOT", img);
        dir.Write("SMITH.wav", "RIFF-sound-bytes");
        // A constructor cannot use ASSERT, so a failed load is reported here and the test carries
        // on.
        EXPECT_TRUE(qv::LoadNoteFile(l.notes, dir.path(), "SMITH", '0', l.ui));
        // Both ends belong to the section, which is therefore records 1 and 2.
        l.notes.markBegin = 1;
        l.notes.markEnd = 2;
        // Set in memory after the load and absent from SMITH.NOT, so finding it in the written
        // section proves that the section comes from the notes in memory and not from a copy of
        // the file.
        l.notes.records[1].flags = qv::kNoteTranslated;
    }
    bool Write() {
        return qv::WriteMarkedNotes(l.notes, {tim, avs}, l.ui, [&](const std::string& path) {
            asked.push_back(qv::FileNameOf(path));
            auto c = choices.front();
            choices.pop_front();
            return c;
        });
    }
    std::string Section() const {
        return Raw(kB.bytes[0], kB.bytes[1], kB.bytes[2], qv::kNoteTranslated) +
               Raw(kC.bytes[0], kC.bytes[1], kC.bytes[2]);
    }
};

TEST(WriteMarked, WritesTheSectionWithItsCompanions) {
    WriteMarkedFixture f;
    f.l.ui.fileChoices = {"/any/where/PART.not"};
    ASSERT_TRUE(f.Write());
    EXPECT_EQ(f.l.ui.fileRequests, std::vector<std::string>{"Save Marked Notes As"});
    std::string expected(reinterpret_cast<const char*>(f.l.notes.header.data()), 128);
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.not"), expected + f.Section());
    // Record 1 starts at 128 + 4 = 132 and two records take 8 bytes, so the stamps stay in step
    // with strokes B and C. The sound is not cut but copied whole.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.tim"), f.tim.substr(0, 128) + f.tim.substr(132, 8));
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.avs"), f.avs.substr(0, 128) + f.avs.substr(132, 8));
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.wav"), "RIFF-sound-bytes");
    std::string job, code;
    qv::FindCurrentJob(f.dir.path(), job, code);
    // Writing a section also makes it the current job.
    EXPECT_EQ(job, "PART");
    EXPECT_EQ(code, "RJONES");
    EXPECT_TRUE(f.asked.empty());
}

TEST(WriteMarked, AFileThatCannotBeWrittenIsNamedAndTheJobIsNotRecorded) {
    // Each companion in turn could not be written (a folder holds its name).
    for (const char* blocked : {"PART.not", "PART.tim", "PART.avs", "PART.wav"}) {
        SCOPED_TRACE(blocked);
        WriteMarkedFixture f;
        // An earlier job is on record, so a failed write that still recorded the new one would
        // show as a change in this file.
        f.dir.Write("QUORVANT.DAT", "OLDJOB RJONES\r\n");
        std::filesystem::create_directories(f.dir / blocked);
        // With a file inside, the folder cannot be cleared away by a plain remove to make room for
        // the new file.
        f.dir.Write(std::string(blocked) + "/inside", "x");
        f.l.ui.fileChoices = {"PART.not"};
        EXPECT_FALSE(f.Write());
        int named = 0;
        for (const auto& m : f.l.ui.shown)
            if (m.text.find(f.dir / blocked) != std::string::npos) ++named;
        // Exactly one message must name the blocked path: the user learns which file failed and is
        // not told twice.
        EXPECT_EQ(named, 1);
        EXPECT_EQ(qvtest::ReadFile(f.dir / "QUORVANT.DAT"), "OLDJOB RJONES\r\n");
    }
}

TEST(WriteMarked, NeedsBothMarks) {
    WriteMarkedFixture f;
    f.l.notes.markEnd = -1;
    EXPECT_FALSE(f.Write());
    ASSERT_EQ(f.l.ui.shown.size(), 1u);
    EXPECT_EQ(f.l.ui.shown[0].caption, "Quorvanta - Mark Notes");
    EXPECT_EQ(f.l.ui.shown[0].text,
              "You must first mark the\nbeginning and ending section\nof notes you wish to write out.");
    // The marks are checked before any dialog opens, so nobody picks a name for a section that
    // does not exist.
    EXPECT_TRUE(f.l.ui.fileRequests.empty());
}

TEST(WriteMarked, NameChecks) {
    struct Case {
        const char* name;
        const char* caption;
        const char* text;
    };
    // The limits are tested from both sides: 25 letters are refused and 24 accepted, a type of
    // four letters is refused and one of three accepted. A null caption means the name is good; a
    // null text means only the caption is compared.
    const Case cases[] = {
        {"a*b", "Quorvanta - Invalid Characters",
         "The file name contains invalid characters.\nThe file name may not include any of the\nfollowing "
         "characters:  \\/:*?\"<>|"},
        {"back\\slash", "Quorvanta - Invalid Characters", nullptr},
        {"abcdefghijklmnopqrstuvwxy", "Quorvanta - Too Many Characters",
         "The file name has too many characters.  The\nmaximum number of characters is 24."},
        {"abc.defg", "Quorvanta - Too Many Characters",
         "The file type has too many characters.  The\nmaximum number of characters is 3."},
        {"abcdefghijklmnopqrstuvwx", nullptr, nullptr},
        {"abc.def", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qv::ScriptedUserInterface ui;
        EXPECT_EQ(qv::CheckMarkedNotesName(c.name, ui), c.caption == nullptr);
        if (!c.caption) continue;
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, c.caption);
        if (c.text) {
            EXPECT_EQ(ui.shown[0].text, c.text);
        }
    }

    // An invalid name asks again.
    WriteMarkedFixture f;
    f.l.ui.fileChoices = {"bad|name.not", "GOOD.not"};
    ASSERT_TRUE(f.Write());
    EXPECT_EQ(f.l.ui.fileRequests.size(), 2u);
    EXPECT_TRUE(qv::FileExists(f.dir / "GOOD.not"));
}

TEST(WriteMarked, AppendsAfterTheLastStrokeAndTheTimeStampsAtTheSamePlace) {
    WriteMarkedFixture f;
    f.dir.Write("PART.not", NoteImage(Strokes("D"), "OTHER", Filler() + Filler()));
    std::string oldTim = TimeImage('t', 1) + Filler();
    f.dir.Write("PART.tim", oldTim);
    // The answer "part" has no type and is in lower case, yet it leads to the question about
    // PART.not.
    f.choices = {qv::DuplicateNoteChoice::Append};
    f.l.ui.fileChoices = {"part"};
    ASSERT_TRUE(f.Write());
    EXPECT_EQ(f.asked, std::vector<std::string>{"PART.not"});
    // The target keeps its own header and its stroke D; the section goes over the two filler
    // records and not behind them.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.not"), NoteImage(Strokes("D"), "OTHER") + f.Section());
    // One old stamp ends at 128 + 4 = 132, the same record position as in the notes. Appending at
    // the end of the file instead would leave the filler in between and put each new stamp one
    // record late.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.tim"), oldTim.substr(0, 132) + f.tim.substr(132, 8));
    // PART had neither companion, and the append does not make one.
    EXPECT_FALSE(qv::FileExists(f.dir / "PART.avs"));
    EXPECT_FALSE(qv::FileExists(f.dir / "PART.wav"));
}

TEST(WriteMarked, AppendToAnEmptyNoteFileWritesNothing) {
    WriteMarkedFixture f;
    f.dir.Write("PART.NOT", NoteHeader("OTHER"));
    f.choices = {qv::DuplicateNoteChoice::Append};
    f.l.ui.fileChoices = {"PART"};
    // With no stroke in the target there is no last stroke to write after, so the append fails and
    // the file stays a bare header.
    EXPECT_FALSE(f.Write());
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.NOT"), NoteHeader("OTHER"));
}

TEST(WriteMarked, NewNameReplaceAndCancel) {
    WriteMarkedFixture f;
    std::string old = NoteImage(Strokes("DDD"), "OTHER");
    f.dir.Write("PART.not", old);
    f.choices = {qv::DuplicateNoteChoice::Cancel};
    f.l.ui.fileChoices = {"PART.not"};
    EXPECT_FALSE(f.Write());
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.not"), old);

    f.choices = {qv::DuplicateNoteChoice::NewName, qv::DuplicateNoteChoice::Replace};
    f.l.ui.fileChoices = {"PART.not", "PART.not"};
    ASSERT_TRUE(f.Write());
    // The count runs over both calls: one question before the cancel, then one answered with a new
    // name and one with replace.
    EXPECT_EQ(f.asked.size(), 3u);
    std::string expected(reinterpret_cast<const char*>(f.l.notes.header.data()), 128);
    // A replaced file takes the header of the open notes, so nothing of the old code "OTHER" is
    // left.
    EXPECT_EQ(qvtest::ReadFile(f.dir / "PART.not"), expected + f.Section());
}

TEST(ReporterCode, ChangeReporterCodeRewritesOnlyTheCode) {
    qvtest::TempDir dir;
    std::string h = NoteHeader("OLDCODE");
    // Each byte from 60 on holds its own index, so a code written too long or a shifted header
    // shows up in the comparison.
    for (int i = 60; i < 128; ++i) h[i] = static_cast<char>(i);
    std::string records = Raw(0, 0x40, 0) + Raw(0x10, 0, 0);
    dir.Write("SMITH.NOT", h + records);
    dir.Write("ZED.INF", "x");
    dir.Write("adams.inf", "x");
    // A folder named like an information file sorts first but must not be offered. Of the real
    // files "adams" comes before "ZED" only when case is ignored.
    std::filesystem::create_directories(dir / "AAA.INF");
    RecordingUi ui;
    qv::NoteFile notes;
    ASSERT_TRUE(qv::LoadNoteFile(notes, dir.path(), "SMITH", '0', ui));
    std::string infoDir = dir.path();
    // The folder "info" is never made: the new code is taken from the name of the choice, and the
    // information folder follows the choice too.
    ui.fileChoices = {"", dir / "info/NEWCODE.INF"};
    EXPECT_FALSE(qv::ChangeReporterCode(notes, infoDir, ui));  // cancelled
    EXPECT_EQ(qvtest::ReadFile(dir / "SMITH.NOT"), h + records);
    ASSERT_TRUE(qv::ChangeReporterCode(notes, infoDir, ui));
    EXPECT_EQ(ui.fileRequests[0], "Choose Information File ");
    EXPECT_EQ(ui.initialNames[0], dir / "adams");
    EXPECT_EQ(infoDir, dir / "info");
    EXPECT_EQ(notes.reporterCode, "NEWCODE");
    std::string expected = NoteHeader("NEWCODE");
    // Bytes 60 to 127, 68 in all, are put back from the old header, so the code field before them
    // is the only part allowed to change.
    expected.replace(60, 68, h.substr(60));
    EXPECT_EQ(qvtest::ReadFile(dir / "SMITH.NOT"), expected + records);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notes.header.data()), 128), expected);
}

TEST(ReporterCode, MissingInformationFileQuestion) {
    qvtest::TempDir dir;
    std::string image = NoteImage(Strokes("A"), "WRONG");
    dir.Write("SMITH.NOT", image);
    std::string code = "WRONG", infoDir = dir.path();

    qv::ScriptedUserInterface yes;
    yes.answers = {qv::Answer::Yes};
    EXPECT_EQ(qv::AskAboutMissingInfoFile(dir.path(), "SMITH", code, infoDir, yes),
              qv::MissingInfoOutcome::ContinueWithout);
    ASSERT_EQ(yes.shown.size(), 1u);
    EXPECT_EQ(yes.shown[0].caption, "Quorvanta - Information File Error");
    EXPECT_EQ(yes.shown[0].text, " Unable to find the information file: 'WRONG'.\nIs this the correct reporter code? ");
    EXPECT_EQ(yes.shown[0].buttons, qv::Buttons::YesNo);

    // No answer and no file are queued: the question falls to No and the file dialog that follows
    // counts as cancelled, which closes the job and leaves the note file untouched.
    qv::ScriptedUserInterface noThenCancel;  // No is the default answer
    EXPECT_EQ(qv::AskAboutMissingInfoFile(dir.path(), "SMITH", code, infoDir, noThenCancel),
              qv::MissingInfoOutcome::CloseJob);
    EXPECT_EQ(qvtest::ReadFile(dir / "SMITH.NOT"), image);

    qv::ScriptedUserInterface noThenChoose;
    noThenChoose.fileChoices = {dir / "RJONES.INF"};
    EXPECT_EQ(qv::AskAboutMissingInfoFile(dir.path(), "SMITH", code, infoDir, noThenChoose),
              qv::MissingInfoOutcome::CodeChanged);
    // The code changes in the caller's variable and in the header on disk, so the next load finds
    // the corrected one. This call comes last because it alters what the earlier ones rely on.
    EXPECT_EQ(code, "RJONES");
    EXPECT_EQ(qv::ReadReporterCode(dir.path(), "SMITH"), "RJONES");
}

}  // namespace
