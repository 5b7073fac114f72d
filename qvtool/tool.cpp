#include "qvtool/tool.h"

namespace qvtool {

bool Args::Parse(const std::vector<std::string>& words, const std::set<std::string>& flags) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            std::string name = w.substr(2);
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                options[name.substr(0, eq)] = name.substr(eq + 1);
            } else if (flags.count(name)) {
                switches.insert(name);
            } else {
                if (i + 1 >= words.size()) return false;
                options[name] = words[++i];
            }
        } else {
            positional.push_back(w);
        }
    }
    return true;
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kUsageExit;
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace qvtool
