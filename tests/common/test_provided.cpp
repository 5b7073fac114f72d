// What scripts/install-deps.sh provides may be missing on a developer's machine (the
// test skips) but not under CI, where the miss is a failure.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

namespace {

TEST(ProvidedDependencies, RequiredOnlyUnderCi) {
    struct Case {
        const char* value;
        bool required;
    } cases[] = {{nullptr, false}, {"", false},    {"false", false}, {"0", false},
                 {"true", true},   {"TRUE", true}, {"1", true}};
    for (const Case& c : cases) {
        qvtest::ScopedEnv ci("CI", c.value);
        EXPECT_EQ(qvtest::ProvidedDependenciesRequired(), c.required) << (c.value ? c.value : "(unset)");
    }
}

void NeedsAMissingTool() { QV_REQUIRE_PROVIDED(false, "the-missing-tool"); }
void NeedsAPresentTool() { QV_REQUIRE_PROVIDED(true, "the-present-tool"); }

TEST(ProvidedDependencies, AMissingOneFailsUnderCi) {
    qvtest::ScopedEnv ci("CI", "true");
    EXPECT_FATAL_FAILURE(NeedsAMissingTool(), "the-missing-tool is missing: scripts/install-deps.sh provides it");
    NeedsAPresentTool();  // nothing happens
}

}  // namespace

namespace {

// A failed fetch of the open steno dictionary stops the installation with its reason,
// instead of leaving the checks that need it to skip quietly.
TEST(InstallDeps, AFailedFetchStopsTheInstallation) {
    qvtest::TempDir dir;
    dir.Write("bin/apt-get",
              "#!/bin/sh\n"
              "if [ \"$1\" = download ]; then echo 'E: Unable to locate package plover' >&2; exit 100; fi\n"
              "exit 0\n");
    ASSERT_EQ(::chmod((dir / "bin/apt-get").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    qvtest::ScopedEnv searchPath("PATH", (dir / "bin" + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    qvtest::ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").c_str());
    qvtest::ScopedEnv ci("CI", nullptr);
    const std::string script = std::string(QV_TEST_SOURCE_DIR) + "/scripts/install-deps.sh";
    std::string out, err;
    {
        qvtest::ScopedEnv without("QV_WITHOUT_PLOVER", nullptr);
        EXPECT_NE(qvtest::RunProgram("/bin/bash", {script}, out, err), 0);
        EXPECT_NE(err.find("Unable to locate package plover"), std::string::npos) << err;
        EXPECT_NE(err.find("install-deps: ERROR: Plover's main.json could not be fetched"), std::string::npos) << err;
    }
    {
        // Outside CI a machine without the download may go on, and is told so.
        qvtest::ScopedEnv without("QV_WITHOUT_PLOVER", "1");
        EXPECT_EQ(qvtest::RunProgram("/bin/bash", {script}, out, err), 0) << err;
        EXPECT_NE(err.find("WARNING: going on without Plover's main.json"), std::string::npos) << err;
        qvtest::ScopedEnv underCi("CI", "true");
        EXPECT_NE(qvtest::RunProgram("/bin/bash", {script}, out, err), 0) << "CI=true never goes on without it";
    }
}

}  // namespace
