/*
 * Sorts the arguments in one pass from left to right into the job's name, the two editor switches
 * and the program's own options. The index also moves inside the loop, where a job name or an
 * option takes the words after it.
 */
#include "printcore/editorcommandline.h"

namespace qv {

namespace {

constexpr const char* kJobWord = "job=";

bool IsSwitch(const std::string& word) { return word == "/PDF" || word == "nopost" || word.rfind("--", 0) == 0; }

}  // namespace

bool SplitEditorCommandLine(const std::vector<std::string>& words, const OptionTakesValue& takesValue,
                            EditorCommandLine& out, std::string& error) {
    out = EditorCommandLine{};
    error.clear();
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind(kJobWord, 0) == 0) {
            // The job's name: this argument's text and the ones up to the next switch.
            out.hasJob = true;
            out.job = w.substr(std::char_traits<char>::length(kJobWord));
            // Only the words IsSwitch knows end the name, so "job=A", "-x", "B", "/PDF" gives the
            // job "A -x B" and leaves "/PDF" for the next turn.
            while (i + 1 < words.size() && !IsSwitch(words[i + 1])) {
                const std::string& part = words[++i];
                if (part.empty()) continue;
                if (!out.job.empty()) out.job += ' ';
                out.job += part;
            }
            continue;
        }
        if (w == "/PDF") {
            out.pdfAtStart = true;
            continue;
        }
        if (w == "nopost") {
            out.noPost = true;
            continue;
        }
        if (w.rfind('-', 0) == 0) {
            out.options.push_back(w);
            // The value is taken whatever it looks like, even when it begins with "--".
            if (w.find('=') == std::string::npos && takesValue && takesValue(w) && i + 1 < words.size())
                out.options.push_back(words[++i]);
            continue;
        }
        if (!out.hasJob && !w.empty()) {
            out.hasJob = true;
            out.jobFromFile = true;
            out.job = w;
            continue;
        }
        error = "unexpected argument '" + w + "' (the transcript follows job=)";
        return false;
    }
    return true;
}

}  // namespace qv
