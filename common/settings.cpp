#include "common/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/files.h"
#include "common/handles.h"
#include "common/infofile.h"
#include "common/integers.h"
#include "common/text.h"

namespace qv {

int ReadSettingsFile(const std::string& name, void* buffer, size_t size) {
    std::memset(buffer, 0, size);
    FileHandle f = OpenFile(ResolveFileName(name), "rb");
    if (!f) return 0;
    return static_cast<int>(std::fread(buffer, 1, size, f.get()));
}

int WriteSettingsFile(const std::string& name, const void* buffer, size_t size, unsigned mode) {
    std::string path = ResolveFileName(name);
    // A read-only settings file is overwritten all the same and made writable.
    if (!ReplaceFile(path, std::string_view(static_cast<const char*>(buffer), size), mode, ReadOnlyFile::MakeWritable))
        return 0;
    return static_cast<int>(size);
}

void FindCurrentJob(const std::string& directory, std::string& job, std::string& reporterCode) {
    job.clear();
    reporterCode.clear();
    std::string path = ResolveFileName(JoinPath(directory, kCurrentJobFile));
    FileHandle f = OpenFile(path, "rb");
    if (!f) return;
    unsigned char data[kCurrentJobSize] = {};
    const size_t n = std::fread(data, 1, sizeof data, f.get());
    f.reset();
    if (n == 0) return;
    size_t nuls = 0;
    for (size_t i = 0; i < n; ++i)
        if (data[i] == 0) ++nuls;
    if (nuls >= 2) {
        job = reinterpret_cast<const char*>(data);  // NUL within the zeroed 520 bytes
        size_t next = job.size() + 1;
        if (next < kCurrentJobSize) {
            size_t len = 0;
            while (next + len < kCurrentJobSize && data[next + len] != 0) ++len;
            reporterCode.assign(reinterpret_cast<const char*>(data + next), len);
        }
        if (!IsReporterCodeFileName(reporterCode)) reporterCode.clear();
        return;
    }
    size_t pos = 0;
    std::string* outs[2] = {&job, &reporterCode};
    for (int w = 0; w < 2; ++w) {
        if (pos < kCurrentJobSize && data[pos] >= '!') {
            size_t count = 0;
            while (pos < kCurrentJobSize && data[pos] >= '!' && count < 24) {
                outs[w]->push_back(AsciiUpper(static_cast<char>(data[pos])));
                ++pos;
                ++count;
            }
        }
        if (w == 0)
            while (pos < kCurrentJobSize && data[pos] < '!' && pos < n) ++pos;
    }
    if (!IsReporterCodeFileName(reporterCode)) reporterCode.clear();
}

std::string PreselectedJobFile(const std::string& directory, const std::string& job,
                               const std::vector<std::string>& extensions) {
    if (job.empty()) return {};
    std::string stem = StemOf(job);
    for (const std::string& extension : extensions) {
        std::string candidate = ResolveFileName(JoinPath(directory, stem + extension));
        if (FileExists(candidate)) return candidate;
    }
    return JoinPath(directory, stem);
}

bool StoreCurrentJob(const std::string& directory, const std::string& job, const std::string& reporterCode) {
    char data[kCurrentJobSize] = {};
    size_t j = std::min(job.size(), kCurrentJobSize - 2);
    std::memcpy(data, job.data(), j);
    size_t r = std::min(reporterCode.size(), kCurrentJobSize - j - 2);
    std::memcpy(data + j + 1, reporterCode.data(), r);
    return ReplaceFile(ResolveFileName(JoinPath(directory, kCurrentJobFile)), std::string_view(data, sizeof data));
}

namespace {

// A file name as a file:// URL: bytes outside the unreserved set are escaped.
std::string FileUrl(const std::string& path) {
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            AppendHexByte(url, c);
        }
    }
    return url;
}

// The "page#anchor" the contexts file gives for a context, or empty.
std::string MappedHelpPage(const std::string& contextsFile, uint32_t context) {
    std::ifstream in(contextsFile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string number, page;
        if (!(words >> number >> page) || number.empty() || number[0] == '#') continue;
        if (ParseInteger<uint32_t>(number, 0) == context) return page;
    }
    return {};
}

}  // namespace

HelpPage FindHelpPage(const std::string& helpFile, uint32_t context) {
    const std::string stem = AsciiLower(StemOf(helpFile));
    const std::string folder = "help/" + stem + "/";
    std::string anchor;
    std::string page;
    std::string contexts = FindInstalledFile(folder + "contexts");
    if (!contexts.empty()) {
        std::string mapped = MappedHelpPage(contexts, context);
        size_t hash = mapped.find('#');
        if (hash != std::string::npos) {
            anchor = mapped.substr(hash);
            mapped.resize(hash);
        }
        // Pages stay inside the program's help folder.
        if (!mapped.empty() && mapped.find("..") == std::string::npos && mapped[0] != '/')
            page = FindInstalledFile(folder + mapped);
        if (page.empty()) anchor.clear();
    }
    if (page.empty()) page = FindInstalledFile(folder + std::to_string(context) + ".html");
    if (page.empty()) page = FindInstalledFile(folder + "index.html");
    if (page.empty()) return {JoinPath(InstalledShareDirectory(), folder + "index.html"), {}, false};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(page, ec);
    std::string path = ec ? page : absolute.lexically_normal().string();
    return {path, FileUrl(path) + anchor, true};
}

std::string HelpPageFor(const std::string& helpFile, uint32_t context) {
    HelpPage page = FindHelpPage(helpFile, context);
    return page.found ? page.url : std::string();
}

bool EsignSettings::Load(const std::string& name) {
    if (Read(name) > 0) return true;
    bytes.fill(0);
    SetI32(183, 1);
    return false;
}

int StenoSettings::Load(const std::string& name) {
    int n = Read(name);
    if (n == 0) SetI32(0, 1);
    // A short file gets these three values even if it reached their offsets: with 100 bytes read,
    // offsets 52, 56 and 60 are still replaced.
    if (n < static_cast<int>(kSize)) {
        SetI32(52, 1);
        SetI32(56, 1);
        SetI32(60, 0);
    }
    if (displayFontFace().empty()) SetText(4, 32, "Courier New");
    if (printFontFace().empty()) SetText(526, 32, "Courier New");
    return n;
}

}  // namespace qv
