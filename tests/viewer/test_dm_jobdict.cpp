// Adding strokes, the "Add to Job Dictionary" dialog model, its menu texts and look-ups,
// and the spell-check lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "dictionaries/addstrokes.h"
#include "dictionaries/batchupdate.h"
#include "tests/support/dictmaint_fixtures.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"
#include "viewer/jobdictdialog.h"
#include "viewer/lookuptemplates.h"
#include "viewer/spellcheck.h"

using notestest::Entry;
using notestest::Outline;
using notestest::St;

namespace {

// Builds a note file in memory with one record for each key, in the order given, so a caret value
// in the tests is an index into this list.
qv::NoteFile Notes(std::initializer_list<const char*> keys) {
    qv::NoteFile n;
    for (const char* k : keys) n.records.push_back({St(k), 0});
    return n;
}

// The strokes taken are the digit's number of records, counted back from the caret and including
// it. Caret 3 with digit 4 covers records 0 to 3; record 2 is deleted, so KAT, TKOG and TPEURB
// remain. Caret 1 with digit 3 would have to start before record 0 and is refused, as are digit 0
// and caret 5, one past the last record.
TEST(AddStrokes, TakesTheRecordsEndingAtTheCaretLeavingDeletedOnesOut) {
    qv::NoteFile notes = Notes({"KAT", "TKOG", "PWEUR", "TPEURB", "HORS"});
    notes.records[2].flags = qv::kNoteDeleted;
    struct Case {
        int caret, digit;
        bool opens;
        std::vector<const char*> strokes;
    };
    const Case cases[] = {
        {1, 3, false, {}},  // only one record precedes the caret
        {1, 2, true, {"KAT", "TKOG"}},
        {0, 1, true, {"KAT"}},
        {3, 4, true, {"KAT", "TKOG", "TPEURB"}},  // four records, one deleted
        {2, 1, false, {}},                        // the only record taken is deleted
        {4, 9, false, {}},
        {4, 0, false, {}},
        {5, 1, false, {}},
    };
    for (const auto& c : cases) {
        qv::JobRecord r;
        // Old text is put in first, so the length check below proves that a successful call clears
        // the record and does not just set its strokes.
        r.setText("stale");
        bool opens = qv::TakeStrokesForJobDictionary(notes, c.caret, c.digit, r);
        EXPECT_EQ(opens, c.opens) << c.caret << "/" << c.digit;
        // After a refusal the contents of the record are not checked, so callers should not rely
        // on them.
        if (!opens) continue;
        ASSERT_EQ(r.count(), static_cast<int>(c.strokes.size()));
        for (size_t i = 0; i < c.strokes.size(); ++i) EXPECT_EQ(r.stroke(static_cast<int>(i)), St(c.strokes[i]));
        EXPECT_EQ(r.textLength(), 0);  // a zeroed record
    }
    // A steno mark among them is passed over, as translation passes over it.
    qv::NoteFile marked = Notes({"KAT", "!", "TKOG"});
    marked.records[1].flags = qv::kNoteMarked;
    qv::JobRecord r;
    // The mark still counts towards the digit: three records are taken and two strokes come out.
    ASSERT_TRUE(qv::TakeStrokesForJobDictionary(marked, 2, 3, r));
    EXPECT_EQ(r.outline(), Outline({"KAT", "TKOG"}));
}

// A job with a personal dictionary, a job database and a batch file.
struct JobFixture {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::BlockDictionary personal;
    qv::JobDatabase job;
    qv::BatchFile batch;
    qv::JobDictionaryState state;

    // The personal dictionary holds KAT both alone and as the start of KAT/HROG, so look-ups must
    // compare whole outlines. The directory and job name are set before JobPath is called, because
    // the database is created at that path.
    JobFixture() {
        personal.fileName =
            dir.Write("RJONES.PER",
                      notestest::DictImage({Entry(Outline({"KAT"}), "cat"), Entry(Outline({"KAT", "HROG"}), "catalog"),
                                            Entry(Outline({"S"}), "is"), Entry(Outline({"TKOG"}), "dog")}));
        // The fatal ASSERT macros return from the function they stand in and cannot be used in a
        // constructor, so a failure is only recorded here and the test goes on.
        EXPECT_TRUE(qv::LoadBlockDictionary(personal, ui));
        state.directory = dir.path();
        state.jobName = "SMITH";
        job.Create(state.JobPath(), ui);
        EXPECT_TRUE(batch.Open(dir / "RJONES.BTH"));
    }

    // A record with strokes but no text, as the dialog receives it before a translation is
    // entered.
    qv::JobRecord Keys(std::initializer_list<const char*> strokes) {
        qv::JobRecord r;
        r.setOutline(Outline(strokes));
        return r;
    }
    void StoreJob(std::initializer_list<const char*> strokes, const std::string& text) {
        qv::JobRecord r = Keys(strokes);
        r.setText(text);
        job.Store(r, ui);
    }
    std::string JobText(std::initializer_list<const char*> strokes) {
        qv::JobRecord r;
        return job.Find(Outline(strokes), r) ? r.text() : "(absent)";
    }
};

// The job dictionary is consulted before the personal one. TKOG is in both, so the job's "Doug"
// becomes the translation and the personal "dog" appears only in the second info line. An outline
// found in just one of them leaves that second line empty.
TEST(JobDictDialog, ShowsWhatEachDictionaryHolds) {
    JobFixture f;
    f.StoreJob({"TKOG"}, "Doug");
    struct Case {
        std::vector<const char*> strokes;
        bool ignoreNumberBar;
        const char* text;
        const char* info1;
        const char* info2;
    };
    // The two #S rows differ only in ignoreNumberBar: with it set, the stroke matches the personal
    // entry S and gives "is"; without it, nothing matches.
    const Case cases[] = {
        {{"TKOG"}, false, "Doug", "From job dictionary", "Per Dict: dog"},
        {{"KAT"}, false, "cat", "From personal dictionary", ""},
        {{"KAT", "HROG"}, false, "catalog", "From personal dictionary", ""},
        // [KAT] is in the personal dictionary, but not for two strokes.
        {{"KAT", "TKOG"}, false, "", "", ""},
        {{"#S"}, true, "is", "From personal dictionary", ""},
        {{"#S"}, false, "", "", ""},
    };
    for (const auto& c : cases) {
        qv::JobRecord r;
        qv::StenoOutline o;
        for (const char* k : c.strokes) o.strokes[o.count++] = St(k);
        r.setOutline(o);
        qv::JobDictDialog d;
        // The last argument sets the starting state of addToPersonal, which is true here and false
        // in the call after the loop.
        d.Open(r, &f.personal, f.job, c.ignoreNumberBar, true);
        EXPECT_EQ(d.translation, c.text) << c.strokes[0];
        EXPECT_EQ(d.info1, c.info1) << c.strokes[0];
        EXPECT_EQ(d.info2, c.info2) << c.strokes[0];
        EXPECT_EQ(d.selectionStart, 0u);
        // The whole translation starts out selected, so the first thing inserted replaces it.
        EXPECT_EQ(d.selectionEnd, d.translation.size());
        EXPECT_TRUE(d.addToPersonal);
        ASSERT_EQ(d.strokes.size(), c.strokes.size());
        EXPECT_EQ(d.strokes[0], qv::RenderStroke(St(c.strokes[0])));
    }
    qv::JobDictDialog d;
    // A null personal dictionary is allowed and means there is none: KAT, which the fixture's
    // personal dictionary would supply, now yields no text.
    d.Open(f.Keys({"KAT"}), nullptr, f.job, false, false);
    EXPECT_EQ(d.translation, "");
    EXPECT_FALSE(d.addToPersonal);
}

TEST(JobDictDialog, OkStoresOverwritesRemovesAndQueues) {
    JobFixture f;
    qv::JobDictDialog d;

    // A new outline, not for the personal dictionary.
    d.Open(f.Keys({"PWEUR"}), &f.personal, f.job, false, false);
    d.translation = "beer";
    // The third argument is the Update Personal Dictionary setting. It is on, yet nothing is
    // queued, because addToPersonal is off; both the queue and its flag depend on that choice
    // first.
    EXPECT_EQ(d.Ok(f.job, f.batch, true, f.state, f.ui), qv::JobDictDialog::Outcome::Stored);
    EXPECT_EQ(f.JobText({"PWEUR"}), "beer");
    EXPECT_TRUE(f.state.changed);
    EXPECT_FALSE(f.state.personalBatchAdded);
    // The batch file is still empty: 1 is the slot the first queued record will get.
    EXPECT_EQ(f.batch.nextSlot, 1);

    // Overwritten, and queued with the update flag.
    d.Open(f.Keys({"PWEUR"}), &f.personal, f.job, false, true);
    EXPECT_EQ(d.translation, "beer");
    d.translation = "bier " + std::string(120, 'x');
    EXPECT_EQ(d.Ok(f.job, f.batch, true, f.state, f.ui), qv::JobDictDialog::Outcome::Stored);
    // The text is 5 + 120 = 125 characters long and is cut to 94 when stored.
    EXPECT_EQ(f.JobText({"PWEUR"}), ("bier " + std::string(120, 'x')).substr(0, 94));
    EXPECT_TRUE(f.state.personalBatchAdded);
    EXPECT_EQ(f.batch.nextSlot, 2);
    qv::JobRecord queued;
    ASSERT_TRUE(f.batch.ReadRecord(1, queued));
    EXPECT_EQ(queued.flags(), qv::JobRecord::kUpdatePersonal);
    EXPECT_EQ(queued.forPersonal(), 1);
    EXPECT_EQ(queued.batchSlot(), 1);
    EXPECT_EQ(queued.outline(), Outline({"PWEUR"}));
    // The queued copy carries the cut text too, so both dictionaries end up with the same
    // translation.
    EXPECT_EQ(queued.textLength(), 94);

    // Without Update Personal Dictionary the record is queued without the flag.
    d.Open(f.Keys({"HORS"}), &f.personal, f.job, false, true);
    d.translation = "horse";
    d.Ok(f.job, f.batch, false, f.state, f.ui);
    // This is the second queued record, so it sits in slot 2; the first Ok queued nothing and used
    // no slot.
    ASSERT_TRUE(f.batch.ReadRecord(2, queued));
    EXPECT_EQ(queued.flags(), 0);
    EXPECT_EQ(queued.text(), "horse");

    // An empty text cancels: nothing stored, nothing queued.
    qv::JobDictionaryState untouched;
    d.Open(f.Keys({"TPEURB"}), &f.personal, f.job, false, true);
    d.translation.clear();
    EXPECT_EQ(d.Ok(f.job, f.batch, true, untouched, f.ui), qv::JobDictDialog::Outcome::Cancelled);
    // The fixture's state was marked as changed by the first Ok, so a fresh one is passed to show
    // that cancelling does not set the mark.
    EXPECT_FALSE(untouched.changed);
    EXPECT_EQ(f.JobText({"TPEURB"}), "(absent)");
    // Two records have been queued so far, in slots 1 and 2, and the cancelled one took no slot.
    EXPECT_EQ(f.batch.nextSlot, 3);
    EXPECT_TRUE(f.ui.shown.empty());
}

// The word REMOVE as the translation is an instruction and not a text. It deletes the outline from
// the job database at once, while the personal dictionary changes only when the batch file is
// merged into it.
TEST(JobDictDialog, RemoveTakesTheOutlineOutOfBothDictionaries) {
    JobFixture f;
    f.StoreJob({"TKOG"}, "Doug");
    qv::JobDictDialog d;
    d.Open(f.Keys({"TKOG"}), &f.personal, f.job, false, true);
    d.translation = "REMOVE";
    EXPECT_EQ(d.Ok(f.job, f.batch, true, f.state, f.ui), qv::JobDictDialog::Outcome::Removed);
    EXPECT_EQ(f.JobText({"TKOG"}), "(absent)");
    qv::JobRecord queued;
    ASSERT_TRUE(f.batch.ReadRecord(1, queued));
    // The queued record keeps REMOVE as its text; that is how the later merge knows to delete the
    // outline.
    EXPECT_EQ(queued.text(), "REMOVE");

    // REMOVE of an outline the job dictionary does not hold changes nothing there.
    d.Open(f.Keys({"KAT"}), &f.personal, f.job, false, false);
    d.translation = "REMOVE";
    // KAT was opened with addToPersonal off, so this REMOVE is not queued. That is why the merge
    // below removes one outline and KAT is still "cat" in the personal dictionary.
    d.Ok(f.job, f.batch, true, f.state, f.ui);
    EXPECT_EQ(f.JobText({"KAT"}), "(absent)");

    // At Close the queued REMOVE takes the outline out of the personal dictionary too.
    f.batch.Close();
    qv::MergeCounts counts;
    // The path is given without an extension; the update works on RJONES.BTH and RJONES.PER beside
    // it. The batch file is closed before this call, so the merge reads a finished file.
    ASSERT_TRUE(qv::RunPersonalBatchUpdate(f.dir / "RJONES", counts, f.ui));
    EXPECT_EQ(counts.removed, 1);
    EXPECT_EQ(counts.added, 0);
    auto after = dmtest::ReadDictionaryFile(f.dir / "RJONES.PER");
    ASSERT_TRUE(after.whole);
    // The texts are keyed by the hex form of the outline, which for a single stroke is the hex of
    // that stroke.
    EXPECT_EQ(after.texts.count(St("TKOG").Hex()), 0u);
    EXPECT_EQ(after.texts.at(St("KAT").Hex()), "cat");
}

TEST(JobDictDialog, EditingTheTranslation) {
    JobFixture f;
    qv::JobDictDialog d;
    d.Open(f.Keys({"KAT"}), &f.personal, f.job, false, false);
    // The whole text is selected: a format tag replaces it.
    ASSERT_TRUE(d.RunPrtAttrsCommand(40035));
    EXPECT_EQ(d.translation, "<bo>");
    d.translation = "the cat";
    // Assigning the translation does not move the selection, so the caret is placed by hand
    // between "the " and "cat".
    d.selectionStart = 4;
    d.selectionEnd = 4;
    ASSERT_TRUE(d.RunPrtAttrsCommand(40169));
    EXPECT_EQ(d.translation, "the <ul> <ul>cat");
    // The inserted "<ul> <ul>" has 9 characters, so the caret moves from 4 to 13 and the next
    // insertion lands right after it.
    EXPECT_EQ(d.selectionStart, 13u);
    ASSERT_TRUE(d.RunPrtAttrsCommand(40117));
    // The literal is split because c and a are hex digits: written in one piece, the escape would
    // run on into "cat".
    EXPECT_EQ(d.translation,
              "the <ul> <ul>\xE1"
              "cat");
    EXPECT_FALSE(d.RunPrtAttrsCommand(40056));  // Definition inserts nothing itself
    EXPECT_FALSE(d.RunPrtAttrsCommand(12345));

    const std::pair<int, const char*> tags[] = {{40036, "<ul>"}, {40052, "<sb>"}, {40046, "<vd>"},
                                                {40054, "<re>"}, {40140, "\x80"}, {40171, "\x95"}};
    for (const auto& [command, text] : tags) EXPECT_EQ(qv::PrtAttrsText(command), std::string(text)) << command;
    EXPECT_EQ(qv::SpecialCharacterText(0xE9), "\xE9");

    d.TakeSpellCheckChoice("Receive");
    EXPECT_EQ(d.translation, "Receive");
    // The choice replaces the whole text, not just the selection, and the caret goes to its end,
    // after the 7 letters.
    EXPECT_EQ(d.selectionStart, 7u);

    // An empty answer means no definition was found: the call returns false and the translation
    // stays as it was.
    EXPECT_FALSE(d.LookUpDefinition([](const std::string&) { return std::string(); }));
    EXPECT_EQ(d.translation, "Receive");
    std::string asked;
    // The look-up is asked about the current translation, and a non-empty answer then replaces it.
    EXPECT_TRUE(d.LookUpDefinition([&](const std::string& t) {
        asked = t;
        return std::string("to get");
    }));
    EXPECT_EQ(asked, "Receive");
    EXPECT_EQ(d.translation, "to get");
}

// The first argument selects the right edge: 1000 - 300 - 10 gives x = 690, and y is 40 + 16 = 56.
// Otherwise the dialog goes 10 to the right of 200, at 210. In a width of 400 it would end at 510,
// so x is pulled back to 400 - 300 = 100.
TEST(JobDictDialog, PlacedBesideTheStrokesOrAtTheRightEdge) {
    auto p = qv::JobDictDialogPlace(true, 1000, 200, 300, 40, 16);
    EXPECT_EQ(p.x, 690);
    EXPECT_EQ(p.y, 56);
    p = qv::JobDictDialogPlace(false, 1000, 200, 300, 40, 16);
    EXPECT_EQ(p.x, 210);
    p = qv::JobDictDialogPlace(false, 400, 200, 300, 40, 16);
    EXPECT_EQ(p.x, 100);  // not past the right edge
}

TEST(LookupTemplates, TheTextGoesInUrlEncodedAndTheResultIsOpenedDirectly) {
    qv::EditSettings settings;
    // The run "xyzxyzxyz" marks where the looked-up text goes. The general template has it once,
    // the medical one twice and the drug one not at all.
    settings.setGeneralLookup("https://search.example/?q=xyzxyzxyz&x=1");
    settings.setMedicalLookup("https://med.example/xyzxyzxyz/xyzxyzxyz");
    settings.setDrugLookup("https://drug.example/");
    std::vector<std::string> opened;
    // Stands in for opening the target: it records what it is given and reports success, so the
    // test sees the finished address.
    auto open = [&](const std::string& target) {
        opened.push_back(target);
        return true;
    };
    qv::ScriptedUserInterface ui;
    EXPECT_TRUE(qv::RunLookup(settings, qv::LookupKind::General, "caf\xE9 au lait & 'more'; $(rm -rf)", ui, open));
    EXPECT_TRUE(qv::RunLookup(settings, qv::LookupKind::Medical, "a/b", ui, open));
    // A template without the marker has no place for the text, so the call fails, opens nothing
    // and shows no message.
    EXPECT_FALSE(qv::RunLookup(settings, qv::LookupKind::Drug, "aspirin", ui, open));
    EXPECT_TRUE(ui.shown.empty());
    // The byte 0xE9 is turned into UTF-8 before encoding and becomes %C3%A9. The & of the text
    // becomes %26, so it cannot start a new parameter, while the template's own &x=1 stays as
    // written. In the medical template both markers are replaced.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0],
              "https://search.example/?q=caf%C3%A9%20au%20lait%20%26%20%27more%27%3B%20%24%28rm%20-rf%29&x=1");
    EXPECT_EQ(opened[1], "https://med.example/a%2Fb/a%2Fb");
}

// ---- Spell-check lists ----

std::vector<std::string> ListWords() {
    std::vector<std::string> words = {"a",         "aardvark",
                                      "receive",   "recent",
                                      "reception", "ramble",
                                      "xylophone", "zebra",
                                      "zygote",    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"};
    const char* syllables[] = {"ba", "ce", "di", "lo", "mu", "pa", "re", "sto", "ve", "wi"};
    // Steps over every second letter, a to y, which makes 13 * 10 * 3 = 390 words; with the 10
    // above the list has 400. Letters such as b or d get no words at all, and z has only the two
    // written out.
    for (char c = 'a'; c <= 'z'; c += 2)
        for (const char* s1 : syllables)
            for (const char* s2 : {"n", "rt", "ssion"}) words.push_back(std::string(1, c) + s1 + s2);
    return words;
}

TEST(SpellCheck, EveryWordOfTheListIsFoundAndSelectedWhereverItLies) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    std::vector<std::string> words = ListWords();
    std::string image = dmtest::MakeSpellList(words);
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "master.dct"), image);
    // The list has words running across block boundaries.
    int across = 0;
    // Looks at each 128-byte boundary from 256 on: a letter on both sides means a word runs across
    // it. The casts are needed because isalpha is undefined for negative char values.
    for (size_t b = 256; b < image.size(); b += 128)
        if (std::isalpha(static_cast<unsigned char>(image[b - 1])) &&
            std::isalpha(static_cast<unsigned char>(image[b])))
            ++across;
    // These two checks guard the test data itself. If no word crossed a boundary, the loop below
    // could pass without trying that case.
    ASSERT_GT(across, 5);
    ASSERT_GT(image.size(), 128u * 20);

    for (const auto& w : words) {
        qv::SpellCheckDialog d;
        ASSERT_TRUE(d.Open("master", w, ui)) << w;
        // This must stop the test when nothing is selected, since the value is used as an index on
        // the next line.
        ASSERT_GE(d.selected, 0) << w;
        EXPECT_EQ(d.items[static_cast<size_t>(d.selected)], w);
        EXPECT_EQ(d.top, d.selected);
        // The result 0 means the item's first character is not a lower-case letter. A word made
        // only of letters gives npos and passes.
        for (const auto& item : d.items) EXPECT_NE(item.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), 0u);
    }
}

TEST(SpellCheck, KeepsTheUsersCapitals) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "master.dct"), dmtest::MakeSpellList(ListWords()));
    qv::SpellCheckDialog d;
    ASSERT_TRUE(d.Open("master", "Recieve", ui));
    EXPECT_EQ(d.caption, "English: Recieve");
    // A misspelt word is not in the list, so nothing is selected, but Open still succeeds and
    // scrolls to where the word would stand.
    EXPECT_EQ(d.selected, -1);
    ASSERT_GE(d.top, 0);
    // In alphabetical order "reception" comes before "recieve" and "sban" after it, so the top
    // item is the first one greater than the typed word.
    EXPECT_GT(d.items[static_cast<size_t>(d.top)], std::string("recieve"));
    EXPECT_LE(d.items[static_cast<size_t>(d.top) - 1], std::string("recieve"));
    auto it = std::find(d.items.begin(), d.items.end(), "receive");
    ASSERT_NE(it, d.items.end());
    EXPECT_EQ(d.Choose(static_cast<int>(it - d.items.begin())), "Receive");
    // Capitals are carried over by position: only the second letter of ReCIEVE is small, so only
    // the second letter of the result is.
    EXPECT_EQ(qv::CarryCapitals("ReCIEVE", "receive"), "ReCEIVE");
    // Accented letters in the single-byte character set change case too: 0xE9 becomes 0xC9. The
    // final s lies beyond the user's word and keeps its own case.
    EXPECT_EQ(qv::CarryCapitals("\xC9T\xC9", "\xE9t\xE9s"), "\xC9T\xC9s");
    // Other list names are shown with a capital first letter, whereas "master" is shown as
    // English.
    EXPECT_EQ(qv::SpellCheckCaption("medical", "Aspirin"), "Medical: Aspirin");
    EXPECT_EQ(qv::SpellCheckCaption("legal", "tort"), "Legal: tort");
}

TEST(SpellCheck, MissingListOrWordWithoutALetter) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::SpellCheckDialog d;
    // Only the data directory is searched here: the build may ship a legal list.
    d.findList = [](const std::string& name) {
        std::string p = qv::JoinPath(qv::DataDirectory(), name);
        // An empty path is how the finder tells the dialog that there is no such list.
        return qv::FileExists(p) ? p : std::string();
    };
    EXPECT_FALSE(d.Open("legal", "tort", ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - Master");
    EXPECT_EQ(ui.shown[0].text, "Dictionary not Found");
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "legal.dct"), dmtest::MakeSpellList(ListWords()));
    // With the list now in place, Open still returns false for a word that begins with a digit.
    EXPECT_FALSE(d.Open("legal", "3rd", ui));
    EXPECT_TRUE(d.Open("legal", "Zygote", ui));
    // The search ignores the capital, finds "zygote", and Choose gives the capital back.
    EXPECT_EQ(d.Choose(d.selected), "Zygote");
}

}  // namespace
