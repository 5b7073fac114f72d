/*
 * Holds a settings file in memory as an ordered list of lines, each either a key with its value or
 * raw text to be written back. Load hands the file's bytes to Parse, the getters and setters reach
 * the list through Find, and Save writes what Text builds from it. Changes stay in memory until
 * Save is called. Parse and Set look for a key before they append it, so a key has one line and
 * Remove can stop at the first match.
 */
#include "common/suitesettings.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

#include "common/files.h"
#include "common/text.h"

namespace qv {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// A value kept on one line: line ends inside it become blanks.
std::string OneLine(std::string_view v) {
    std::string out(v);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

std::string SuiteSettings::DefaultPath() {
    std::string dir = DataDirectory();
    // An empty directory gets no slash, which would turn the bare file name into a path at the
    // root.
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir + kSuiteSettingsFileName;
}

void SuiteSettings::Parse(std::string_view text) {
    lines_.clear();
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        Line l;
        std::string_view trimmed = Trim(line);
        size_t eq = trimmed.find('=');
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c"; a line such as
        // "=x" has no key and is kept raw.
        if (!trimmed.empty() && trimmed.front() != '#' && eq != std::string_view::npos &&
            !Trim(trimmed.substr(0, eq)).empty()) {
            l.key = std::string(Trim(trimmed.substr(0, eq)));
            l.value = std::string(Trim(trimmed.substr(eq + 1)));
            // A later line of the same key replaces the earlier one.
            if (Line* earlier = Find(l.key)) {
                // The earlier line keeps its place and its spelling of the key: "A=1" then "a=2"
                // leaves one line, "A = 2".
                earlier->value = l.value;
                continue;
            }
        } else {
            l.raw = std::string(line);
            // Text ends lines with "\n" alone, so a file with CR LF line ends is written back with
            // plain line feeds.
            if (!l.raw.empty() && l.raw.back() == '\r') l.raw.pop_back();
        }
        lines_.push_back(std::move(l));
    }
}

bool SuiteSettings::Load(const std::string& path, std::string* error) {
    // Cleared before the checks, so a missing or unreadable file leaves nothing of an earlier Load
    // behind.
    lines_.clear();
    if (!FileExists(path)) return true;
    // A read error part way is a file that cannot be read, not a shorter one.
    std::string bytes;
    // errno is zeroed so that a stale value is not reported; a failure that sets none is given as
    // EIO.
    errno = 0;
    if (ReadWholeFileOutcome(path, bytes) != ReadOutcome::Read) {
        if (error) *error = SystemReason(errno ? errno : EIO);
        return false;
    }
    Parse(bytes);
    return true;
}

std::string SuiteSettings::Text() const {
    std::string out;
    for (const Line& l : lines_) {
        if (l.key.empty())
            out += l.raw;
        else
            out += l.key + " = " + l.value;
        out += '\n';
    }
    return out;
}

bool SuiteSettings::Save(const std::string& path, std::string* error) const {
    // The suite's own settings file, like the other settings files, is rewritten even
    // when it was made read-only.
    std::string reason;
    if (ReplaceFile(path, Text(), 0644, ReadOnlyFile::MakeWritable, &reason)) return true;
    if (error) *error = reason;
    return false;
}

SuiteSettings::Line* SuiteSettings::Find(std::string_view key) {
    for (Line& l : lines_)
        if (!l.key.empty() && SameKey(l.key, key)) return &l;
    return nullptr;
}
const SuiteSettings::Line* SuiteSettings::Find(std::string_view key) const {
    for (const Line& l : lines_)
        if (!l.key.empty() && SameKey(l.key, key)) return &l;
    return nullptr;
}

bool SuiteSettings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string SuiteSettings::Get(std::string_view key, std::string_view fallback) const {
    const Line* l = Find(key);
    return l ? l->value : std::string(fallback);
}

long long SuiteSettings::GetInt(std::string_view key, long long fallback, long long min, long long max) const {
    const Line* l = Find(key);
    if (!l) return fallback;
    long long v = 0;
    const char* b = l->value.data();
    const char* e = b + l->value.size();
    // The whole value has to be a number: "12px" stops before the end, and an empty value or one
    // too large for long long sets ec, so these give the fallback.
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || v < min || v > max) return fallback;
    return v;
}

bool SuiteSettings::GetBool(std::string_view key, bool fallback) const {
    const Line* l = Find(key);
    if (!l) return fallback;
    for (const char* t : {"1", "true", "yes", "on"})
        if (SameKey(l->value, t)) return true;
    for (const char* f : {"0", "false", "no", "off"})
        if (SameKey(l->value, f)) return false;
    return fallback;
}

void SuiteSettings::Set(std::string_view key, std::string_view value) {
    // Line ends and "=" are replaced because Parse would split on them: "a=b" is stored as "a_b",
    // or it would come back as key "a".
    std::string k = OneLine(Trim(key));
    for (char& c : k)
        if (c == '=') c = '_';
    if (Line* l = Find(k)) {
        l->value = OneLine(Trim(value));
        return;
    }
    Line l;
    l.key = k;
    l.value = OneLine(Trim(value));
    lines_.push_back(std::move(l));
}

void SuiteSettings::SetInt(std::string_view key, long long value) { Set(key, std::to_string(value)); }
void SuiteSettings::SetBool(std::string_view key, bool value) { Set(key, value ? "1" : "0"); }

void SuiteSettings::Remove(std::string_view key) {
    for (auto it = lines_.begin(); it != lines_.end(); ++it)
        if (!it->key.empty() && SameKey(it->key, key)) {
            lines_.erase(it);
            return;
        }
}

}  // namespace qv
