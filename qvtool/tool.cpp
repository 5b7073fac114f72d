/*
 * Splits a subcommand's words into positionals, options and switches, and composes its usage text,
 * both from the command's ToolCommand row. Args::Parse asks the row only whether a name is a
 * switch, and files other "--" names as options, known or not. A command that wants unknown names
 * turned down calls OnlyOptionsOf after Parse. The error helpers print to standard error and
 * return the exit code, so a caller can return their result directly.
 */
#include "qvtool/tool.h"

namespace qvtool {

namespace {

// " [--inf FILE]", " --per FILE", " [--replace]".
std::string UsageWords(const std::vector<ToolOption>& options) {
    std::string words;
    for (const ToolOption& o : options) {
        std::string word = std::string("--") + o.name;
        if (o.value) word += std::string(" ") + o.value;
        words += o.required ? " " + word : " [" + word + "]";
    }
    return words;
}

// Searches both calling forms. A name in neither gives nullptr, which makes TakesValue and
// IsSwitch both false.
const ToolOption* FindOption(const ToolCommand& command, const std::string& name) {
    for (const std::vector<ToolOption>* list : {&command.options, &command.otherForm})
        for (const ToolOption& o : *list)
            if (name == o.name) return &o;
    return nullptr;
}

}  // namespace

std::string ToolCommand::Usage() const {
    std::string usage = name;
    if (!operands.empty()) usage += " " + operands;
    usage += UsageWords(options);
    if (!otherForm.empty()) usage += std::string(" | ") + name + UsageWords(otherForm);
    return usage;
}

std::string ToolCommand::UsageMessage() const {
    std::string usage = std::string("usage: qvtool ") + name;
    if (!operands.empty()) usage += " " + operands;
    usage += UsageWords(options);
    if (!otherForm.empty()) usage += std::string(" | qvtool ") + name + UsageWords(otherForm);
    return usage;
}

bool ToolCommand::TakesValue(const std::string& option) const {
    const ToolOption* o = FindOption(*this, option);
    return o && o->value;
}

bool ToolCommand::IsSwitch(const std::string& option) const {
    const ToolOption* o = FindOption(*this, option);
    return o && !o->value;
}

// Switches need no check here: Parse puts a name among them only when the row has it as a switch.
bool Args::OnlyOptionsOf(const ToolCommand& command) const {
    for (const auto& [name, value] : options)
        if (!command.TakesValue(name)) return false;
    return true;
}

bool Args::Parse(const std::vector<std::string>& words, const ToolCommand& command) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A bare "--" and single-dash words such as "-x" fail this test and become positionals.
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            std::string name = w.substr(2);
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                // Splits at the first "=", so "--inf=a=b" stores "a=b" under "inf". A switch
                // written this way lands in options, where OnlyOptionsOf rejects it.
                options[name.substr(0, eq)] = name.substr(eq + 1);
            } else if (command.IsSwitch(name)) {
                switches.insert(name);
            } else {
                if (i + 1 >= words.size()) return false;
                // The next word is the value even if it starts with "--"; a repeated option keeps
                // its last value.
                options[name] = words[++i];
            }
        } else {
            positional.push_back(w);
        }
    }
    return true;
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kUsageExit;
}

int UsageError(const ToolCommand& command) { return UsageError(command.UsageMessage()); }

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace qvtool
