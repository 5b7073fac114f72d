#include "common/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/files.h"

namespace qv {

int ReadSettingsFile(const std::string& name, void* buffer, size_t size) {
    std::memset(buffer, 0, size);
    std::FILE* f = std::fopen(ResolveFileName(name).c_str(), "rb");
    if (!f) return 0;
    size_t n = std::fread(buffer, 1, size, f);
    std::fclose(f);
    return static_cast<int>(n);
}

int WriteSettingsFile(const std::string& name, const void* buffer, size_t size, unsigned mode) {
    std::string path = ResolveFileName(name);
    if (!ReplaceFile(path, std::string_view(static_cast<const char*>(buffer), size), mode)) return 0;
    return static_cast<int>(size);
}

void FindCurrentJob(const std::string& directory, std::string& job, std::string& reporterCode) {
    job.clear();
    reporterCode.clear();
    std::string path = ResolveFileName(JoinPath(directory, kCurrentJobFile));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    unsigned char data[kCurrentJobSize] = {};
    size_t n = std::fread(data, 1, sizeof data, f);
    std::fclose(f);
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
        return;
    }
    size_t pos = 0;
    std::string* outs[2] = {&job, &reporterCode};
    for (int w = 0; w < 2; ++w) {
        if (pos < kCurrentJobSize && data[pos] >= '!') {
            size_t count = 0;
            while (pos < kCurrentJobSize && data[pos] >= '!' && count < 24) {
                outs[w]->push_back(static_cast<char>(std::toupper(data[pos])));
                ++pos;
                ++count;
            }
        }
        if (w == 0)
            while (pos < kCurrentJobSize && data[pos] < '!' && pos < n) ++pos;
    }
}

bool StoreCurrentJob(const std::string& directory, const std::string& job, const std::string& reporterCode) {
    char data[kCurrentJobSize] = {};
    size_t j = std::min(job.size(), kCurrentJobSize - 2);
    std::memcpy(data, job.data(), j);
    size_t r = std::min(reporterCode.size(), kCurrentJobSize - j - 2);
    std::memcpy(data + j + 1, reporterCode.data(), r);
    return ReplaceFile(ResolveFileName(JoinPath(directory, kCurrentJobFile)), std::string_view(data, sizeof data));
}

std::string HelpPageFor(const std::string& helpFile, uint32_t context) {
    std::string stem = StemOf(helpFile);
    for (auto& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string page = FindInstalledFile("help/" + stem + "/" + std::to_string(context) + ".html");
    if (page.empty()) page = FindInstalledFile("help/" + stem + "/index.html");
    return page;
}

bool ShowHelp(const std::string& helpFile, uint32_t context) {
    std::string page = HelpPageFor(helpFile, context);
    if (page.empty()) return false;
    return OpenWithDesktop(page);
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
