// The suite's own settings: choices the reporter's editing program knows nothing of
// (the PDF filing copy, audio review) live in one text file of the suite's own in the
// data directory, "quorvanta.cfg", never in the editing program's settings images.
//
// The file holds one "key = value" a line (code page 1252; blanks around the "=" and at
// the line ends are ignored); lines starting with "#" and lines without "=" are kept as
// they are when the file is rewritten; unknown keys are kept too, so an older or newer
// program never loses another's settings. Keys are compared without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr const char* kSuiteSettingsFileName = "quorvanta.cfg";

class SuiteSettings {
public:
    // The settings file of the data directory (DataDirectory() + kSuiteSettingsFileName).
    static std::string DefaultPath();

    // Reads `path`; a missing file gives empty settings (true). False, with the
    // system's reason in `error`, when the file exists but cannot be read.
    [[nodiscard]] bool Load(const std::string& path, std::string* error = nullptr);
    // Rewrites the file whole through the one replacement path; false (the old file
    // kept) with the system's reason in `error` when it cannot be written.
    [[nodiscard]] bool Save(const std::string& path, std::string* error = nullptr) const;

    [[nodiscard]] bool Has(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    // An integer value; `fallback` when missing, not a number or outside [min, max].
    long long GetInt(std::string_view key, long long fallback, long long min, long long max) const;
    // "1", "true", "yes", "on" are true; "0", "false", "no", "off" false; else `fallback`.
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback) const;

    void Set(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, long long value);
    void SetBool(std::string_view key, bool value);
    void Remove(std::string_view key);

    // The file's text as Save writes it.
    std::string Text() const;
    // Reads the text of a settings file (what Load does after reading the bytes).
    void Parse(std::string_view text);

private:
    struct Line {
        std::string key;  // empty for a comment or another line kept as it is
        std::string value;
        std::string raw;
    };
    Line* Find(std::string_view key);
    const Line* Find(std::string_view key) const;
    std::vector<Line> lines_;
};

}  // namespace qv
