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

// Command-line words of one subcommand: positionals in order, "--name value" options,
// and "--flag" switches (the names listed in `flags` take no value).
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> switches;

    bool Parse(const std::vector<std::string>& words, const std::set<std::string>& flags);
    bool Has(const std::string& name) const { return options.count(name) || switches.count(name); }
    std::string Get(const std::string& name, const std::string& fallback = "") const {
        auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
};

// Everything a subcommand may use; the user interface prints messages to standard
// error and takes default answers.
struct Context {
    qv::ConsoleUserInterface ui;
};

// A failure (no such file, a damaged input, an output that cannot be written):
// prints the message to standard error and returns exit code 1.
int Refuse(const std::string& message);
// A usage error (missing or unknown arguments, a malformed option value): prints
// the message to standard error and returns exit code 2.
inline constexpr int kUsageExit = 2;
int UsageError(const std::string& message);
// Prints one line to standard output.
void PrintLine(const std::string& line);

using CommandFn = int (*)(Context&, const std::vector<std::string>&);

// The information file named on the command line (--inf, with or without ".INF");
// false when it cannot be loaded.
bool LoadToolInfoFile(Context& ctx, const std::string& path, qv::InfoRecord& record);

// The correction mode a note file is loaded with: the information file's (--inf), '0'
// without --inf. `info` receives the
// loaded record when given. False (after the refusal is printed) when --inf cannot be
// loaded.
bool NoteLoadModeFromArgs(Context& ctx, const Args& args, char& mode, qv::InfoRecord* info = nullptr);

}  // namespace qvtool
