// Checks every print program's option table passes, row by row: its parser takes each
// row's spellings and values and refuses bad values with the table's words, and its
// --help names each row with its help lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "printcore/optiontable.h"

namespace optiontest {

template <class Line>
using Parse = std::function<bool(const std::vector<std::string>&, Line&, std::string&)>;

// Arguments a row must take, and ones it must refuse, made from its kind.
inline std::vector<std::string> ValidArguments(const qv::OptionSpec& row) {
    switch (row.argument) {
        case qv::OptionArgument::None: return {};
        case qv::OptionArgument::Text: return {"x", "", "with blanks", "--looks-like-an-option"};
        case qv::OptionArgument::NonEmpty: return {"x", "with blanks"};
        case qv::OptionArgument::Integer: {
            std::vector<std::string> valid;
            if (row.only.empty()) {
                valid = {std::to_string(row.low), std::to_string(row.high), "+" + std::to_string(row.low)};
            } else {
                for (int64_t n : row.only) valid.push_back(std::to_string(n));
            }
            return valid;
        }
        case qv::OptionArgument::Choice: {
            std::vector<std::string> valid;
            for (const qv::OptionChoice& c : row.choices) {
                valid.push_back(c.word);
                if (row.foldCase) valid.push_back(qv::AsciiUpper(c.word));
            }
            return valid;
        }
    }
    return {};
}

inline std::vector<std::string> InvalidArguments(const qv::OptionSpec& row) {
    switch (row.argument) {
        case qv::OptionArgument::None:
        case qv::OptionArgument::Text: return {};
        case qv::OptionArgument::NonEmpty: return {""};
        case qv::OptionArgument::Integer: {
            std::vector<std::string> invalid = {
                std::to_string(row.low - 1),  std::to_string(row.high + 1), "x", "", "1x",
                " " + std::to_string(row.low)};
            for (int64_t n = row.low; n <= row.high && !row.only.empty() && row.high - row.low < 1000; ++n)
                if (std::find(row.only.begin(), row.only.end(), n) == row.only.end())
                    invalid.push_back(std::to_string(n));
            return invalid;
        }
        case qv::OptionArgument::Choice: {
            std::vector<std::string> invalid = {"no-such-choice", ""};
            if (!row.foldCase)
                for (const qv::OptionChoice& c : row.choices)
                    if (qv::AsciiUpper(c.word) != c.word) invalid.push_back(qv::AsciiUpper(c.word));
            return invalid;
        }
    }
    return {};
}

// What the parser makes of one option (and its value) alone.
template <class Line>
Line ParsedAlone(const Parse<Line>& parse, const std::vector<std::string>& words) {
    Line line;
    std::string error;
    EXPECT_TRUE(parse(words, line, error)) << words[0] << ": " << error;
    EXPECT_EQ(error, "") << words[0];
    return line;
}

// Words a program refuses, and the message it has always refused them with.
struct Refusal {
    std::vector<std::string> words;
    const char* error;
};

template <class Line>
void ExpectRefusals(const Parse<Line>& parse, const std::vector<Refusal>& refusals) {
    for (const Refusal& r : refusals) {
        Line line;
        std::string error;
        EXPECT_FALSE(parse(r.words, line, error)) << r.words[0];
        EXPECT_EQ(error, r.error);
    }
}

// Each row is taken with each of its spellings and valid values, in both value forms, and
// does something no other row does; a bad value, a missing one and "=VALUE" after an option
// that takes none are refused with the table's words.
template <class Line>
void ExpectEveryRowParses(const qv::OptionTable<Line>& table, const Parse<Line>& parse) {
    const Line nothing{};
    std::vector<std::pair<std::string, Line>> effects;  // one per row: what its first spelling does
    std::set<std::string> spellings;
    for (const qv::OptionRow<Line>* row : table.Rows()) {
        SCOPED_TRACE(row->name);
        if (row->editorWord) {
            EXPECT_FALSE(row->apply) << "an editor word is taken by SplitEditorCommandLine, not the table";
            continue;
        }
        ASSERT_TRUE(row->apply);
        for (const std::string& s : row->Spellings()) EXPECT_TRUE(spellings.insert(s).second) << s << " twice";
        if (row->argument == qv::OptionArgument::None) {
            const Line on = ParsedAlone(parse, {row->name});
            EXPECT_FALSE(on == nothing) << row->name << " changes nothing";
            for (const std::string& alias : row->aliases) EXPECT_TRUE(ParsedAlone(parse, {alias}) == on) << alias;
            if (!row->off.empty()) {
                const Line off = ParsedAlone(parse, {row->off});
                EXPECT_FALSE(off == nothing) << row->off << " changes nothing";
                EXPECT_FALSE(off == on) << row->off << " does what " << row->name << " does";
            }
            for (const std::string& s : row->Spellings()) {
                Line line;
                std::string error;
                EXPECT_FALSE(parse({s + "=1"}, line, error)) << s;
                const std::string word = s + "=1";
                EXPECT_EQ(error, table.style.quoteUnknown ? "unknown option '" + word + "'" : "unknown option " + word);
            }
            effects.emplace_back(row->name, on);
            continue;
        }
        const std::vector<std::string> valid = ValidArguments(*row);
        ASSERT_FALSE(valid.empty());
        for (const std::string& v : valid) {
            const Line apart = ParsedAlone(parse, {row->name, v});
            EXPECT_FALSE(apart == nothing) << row->name << " " << v << " changes nothing";
            EXPECT_TRUE(ParsedAlone(parse, {row->name + "=" + v}) == apart) << row->name << "=" << v;
        }
        effects.emplace_back(row->name, ParsedAlone(parse, {row->name, valid.front()}));
        for (const std::string& v : InvalidArguments(*row)) {
            Line line;
            std::string error;
            EXPECT_FALSE(parse({row->name, v}, line, error)) << row->name << " took '" << v << "'";
            const std::string told = table.style.rowRefusals ? row->refusal : "bad value for " + row->name + ": " + v;
            EXPECT_EQ(error, told) << row->name << " '" << v << "'";
            EXPECT_FALSE(error.empty());
            EXPECT_FALSE(parse({row->name + "=" + v}, line, error)) << row->name << "=" << v;
            EXPECT_EQ(error, told);
        }
        Line line;
        std::string error;
        EXPECT_FALSE(parse({row->name}, line, error));
        EXPECT_EQ(error, "option " + row->name + " needs a value");
    }
    // No two rows have one effect (a row copied with the field of another).
    for (size_t a = 0; a < effects.size(); ++a)
        for (size_t b = a + 1; b < effects.size(); ++b)
            EXPECT_FALSE(effects[a].second == effects[b].second) << effects[a].first << " and " << effects[b].first;
}

// The help text names each row in its option column at the start of a line ("  --pdf /
// --no-pdf"), with the row's help lines after it in order, each a whole line; and every
// option a help line starts with is a row's.
template <class Line>
void ExpectHelpNamesEveryRow(const qv::OptionTable<Line>& table, const std::string& help) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < help.size();) {
        size_t end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        lines.push_back(help.substr(start, end - start));
        start = end + 1;
    }
    std::set<size_t> owned;
    for (const qv::OptionRow<Line>* row : table.Rows()) {
        SCOPED_TRACE(row->name);
        const std::string column = "  " + row->Column(table.style.switchSeparator);
        size_t at = 0;
        for (; at < lines.size(); ++at) {
            const std::string& l = lines[at];
            if (l.rfind(column, 0) == 0 && (l.size() == column.size() || l.compare(column.size(), 2, "  ") == 0)) break;
        }
        ASSERT_LT(at, lines.size()) << "no help line starts with '" << column << "'";
        EXPECT_TRUE(owned.insert(at).second) << "two rows on one help line";
        // The help lines: the first beside the column or below it, the rest below.
        std::string beside = lines[at].substr(column.size());
        beside.erase(0, beside.find_first_not_of(' ') == std::string::npos ? beside.size()
                                                                           : beside.find_first_not_of(' '));
        size_t next = at + 1;
        for (size_t h = 0; h < row->help.size(); ++h) {
            if (h == 0 && !beside.empty()) {
                EXPECT_EQ(beside, row->help[0]);
                continue;
            }
            ASSERT_LT(next, lines.size());
            EXPECT_EQ(lines[next], std::string(table.style.helpColumn, ' ') + row->help[h]);
            ++next;
        }
        if (row->help.empty()) {
            EXPECT_EQ(beside, "") << "help beside a row that has none";
        }
    }
    // Every line that starts with an option ("  --x", "  -x") is a row's.
    for (size_t at = 0; at < lines.size(); ++at)
        if (lines[at].rfind("  -", 0) == 0) {
            EXPECT_TRUE(owned.count(at)) << "help names what no row takes: " << lines[at];
        }
}

}  // namespace optiontest
