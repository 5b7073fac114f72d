#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "condensed/commandline.h"

namespace {

TEST(TessalinCommandLine, MarkersAndJobPath) {
    qv::TessalinCommandLine cl;
    std::string err;
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"/PDF", "nopost", "job=/data/my", "job.wrk"}, cl, err));
    EXPECT_TRUE(cl.hasJob);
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
    EXPECT_EQ(cl.job, "My Job.WRK");
    EXPECT_TRUE(cl.noPost);
    EXPECT_EQ(*cl.options.pagesPerSide, 2);

    ASSERT_TRUE(qv::ParseTessalinCommandLine({}, cl, err));
    EXPECT_FALSE(cl.hasJob);
    EXPECT_FALSE(cl.pdfAtStart);
    EXPECT_FALSE(cl.noPost);
}

TEST(TessalinCommandLine, BatchOptionsAreTakenOutWhereverTheyStand) {
    qv::TessalinCommandLine cl;
    std::string err;
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"--batch", "job=SMITH.WRK", "--pages-per-side", "8", "--order=top-to-bottom",
                                              "--bind", "left", "--index", "only", "--begin-page", "120", "--notes",
                                              "--pdf-name", "out/smith", "--record", "ops.jsonl", "--header",
                                              "CONDENSED COPY"},
                                             cl, err))
        << err;
    EXPECT_TRUE(cl.batch);
    EXPECT_EQ(cl.job, "SMITH.WRK");
    EXPECT_EQ(cl.recordFile, "ops.jsonl");
    EXPECT_EQ(*cl.options.pagesPerSide, 8);
    EXPECT_EQ(*cl.options.pageOrder, 'T');
    EXPECT_EQ(*cl.options.bindAt, 'L');
    EXPECT_EQ(*cl.options.wordIndex, 'O');
    EXPECT_EQ(*cl.options.beginPageNumber, 120);
    EXPECT_TRUE(*cl.options.withNotes);
    EXPECT_EQ(*cl.options.pdfName, "out/smith");
    EXPECT_TRUE(*cl.options.pdf);
    EXPECT_EQ(*cl.options.header, "CONDENSED COPY");
    EXPECT_FALSE(cl.options.copies.has_value());
}

TEST(TessalinCommandLine, RefusesUnknownOptionsAndBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"}, {"--pages-per-side", "5"}, {"--copies", "0"}, {"--index", "maybe"}, {"--record"},
        {"--bind=middle"}, {"--notes=1"}, {"SMITH.WRK", "OTHER.WRK"}};
    for (const auto& words : bad) {
        qv::TessalinCommandLine cl;
        std::string err;
        EXPECT_FALSE(qv::ParseTessalinCommandLine(words, cl, err)) << words[0];
        EXPECT_FALSE(err.empty());
    }
}

// Every option the parser takes (read from its own tables) is named in the help text
// as a whole word, and the parser takes every option named there.
TEST(TessalinCommandLine, HelpNamesEveryDialogOption) {
    const std::string help = qv::TessalinHelpText();
    const std::vector<std::string> names = qv::TessalinOptionNames();
    ASSERT_GT(names.size(), 40u);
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
    for (const std::string& name : names) EXPECT_TRUE(named(name)) << name << " is not in the help text";
    // The other way: every option a help line starts with ("  --notes, --no-notes  ...")
    // is taken.
    size_t listed = 0;
    for (size_t start = 0; start < help.size();) {
        size_t end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        std::string line = help.substr(start, end - start);
        start = end + 1;
        if (line.rfind("  --", 0) != 0) continue;
        // The option column ends at the first run of two blanks after the names.
        line = line.substr(2, line.find("  ", 2) == std::string::npos ? std::string::npos : line.find("  ", 2) - 2);
        for (size_t at = 0; at < line.size();) {
            size_t comma = line.find(", ", at);
            std::string part = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            std::string word = part.substr(0, part.find(' '));
            EXPECT_NE(std::find(names.begin(), names.end(), word), names.end()) << word << " is named but not taken";
            ++listed;
            at = comma == std::string::npos ? line.size() : comma + 2;
        }
    }
    EXPECT_EQ(listed, names.size()) << "each option has one help line entry";
    // The editing program's words the help names are taken too.
    qv::TessalinCommandLine cl;
    std::string error;
    EXPECT_TRUE(qv::ParseTessalinCommandLine({"job=SMITH.WRK", "/PDF", "nopost"}, cl, error)) << error;
}

// The PDF Options' "PDF for filing (PDF/A)" in --batch.
TEST(TessalinCommandLine, FilingCopyOption) {
    for (const auto& [word, value] : {std::pair{"--filing-copy", true}, std::pair{"--no-filing-copy", false}}) {
        qv::TessalinCommandLine cl;
        std::string error;
        ASSERT_TRUE(qv::ParseTessalinCommandLine({"--batch", word, "job=SMITH.WRK"}, cl, error)) << error;
        ASSERT_TRUE(cl.options.filingCopy.has_value()) << word;
        EXPECT_EQ(*cl.options.filingCopy, value) << word;
    }
    qv::TessalinCommandLine cl;
    std::string error;
    ASSERT_TRUE(qv::ParseTessalinCommandLine({"--batch", "job=SMITH.WRK"}, cl, error)) << error;
    EXPECT_FALSE(cl.options.filingCopy.has_value());
}

}  // namespace
