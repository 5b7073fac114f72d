#include <gtest/gtest.h>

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

TEST(TessalinCommandLine, HelpNamesEveryDialogOption) {
    std::string help = qv::TessalinHelpText();
    for (const char* name : {"--pages-per-side", "--order", "--bind", "--notes", "--landscape", "--legal", "--index",
                             "--begin-page", "--header", "--footer", "--remove-header-text", "--time-stamps",
                             "--upper-case", "--redacted", "--format-quotes", "--font-auto-size", "--rough-draft",
                             "--pages", "--volume", "--copies", "--printer", "--pdf-name", "--sign", "--record",
                             "--batch", "job=", "--filing-copy", "--no-filing-copy"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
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
