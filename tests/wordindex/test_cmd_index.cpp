// qvtool index: the exact listing of small generated transcripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/infofile.h"
#include "tests/support/testsupport.h"

namespace {

using qvtest::Lines;
using qvtest::RunProgram;

// The last line gets its break too, so a leading line can be cut off by its exact length, as is
// done with the .ZZ line further down.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Two volumes: pages 1-2, then the page number drops back to 1. The first line names
// the reporter (code AB) in a command line the index does not see.
std::string TwoVolumes() {
    // Dot commands take no line number: "Smith arrived" is 1.1 although it stands second here.
    // After .PA the NASA line is 2.1, and .PN 1 before the next .PA makes the last line page 1
    // again, listed as Vol. 2 - 1.1.
    return CrLf({".ZZ RC=AB", "Smith arrived at 9 o'clock.", "The witness, Dr. Smith, said \"yes\".", ".PA",
                 "NASA called; Smith answered.", ".PN 1", ".PA", "Smith again, and NASA."});
}

// Each test gets its own directory with the transcript, AB.INF and an empty common-word list. The
// program runs in that directory, so a test can add files there for it to find.
class ToolIndex : public ::testing::Test {
protected:
    qvtest::TempDir dir;
    std::string transcript;
    std::string inf;
    std::string noCommon;

    void SetUp() override {
        transcript = dir.Write("job.txt", TwoVolumes());
        // The explicit size keeps zero bytes in the record, at which a plain C string would end.
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        inf = dir.Write("AB.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
        // An empty list leaves no word out, which is why "and", "at" and "The" appear in the first
        // listing.
        noCommon = dir.Write("empty.wds", "");
    }

    std::vector<std::string> Run(const std::vector<std::string>& args, int expectedRc = 0) {
        std::vector<std::string> all{"index"};
        all.insert(all.end(), args.begin(), args.end());
        std::string out, err;
        int rc = RunProgram("qvtool/qvtool", all, out, err, "", dir.path());
        // ASSERT cannot be used in a function that returns a value, so a wrong exit code is only
        // recorded and the output still goes back to the test.
        EXPECT_EQ(rc, expectedRc) << err;
        return Lines(out);
    }
};

TEST_F(ToolIndex, CondensedListingOfTwoVolumes) {
    EXPECT_EQ(Run({transcript, "--inf", inf, "--common", noCommon}),
              (std::vector<std::string>{
                  "9",
                  "9 - Vol. 1 - 1.1",
                  "A",
                  "again - Vol. 2 - 1.1",
                  "and - Vol. 2 - 1.1",
                  "answered - Vol. 1 - 2.1",
                  "arrived - Vol. 1 - 1.1",
                  "at - Vol. 1 - 1.1",
                  "C",
                  "called - Vol. 1 - 2.1",
                  "D",
                  "Dr - Vol. 1 - 1.2",
                  "N",
                  "NASA [2] Vol. 1 - 2.1, Vol. 2 - 1.1",
                  "O",
                  "o'clock - Vol. 1 - 1.1",
                  "S",
                  "said - Vol. 1 - 1.2",
                  "Smith [4] Vol. 1 - 1.1, 1.2, 2.1, Vol. 2 - 1.1",
                  "T",
                  "The - Vol. 1 - 1.2",
                  "W",
                  "witness - Vol. 1 - 1.2",
                  "Y",
                  "yes - Vol. 1 - 1.2",
              }));
}

TEST_F(ToolIndex, FullPageStyleWithCommonWords) {
    // Case does not matter in the list: "the" removes "The" and "AND" removes "and". Heading T
    // goes with its only word, while S stays for Smith.
    std::string common = dir.Write("mine.wds", "the\r\nAND\r\nat\r\nsaid\r\n");
    EXPECT_EQ(Run({transcript, "--inf", inf, "--common", common, "--style", "fullpage"}),
              (std::vector<std::string>{
                  "9",
                  "9 - Vol. 1 - 1:1",
                  "A",
                  "again - Vol. 2 - 1:1",
                  "answered - Vol. 1 - 2:1",
                  "arrived - Vol. 1 - 1:1",
                  "C",
                  "called - Vol. 1 - 2:1",
                  "D",
                  "Dr - Vol. 1 - 1:2",
                  "N",
                  "NASA [2] Vol. 1 - 2:1, Vol. 2 - 1:1",
                  "O",
                  "o'clock - Vol. 1 - 1:1",
                  "S",
                  "Smith [4] Vol. 1 - 1:1, 1:2, 2:1, Vol. 2 - 1:1",
                  "W",
                  "witness - Vol. 1 - 1:2",
                  "Y",
                  "yes - Vol. 1 - 1:2",
              }));
}

TEST_F(ToolIndex, FindsInformationFileAndCommonWordsLikeThePrintPrograms) {
    // The reporter code finds AB.INF beside the transcript; common.wds in the current
    // directory is the list.
    dir.Write("common.wds", "the\nand\nat\nsaid\nwitness\nyes\n");
    std::vector<std::string> out = Run({transcript});
    // back() on an empty vector is undefined, so the test must stop here if nothing was printed.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "Smith [4] Vol. 1 - 1.1, 1.2, 2.1, Vol. 2 - 1.1");
    // The full listing has 25 lines; the six common words and the headings T, W and Y, left
    // without words, take away nine.
    EXPECT_EQ(out.size(), 16u);

    // Without an information file the print programs see a single volume, and their
    // stand-in record sets single spacing: two text lines share each numbered line.
    std::string plain = dir.Write("plain.txt", TwoVolumes().substr(std::string(".ZZ RC=AB\r\n").size()));
    // Without the .ZZ line AB.INF is not picked up, though it lies in the same directory. The
    // first two sentences now both fall on 1.1, and the restarted page 1 gets no volume mark.
    out = Run({plain});
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "Smith [4] 1.1, 1.1, 2.1, 1.1");
}

TEST_F(ToolIndex, Refusals) {
    Run({dir / "missing.txt"}, 1);
    Run({transcript, "--style", "wide"}, 2);  // usage errors exit 2
    Run({transcript, "--inf", dir / "none.INF"}, 1);
    // The index itself takes a missing common-word file as an empty list, but a path given with
    // --common has to exist.
    Run({transcript, "--common", dir / "none.wds"}, 1);
    Run({transcript, "--colour", "red"}, 2);
    Run({}, 2);
}

// Lines are indexed as the print programs print them: no attribute byte inside a word,
// and redacted passages masked unless --print-redacted.
TEST_F(ToolIndex, WordsAsPrintedWithRedactionsMasked) {
    // The literal is split after \x13 because the "a" of "ally" is a hex digit and would be read
    // as part of the escape.
    std::string job = dir.Write("attrs.txt", CrLf({".ZZ RC=AB",
                                                   "the Titanic\x09's bell rang re\x13"
                                                   "ally",
                                                   "vault in <re>Zurich<re> and \x0B"
                                                   "Geneva\x0B",
                                                   "Titanic's crew"}));
    auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    };
    std::string masked = joined(Run({job, "--inf", inf, "--common", noCommon}));
    EXPECT_NE(masked.find("Titanic's [2] 1.1, 1.3"), std::string::npos) << masked;
    EXPECT_NE(masked.find("really - 1.1"), std::string::npos) << masked;
    // Both spellings are searched because the capitals shown depend on how a word was written;
    // "\t" is the \x09 byte from the first line.
    for (const char* leak : {"Zurich", "zurich", "Geneva", "geneva", "\t", "\x13"})
        EXPECT_EQ(masked.find(leak), std::string::npos) << leak;
    std::string clear = joined(Run({job, "--inf", inf, "--common", noCommon, "--print-redacted"}));
    EXPECT_NE(clear.find("Zurich - 1.2"), std::string::npos) << clear;
    EXPECT_NE(clear.find("Geneva - 1.2"), std::string::npos) << clear;
}

}  // namespace
