// A checker of our own for the PDF/A-2 level B rules a filing copy must meet (the
// clauses docs/pdfa.md lists), reading the finished file with qpdf's library. Each
// fault names its clause of ISO 19005-2 and what is wrong.
#pragma once

#include <string>
#include <vector>

namespace pdfa {

struct Fault {
    std::string clause;  // "6.1.3", "6.2.11.4.1", ...
    std::string what;
};

// Every fault found in the file at `path` (none: it meets the rules checked).
std::vector<Fault> CheckPdfA2b(const std::string& path);

// The faults as lines of text, for a test's message.
std::string Describe(const std::vector<Fault>& faults);

// The clauses a file may fail, each once: the checker's table of contents.
std::vector<std::string> CheckedClauses();

}  // namespace pdfa
