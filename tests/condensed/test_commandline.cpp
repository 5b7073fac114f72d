/*
 * Checks how tessalin's words on the command line become a TessalinCommandLine: the job's path,
 * the editing program's words such as /PDF and nopost, and the options with dashes. Many tests
 * give ParseTessalinCommandLine a list of words and read the plain flags and the options, which
 * hold no value when they were not given. A refusal is a false return with its message in the
 * error string. Other tests walk the option table and hold the parser and the help text to it, so
 * a row added to the table is checked here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "condensed/commandline.h"
#include "tests/printcore/optiontabletesting.h"

namespace {

TEST(TessalinCommandLine, MarkersAndJobPath) {
    qv::TessalinCommandLine cl;
    std::string err;
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"/PDF", "nopost", "job=/data/my", "job.wrk"}, cl, err));
    EXPECT_TRUE(cl.hasJob);
    // The words after job= are joined with one blank until a switch follows, so a path with blanks
    // that was split into words comes back whole.
    EXPECT_EQ(cl.job, "/data/my job.wrk");  // the rest of the command line
    EXPECT_TRUE(cl.pdfAtStart);
    EXPECT_TRUE(cl.noPost);
    EXPECT_FALSE(cl.batch);

    // The switches after the name are switches, not part of it.
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"job=X.WRK", "/PDF", "--batch"}, cl, err)) << err;
    EXPECT_EQ(cl.job, "X.WRK");
    EXPECT_TRUE(cl.pdfAtStart);
    EXPECT_TRUE(cl.batch);
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"job=My", "Job.WRK", "nopost", "--pages-per-side", "2"}, cl, err)) << err;
    // The word nopost ends the name although it has no dash.
    EXPECT_EQ(cl.job, "My Job.WRK");
    EXPECT_TRUE(cl.noPost);
    EXPECT_EQ(*cl.options.pagesPerSide, 2);

    ASSERT_TRUE(qv::ParseTessalinCommandLine({}, cl, err));
    // cl still holds the job and nopost of the parse before. An empty command line has to clear
    // them, so each parse starts from a fresh result.
    EXPECT_FALSE(cl.hasJob);
    EXPECT_FALSE(cl.pdfAtStart);
    EXPECT_FALSE(cl.noPost);
}

TEST(TessalinCommandLine, BatchOptionsAreTakenOutWhereverTheyStand) {
    qv::TessalinCommandLine cl;
    std::string err;
    // A value may follow as the next word or after an equals sign; both forms are mixed here,
    // before and after the job.
    ASSERT_TRUE(
        qv::ParseTessalinCommandLine({"--batch", "job=SMITH.WRK", "--pages-per-side", "8", "--order=top-to-bottom",
                                      "--bind", "left", "--index", "only", "--begin-page", "120", "--notes",
                                      "--pdf-name", "out/smith", "--record", "ops.jsonl", "--header", "CONDENSED COPY"},
                                     cl, err))
        << err;
    EXPECT_TRUE(cl.batch);
    EXPECT_EQ(cl.job, "SMITH.WRK");
    EXPECT_EQ(cl.recordFile, "ops.jsonl");
    EXPECT_EQ(*cl.options.pagesPerSide, 8);
    // The words are kept as one capital letter: top-to-bottom as T, left as L, only as O.
    EXPECT_EQ(*cl.options.pageOrder, 'T');
    EXPECT_EQ(*cl.options.bindAt, 'L');
    EXPECT_EQ(*cl.options.wordIndex, 'O');
    EXPECT_EQ(*cl.options.beginPageNumber, 120);
    EXPECT_TRUE(*cl.options.withNotes);
    EXPECT_EQ(*cl.options.pdfName, "out/smith");
    // There is no --pdf among the words; the PDF name alone turns the output on.
    EXPECT_TRUE(*cl.options.pdf);
    EXPECT_EQ(*cl.options.header, "CONDENSED COPY");
    EXPECT_FALSE(cl.options.copies.has_value());
}

TEST(TessalinCommandLine, RefusesUnknownOptionsAndBadValues) {
    // These cover an unknown name, values outside the allowed ones, a missing value, a value given
    // to a switch that takes none, and a second transcript.
    const std::vector<std::vector<std::string>> bad = {{"--frobnicate"},  {"--pages-per-side", "5"},
                                                       {"--copies", "0"}, {"--index", "maybe"},
                                                       {"--record"},      {"--bind=middle"},
                                                       {"--notes=1"},     {"SMITH.WRK", "OTHER.WRK"}};
    for (const auto& words : bad) {
        qv::TessalinCommandLine cl;
        std::string err;
        EXPECT_FALSE(qv::ParseTessalinCommandLine(words, cl, err)) << words[0];
        EXPECT_FALSE(err.empty());
    }
}

// The help text is made from the option table: each row is named at the start of a line
// with its help lines, every option a help line names is a row's, and every spelling the
// parser takes but "-h" is named in the help as a whole word.
TEST(TessalinCommandLine, HelpNamesEveryDialogOption) {
    const qv::OptionTable<qv::TessalinCommandLine> table = qv::TessalinOptionTable();
    const std::string help = qv::TessalinHelpText();
    ASSERT_GT(table.Rows().size(), 30u);
    optiontest::ExpectHelpNamesEveryRow(table, help);
    // Looks for the name as a whole word, so that a longer option such as --pdf-name does not
    // count for --pdf. A find that fails this goes on to the next place, and the start and end of
    // the text count as blanks.
    auto named = [&](const std::string& name) {
        for (size_t at = help.find(name); at != std::string::npos; at = help.find(name, at + 1)) {
            const char before = at == 0 ? ' ' : help[at - 1];
            const char after = at + name.size() < help.size() ? help[at + name.size()] : ' ';
            const bool wordBefore = before == ' ' || before == '\n' || before == '(';
            const bool wordAfter = after == ' ' || after == ',' || after == '\n' || after == ')';
            if (wordBefore && wordAfter) return true;
        }
        return false;
    };
    for (const qv::OptionRow<qv::TessalinCommandLine>* row : table.Rows()) {
        // The editing program's words are not looked up by name; the parses at the end of the test
        // try them.
        if (row->editorWord) continue;
        EXPECT_TRUE(named(row->name)) << row->name << " is not in the help text";
        if (!row->off.empty()) {
            EXPECT_TRUE(named(row->off)) << row->off << " is not in the help text";
        }
    }
    // The editing program's words the help names are taken too.
    qv::TessalinCommandLine cl;
    std::string error;
    EXPECT_TRUE(qv::ParseTessalinCommandLine({"job=SMITH.WRK", "/PDF", "nopost"}, cl, error)) << error;
    // A file name without job= is taken as well, as long as it is the only one.
    EXPECT_TRUE(qv::ParseTessalinCommandLine({"SMITH.WRK"}, cl, error)) << error;
}

// Each row of the table is taken with its spellings and values and refuses bad values
// with "bad value for NAME: VALUE".
TEST(TessalinCommandLine, EveryOptionOfTheTableParses) {
    optiontest::ExpectEveryRowParses<qv::TessalinCommandLine>(qv::TessalinOptionTable(), qv::ParseTessalinCommandLine);
}

// The words tessalin has always refused with, and what a few options make of their values.
TEST(TessalinCommandLine, RefusalsAndValuesAsBefore) {
    // The messages tell the cases apart: a switch given a value is an unknown option, an empty
    // value is a bad value, and a missing value has a message of its own.
    optiontest::ExpectRefusals<qv::TessalinCommandLine>(
        qv::ParseTessalinCommandLine,
        {
            {{"--frobnicate"}, "unknown option --frobnicate"},
            {{"--batch=1"}, "unknown option --batch=1"},
            {{"--notes=1"}, "unknown option --notes=1"},
            {{"-x"}, "unknown option -x"},
            {{"--copies", "0"}, "bad value for --copies: 0"},
            {{"--pages-per-side=5"}, "bad value for --pages-per-side: 5"},
            {{"--bind=middle"}, "bad value for --bind: middle"},
            {{"--record="}, "bad value for --record: "},
            {{"--printer", ""}, "bad value for --printer: "},
            {{"--split-mb", "100001"}, "bad value for --split-mb: 100001"},
            {{"--record"}, "option --record needs a value"},
            {{"SMITH.WRK", "OTHER.WRK"}, "unexpected argument 'OTHER.WRK' (the transcript follows job=)"},
        });
    qv::TessalinCommandLine cl;
    std::string error;
    // Words are taken in either case and in short form, and +6 is read as 6. The 100000 for
    // --split-mb is the highest value taken, since 100001 is refused above.
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"--order", "T", "--bind=Left", "--index", "WITHOUT", "--pages-per-side",
                                              "+6", "--split-mb", "100000", "--copies", "40000", "--letter",
                                              "--keep-header-text", "-h"},
                                             cl, error))
        << error;
    EXPECT_EQ(*cl.options.pageOrder, 'T');
    EXPECT_EQ(*cl.options.bindAt, 'L');
    EXPECT_EQ(*cl.options.wordIndex, 'N');
    EXPECT_EQ(*cl.options.pagesPerSide, 6);
    EXPECT_EQ(*cl.options.splitMegabytes, 100000);
    EXPECT_EQ(*cl.options.copies, 40000);
    // --letter and --keep-header-text store false, which is different from leaving the option
    // without a value.
    EXPECT_FALSE(*cl.options.legalPaper);
    EXPECT_FALSE(*cl.options.removeHeaderText);
    EXPECT_TRUE(cl.help);
    // A PDF name turns PDF output on, even after --no-pdf.
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"--pdf-name=out", "--no-pdf"}, cl, error)) << error;
    EXPECT_TRUE(*cl.options.pdf);
}

// The PDF Options' "PDF for filing (PDF/A)" in --batch.
TEST(TessalinCommandLine, FilingCopyOption) {
    for (const auto& [word, value] : {std::pair{"--filing-copy", true}, std::pair{"--no-filing-copy", false}}) {
        qv::TessalinCommandLine cl;
        std::string error;
        ASSERT_TRUE(qv::ParseTessalinCommandLine({"--batch", word, "job=SMITH.WRK"}, cl, error)) << error;
        // Checked before the value is read, because an option that was not given is empty and not
        // false.
        ASSERT_TRUE(cl.options.filingCopy.has_value()) << word;
        EXPECT_EQ(*cl.options.filingCopy, value) << word;
    }
    qv::TessalinCommandLine cl;
    std::string error;
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"--batch", "job=SMITH.WRK"}, cl, error)) << error;
    EXPECT_FALSE(cl.options.filingCopy.has_value());
}

}  // namespace
