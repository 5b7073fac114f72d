// The option table type on a small hand-made table: how its help is laid out and how its
// parser reads each kind of option, in both ways of telling a refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printcore/optiontable.h"
#include "tests/printcore/optiontabletesting.h"

namespace {

struct Line : qv::EditorWords {
    bool quiet = false;
    std::optional<bool> color;
    std::string name;
    int count = -1;
    int side = -1;

    bool operator==(const Line&) const = default;
};

qv::OptionRow<Line> Row(std::string name, qv::OptionArgument argument, std::vector<std::string> help,
                        std::function<void(Line&, const qv::OptionValue&)> apply) {
    qv::OptionRow<Line> r;
    r.name = std::move(name);
    r.argument = argument;
    r.help = std::move(help);
    r.apply = std::move(apply);
    return r;
}

qv::OptionTable<Line> Table(bool rowRefusals) {
    qv::OptionTable<Line> t;
    t.style.helpColumn = 16;
    t.style.switchSeparator = " / ";
    t.style.quoteUnknown = rowRefusals;
    t.style.rowRefusals = rowRefusals;
    t.before = "Usage: demo\n\n";
    qv::OptionRow<Line> job;
    job.name = "job=FILE";
    job.editorWord = true;
    job.help = {"the job"};
    qv::OptionRow<Line> quiet = Row("--quiet", qv::OptionArgument::None, {"say less", "and less"},
                                    [](Line& l, const qv::OptionValue&) { l.quiet = true; });
    quiet.aliases = {"-q"};
    qv::OptionRow<Line> color = Row("--color", qv::OptionArgument::None, {"in color"},
                                    [](Line& l, const qv::OptionValue& v) { l.color = v.on; });
    color.off = "--mono";
    qv::OptionRow<Line> name =
        Row("--name", qv::OptionArgument::NonEmpty, {}, [](Line& l, const qv::OptionValue& v) { l.name = v.text; });
    name.placeholder = "TEXT";
    name.refusal = "--name needs a name";
    qv::OptionRow<Line> count = Row("--count", qv::OptionArgument::Integer, {"even, 2 to 6"},
                                    [](Line& l, const qv::OptionValue& v) { l.count = static_cast<int>(v.number); });
    count.placeholder = "N";
    count.low = 2;
    count.high = 6;
    count.only = {2, 4, 6};
    count.refusal = "--count takes 2, 4 or 6";
    qv::OptionRow<Line> side = Row("--side", qv::OptionArgument::Choice, {"where"},
                                   [](Line& l, const qv::OptionValue& v) { l.side = static_cast<int>(v.number); });
    side.placeholder = "L|R";
    side.choices = {{"left", 1}, {"l", 1}, {"right", 2}};
    side.foldCase = true;
    side.refusal = "--side takes left or right";
    t.groups.push_back({"", {job, quiet, color}});
    t.groups.push_back({"Values:\n", {name, count, side}});
    t.after = "The end.\n";
    return t;
}

TEST(OptionTable, HelpLaysOutTheGroupsAndRows) {
    // The first help line stands beside the option column when two blanks fit before
    // the help column, else below it with the rest; groups are apart by a blank line.
    EXPECT_EQ(qv::OptionHelpText(Table(true)),
              "Usage: demo\n"
              "\n"
              "  job=FILE      the job\n"
              "  --quiet       say less\n"
              "                and less\n"
              "  --color / --mono\n"
              "                in color\n"
              "\n"
              "Values:\n"
              "  --name TEXT\n"
              "  --count N     even, 2 to 6\n"
              "  --side L|R    where\n"
              "\n"
              "The end.\n");
    // At the edge: a 14-column option leaves two blanks before the help column, a
    // 15-column one does not.
    qv::OptionTable<Line> edge = Table(true);
    edge.groups[1].rows[2].placeholder = "L|RRR";
    EXPECT_NE(qv::OptionHelpText(edge).find("\n  --side L|RRR  where\n"), std::string::npos);
    edge.groups[1].rows[2].placeholder = "L|RRRR";
    EXPECT_NE(qv::OptionHelpText(edge).find("\n  --side L|RRRR\n                where\n"), std::string::npos);
    // Without a text after the groups the help ends with the last row.
    edge.after.clear();
    const std::string help = qv::OptionHelpText(edge);
    EXPECT_TRUE(help.ends_with("\n                where\n")) << help;
}

TEST(OptionTable, ParsesEachKindOfOption) {
    const qv::OptionTable<Line> table = Table(true);
    Line l;
    std::string error;
    ASSERT_TRUE(qv::ParseOptionTable(
        table, {"-q", "job=A", "B", "--mono", "--name=x=y", "--count", "+4", "--side", "LEFT", "/PDF"}, l, error))
        << error;
    EXPECT_EQ(l.job, "A B");
    EXPECT_TRUE(l.pdfAtStart);
    EXPECT_TRUE(l.quiet);
    EXPECT_EQ(l.color, false);
    EXPECT_EQ(l.name, "x=y");  // the value runs from the first "="
    EXPECT_EQ(l.count, 4);
    EXPECT_EQ(l.side, 1);
    // The value after the name is taken whatever it looks like.
    ASSERT_TRUE(qv::ParseOptionTable(table, {"--name", "--quiet"}, l, error)) << error;
    EXPECT_EQ(l.name, "--quiet");
    EXPECT_FALSE(l.quiet);  // each parse starts from nothing
    // The editor word row documents what SplitEditorCommandLine takes; it is no option.
    EXPECT_FALSE(qv::ParseOptionTable(table, {"--job=FILE"}, l, error));
    EXPECT_EQ(error, "unknown option '--job=FILE'");
}

TEST(OptionTable, RefusalsInTheTablesWords) {
    struct Case {
        std::vector<std::string> words;
        const char* ownWords;  // rowRefusals, unknown options quoted
        const char* terse;
    };
    const Case cases[] = {
        {{"--loud"}, "unknown option '--loud'", "unknown option --loud"},
        {{"--quiet=1"}, "unknown option '--quiet=1'", "unknown option --quiet=1"},
        {{"-q=1"}, "unknown option '-q=1'", "unknown option -q=1"},
        {{"--mono=yes"}, "unknown option '--mono=yes'", "unknown option --mono=yes"},
        {{"--count", "3"}, "--count takes 2, 4 or 6", "bad value for --count: 3"},
        {{"--count=8"}, "--count takes 2, 4 or 6", "bad value for --count: 8"},
        {{"--count", "four"}, "--count takes 2, 4 or 6", "bad value for --count: four"},
        {{"--name="}, "--name needs a name", "bad value for --name: "},
        {{"--side", "middle"}, "--side takes left or right", "bad value for --side: middle"},
        {{"--quiet", "--count"}, "option --count needs a value", "option --count needs a value"},
    };
    for (const Case& c : cases) {
        for (bool own : {true, false}) {
            Line l;
            std::string error;
            EXPECT_FALSE(qv::ParseOptionTable(Table(own), c.words, l, error)) << c.words[0];
            EXPECT_EQ(error, own ? c.ownWords : c.terse);
        }
    }
}

// The row-by-row checks the print programs' tables pass hold for the hand-made table.
TEST(OptionTable, HandMadeTablePassesTheRowChecks) {
    for (bool own : {true, false}) {
        const qv::OptionTable<Line> table = Table(own);
        optiontest::ExpectEveryRowParses<Line>(table,
                                               [&table](const std::vector<std::string>& w, Line& l, std::string& e) {
                                                   return qv::ParseOptionTable(table, w, l, e);
                                               });
        optiontest::ExpectHelpNamesEveryRow(table, qv::OptionHelpText(table));
    }
    EXPECT_EQ(qv::OptionSpellings(Table(true)),
              (std::vector<std::string>{"--quiet", "-q", "--color", "--mono", "--name", "--count", "--side"}));
}

}  // namespace
