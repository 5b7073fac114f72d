// Shared pieces of the qvtool subcommands.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ui.h"

namespace qv {
struct InfoRecord;
}

namespace qvtool {

struct Context;
using CommandFn = int (*)(Context&, const std::vector<std::string>&);

// One option of a subcommand, as its usage line writes it.
struct ToolOption {
    const char* name;             // without the leading "--"
    const char* value = nullptr;  // the usage's word for its value ("FILE"); none for a switch
    bool required = false;        // written without brackets: the command needs it
};

// A subcommand's row of qvtool's command table (qvtool/main.cpp): its usage line, its
// usage message, its help entry and which of its options are switches are made from it.
struct ToolCommand {
    const char* name;
    CommandFn run;
    std::string operands;               // what stands after the name ("FILE"), may be empty
    std::vector<ToolOption> options;    // in the order the usage names them
    std::vector<ToolOption> otherForm;  // a second way to call the command ("pages --all"), or none
    // What the subcommand does and what it prints (shown by --help and the manual page).
    const char* output;

    // "lines FILE [--options HEX] [--options2 HEX] [--inf FILE]", as --help lists it.
    std::string Usage() const;
    // "usage: qvtool lines FILE [...]": what a usage error prints.
    std::string UsageMessage() const;
    // Whether the usage names `name` (without "--") as an option with a value, or as a switch.
    bool TakesValue(const std::string& name) const;
    bool IsSwitch(const std::string& name) const;
};

// Command-line words of one subcommand: positionals in order, "--name value" options,
// and "--flag" switches (the command's switches, from its row, take no value).
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> switches;

    bool Parse(const std::vector<std::string>& words, const ToolCommand& command);
    bool Has(const std::string& name) const { return options.count(name) || switches.count(name); }
    std::string Get(const std::string& name, const std::string& fallback = "") const {
        auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
    // True when every "--name value" given is one the command's usage names.
    bool OnlyOptionsOf(const ToolCommand& command) const;
};

// Everything a subcommand may use; the user interface prints messages to standard
// error and takes default answers. `command` is the row the subcommand runs from.
struct Context {
    qv::ConsoleUserInterface ui;
    const ToolCommand* command = nullptr;
};

// A failure (no such file, a damaged input, an output that cannot be written):
// prints the message to standard error and returns exit code 1.
int Refuse(const std::string& message);
// A usage error (missing or unknown arguments, a malformed option value): prints
// the message to standard error and returns exit code 2.
inline constexpr int kUsageExit = 2;
int UsageError(const std::string& message);
// The command's usage error: its usage message, exit code 2.
int UsageError(const ToolCommand& command);
// Prints one line to standard output.
void PrintLine(const std::string& line);

// The information file named on the command line (--inf, with or without ".INF");
// false when it cannot be loaded.
bool LoadToolInfoFile(Context& ctx, const std::string& path, qv::InfoRecord& record);

// The correction mode a note file is loaded with: the information file's (--inf), '0'
// without --inf. `info` receives the
// loaded record when given. False (after the refusal is printed) when --inf cannot be
// loaded.
bool NoteLoadModeFromArgs(Context& ctx, const Args& args, char& mode, qv::InfoRecord* info = nullptr);

}  // namespace qvtool
