#pragma once
// A benchmark's fixture step that must succeed: a fixture that cannot be made measures
// nothing, so the run stops and says which step failed.
#include <cstdio>
#include <cstdlib>

namespace qvbench {

inline void Require(bool ok, const char* step) {
    if (ok) return;
    std::fprintf(stderr, "benchmark fixture failed: %s\n", step);
    std::abort();
}

}  // namespace qvbench
