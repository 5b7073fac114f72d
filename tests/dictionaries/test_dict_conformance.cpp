// One table of dictionary formatting cases that every exchange reader and writer
// passes in both directions: the text as RTF/CRE writes it, as JSON writes it, the
// stored form a block dictionary keeps, and what the notes pane shows.
#include <gtest/gtest.h>

#include <random>

#include "common/files.h"
#include "common/json.h"
#include "common/ui.h"
#include "dictionaries/dictexchange.h"
#include "dictionaries/dictformat.h"
#include "dictionaries/translate.h"
#include "strokes/notation.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

using notestest::DictImage;
using notestest::Entry;
using notestest::Outline;
using notestest::St;

namespace {

// A row is checked through its stored form: the rtf and json columns must read into it and also be
// written from it, so both hold the writers' exact spelling. A spelling that is accepted only on
// reading belongs in ReadersTakeTheOtherCommonSpellings instead. A row whose json is nullptr is
// skipped by the JSON checks but still goes through the RTF and pane checks.
struct Case {
    const char* meaning;
    const char* rtf;     // the entry's text as the RTF/CRE writer writes it
    const char* json;    // as the JSON writer writes it (UTF-8); nullptr: JSON has no form
    const char* stored;  // the stored form (code page 1252)
    const char* pane;    // what the notes pane shows (code page 1252)
};

// An RTF control word takes one following space as its delimiter, so the trailing spaces in the
// rtf column matter: in "\cxds ing" the space is not part of the text. The stored and pane columns
// hold single bytes, so a hard space is \xA0 there but \xC2\xA0 in json. Code page 1252 has no
// non-breaking hyphen, hence the command {:nb-hyphen}. Keep stored texts non-empty, because the
// block dictionary test relies on an empty result meaning a lost entry.
const Case kCases[] = {
    {"plain text", "cat", "cat", "cat", "cat"},
    {"a special outline", "RT-BREAK", "RT-BREAK", "RT-BREAK", "RT-BREAK"},
    {"suffix", "\\cxds ing", "{^ing}", "{^ing}", "^ing"},
    {"prefix", "re\\cxds ", "{re^}", "{re^}", "re^"},
    {"attached on both sides", "\\cxds -\\cxds ", "{^-^}", "{^-^}", "^-^"},
    {"delete space alone", "\\cxds ", "{^}", "{^}", "^"},
    // Attachments that are not one word standing apart keep their braces in RTF/CRE.
    {"delete space inside a word", "a\\{^\\}b", "a{^}b", "a{^}b", "a^b"},
    {"attached phrase", "\\{^s on\\}", "{^s on}", "{^s on}", "^s on"},
    {"two suffixes", "\\{^ry\\}\\{^er\\}", "{^ry}{^er}", "{^ry}{^er}", "^ry^er"},
    {"suffix before a word", "\\cxds ing more", "{^ing} more", "{^ing} more", "^ing more"},
    {"prefix after a word", "a \\{xeno^\\}", "a {xeno^}", "a {xeno^}", "a xeno^"},
    {"capitalise next", "\\cxfc ", "{-|}", "{-|}", "[cap]"},
    {"lower-case next", "\\cxfl ", "{>}", "{>}", "[lower]"},
    {"period", "{\\cxp .}", "{.}", "{.}", "."},
    {"comma", "{\\cxp ,}", "{,}", "{,}", ","},
    {"question mark", "{\\cxp ?}", "{?}", "{?}", "?"},
    {"exclamation mark", "{\\cxp !}", "{!}", "{!}", "!"},
    {"colon", "{\\cxp :}", "{:}", "{:}", ":"},
    {"semicolon", "{\\cxp ;}", "{;}", "{;}", ";"},
    {"sentence end then capital", "{\\cxp .}\\cxfc ", "{.}{-|}", "{.}{-|}", ".[cap]"},
    {"fingerspelled letter", "{\\cxfing a}", "{&a}", "{&a}", "a"},
    {"stitched letter", "{\\cxstit b}", "{:stitch:b}", "{:stitch:b}", "b"},
    {"hard space", "Mr.\\~Smith", "Mr.\xC2\xA0Smith", "Mr.\xA0Smith", "Mr.[space]Smith"},
    {"non-breaking hyphen", "x\\_ray", "x\xE2\x80\x91ray", "x{:nb-hyphen}ray", "x-ray"},
    {"new line", "\\line ", "{^\n^}", "{:line}", "[line]"},
    {"new paragraph", "\\par ", "{^\n\n^}", "{:par}", "\xB6"},
    {"new paragraph with a style", "\\par\\s1 Q.", nullptr, "{:par:Question}Q.", "\xB6Question Q."},
    {"tab", "\\tab ", "{^\t^}", "{:tab}", "[tab]"},
    {"conflict", "{\\cxconf [{\\cxc their}|{\\cxc there}]}", nullptr, "{:conf:their|there}", "[their|there]"},
    {"literal braces", "\\{brace\\}", "{brace}", "{brace}", "{brace}"},
    {"accented text", "caf\xE9", "caf\xC3\xA9", "caf\xE9", "caf\xE9"},
};

// The outer group is left open, so whoever appends entries must add the closing brace. The style
// sheet decides how \sN reads after \par: s1 gives {:par:Question}, s0 (Normal) gives a bare
// {:par}, and a number that is not listed, such as s7, gives {:par:s7}.
const char* kRtfHeader = "{\\rtf1\\ansi{\\*\\cxrev100}\\cxdict{\\stylesheet{\\s0 Normal;}{\\s1 Question;}}\r\n";

// Wraps the text in a one-entry dictionary and returns the stored form read from it. When the
// reader yields some other number of entries, the result is a marker such as "<0 entries>", so the
// caller's comparison fails with the count in its message instead of indexing an empty vector.
std::string ReadOneRtf(const std::string& entryText, qv::ExchangeReport& report) {
    std::vector<qv::ExchangeEntry> entries;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and so compile only in
    // functions returning void. The final brace closes the group that kRtfHeader opened.
    EXPECT_TRUE(qv::ReadRtfCreDictionary(std::string(kRtfHeader) + "{\\*\\cxs KAT}" + entryText + "\r\n}", entries,
                                         report, error))
        << error;
    return entries.size() == 1 ? entries[0].text : "<" + std::to_string(entries.size()) + " entries>";
}

// The JSON counterpart of ReadOneRtf. The value must be UTF-8, and the result is in the stored
// code page form.
std::string ReadOneJson(const std::string& value) {
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    // Quoting escapes the raw line breaks and tabs that some values contain, such as "{^\n^}",
    // which JSON does not allow unescaped inside a string.
    std::string json = "{" + qv::JsonQuoteUtf8("KAT") + ": " + qv::JsonQuoteUtf8(value) + "}";
    EXPECT_TRUE(qv::ReadJsonDictionary(json, entries, report, error)) << error;
    return entries.size() == 1 ? entries[0].text : "<" + std::to_string(entries.size()) + " entries>";
}

// The text of the one entry an RTF/CRE file written for `stored` holds, as written.
std::string WrittenRtf(const std::string& stored) {
    // The report is local and dropped, so this helper says nothing about approximations. It
    // compares the raw RTF text, without parsing it, because the spelling itself is under test.
    qv::ExchangeReport report;
    std::string rtf = qv::WriteRtfCreDictionary({{{St("KAT")}, stored}}, report);
    const std::string open = "{\\*\\cxs KAT}";
    size_t at = rtf.find(open);
    if (at == std::string::npos) return "<no entry>";
    at += open.size();
    // An entry runs up to the line break that the writer puts after it. If there were none, find
    // would give npos and the rest of the file would be returned, which fails the comparison and
    // shows what was written.
    return rtf.substr(at, rtf.find("\r\n", at) - at);
}

// Writes one entry and parses the result again, so the caller compares the decoded UTF-8 value and
// not the writer's choice of escapes. The report belongs to the caller, which lets counts add up
// over several calls.
std::string WrittenJson(const std::string& stored, qv::ExchangeReport& report) {
    std::string json = qv::WriteJsonDictionary({{{St("KAT")}, stored}}, report);
    qv::JsonValue root;
    EXPECT_TRUE(qv::ParseJson(json, root)) << json;
    return root.StringOr("KAT", "<none>");
}

TEST(DictionaryConformance, RtfCreReadsAndWritesEveryCase) {
    for (const Case& c : kCases) {
        // The report is needed for the call only; this test compares texts and leaves the counts
        // to other tests.
        qv::ExchangeReport report;
        EXPECT_EQ(ReadOneRtf(c.rtf, report), c.stored) << c.meaning;
        EXPECT_EQ(WrittenRtf(c.stored), c.rtf) << c.meaning;
    }
}

TEST(DictionaryConformance, JsonReadsAndWritesEveryCaseItHasAFormFor) {
    for (const Case& c : kCases) {
        if (!c.json) continue;
        EXPECT_EQ(ReadOneJson(c.json), c.stored) << c.meaning;
        qv::ExchangeReport report;
        EXPECT_EQ(WrittenJson(c.stored, report), c.json) << c.meaning;
        // Having a json column means the form is lossless, so a row that the writer has to
        // approximate must carry nullptr instead.
        EXPECT_EQ(report.approximated, 0) << c.meaning;
    }
}

TEST(DictionaryConformance, ThePaneShowsEveryCaseReadable) {
    // The pane text is one-way: a fingerspelled a and a plain a are both shown as "a", so no check
    // leads back from it to the stored form.
    for (const Case& c : kCases) EXPECT_EQ(qv::ReadableText(c.stored), c.pane) << c.meaning;
}

// RTF -> block -> RTF, JSON -> block -> JSON and RTF -> block -> JSON through real
// block dictionary files.
TEST(DictionaryConformance, EveryCaseSurvivesABlockDictionaryBothWays) {
    qvtest::TempDir dir;
    std::vector<qv::ExchangeEntry> entries;
    std::vector<std::string> strokes;
    // Using k + 1 keeps the last byte of the second stroke nonzero, so row 0 gives 1 and not an
    // empty stroke. The cast to uint8_t keeps the outlines distinct for up to 255 rows; a 256th
    // would wrap to 0.
    for (size_t k = 0; k < std::size(kCases); ++k) {
        // One outline per case: KAT/KAT, KAT/KAT/KAT ... would run out; distinct two-stroke outlines.
        std::string outline = "KAT/" + qv::FormatSteno(qv::StenoStroke::Of(0, 0, static_cast<uint8_t>(k + 1)));
        // This one string serves as the \cxs stroke text, the JSON key and the lookup key for the
        // results, so the exporters and FormatStenoOutline must spell the outline exactly like
        // this.
        strokes.push_back(outline);
        qv::ExchangeEntry e;
        ASSERT_TRUE(qv::ParseStenoOutline(outline, e.strokes)) << outline;
        e.text = kCases[k].stored;
        entries.push_back(e);
    }
    std::string rtfIn = kRtfHeader;
    for (size_t k = 0; k < entries.size(); ++k) rtfIn += "{\\*\\cxs " + strokes[k] + "}" + kCases[k].rtf + "\r\n";
    rtfIn += "}";
    dir.Write("in.rtf", rtfIn);

    qv::ExchangeReport imported;
    std::string error;
    ASSERT_TRUE(qv::ImportDictionary(dir / "in.rtf", dir / "X.PER", imported, error)) << error;
    // An equal count shows that no row was refused and that no two rows were merged into one
    // outline.
    EXPECT_EQ(imported.written, static_cast<int64_t>(std::size(kCases)));
    qv::ScriptedUserInterface ui;
    // Both forms are exported from the same imported block file, so the JSON output also proves
    // the path from RTF through the block file to JSON.
    for (const char* out : {"out.rtf", "out.json"}) {
        qv::ExchangeReport exported;
        ASSERT_TRUE(qv::ExportDictionary(dir / "X.PER", dir / out, exported, error, ui)) << error;
    }
    std::vector<qv::ExchangeEntry> rtfBack;
    qv::ExchangeReport r;
    ASSERT_TRUE(qv::ReadRtfCreDictionary(qvtest::ReadFile(dir / "out.rtf"), rtfBack, r, error)) << error;
    qv::JsonValue jsonBack;
    ASSERT_TRUE(qv::ParseJson(qvtest::ReadFile(dir / "out.json"), jsonBack));
    // Results are looked up by outline and not by position, so the test does not depend on the
    // order in which a block dictionary gives its entries back.
    std::map<std::string, std::string> rtfTexts;
    for (const auto& e : rtfBack)
        rtfTexts[qv::FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()))] = e.text;
    for (size_t k = 0; k < std::size(kCases); ++k) {
        const Case& c = kCases[k];
        // For an outline that went missing, operator[] inserts an empty text, which cannot equal a
        // stored form because none in the table is empty.
        EXPECT_EQ(rtfTexts[strokes[k]], c.stored) << c.meaning;
        if (c.json) {
            EXPECT_EQ(jsonBack.StringOr(strokes[k], "<none>"), c.json) << c.meaning;
        }
    }

    // JSON -> block -> JSON.
    std::string jsonIn = "{";
    for (size_t k = 0; k < entries.size(); ++k) {
        if (!kCases[k].json) continue;
        // The comma depends on what has been written and not on k, because rows without a JSON
        // form are skipped. A size above 1 means that something already follows the opening brace.
        if (jsonIn.size() > 1) jsonIn += ",";
        jsonIn += qv::JsonQuoteUtf8(strokes[k]) + ": " + qv::JsonQuoteUtf8(kCases[k].json);
    }
    dir.Write("in.json", jsonIn + "}");
    qv::ExchangeReport fromJson;
    // A second dictionary file is used, so entries left from the RTF import cannot stand in for
    // ones that the JSON import lost.
    ASSERT_TRUE(qv::ImportDictionary(dir / "in.json", dir / "Y.JOB", fromJson, error)) << error;
    qv::ExchangeReport toJson;
    ASSERT_TRUE(qv::ExportDictionary(dir / "Y.JOB", dir / "again.json", toJson, error, ui)) << error;
    qv::JsonValue again;
    ASSERT_TRUE(qv::ParseJson(qvtest::ReadFile(dir / "again.json"), again));
    for (size_t k = 0; k < std::size(kCases); ++k)
        if (kCases[k].json) {
            EXPECT_EQ(again.StringOr(strokes[k], "<none>"), kCases[k].json) << kCases[k].meaning;
        }
}

// What the readers take besides the writers' own forms.
TEST(DictionaryConformance, ReadersTakeTheOtherCommonSpellings) {
    // These pairs are checked in the reading direction only. The writer would not give the same
    // RTF back: "{\cxp. }" reads as {.}, which kCases shows being written as "{\cxp .}".
    struct Alt {
        const char* rtf;
        const char* stored;
    };
    // The delimiter rule decides several results. In "a\cxds b" the one space ends the control
    // word, so a is attached to b and the result is {a^}b. In "x \cxds  y" the second space is
    // text, so the attachment stands alone between spaces as {^}. In "\cxds ry\cxds er" the middle
    // word has a mark on both sides and takes both, giving {^ry^}er. A conflict with one choice is
    // no conflict and becomes that choice's plain text.
    const Alt rtfCases[] = {
        {"{\\cxp. }", "{.}"},
        {"{\\cxp , }", "{,}"},
        {"\\cxds ed", "{^ed}"},
        {"{\\cxp ...}", "{^...^}"},
        {"\\par\\s0 Next", "{:par}Next"},
        {"\\par\\s7 x", "{:par:s7}x"},
        {"{\\cxfing B}{\\cxfing C}", "{&B}{&C}"},
        {"a\\cxds b", "{a^}b"},
        {"like\\cxds ...", "{like^}..."},
        {"\\cxds ry\\cxds er", "{^ry^}er"},
        {"x \\cxds  y", "x {^} y"},
        {"{\\cxconf [{\\cxc alone}]}", "alone"},
    };
    for (const Alt& a : rtfCases) {
        qv::ExchangeReport report;
        EXPECT_EQ(ReadOneRtf(a.rtf, report), a.stored) << a.rtf;
    }
    // The open steno project writes a lone attachment before a word too.
    EXPECT_EQ(ReadOneJson("{^}'ll"), "{^}'ll");
    EXPECT_EQ(qv::ReadableText("{^}'ll"), "^'ll");
}

TEST(DictionaryConformance, TheStoredFormReadsBackToItselfWhateverTheText) {
    // A fixed seed makes the generator give the same texts on each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    // The alphabet mixes the braces and marks of the stored syntax with the letters of its command
    // names, so that random texts often come close to a command without being a well-formed one.
    const std::string alphabet =
        "{}^&|:-.>,a b\xA0"
        "stitchparconfline";
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        // Lengths run from 0 to 23, so the empty text is covered too.
        int length = static_cast<int>(rng() % 24);
        for (int i = 0; i < length; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
        // Parsing and writing must be exact inverses even for unbalanced braces and unknown
        // commands. A parser that tidied such text would change dictionary entries merely by
        // reading and saving them. ASSERT stops at the first failing text, which the message
        // shows.
        ASSERT_EQ(qv::StoredTextOf(qv::ParseStoredText(text)), text) << text;
    }
}

TEST(DictionaryConformance, JsonSaysWhatItCannotHold) {
    qv::ExchangeReport report;
    // The JSON form of a paragraph has no place for a style name, so Question is dropped and only
    // the break is kept.
    EXPECT_EQ(WrittenJson("{:par:Question}Q.", report), "{^\n\n^}Q.");
    // Of the choices in a conflict, JSON gets the first one.
    EXPECT_EQ(WrittenJson("{:conf:their|there}", report), "their");
    // Both calls above share one report, so the count is 1 + 1 = 2, with a reason for each.
    EXPECT_EQ(report.approximated, 2);
    EXPECT_EQ(report.reasons.size(), 2u);
    qv::JsonValue j;
    ASSERT_TRUE(qv::ParseJson(report.Json(), j));
    // The default of -1 tells a missing field from a real count.
    EXPECT_EQ(j.IntOr("approximated", -1), 2);
}

TEST(DictionaryDates, AnEntryDateBecomesTheFirstUsedDayAndIsWrittenBack) {
    // Three kinds of entry: a date within range, a date too early for the day count, and no date.
    // The last two both end with firstUsed 0, and only the too-early one is counted in
    // datesOutOfRange.
    const std::string rtf = std::string(kRtfHeader) +
                            "{\\*\\cxs KAT}cat{\\*\\cxsvatdictentrydate\\yr2016\\mo8\\da12}\r\n"
                            "{\\*\\cxs TKOG}dog{\\*\\cxsvatdictentrydate\\yr1998\\mo1\\da2}\r\n"
                            "{\\*\\cxs PWEUFRD}bird\r\n}";
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    ASSERT_TRUE(qv::ReadRtfCreDictionary(rtf, entries, report, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "cat");
    EXPECT_EQ(entries[0].firstUsed, qv::DayNumber(2016, 8, 12));
    EXPECT_EQ(entries[1].firstUsed, 0);  // before 1 January 2000
    EXPECT_EQ(entries[2].firstUsed, 0);
    EXPECT_EQ(report.datesOutOfRange, 1);

    qvtest::TempDir dir;
    dir.Write("in.rtf", rtf);
    qv::ExchangeReport imported, exported;
    ASSERT_TRUE(qv::ImportDictionary(dir / "in.rtf", dir / "D.PER", imported, error)) << error;
    qv::BlockDictionary dict;
    dict.fileName = dir / "D.PER";
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(qv::LoadBlockDictionary(dict, ui));
    int seen = 0;
    // Looks into the block file itself, so the date is shown to be stored there and not only
    // carried through the exchange entries.
    dict.ForEachEntry([&](const qv::DictEntryView& v) {
        if (v.DecodedText() == "cat") {
            EXPECT_EQ(v.firstUsed, qv::DayNumber(2016, 8, 12));
            ++seen;
        }
    });
    // Without this count the test would pass even if the entry were missing, because the check
    // inside the callback would never run.
    EXPECT_EQ(seen, 1);
    qv::UnloadBlockDictionary(dict);
    ASSERT_TRUE(qv::ExportDictionary(dir / "D.PER", dir / "out.rtf", exported, error, ui)) << error;
    const std::string out = qvtest::ReadFile(dir / "out.rtf");
    EXPECT_NE(out.find("{\\*\\cxs KAT}cat{\\*\\cxsvatdictentrydate\\yr2016\\mo8\\da12}\r\n"), std::string::npos) << out;
    // The line break directly after the text shows that no date group is written for a first-used
    // day of 0.
    EXPECT_NE(out.find("{\\*\\cxs TKOG}dog\r\n"), std::string::npos) << out;
    // Day numbers far apart give their dates back (day 0, 1 January 2000, means "no date").
    for (auto [y, m, d] : {std::tuple{2000, 1, 2}, {2000, 2, 29}, {2024, 12, 31}, {2100, 3, 1}, {2179, 6, 6}}) {
        qv::ExchangeReport r;
        // firstUsed has 16 bits, and the last date in the list is its upper end: 1 January 2179 is
        // day 65379, and 6 June is 156 days later, which makes 65535. The list also covers 29
        // February 2000, a leap day, and 1 March 2100, which follows 28 February because 2100 is
        // not a leap year.
        qv::ExchangeEntry e{{St("KAT")}, "x", static_cast<uint16_t>(qv::DayNumber(y, m, d))};
        std::string written = qv::WriteRtfCreDictionary({e}, r);
        // The closing brace pins the end of the day number; without it, "\da2" would also match
        // "\da29".
        std::string expect = "\\yr" + std::to_string(y) + "\\mo" + std::to_string(m) + "\\da" + std::to_string(d) + "}";
        EXPECT_NE(written.find(expect), std::string::npos) << y << "-" << m << "-" << d;
    }
}

TEST(DictionaryRefusals, AFileThatIsNotRtfOfVersionOneIsRefused) {
    // These are a wrong version (500 and 2), no version number, text that is not RTF and an empty
    // file. Each must give false together with a message.
    for (const char* bad :
         {"{\\rtf500 {\\*\\cxs KAT}cat}", "{\\rtf {\\*\\cxs KAT}cat}", "{\\rtf2{\\*\\cxs KAT}cat}", "KAT cat", ""}) {
        std::vector<qv::ExchangeEntry> entries;
        qv::ExchangeReport report;
        std::string error;
        EXPECT_FALSE(qv::ReadRtfCreDictionary(bad, entries, report, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    qvtest::TempDir dir;
    std::string in = dir.Write("old.rtf", "{\\rtf500 {\\*\\cxs KAT}cat}");
    std::string out, err;
    // The command line tool must pass the refusal on as exit code 1 with the reason on the error
    // stream, and must leave no output dictionary behind.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dict-import", in, dir / "R.PER"}, out, err), 1);
    EXPECT_NE(err.find("version 1"), std::string::npos) << err;
    EXPECT_FALSE(qv::FileExists(dir / "R.PER"));
}

TEST(DictionaryRefusals, UnknownControlWordsKeepTheirTextOutsideIgnorableGroups) {
    qv::ExchangeReport report;
    // The space after \cxunknown is its delimiter, so a and b join. The group starting with \* is
    // dropped together with its text, because RTF marks it as one that a reader may ignore when it
    // does not know it.
    EXPECT_EQ(ReadOneRtf("a\\cxunknown b{\\*\\cxother hidden}c", report), "abc");
    EXPECT_EQ(ReadOneRtf("{\\cxmystery kept}", report), "kept");
}

// The pane's rows and Find English work on what is shown.
TEST(DictionaryPane, RowsShowTheFormattingReadableAndCutWhatIsShown) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    const qv::StenoStroke a = St("A"), b = St("PW"), c = St("KR");
    dir.Write("R.PER", DictImage({Entry(Outline({a}), "{^ing}"), Entry(Outline({b}), "{:conf:their|there}"),
                                  Entry(Outline({c}), "{-|}" + std::string(60, 'x'))}));
    qv::BlockDictionary personal;
    personal.fileName = dir / "R.PER";
    ASSERT_TRUE(qv::LoadBlockDictionary(personal, ui));
    qv::NoteFile notes;
    for (auto s : {a, b, c}) notes.records.push_back({s, 0});
    qv::Translator translator;
    translator.personal = &personal;
    qv::TranslationRows rows;
    translator.TranslateRange(notes, 0, notes.LastStroke(), 0, rows);
    EXPECT_EQ(rows.text[0], "^ing");
    EXPECT_EQ(rows.text[1], "[their|there]");
    // The cut is measured on the shown text: 5 characters of "[cap]", 42 of the entry and 3 dots
    // make 50. The stored form has 4 + 60 = 64 characters, and cutting that first could split a
    // command.
    EXPECT_EQ(rows.text[2], "[cap]" + std::string(42, 'x') + "...");
    EXPECT_EQ(qv::RowText("plain text stays"), "plain text stays");
    qv::UnloadBlockDictionary(personal);
}

}  // namespace

namespace {

// A dictionary as other CAT systems write one: their stroke spellings, formatting,
// conflicts, styles and dates. Nothing is dropped but the entry the report names.
TEST(DictionaryImport, ADictionaryOfEveryCaseKeepsAllButWhatTheReportNames) {
    // The strokes are spelled loosely on purpose, with a hyphen beside a vowel or star, and with
    // the number bar written either in front of the digits or after them.
    const std::string rtf =
        "{\\rtf1\\ansi{\\*\\cxrev100}\\cxdict{\\*\\cxsystem Another CAT}"
        "{\\stylesheet{\\s0 Normal;}{\\s1 Question;}{\\s2 Answer;}{\\s3 Colloquy;}}\r\n"
        "{\\*\\cxs SKWRAO-UPB}June{\\*\\cxsvatdictentrydate\\yr2019\\mo6\\da3}\r\n"
        "{\\*\\cxs A-UGT}August\r\n"
        "{\\*\\cxs PHA*-EU}May\r\n"
        "{\\*\\cxs #25-UBG}25th\r\n"
        "{\\*\\cxs 2#}two\r\n"
        "{\\*\\cxs PRE}pre\\cxds \r\n"
        "{\\*\\cxs -G}\\cxds ing\r\n"
        "{\\*\\cxs KPA}\\cxfc \r\n"
        "{\\*\\cxs HRO*ER}\\cxfl \r\n"
        "{\\*\\cxs TP-PL}{\\cxp. }\\cxfc \r\n"
        "{\\*\\cxs A*}{\\cxfing a}\r\n"
        "{\\*\\cxs PW*FPLT}{\\cxstit b}\r\n"
        "{\\*\\cxs PHR-S}Mr.\\~\r\n"
        "{\\*\\cxs KPRAEU}x\\_ray\r\n"
        "{\\*\\cxs STKPWHR-FPLT}\\par\\s1 Q.\\tab \r\n"
        "{\\*\\cxs STPH-FPLT}\\par\\s2 A.\\tab \r\n"
        "{\\*\\cxs SKHR-FPLT}\\par\\s3 THE COURT:\r\n"
        "{\\*\\cxs TPH-L}\\line \r\n"
        "{\\*\\cxs THR}{\\cxconf [{\\cxc their}|{\\cxc there}|{\\cxc they're}]}\r\n"
        "{\\*\\cxs PWRAEBG}RT-BREAK\r\n"
        "{\\*\\cxs XYZ}not steno\r\n"
        "}";
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    ASSERT_TRUE(qv::ReadRtfCreDictionary(rtf, entries, report, error)) << error;
    // The entry with the unreadable outline counts as read as well: 20 good ones and XYZ make 21.
    EXPECT_EQ(report.read, 21);
    EXPECT_EQ(report.badSteno, 1);
    ASSERT_EQ(report.reasons.size(), 1u);
    EXPECT_NE(report.reasons[0].find("XYZ"), std::string::npos);
    std::map<std::string, qv::ExchangeEntry> by;
    // The keys are in the program's own spelling: SKWRAO-UPB becomes SKWRAOUPB, #25-UBG becomes
    // 25UBG and 2# becomes 2, while TP-PL keeps its hyphen.
    for (const auto& e : entries) by[qv::FormatStenoOutline(e.strokes.data(), static_cast<int>(e.strokes.size()))] = e;
    // Twenty distinct keys show that no two spellings in the file fell together into one outline.
    EXPECT_EQ(by.size(), 20u);
    EXPECT_EQ(by["SKWRAOUPB"].text, "June");
    EXPECT_EQ(by["SKWRAOUPB"].firstUsed, qv::DayNumber(2019, 6, 3));
    EXPECT_EQ(by["AUGT"].text, "August");
    EXPECT_EQ(by["PHA*EU"].text, "May");
    EXPECT_EQ(by["25UBG"].text, "25th");
    EXPECT_EQ(by["2"].text, "two");
    EXPECT_EQ(by["PRE"].text, "{pre^}");
    EXPECT_EQ(by["-G"].text, "{^ing}");
    EXPECT_EQ(by["KPA"].text, "{-|}");
    EXPECT_EQ(by["HRO*ER"].text, "{>}");
    EXPECT_EQ(by["TP-PL"].text, "{.}{-|}");
    EXPECT_EQ(by["A*"].text, "{&a}");
    EXPECT_EQ(by["PW*FPLT"].text, "{:stitch:b}");
    EXPECT_EQ(by["PHR-S"].text, "Mr.\xA0");
    EXPECT_EQ(by["KPRAEU"].text, "x{:nb-hyphen}ray");
    EXPECT_EQ(by["STKPWHR-FPLT"].text, "{:par:Question}Q.{:tab}");
    EXPECT_EQ(by["STPH-FPLT"].text, "{:par:Answer}A.{:tab}");
    EXPECT_EQ(by["SKHR-FPLT"].text, "{:par:Colloquy}THE COURT:");
    EXPECT_EQ(by["TPH-L"].text, "{:line}");
    EXPECT_EQ(by["THR"].text, "{:conf:their|there|they're}");
    EXPECT_EQ(by["PWRAEBG"].text, "RT-BREAK");
    // What the pane shows for them.
    EXPECT_EQ(qv::ReadableText(by["STKPWHR-FPLT"].text), "\xB6Question Q.[tab]");
    EXPECT_EQ(qv::ReadableText(by["TP-PL"].text), ".[cap]");
    EXPECT_EQ(qv::ReadableText(by["THR"].text), "[their|there|they're]");
    EXPECT_EQ(qv::ReadableText(by["PWRAEBG"].text), "RT-BREAK");

    // Written out and read again: the same entries, texts and dates.
    qv::ExchangeReport out, back;
    std::string written = qv::WriteRtfCreDictionary(entries, out);
    // The writer is given the entries but not the style sheet they came from, so the style names
    // have to survive inside the {:par:...} texts for \sN to find them again on reading.
    EXPECT_NE(written.find("{\\s1 Question;}{\\s2 Answer;}{\\s3 Colloquy;}"), std::string::npos);
    std::vector<qv::ExchangeEntry> again;
    ASSERT_TRUE(qv::ReadRtfCreDictionary(written, again, back, error)) << error;
    ASSERT_EQ(again.size(), entries.size());
    // Entries are compared by index, so writing and reading back must also keep their order.
    for (size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(again[k].text, entries[k].text) << k;
        EXPECT_EQ(again[k].firstUsed, entries[k].firstUsed) << k;
        EXPECT_EQ(again[k].strokes, entries[k].strokes) << k;
    }
}

}  // namespace

namespace {

// A "\uN?" escape of a lone surrogate names no character: JSON keeps it as the text it
// is, so that the same escape is read back, and a lone surrogate from a JSON escape
// becomes the replacement character.
TEST(DictionaryText, LoneSurrogatesSurviveTheWayThroughJson) {
    // RTF gives code units as signed 16-bit numbers: -8326 + 65536 is 0xDF7A, the second half of a
    // surrogate pair with no first half before it. UTF-8 has no form for it, so the escape stays
    // as literal text.
    EXPECT_EQ(qv::DictTextToUtf8("x\\u-8326?y"), "x\\u-8326?y");
    EXPECT_EQ(qv::Utf8ToDictText(qv::DictTextToUtf8("x\\u-8326?y")), "x\\u-8326?y");
    // Here -10179 is 0xD83D and -8704 is 0xDE00, which together make the character U+1F600,
    // written as four UTF-8 bytes.
    EXPECT_EQ(qv::DictTextToUtf8("\\u-10179?\\u-8704?"), "\xF0\x9F\x98\x80");  // a whole pair is its character
    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    ASSERT_TRUE(qv::ReadJsonDictionary(R"({"KAT": "a\udf7ab"})", entries, report, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "a\\u-3?b");
}

}  // namespace
