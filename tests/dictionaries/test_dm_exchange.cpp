// Steno notation of dictionary exchange, RTF/CRE and JSON dictionaries, qvtool
// dict-import/dict-export, and the real-size check on the open steno dictionary.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "common/files.h"
#include "common/json.h"
#include "common/ui.h"
#include "dictionaries/dictexchange.h"
#include "strokes/notation.h"
#include "tests/support/dictmaint_fixtures.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/plover.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

using notestest::St;

namespace {

// Each written form goes through ParseSteno and back out through FormatSteno, so one table pins
// both the spellings the reader takes and the single spelling the writer gives. For example "#ST",
// "12", "12#" and "12-#" are one stroke, the number key with S and T, and must all come out as
// "12".
TEST(StenoNotation, EveryCommonSpellingReadsToTheOneNormalForm) {
    struct Case {
        const char* written;
        const char* normal;
    };
    // The rows show the rules of the normal form. A hyphen is written only where no vowel or
    // asterisk parts the two sides: "T-S" keeps it, "A-T" becomes "AT" and "*-T" becomes "*T". The
    // number key shows as digits when a pressed key has one, so "#AO" is "50" and "-T#" is "-9".
    // Otherwise it stays as a leading "#", as in "#K" and "#-Z". A digit already implies the
    // number key, so a further "#" as in "3#" changes nothing.
    const Case cases[] = {
        // clang-format off
        {"STKPW", "STKPW"},   {"STKPW-", "STKPW"},     {"stkpw", "STKPW"},     {"T-S", "T-S"},
        {"TS", "T-S"},        {"t-s", "T-S"},          {"A-T", "AT"},          {"AT", "AT"},
        {"#ST", "12"},        {"12", "12"},            {"12#", "12"},          {"12-#", "12"},
        {"3#", "3"},          {"#3", "3"},             {"-6Z#", "-6Z"},        {"#-6Z", "-6Z"},
        {"-6Z", "-6Z"},       {"#-Z", "#-Z"},          {"-Z#", "#-Z"},         {"#", "#"},
        {"-#", "#"},          {"1-9", "1-9"},          {"#S-T", "1-9"},        {"19", "1-9"},
        {"#AO", "50"},        {"50", "50"},            {"#*E", "#*E"},         {"*#E", "#*E"},
        {"0EU6S", "0EU6S"},   {"-B8G", "-B8G"},        {"34*7", "34*7"},       {"#K", "#K"},
        {"1K", "1K"},         {"*", "*"},              {"AOEU", "AOEU"},       {"-RBGS", "-RBGS"},
        {"SKWRAO*EUFRPBLGTSDZ", "SKWRAO*EUFRPBLGTSDZ"}, {"#STKPWHRAO*EUFRPBLGTSDZ", "12K3W4R50*EU6R7B8G9SDZ"},
        // The hyphen after or between vowels and the asterisk, the number key anywhere,
        // as other CAT systems and the open steno project write strokes.
        {"SKWRAO-UPB", "SKWRAOUPB"}, {"A-UGT", "AUGT"},   {"PHA*-EU", "PHA*EU"},  {"TK#P", "2K3"},
        {"#25-UBG", "25UBG"},     {"2#", "2"},             {"1#-9", "1-9"},        {"ST#-T", "12-9"},
        {"AO-E", "AOE"},          {"*-T", "*T"},           {"A-", "A"},            {"-T#", "-9"},
        // clang-format on
    };
    for (const auto& c : cases) {
        qv::StenoStroke s;
        std::string why;
        bool ok = qv::ParseSteno(c.written, s, &why);
        if (std::string(c.normal).empty()) {
            EXPECT_FALSE(ok) << c.written;
            continue;
        }
        // A spelling that can't be read ends the test here, because the stroke compared below
        // would mean nothing; a wrong normal form only fails its own row and the loop goes on.
        ASSERT_TRUE(ok) << c.written << ": " << why;
        EXPECT_EQ(qv::FormatSteno(s), c.normal) << c.written;
    }
}

TEST(StenoNotation, RefusesWhatIsNotSteno) {
    // The cases cover no key at all ("" and "-"), letters without a key, vowels out of steno
    // order, a second hyphen, a trailing space and an outline passed as a stroke. "TS" alone reads
    // as T-S, but "TS-K" must fail, since K has no key on the right-hand side.
    for (const char* bad : {"", "-", "X", "J", "EA", "S--Z-A", "ST ", "1/2", "UA", "-TS-T", "E-A", "TS-K"}) {
        qv::StenoStroke s;
        std::string why;
        EXPECT_FALSE(qv::ParseSteno(bad, s, &why)) << bad;
        // Each refusal must also give its reason, since callers show that text to the user of the
        // notation.
        EXPECT_FALSE(why.empty()) << bad;
    }
    std::vector<qv::StenoStroke> strokes;
    // An empty stroke makes the whole outline invalid, whether it lies between two slashes or
    // after the last one.
    EXPECT_FALSE(qv::ParseStenoOutline("ST//T", strokes));
    EXPECT_FALSE(qv::ParseStenoOutline("ST/", strokes));
    // The same vector was handed to the two refused outlines just before, so the count of 3 also
    // shows that no stroke of theirs stays in front of the new ones.
    ASSERT_TRUE(qv::ParseStenoOutline("A/B/SKWR", strokes));
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[2], St("SKWR"));
}

// This goes the other way from the table above, from keys to text to keys, and so reaches
// combinations nobody would list by hand. The seed is fixed, so a failing stroke turns up again on
// every run.
TEST(StenoNotation, FormatAndParseAgreeOnEveryKindOfStroke) {
    std::mt19937 rng(12345);
    for (int n = 0; n < 200000; ++n) {
        // 23 key bits (columns 1 to 23); the mark key is never written.
        uint32_t bits = rng() & 0x7FFFFF;
        // A stroke without keys has no spelling to read back: ParseSteno refuses both "" and "-".
        if (bits == 0) continue;
        // The bits are handed over as three bytes, highest first. The mask 0x7FFFFF keeps the top
        // bit of the first byte clear, which is the mark key's place; bits 0x400001, for instance,
        // give the bytes 0x40, 0x00 and 0x01.
        auto s = qv::StenoStroke::Of(static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                                     static_cast<uint8_t>(bits));
        qv::StenoStroke back;
        std::string text = qv::FormatSteno(s);
        ASSERT_TRUE(qv::ParseSteno(text, back)) << text;
        ASSERT_EQ(back, s) << text;
    }
}

// FormatRtfCreStroke has a spelling of its own, apart from FormatSteno: left-hand keys alone get a
// closing hyphen and the number key is written at the end. The same stroke is "STKPW-" here and
// "STKPW" there, or "50#" here and "50" there. ParseSteno has to accept both.
TEST(StenoNotation, NotesExportNotationIsUnchanged) {
    EXPECT_EQ(qv::FormatRtfCreStroke(St("STKPW")), "STKPW-");
    EXPECT_EQ(qv::FormatRtfCreStroke(St("#ST")), "12-#");
    EXPECT_EQ(qv::FormatRtfCreStroke(St("#")), "-#");
    EXPECT_EQ(qv::FormatRtfCreStroke(St("#AO")), "50#");
    EXPECT_EQ(qv::FormatRtfCreStroke(St("T-S")), "T-S");
    // Both forms read back as the same stroke.
    for (const char* keys : {"STKPW", "#ST", "#", "#AO", "T-S", "#-Z", "#TPH"}) {
        qv::StenoStroke back;
        ASSERT_TRUE(qv::ParseSteno(qv::FormatRtfCreStroke(St(keys)), back)) << keys;
        EXPECT_EQ(back, St(keys)) << keys;
    }
}

// Keys the entries by the normal form of their outline, so lists can be compared whatever their
// order or spelling. Where an outline occurs twice the later text overwrites the earlier one, the
// same rule the dictionary builder is held to.
std::map<std::string, std::string> ByOutline(const std::vector<qv::ExchangeEntry>& entries) {
    std::map<std::string, std::string> m;
    for (const auto& e : entries)
        m[qv::FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()))] = e.text;
    return m;
}

// Follows seven members through reading, building, loading, look-up and export. "XYZ" is no steno
// and the value 3 is no text, which leaves five. The outline of nine strokes is over the limit of
// eight, and "KAT-" is the same stroke as "KAT" and replaces it, so three entries are written.
TEST(JsonDictionary, ReadsCountsAndKeepsTheLaterEntry) {
    std::string json = R"({
  "KAT": "cat",
  "KAT-": "cattle",
  "A/B/KR/TK/E/TP/TKPW/H/EU": "too long",
  "XYZ": "bad",
  "TKOG": 3,
  "STPH-FPLT": "{.}{^\n^}",
  "KA*EF": "caf\u00e9 \u1edf \ud83d\ude00 \\ {^}"
})";
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    ASSERT_TRUE(qv::ReadJsonDictionary(json, entries, report, error)) << error;
    EXPECT_EQ(report.read, 7);
    EXPECT_EQ(report.badSteno, 1);
    EXPECT_EQ(report.notText, 1);
    // The report that the reader filled is passed on to the builder, so at the end it describes
    // the whole import and not just one step.
    std::string image = qv::BuildBlockDictionary(entries, qv::BlockDictionaryKind::Personal, report);
    EXPECT_EQ(report.overEight, 1);
    EXPECT_EQ(report.duplicates, 1);
    EXPECT_EQ(report.written, 3);
    // The three skipped are the bad steno, the value that is not text and the outline of nine
    // strokes. The replaced "KAT" is reported as a duplicate and is not among them.
    EXPECT_EQ(report.skipped(), 3);

    qvtest::TempDir dir;
    qv::BlockDictionary dict;
    // LoadBlockDictionary works from a file name, so the built image has to be on disk before it
    // can be read back.
    dict.fileName = dir.Write("IMPORT.PER", image);
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::LoadBlockDictionary(dict, ui));
    auto back = ByOutline(qv::ExchangeEntriesOf(dict));
    EXPECT_EQ(back.size(), 3u);
    EXPECT_EQ(back["KAT"], "cattle");
    // The new line is stored as a unit of its own and written back in JSON's syntax.
    EXPECT_EQ(back["STPH-FPLT"], "{.}{:line}");
    // é is code page 1252; the others are kept as \uN? escapes.
    EXPECT_EQ(back["KA*EF"], "caf\xE9 \\u7903? \\u-10179?\\u-8704? \\ {^}");
    EXPECT_EQ(qv::DictTextToUtf8(back["KA*EF"]), "caf\xC3\xA9 \xE1\xBB\x9F \xF0\x9F\x98\x80 \\ {^}");

    // Stored with code tags, looked up decoded.
    qv::LookupQuery q;
    q.Clear();
    q.count = 1;
    ASSERT_TRUE(qv::ParseSteno("KA*EF", q.strokes[0]));
    ASSERT_TRUE(qv::Lookup(dict, q));
    // Matches are kept by outline length, counted from zero: slot 0 holds the match of one stroke,
    // and an outline of n strokes is found in slot n - 1.
    EXPECT_EQ(std::string(q.Text(0)), back["KA*EF"]);

    qv::ExchangeReport out;
    std::string written = qv::WriteJsonDictionary(qv::ExchangeEntriesOf(dict), out);
    qv::JsonValue parsed;
    ASSERT_TRUE(qv::ParseJson(written, parsed));
    ASSERT_EQ(parsed.members.size(), 3u);
    EXPECT_EQ(parsed.StringOr("KA*EF", ""), "caf\xC3\xA9 \xE1\xBB\x9F \xF0\x9F\x98\x80 \\ {^}");
    EXPECT_EQ(parsed.StringOr("STPH-FPLT", ""), "{.}{^\n^}");
}

TEST(JsonDictionary, RefusesWhatIsNotADictionary) {
    // In turn: no input, a valid array where an object is needed, an object without its closing
    // brace, and a bare string. Valid JSON is therefore not enough.
    for (const char* bad : {"", "[1,2]", "{\"A\": \"x\"", "\"text\""}) {
        std::vector<qv::ExchangeEntry> entries;
        qv::ExchangeReport report;
        std::string error;
        EXPECT_FALSE(qv::ReadJsonDictionary(bad, entries, report, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(BlockDictionaryImport, CutsTextsToWhatTheFormatHolds) {
    std::vector<qv::ExchangeEntry> entries = {
        {{St("A")}, std::string(300, 'a')},
        {{St("O")}, std::string(100, '\xE9')},  // six stored bytes each
        {{St("E")}, std::string(120, 'e')},
        {{St("U")}, "<x41> and <0065> stay as they are"},
    };
    // Both kinds get the same entries because their limits differ: the 120 letters of "E" fit a
    // personal dictionary whole but are cut to 94 in a job dictionary.
    for (auto kind : {qv::BlockDictionaryKind::Personal, qv::BlockDictionaryKind::Job}) {
        qv::ExchangeReport report;
        std::string image = qv::BuildBlockDictionary(entries, kind, report);
        qvtest::TempDir dir;
        qv::BlockDictionary dict;
        dict.fileName = dir.Write("X.PER", image);
        qv::ScriptedUserInterface ui;
        ASSERT_TRUE(qv::LoadBlockDictionary(dict, ui));
        auto back = ByOutline(qv::ExchangeEntriesOf(dict));
        bool job = kind == qv::BlockDictionaryKind::Job;
        EXPECT_EQ(back["A"], std::string(job ? 94 : 255, 'a'));
        // The limit here is on stored bytes, and a character must not be cut in the middle of its
        // six: a 43rd would need 258 bytes, over the 255 available. The 42 that remain are below a
        // job dictionary's 94, so both kinds give the same result.
        EXPECT_EQ(back["O"], std::string(42, '\xE9'));  // 42 * 6 = 252 stored bytes
        EXPECT_EQ(back["E"], std::string(job ? 94 : 120, 'e'));
        // Text that merely looks like a code tag has to come back letter for letter, although tags
        // are how special characters are stored.
        EXPECT_EQ(back["U"], "<x41> and <0065> stay as they are");
        // Cut texts are counted, not dropped. "A" and "O" are too long for both kinds, and "E" for
        // a job dictionary only, hence 2 and 3.
        EXPECT_EQ(report.cut, job ? 3 : 2);
    }
}

// Each entry starts with a cxs group holding its outline, and its text runs up to the next such
// group. The line ends between entries are layout and not part of a text, so the first entry reads
// as "cat" alone. The sample has eight entries, with one bad outline and "KAT" given twice.
const char* kRtfSample =
    "{\\rtf1\\ansi{\\*\\cxrev100}\\cxdict{\\*\\cxsystem Other CAT 9.1}{\\stylesheet{\\s0 Normal;}}\r\n"
    "{\\*\\cxs KAT}cat\r\n"
    "{\\*\\cxs KA*EF}caf\\'e9 \\u7903?x\\u233\\'e9\r\n"
    "{\\*\\cxs TPH-T/TPH-T}{\\*\\cxcomment ignored}night{\\*\\cxunknown {nested} group} \\{brace\\}\\\\\r\n"
    "{\\*\\cxs SKWR-FL}{\\cxconf [{\\cxc gel}|{\\cxc jell}|{\\cxc {\\b jel}ly}]}\r\n"
    "{\\*\\cxs PHR*UR}plural\\par two\\tab three\r\n"
    "{\\*\\cxs XYZ}bad steno\r\n"
    "{\\*\\cxs 1-9}nineteen\r\n"
    "{\\*\\cxs KAT}cat again\r\n"
    "}";

TEST(RtfCreDictionary, ReadsEntriesSkipsUnknownGroupsAndKeepsEveryConflictChoice) {
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    ASSERT_TRUE(qv::ReadRtfCreDictionary(kRtfSample, entries, report, error)) << error;
    EXPECT_EQ(report.read, 8);
    EXPECT_EQ(report.badSteno, 1);
    // Both "KAT" entries are still in the list: the reader reports what the file says in file
    // order, and choosing between equal outlines is left to the later steps. Only the entry with
    // the bad outline is missing, so 8 - 1 = 7.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].text, "cat");
    EXPECT_EQ(entries[1].text, "caf\xE9 \\u7903?x\xE9");  // the \'e9 after \u233 is its fallback
    // Groups marked as ignorable vanish with everything nested in them, while the space after them
    // belongs to the text and stays. Escaped braces and the doubled backslash become the plain
    // characters.
    EXPECT_EQ(entries[2].text, "night {brace}\\");
    // All the choices are kept, separated by bars. The bold group inside the last one is only
    // formatting, so its "jel" joins the "ly" that follows it.
    EXPECT_EQ(entries[3].text, "{:conf:gel|jell|jelly}");
    // The single space after a control word ends the word and is not text, which is why no space
    // follows the units.
    EXPECT_EQ(entries[4].text, "plural{:par}two{:tab}three");
    EXPECT_EQ(qv::FormatStenoOutline(entries[5].strokes.data(), 1), "1-9");
    auto m = ByOutline(entries);
    EXPECT_EQ(m["KAT"], "cat again");
    EXPECT_EQ(m["TPH-T/TPH-T"], "night {brace}\\");

    qv::ExchangeReport none;
    // Input that does not begin as RTF is refused outright, not read as a dictionary without
    // entries.
    EXPECT_FALSE(qv::ReadRtfCreDictionary("KAT cat", entries, none, error));
}

TEST(RtfCreDictionary, WritesWhatItReadsBack) {
    std::vector<qv::ExchangeEntry> entries = {
        {{St("KAT")}, "cat"},
        {{St("#ST"), St("T-S")}, "{^}\\ {brace} caf\xE9 \\u7903? \x80"},
        {{St("TPH"), St("TPH")}, "line\nbreak\ttab"},  // raw control bytes stay bytes
        {{St("TPH")}, "new{:line}line{:tab}tab{:par}par"},
        {{St("A")}, " leading space"},
    };
    qv::ExchangeReport report;
    std::string rtf = qv::WriteRtfCreDictionary(entries, report);
    EXPECT_EQ(report.written, 5);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_NE(rtf.find("\r\n{\\*\\cxs 12/T-S}\\{^\\}\\\\ \\{brace\\} caf\xE9 \\u7903? \x80\r\n"), std::string::npos);
    // The units for line, tab and paragraph become control words, each followed by a space so that
    // it doesn't run into the next letters: without it "\line" and "line" would read as one
    // unknown word.
    EXPECT_NE(rtf.find("\r\n{\\*\\cxs TPH}new\\line line\\tab tab\\par par\r\n"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
    std::vector<qv::ExchangeEntry> back;
    qv::ExchangeReport r2;
    std::string error;
    ASSERT_TRUE(qv::ReadRtfCreDictionary(rtf, back, r2, error));
    // The whole maps are compared, so this also holds the raw newline and tab of "TPH/TPH" and the
    // leading space of "A", which the checks on the written text above do not look at.
    EXPECT_EQ(ByOutline(back), ByOutline(entries));
}

// Reads a JSON dictionary file into the form ByOutline gives. With skipOverEight set, outlines
// longer than eight strokes are left out, so that a source file can be compared with what a block
// dictionary was able to hold of it.
std::map<std::string, std::string> JsonFileEntries(const std::string& path, bool skipOverEight) {
    std::string bytes = qvtest::ReadFile(path);
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    // ASSERT_TRUE can't be used here, as it returns without a value and this function returns a
    // map. On a failed read the test is marked as failed and goes on with what was read.
    EXPECT_TRUE(qv::ReadJsonDictionary(bytes, entries, report, error)) << error;
    std::map<std::string, std::string> m;
    for (const auto& e : entries)
        if (!skipOverEight || e.strokes.size() <= 8)
            m[qv::FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()))] = e.text;
    return m;
}

// Runs the real program along a chain: JSON to a personal dictionary, to RTF, to a job dictionary
// and back to JSON. Each step takes the output of the one before, so a text damaged by any
// conversion shows in the comparison at the end.
TEST(DictExchangeTool, ImportsAndExportsBothWays) {
    qvtest::TempDir dir;
    std::string json = dir.Write("in.json", R"({"KAT": "cat", "TKOG": "dog", "A/B/KR/TK/E/TP/TKPW/H/EU": "long",
        "KA*EF": "caf\u00e9 \u1edf"})");
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", json, dir / "RJONES.PER"}, out, err), 0) << err;
    qv::JsonValue report;
    ASSERT_TRUE(qv::ParseJson(qvtest::Lines(out).at(0), report)) << out;
    // The fallback of -1 is a count that can't occur, so a member missing from the report fails
    // instead of passing for a number.
    EXPECT_EQ(report.IntOr("read", -1), 4);
    EXPECT_EQ(report.IntOr("written", -1), 3);
    EXPECT_EQ(report.IntOr("skipped", -1), 1);
    EXPECT_EQ(report.IntOr("overEightStrokes", -1), 1);

    // An existing output is kept unless asked.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", json, dir / "RJONES.PER"}, out, err), 1);
    EXPECT_NE(err.find("--replace"), std::string::npos);

    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-export", dir / "RJONES.PER", dir / "out.rtf"}, out, err), 0)
        << err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", dir / "out.rtf", dir / "JOB1.JOB"}, out, err), 0)
        << err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-export", dir / "JOB1.JOB", dir / "out.json"}, out, err), 0)
        << err;
    // Only the source needs the length filter. The exported file is read in full, so an outline of
    // more than eight strokes would show up there as a difference.
    EXPECT_EQ(JsonFileEntries(dir / "out.json", false), JsonFileEntries(json, true));

    // The formats are chosen by the file name's ending, so an ending that stands for no dictionary
    // format must fail, on import as on export.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", json, dir / "x.txt"}, out, err), 1);
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-export", dir / "JOB1.JOB", dir / "x.csv"}, out, err), 1);
}

// A damaged source is refused (exit 1) and no output is written: an export of a cut
// dictionary, or an import of a cut RTF file, would pass for the whole dictionary.
TEST(DictExchangeTool, ADamagedSourceIsRefusedAndNothingIsWritten) {
    qvtest::TempDir dir;
    std::string json = dir.Write("in.json", R"({"KAT": "cat", "TKOG": "dog", "PWEUG": "big"})");
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", json, dir / "RJONES.PER"}, out, err), 0) << err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-export", dir / "RJONES.PER", dir / "whole.rtf"}, out, err), 0)
        << err;
    std::string whole = qvtest::ReadFile(dir / "RJONES.PER");
    ASSERT_GT(whole.size(), 1040u);

    // Cut inside the second entry of the block.
    dir.Write("CUT.PER", whole.substr(0, 1024 + 25));
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-export", dir / "CUT.PER", dir / "cut.rtf"}, out, err), 1);
    EXPECT_NE(err.find("Quorvanta - Dictionary Error"), std::string::npos) << err;
    EXPECT_NE(err.find("damaged from byte"), std::string::npos) << err;
    // This has to be checked before the next step, which writes a file of its own under the same
    // name.
    EXPECT_FALSE(qv::FileExists(dir / "cut.rtf"));
    EXPECT_TRUE(out.empty()) << out;

    std::string rtf = qvtest::ReadFile(dir / "whole.rtf");
    // Half the file lacks the brace that closes the outermost RTF group, so the loss can be
    // recognised even though the entries before the cut are well formed.
    dir.Write("cut.rtf", rtf.substr(0, rtf.size() / 2));
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", dir / "cut.rtf", dir / "CUT2.PER"}, out, err), 1);
    EXPECT_NE(err.find("cut short"), std::string::npos) << err;
    EXPECT_FALSE(qv::FileExists(dir / "CUT2.PER"));
    dir.Write("cut.json", R"({"KAT": "cat", "TKOG": "do)");
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", dir / "cut.json", dir / "CUT3.PER"}, out, err), 1);
    EXPECT_FALSE(qv::FileExists(dir / "CUT3.PER"));
}

// The open steno project's dictionary as Debian's plover package ships it: imported into a personal
// dictionary, looked up, exported and compared with the original, nothing lost but the
// entries of more than 8 strokes. Kept lean: it reads 147,424 entries several times.
TEST(DictExchangeRealSize, OpenStenoDictionaryRoundTrips) {
    const std::string mainJson = qvtest::PloverMainJson();
    QV_REQUIRE_PROVIDED(!mainJson.empty(), "Plover's main.json at " << qvtest::PloverMainJsonPath());
    qvtest::TempDir dir;
    qv::ExchangeReport report;
    std::string error;
    ASSERT_TRUE(qv::ImportDictionary(mainJson, dir / "MAIN.PER", report, error)) << error;
    EXPECT_EQ(report.read, 147424);
    EXPECT_EQ(report.badSteno, 0);
    EXPECT_EQ(report.notText, 0);
    EXPECT_GT(report.overEight, 0);
    EXPECT_EQ(report.cut, 0);
    // Each entry read must end up in exactly one of these counts, so none can vanish unreported.
    // Bad steno and values that are not text were shown to be zero above, and a cut text would
    // still count as written.
    EXPECT_EQ(report.read, report.written + report.overEight + report.duplicates);

    // Every 25th entry is found whole by the personal dictionary look-up.
    qv::BlockDictionary dict;
    dict.fileName = dir / "MAIN.PER";
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::LoadBlockDictionary(dict, ui));
    int64_t tried = 0, found = 0, n = 0;
    qv::LookupQuery q;
    dict.ForEachEntry([&](const qv::DictEntryView& v) {
        // n goes up for each entry visited, not just for those tried, because it is compared with
        // the number written afterwards. Entries 0, 25, 50 and so on are looked up.
        if (n++ % 25 != 0) return;
        ++tried;
        q.Clear();
        q.count = v.count;
        for (int i = 0; i < v.count; ++i) q.strokes[i] = v.Stroke(i);
        // The offset must match as well as the text: many outlines share a translation, so equal
        // text alone could come from a different entry.
        if (qv::Lookup(dict, q) && q.entry[v.count - 1] == static_cast<int64_t>(v.offset) &&
            std::string(q.Text(v.count - 1)) == v.DecodedText())
            ++found;
    });
    EXPECT_EQ(n, report.written);
    EXPECT_EQ(found, tried);
    qv::UnloadBlockDictionary(dict);

    qv::ExchangeReport out;
    ASSERT_TRUE(qv::ExportDictionary(dir / "MAIN.PER", dir / "main-again.json", out, error, ui)) << error;
    EXPECT_EQ(out.written, report.written);

    // The original, its outlines in the normal form (the later of equal outlines
    // winning), against the export, text by text as UTF-8.
    qv::JsonValue original, exported;
    ASSERT_TRUE(qv::ParseJson(qvtest::ReadFile(mainJson), original));
    ASSERT_TRUE(qv::ParseJson(qvtest::ReadFile(dir / "main-again.json"), exported));
    std::map<std::string, std::string> expected;
    std::vector<qv::StenoStroke> strokes;
    for (auto& [key, value] : original.members) {
        ASSERT_TRUE(qv::ParseStenoOutline(key, strokes)) << key;
        // Assigning by the normal form lets a later member replace an earlier one with an equal
        // outline, as the import did. The text is moved out of the parsed original, which must not
        // be read for its texts after this loop.
        if (strokes.size() <= 8)
            expected[qv::FormatStenoOutline(strokes.data(), static_cast<int>(strokes.size()))] =
                std::move(value.string);
    }
    // Equal sizes, together with each exported key being found in expected below, show that no
    // outline was lost; the loop alone would miss one that is absent from the export.
    ASSERT_EQ(exported.members.size(), expected.size());
    int64_t differing = 0;
    for (const auto& [key, value] : exported.members) {
        auto it = expected.find(key);
        if (it == expected.end() || it->second != value.string) {
            // Only the first four differing outlines are printed, so a general fault doesn't flood
            // the log, but all are counted.
            if (++differing < 5) ADD_FAILURE() << key;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The other project's own RTF/CRE reader loads the suite's export of its dictionary with
// every entry and stroke, and every text as it was, but for what that reader itself
// spells another way (a bare ".", "?" or ". . ." becomes its punctuation unit; a character
// code page 1252 lacks comes back as "?"; "{^  ^}" is read inside-out) and for the new
// line it does not read.
TEST(DictExchangeRealSize, TheOpenStenoProjectsRtfReaderLoadsOurExport) {
    const std::string mainJson = qvtest::PloverMainJson();
    const std::string modules = qvtest::PloverModules();
    QV_REQUIRE_PROVIDED(!mainJson.empty() && !modules.empty(),
                        "Plover's main.json or its modules beside " << qvtest::PloverMainJsonPath());
    qvtest::TempDir dir;
    qv::ExchangeReport imported, exported;
    std::string error;
    ASSERT_TRUE(qv::ImportDictionary(mainJson, dir / "MAIN.PER", imported, error)) << error;
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::ExportDictionary(dir / "MAIN.PER", dir / "main.rtf", exported, error, ui)) << error;
    std::string out, err;
    // The script gets the reader's modules, the exported RTF and the original JSON. It answers
    // with one JSON object on standard output, so anything else printed there would break the
    // parse below.
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/python3",
                                 {std::string(QV_TEST_SOURCE_DIR) + "/tests/dictionaries/plover_rtf_check.py", modules,
                                  dir / "main.rtf", mainJson},
                                 out, err),
              0)
        << err;
    qv::JsonValue result;
    ASSERT_TRUE(qv::ParseJson(out, result)) << out;
    EXPECT_EQ(result.IntOr("expected", -1), exported.written);
    EXPECT_EQ(result.IntOr("loaded", -1), exported.written);
    const qv::JsonValue* missing = result.Find("missing");
    const qv::JsonValue* extra = result.Find("extra");
    const qv::JsonValue* differ = result.Find("differ");
    // Find gives a pointer, and all three are used below, so a result without one of these members
    // has to stop the test here.
    ASSERT_TRUE(missing && extra && differ);
    EXPECT_TRUE(missing->items.empty()) << out.substr(0, 2000);
    EXPECT_TRUE(extra->items.empty()) << out.substr(0, 2000);
    // The outlines whose texts may come back spelled differently. An entry belongs here only if
    // the difference is the other reader's own doing, since its text is no longer compared.
    const std::set<std::string> readerSpelling = {"HR-PZ", "KWEZ",      "PR-D",       "REUS/KAEU",
                                                  "TPA*",  "HRO*ET/TO", "HRO*U/TOUS", "TPR-RPL"};
    // The list is an upper bound: a differing outline outside it fails, but a listed one that
    // happens to agree does not.
    for (const auto& [outline, texts] : differ->members)
        EXPECT_TRUE(readerSpelling.count(outline)) << outline << ": " << out.substr(0, 300);
}

}  // namespace
