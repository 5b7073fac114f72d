// One table of a print program's command-line options, from which both its parser and
// its --help text are made. A row names an option's spellings, what follows it (nothing,
// a text, a number, one of a few words), its help lines and how it is applied to the
// parsed command line; the rows stand in the help's groups in the order the help lists
// them. Rows both print programs take are written once (printcore/printprogramoptions.h).
//
// Parsing: the editing program's words ("job=", "/PDF", "nopost") are taken out first
// (SplitEditorCommandLine); each remaining word is an option spelling as a whole, or
// "--name=VALUE", or "--name" followed by its value as the next word. An option that
// takes no value refuses "=VALUE" as an unknown option, as one that is not in the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "printcore/editorcommandline.h"

namespace qv {

// What follows an option's name on the command line.
enum class OptionArgument {
    None,      // a flag ("--batch") or a switch with its other spelling ("--pdf" / "--no-pdf")
    Text,      // any text, the empty one too
    NonEmpty,  // any text but the empty one
    Integer,   // a decimal number within [low, high] (and one of `only` when that is given)
    Choice,    // one of the row's words
};

// One word a Choice option takes, and the value it stands for.
struct OptionChoice {
    std::string word;
    int value = 0;
};

// What the parser hands a row's apply.
struct OptionValue {
    bool on = true;      // false for a switch's other spelling ("--no-pdf")
    std::string text;    // the value as written
    int64_t number = 0;  // Integer: the number; Choice: the chosen word's value
};

// A row without its apply: what the parser and the help need to know.
struct OptionSpec {
    // The spelling the help names first ("--pages"); for a row that only documents one
    // of the editing program's words, the whole column text ("job=TRANSCRIPT").
    std::string name;
    std::string off;                   // a switch's other spelling ("--no-pdf"), else empty
    std::vector<std::string> aliases;  // further spellings of `name` the help leaves out ("-h")
    OptionArgument argument = OptionArgument::None;
    std::string placeholder;  // how the help writes the value ("N", "all|LIST")
    int64_t low = 0;
    int64_t high = 0;
    std::vector<int64_t> only;
    std::vector<OptionChoice> choices;
    bool foldCase = false;          // Choice words in any letter case
    std::string refusal;            // how a bad value is told, in tables that tell it per row
    std::vector<std::string> help;  // the row's lines in the help text (may be none)
    bool editorWord = false;        // documents a word SplitEditorCommandLine takes; never parsed here

    // Every spelling the parser takes for this row (none for an editor word).
    std::vector<std::string> Spellings() const;
    // The option column of the help ("--pdf / --no-pdf", "--copies N").
    std::string Column(const std::string& switchSeparator) const;
    // Checks `text` as this row's value; false when the row's argument refuses it.
    [[nodiscard]] bool TakeValue(const std::string& text, OptionValue& out) const;
};

template <class Target>
struct OptionRow : OptionSpec {
    std::function<void(Target&, const OptionValue&)> apply;
};

template <class Target>
struct OptionGroup {
    std::string heading;  // the lines above the group's rows, each ending in "\n" (or nothing)
    std::vector<OptionRow<Target>> rows;
};

// How a table's help is laid out and how its parser words a refusal.
struct OptionTableStyle {
    size_t helpColumn = 24;               // where the rows' help lines start
    std::string switchSeparator = " / ";  // between a switch's two spellings in the help
    // "unknown option '--x'" (true) or "unknown option --x" (false).
    bool quoteUnknown = false;
    // A bad value is told with its row's refusal (true) or as "bad value for --x: VALUE".
    bool rowRefusals = false;
};

template <class Target>
struct OptionTable {
    std::string before;  // the usage line and what the program does, ending in a blank line
    std::vector<OptionGroup<Target>> groups;
    std::string after;  // text after the groups, behind a blank line (or nothing)
    OptionTableStyle style;

    std::vector<const OptionRow<Target>*> Rows() const {
        std::vector<const OptionRow<Target>*> rows;
        for (const OptionGroup<Target>& g : groups)
            for (const OptionRow<Target>& r : g.rows) rows.push_back(&r);
        return rows;
    }
};

// The pieces the templates below are made of.
namespace optiontable {
struct HelpGroup {
    const std::string* heading;
    std::vector<const OptionSpec*> rows;
};
std::string HelpText(const std::string& before, const std::vector<HelpGroup>& groups, const std::string& after,
                     const OptionTableStyle& style);
// Walks the options SplitEditorCommandLine left, calling `take` with the index in `rows`
// of each option's row and its value. False (with `error`) at the first unknown option,
// missing or bad value.
[[nodiscard]] bool Walk(const std::vector<const OptionSpec*>& rows, const OptionTableStyle& style,
                        const std::vector<std::string>& options,
                        const std::function<void(size_t, const OptionValue&)>& take, std::string& error);
[[nodiscard]] bool TakesValue(const std::vector<const OptionSpec*>& rows, const std::string& name);
}  // namespace optiontable

// The --help text of a table.
template <class Target>
std::string OptionHelpText(const OptionTable<Target>& table) {
    std::vector<optiontable::HelpGroup> groups;
    for (const OptionGroup<Target>& g : table.groups) {
        optiontable::HelpGroup help{&g.heading, {}};
        for (const OptionRow<Target>& r : g.rows) help.rows.push_back(&r);
        groups.push_back(std::move(help));
    }
    return optiontable::HelpText(table.before, groups, table.after, table.style);
}

// Every spelling the table's parser takes, in the table's order.
template <class Target>
std::vector<std::string> OptionSpellings(const OptionTable<Target>& table) {
    std::vector<std::string> names;
    for (const OptionRow<Target>* r : table.Rows())
        for (const std::string& s : r->Spellings()) names.push_back(s);
    return names;
}

// Parses the words after the program name into `out` (a command line made of
// EditorWords and what the rows apply): the editing program's words as
// SplitEditorCommandLine finds them, and the options wherever they stand. False (with
// `error`) for an unknown option, a missing or bad value, or a stray word.
template <class Target>
[[nodiscard]] bool ParseOptionTable(const OptionTable<Target>& table, const std::vector<std::string>& words,
                                    Target& out, std::string& error) {
    static_assert(std::is_base_of_v<EditorWords, Target>);
    out = Target{};
    error.clear();
    const std::vector<const OptionRow<Target>*> rows = table.Rows();
    const std::vector<const OptionSpec*> specs(rows.begin(), rows.end());
    EditorCommandLine editor;
    auto takesValue = [&specs](const std::string& name) { return optiontable::TakesValue(specs, name); };
    if (!SplitEditorCommandLine(words, takesValue, editor, error)) return false;
    static_cast<EditorWords&>(out) = editor;
    return optiontable::Walk(
        specs, table.style, editor.options, [&](size_t row, const OptionValue& value) { rows[row]->apply(out, value); },
        error);
}

}  // namespace qv
