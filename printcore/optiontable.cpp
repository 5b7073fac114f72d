/*
 * Turns a list of option rows into help text and into parsed values. Walk matches each word
 * against the rows, first as a flag or switch and then as a name with a value, which TakeValue
 * checks. Each match goes to the callback as an index into `rows`, so a caller's own row list must
 * keep the same order. No state is kept between calls.
 */
#include "printcore/optiontable.h"

#include <algorithm>
#include <optional>

#include "common/integers.h"
#include "common/text.h"

namespace qv {

std::vector<std::string> OptionSpec::Spellings() const {
    if (editorWord) return {};
    std::vector<std::string> names{name};
    if (!off.empty()) names.push_back(off);
    names.insert(names.end(), aliases.begin(), aliases.end());
    return names;
}

std::string OptionSpec::Column(const std::string& switchSeparator) const {
    std::string column = name;
    if (!placeholder.empty()) column += " " + placeholder;
    if (!off.empty()) column += switchSeparator + off;
    return column;
}

// `out` is reset before the check, so after a refusal it holds the text as written, with `number`
// 0 and `on` true.
bool OptionSpec::TakeValue(const std::string& text, OptionValue& out) const {
    out = OptionValue{};
    out.text = text;
    switch (argument) {
        case OptionArgument::None: return false;
        case OptionArgument::Text: return true;
        case OptionArgument::NonEmpty: return !text.empty();
        case OptionArgument::Integer: {
            // Both tests must pass: with low 1, high 9 and `only` {1, 2, 4}, a 3 is in range but
            // still refused.
            const std::optional<int64_t> n = ParseInteger<int64_t>(text, low, high);
            if (!n || (!only.empty() && std::find(only.begin(), only.end(), *n) == only.end())) return false;
            out.number = *n;
            return true;
        }
        case OptionArgument::Choice: {
            // Folding lowers the typed word alone, so such a row's choice words must be in lower
            // case: "ALL" matches "all", but could not match a choice written "All".
            const std::string word = foldCase ? AsciiLower(text) : text;
            for (const OptionChoice& c : choices)
                if (word == c.word) {
                    out.number = c.value;
                    return true;
                }
            return false;
        }
    }
    return false;
}

namespace optiontable {

std::string HelpText(const std::string& before, const std::vector<HelpGroup>& groups, const std::string& after,
                     const OptionTableStyle& style) {
    const std::string indent(style.helpColumn, ' ');
    std::string text = before;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) text += "\n";
        text += *groups[g].heading;
        for (const OptionSpec* row : groups[g].rows) {
            std::string line = "  " + row->Column(style.switchSeparator);
            size_t next = 0;
            // The first help line stands beside the column when two blanks still fit
            // before the help column; else every help line goes below it.
            if (!row->help.empty() && line.size() + 2 <= style.helpColumn) {
                // With a help column of 24, "  --copies N" (12 characters) is padded to 24; a
                // column text of 22 still fits, one of 23 sends its help below.
                line.resize(style.helpColumn, ' ');
                line += row->help[0];
                next = 1;
            }
            text += line + "\n";
            for (; next < row->help.size(); ++next) text += indent + row->help[next] + "\n";
        }
    }
    if (!after.empty()) text += "\n" + after;
    return text;
}

// Compares `name` alone, not the aliases, as the value lookup in Walk does; the two must agree on
// which words are followed by a value.
bool TakesValue(const std::vector<const OptionSpec*>& rows, const std::string& name) {
    for (const OptionSpec* r : rows)
        if (!r->editorWord && r->argument != OptionArgument::None && r->name == name) return true;
    return false;
}

// Each option is applied as soon as it is read, so those before a bad word have already reached
// `take` when this returns false. A repeated option calls `take` again.
bool Walk(const std::vector<const OptionSpec*>& rows, const OptionTableStyle& style,
          const std::vector<std::string>& options, const std::function<void(size_t, const OptionValue&)>& take,
          std::string& error) {
    auto noValue = [&rows](const std::string& word, OptionValue& value) -> std::optional<size_t> {
        for (size_t r = 0; r < rows.size(); ++r) {
            const OptionSpec& row = *rows[r];
            if (row.editorWord || row.argument != OptionArgument::None) continue;
            const std::vector<std::string> spellings = row.Spellings();
            if (std::find(spellings.begin(), spellings.end(), word) == spellings.end()) continue;
            value = OptionValue{};
            // The name and its aliases give true; the `off` spelling gives false.
            value.on = word != row.off;
            return r;
        }
        return std::nullopt;
    };
    auto valued = [&rows](const std::string& name) -> std::optional<size_t> {
        for (size_t r = 0; r < rows.size(); ++r)
            if (!rows[r]->editorWord && rows[r]->argument != OptionArgument::None && rows[r]->name == name) return r;
        return std::nullopt;
    };
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& word = options[i];
        OptionValue value;
        if (std::optional<size_t> r = noValue(word, value)) {
            take(*r, value);
            continue;
        }
        std::string name = word, text;
        // The first '=' splits the word: "--x=a=b" has the value "a=b". "--x=" has an empty inline
        // value, so the next word is not taken for it.
        const size_t eq = word.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            name = word.substr(0, eq);
            text = word.substr(eq + 1);
        }
        const std::optional<size_t> r = valued(name);
        if (!r) {
            error = style.quoteUnknown ? "unknown option '" + word + "'" : "unknown option " + word;
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= options.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next word is the value even if it looks like an option; moving `i` on keeps it
            // from being read again.
            text = options[++i];
        }
        if (!rows[*r]->TakeValue(text, value)) {
            error = style.rowRefusals ? rows[*r]->refusal : "bad value for " + name + ": " + text;
            return false;
        }
        take(*r, value);
    }
    return true;
}

}  // namespace optiontable

}  // namespace qv
