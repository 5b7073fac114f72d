// qvtool's command table: each command's usage line, usage message and switches come
// from its row; the built program tells each command's usage as its help lists it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvtool/tool.h"
#include "tests/support/testsupport.h"

namespace {

qvtool::ToolCommand Demo() {
    return {"demo",
            nullptr,
            "FILE",
            {{"inf", "FILE"}, {"replace"}, {"per", "FILE", true}},
            {{"all", nullptr, true}},
            "what demo prints"};
}

TEST(QvtoolCommandTable, UsageLineAndMessageComeFromTheRow) {
    EXPECT_EQ(Demo().Usage(), "demo FILE [--inf FILE] [--replace] --per FILE | demo --all");
    EXPECT_EQ(Demo().UsageMessage(), "usage: qvtool demo FILE [--inf FILE] [--replace] --per FILE | qvtool demo --all");
    const qvtool::ToolCommand bare{"printers", nullptr, "", {}, {}, ""};
    EXPECT_EQ(bare.Usage(), "printers");
    EXPECT_EQ(bare.UsageMessage(), "usage: qvtool printers");
}

TEST(QvtoolCommandTable, SwitchesOfTheRowTakeNoValue) {
    const qvtool::ToolCommand demo = Demo();
    qvtool::Args a;
    ASSERT_TRUE(a.Parse({"--replace", "F", "--inf", "I.INF", "--per=P", "--all", "G"}, demo));
    EXPECT_EQ(a.positional, (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(a.switches, (std::set<std::string>{"replace", "all"}));
    EXPECT_EQ(a.Get("inf"), "I.INF");
    EXPECT_EQ(a.Get("per"), "P");
    EXPECT_TRUE(a.OnlyOptionsOf(demo));
    // An option the usage does not name takes the next word, as it always has; the
    // commands that refuse one ask OnlyOptionsOf.
    qvtool::Args other;
    ASSERT_TRUE(other.Parse({"--colour", "red", "F"}, demo));
    EXPECT_EQ(other.Get("colour"), "red");
    EXPECT_EQ(other.positional, (std::vector<std::string>{"F"}));
    EXPECT_FALSE(other.OnlyOptionsOf(demo));
    // A switch written with "=" is an option with a value, which no switch takes.
    qvtool::Args written;
    ASSERT_TRUE(written.Parse({"--replace=1"}, demo));
    EXPECT_FALSE(written.OnlyOptionsOf(demo));
    // An option that takes a value refuses to end the command line.
    qvtool::Args cut;
    EXPECT_FALSE(cut.Parse({"F", "--inf"}, demo));
}

// Every command the help lists, called without its words, prints "usage: qvtool " and
// the usage the help lists (a second form again after "qvtool"), with exit code 2; ascii
// and rtf have always exited with 1. The usage list printed without a command is the
// help's list.
TEST(QvtoolCommandTable, EveryCommandTellsTheUsageItsHelpLists) {
    std::string help, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"--help"}, help, err), 0) << err;
    std::vector<std::string> usages;
    for (const std::string& line : qvtest::Lines(help))
        if (line.rfind("  qvtool ", 0) == 0) usages.push_back(line.substr(9));
    ASSERT_GE(usages.size(), 24u);
    std::string out, list;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {}, out, list), 2);
    std::string expected = "usage: qvtool COMMAND [ARGS]\ncommands:\n";
    for (const std::string& u : usages) expected += "  qvtool " + u + "\n";
    EXPECT_EQ(list, expected);
    for (const std::string& usage : usages) {
        const std::string name = usage.substr(0, usage.find(' '));
        SCOPED_TRACE(name);
        std::string message = "usage: qvtool " + usage;
        if (size_t bar = message.find(" | " + name + " "); bar != std::string::npos)
            message.replace(bar, 3, " | qvtool ");
        // printers takes no words: a stray one is its usage error.
        const std::vector<std::string> words = name == "printers" ? std::vector<std::string>{"stray"}
                                                                  : std::vector<std::string>{};
        std::vector<std::string> args{name};
        args.insert(args.end(), words.begin(), words.end());
        qvtest::TempDir dir;
        const int rc = qvtest::RunProgram("qvtool/qvtool", args, out, err, "", dir.path());
        EXPECT_EQ(rc, name == "ascii" || name == "rtf" ? 1 : 2);
        EXPECT_EQ(err, message + "\n");
        EXPECT_EQ(out, "");
    }
}

}  // namespace
