#include "condensed/commonwords.h"

#include <cerrno>

#include <algorithm>
#include <cstdio>

#include "common/files.h"
#include "common/handles.h"
#include "common/ui.h"

namespace qv {

namespace {

// Lower case of a code page 1252 byte: A-Z and the accented capitals 0xC0-0xDE
// (except the multiplication sign 0xD7).
unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

}  // namespace

int CompareWordsNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = FoldCase(static_cast<unsigned char>(a[i]));
        unsigned char y = FoldCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void CommonWordList::InsertSorted(const std::string& word) {
    // After every word that compares equal or lower, like the list box's sorted insert.
    auto it = std::upper_bound(words_.begin(), words_.end(), word,
                               [](const std::string& w, const std::string& e) { return CompareWordsNoCase(w, e) < 0; });
    words_.insert(it, word);
}

void CommonWordList::Open(const std::string& currentDirectory) {
    words_.clear();
    changed_ = false;
    std::string local = ResolveFileName(JoinPath(currentDirectory, kFileName));
    FileHandle f = OpenFile(local, "rb");
    path_ = local;
    if (!f) {
        std::string installed = FindInstalledFile(kFileName);
        // Written back to the install directory's own copy, which shadows a shipped one.
        path_ = JoinPath(DataDirectory(), kFileName);
        if (!installed.empty()) f = OpenFile(installed, "rb");
    }
    if (!f) return;
    // Lines of up to 128 characters (127 and the terminator, as the editor reads them);
    // the line end is removed, empty lines are left out.
    std::string line;
    auto finish = [&]() {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) InsertSorted(line);
        line.clear();
    };
    int c;
    while ((c = std::fgetc(f.get())) != EOF) {
        if (c == '\n') {
            finish();
            continue;
        }
        line.push_back(static_cast<char>(c));
        if (line.size() == 127) finish();
    }
    finish();
}

bool CommonWordList::IsAcceptableWord(const std::string& word) {
    if (word.empty()) return false;
    unsigned char c = static_cast<unsigned char>(word[0]);
    return c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool CommonWordList::Insert(const std::string& word, UserInterface& ui) {
    if (word.empty()) return false;
    if (!IsAcceptableWord(word)) {
        ui.Tell(" Invalid Word ", "Word must start with $, 0-9 or a-z", Icon::None);
        return false;
    }
    InsertSorted(word.substr(0, kMaxWordLength));
    changed_ = true;
    return true;
}

bool CommonWordList::Delete(size_t index, UserInterface& ui) {
    if (index >= words_.size()) return false;
    std::string text = "Do you really wish \n to delete '" + words_[index] + "'?";
    if (ui.Ask(" Confirm Delete ", text, Buttons::YesNo, Answer::Yes, Icon::Error) != Answer::Yes) return false;
    words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(index));
    changed_ = true;
    return true;
}

bool CommonWordList::Save() {
    if (!changed_) return true;
    std::string out;
    for (const auto& w : words_) {
        out += w;
        out += "\r\n";
    }
    // A read-only list is made writable and rewritten.
    if (!ReplaceFile(path_, out, 0644, ReadOnlyFile::MakeWritable)) return false;
    changed_ = false;
    return true;
}

bool CommonWordList::Save(UserInterface& ui) {
    if (Save()) return true;
    const int error = errno ? errno : EIO;
    ui.Tell("Quorvanta - Common Words",
            "The common word list could not be saved in " + path_ + ":\n" + SystemReason(error) + ".", Icon::Error);
    return false;
}

}  // namespace qv
