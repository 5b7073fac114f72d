// The common word list editor's model: common.wds read from the current directory
// (else the install directory), kept sorted without regard to case, and written back
// with CR LF line ends when it changed.
#pragma once

#include <string>
#include <vector>

namespace qv {

class UserInterface;

class CommonWordList {
public:
    static constexpr const char* kFileName = "common.wds";
    static constexpr size_t kMaxWordLength = 30;

    // Reads "common.wds" in `currentDirectory` (empty = the process's current
    // directory); when it cannot be opened, common.wds of the install directory. When
    // neither opens the list stays empty and the install directory's path is kept.
    void Open(const std::string& currentDirectory = "");

    const std::vector<std::string>& words() const { return words_; }
    const std::string& path() const { return path_; }
    [[nodiscard]] bool changed() const { return changed_; }

    // INSERTWORD's OK: an empty text is taken as a cancel (false, nothing shown); a
    // word that does not start with "$", a digit or a letter is refused with
    // "Word must start with $, 0-9 or a-z" (the dialog stays open: false). An accepted
    // word (cut to 30 characters) goes to its sorted place; returns true.
    [[nodiscard]] bool Insert(const std::string& word, UserInterface& ui);
    // True when `word` would be accepted (first character "$", 0-9, a-z or A-Z).
    [[nodiscard]] static bool IsAcceptableWord(const std::string& word);

    // Delete with its confirmation; Yes removes the word. Returns true when removed.
    [[nodiscard]] bool Delete(size_t index, UserInterface& ui);

    // EDITCMNWDS's OK: writes the list when it changed (read-only files are made
    // writable and replaced). Returns false only when a write was due and failed.
    [[nodiscard]] bool Save();
    // The same, telling the user when the write failed ("Quorvanta - Common Words").
    [[nodiscard]] bool Save(UserInterface& ui);

private:
    void InsertSorted(const std::string& word);

    std::vector<std::string> words_;
    std::string path_;
    bool changed_ = false;
};

// The list box's ordering: compares without regard to case (ASCII letters and the
// accented letters of code page 1252).
int CompareWordsNoCase(const std::string& a, const std::string& b);

}  // namespace qv
