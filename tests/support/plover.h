// Where the real-size dictionary checks find Plover's main.json (the open steno
// dictionary): $QV_PLOVER_MAIN_JSON when set, else the cache that
// scripts/fetch-plover-dictionary.sh fills (run by scripts/install-deps.sh):
// ${XDG_CACHE_HOME:-$HOME/.cache}/quorvanta/plover/main.json.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace qvtest {

inline std::string PloverMainJsonPath() {
    if (const char* set = std::getenv("QV_PLOVER_MAIN_JSON"); set && *set) return set;
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        cache = std::string(home) + "/.cache";
    else
        return {};
    return cache + "/quorvanta/plover/main.json";
}

// The file when it is there, else empty.
inline std::string PloverMainJson() {
    std::string path = PloverMainJsonPath();
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
}

// The open steno project's Python modules the same script keeps beside main.json
// (their RTF/CRE reader loads the suite's exports), when they are there, else empty.
inline std::string PloverModules() {
    std::string json = PloverMainJson();
    if (json.empty()) return {};
    std::string dir = json.substr(0, json.rfind('/')) + "/python";
    struct stat st {};
    return ::stat((dir + "/plover/dictionary/rtfcre_dict.py").c_str(), &st) == 0 ? dir : std::string();
}

}  // namespace qvtest
