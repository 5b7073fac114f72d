// Tests that need a tool or file scripts/install-deps.sh provides (the signing tools,
// the print server, the open steno dictionary, the word lists, the sound library's
// dummy driver). On a developer's machine such a test skips and says what is missing;
// under CI (CI=true) the dependencies must be there, so the same miss is a failure:
// a fetch that failed cannot turn into a green run of skipped checks.
#pragma once

#include <gtest/gtest.h>

namespace qvtest {

// True when the environment says this is a CI run (CI is "true" or "1").
bool ProvidedDependenciesRequired();

}  // namespace qvtest

// Skips (or, under CI, fails) the current test unless `present` holds; `what` names
// what is missing. Usable in a test body and in SetUp().
// `what` is a chain of << operands ("main.json at " << path), so it is not parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QV_REQUIRE_PROVIDED(present, what)                                                               \
    do {                                                                                                 \
        if (!(present)) {                                                                                \
            if (::qvtest::ProvidedDependenciesRequired())                                                \
                GTEST_FAIL() << what << " is missing: scripts/install-deps.sh provides it, and CI=true"; \
            else                                                                                         \
                GTEST_SKIP() << what << " is missing (scripts/install-deps.sh provides it)";             \
        }                                                                                                \
    } while (0)
// NOLINTEND(bugprone-macro-parentheses)
