// qvtool sample: the installed way to the sample job. It writes the same job as the
// build tree's makesample, makes its directory, never overwrites a reporter's files
// without --replace, and tells what it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/json.h"
#include "tests/support/testsupport.h"

namespace {

// The order is part of the test: the tool's JSON list is compared with this one entry by entry. A
// file added to the sample job must be added here at the same place.
const char* const kJobFiles[] = {"SMITH.WRK",  "RJONES.INF", "QUORVANT.DAT", "common.wds", "SMITH.NOT",
                                 "RJONES.PER", "SMITH.JOB",  "SMITH.WAV",    "SMITH.TIM",  "SMITH.AVS"};

TEST(QvtoolSample, WritesTheSameJobAsMakesampleIntoANewDirectory) {
    qvtest::TempDir dir;
    std::string out, err;
    // Neither "new" nor "job" exists yet, so the tool has to make both levels.
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"sample", dir / "new/job"}, out, err), 0) << err;
    // Checked here because the next run reuses err.
    EXPECT_EQ(err, "");
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir / "built"}, out, err), 0) << err;
    for (const char* f : kJobFiles) {
        ASSERT_TRUE(qv::FileExists(dir / ("new/job/" + std::string(f)))) << f;
        // The contents are compared as a whole, so the two programs must stay in step: a change to
        // the sample job in one of them alone fails here.
        EXPECT_EQ(qvtest::ReadFile(dir / ("new/job/" + std::string(f))),
                  qvtest::ReadFile(dir / ("built/" + std::string(f))))
            << f;
    }
}

TEST(QvtoolSample, TellsWhatItWroteAsOneJsonObject) {
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"sample", dir / "job"}, out, err), 0) << err;
    std::vector<std::string> lines = qvtest::Lines(out);
    // The whole answer must be a single line, so that a calling program can read one line and
    // parse it.
    ASSERT_EQ(lines.size(), 1u) << out;
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(lines[0], v)) << lines[0];
    EXPECT_EQ(v.StringOr("directory", ""), dir / "job");
    const qv::JsonValue* recording = v.Find("recording");
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(recording->boolean);
    const qv::JsonValue* files = v.Find("files");
    ASSERT_NE(files, nullptr);
    std::vector<std::string> names;
    for (const auto& item : files->items) names.push_back(item.string);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kJobFiles), std::end(kJobFiles)));
}

TEST(QvtoolSample, AReportersOwnFilesAreKeptWithoutReplace) {
    qvtest::TempDir dir;
    // The reporter's current job and common word list, in other letters' case.
    dir.Write("quorvant.dat", "jones.wrk kdoe\r\n");
    // Neither name matches the spelling in kJobFiles, QUORVANT.DAT and common.wds. On a file
    // system that tells case apart they would not collide, so the tool must look for existing
    // files without regard to case.
    dir.Write("COMMON.WDS", "mine\r\n");
    std::string out, err;
    // Exit code 1 is a refusal to overwrite, while 2 below is a wrong command line.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"sample", dir.path()}, out, err), 1);
    EXPECT_NE(err.find("quorvant.dat exists"), std::string::npos) << err;
    EXPECT_NE(err.find("--replace"), std::string::npos) << err;
    EXPECT_EQ(qvtest::ReadFile(dir / "quorvant.dat"), "jones.wrk kdoe\r\n");
    EXPECT_EQ(qvtest::ReadFile(dir / "COMMON.WDS"), "mine\r\n");
    // SMITH.WRK comes first in the list and QUORVANT.DAT third, so a tool that checked each file
    // just before writing it would already have left this one behind. All the checks have to come
    // before the first write.
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.WRK")) << "nothing is written when one file is refused";

    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"sample", dir.path(), "--replace"}, out, err), 0) << err;
    EXPECT_TRUE(qv::FileExists(dir / "SMITH.WRK"));
}

TEST(QvtoolSample, UsageErrors) {
    qvtest::TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sample"}, std::vector<std::string>{"sample", "a", "b"}}) {
        std::string out, err;
        // Run from the temporary directory, so that the relative names "a" and "b" would land
        // there if the tool took one of them as its target.
        EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", args, out, err, "", dir.path()), 2);
        EXPECT_NE(err.find("qvtool sample DIRECTORY"), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
}

TEST(Makesample, HelpMakesNoFolderCalledHelp) {
    qvtest::TempDir dir;
    std::string out, err;
    // A word beginning with dashes must not be taken for DIRECTORY. Help is asked for, so it goes
    // to standard output with code 0, while the unknown option further down gives 2, and neither
    // may create a folder.
    EXPECT_EQ(qvtest::RunProgram("samples/makesample", {"--help"}, out, err, "", dir.path()), 0);
    EXPECT_NE(out.find("Usage: makesample DIRECTORY"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "--help"));
    EXPECT_EQ(qvtest::RunProgram("samples/makesample", {"--bogus"}, out, err, "", dir.path()), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "--bogus"));
}

}  // namespace
