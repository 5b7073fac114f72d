// The bookmark source file <job>.ait, shared by both print programs: the index and
// exhibit entries of a transcript from which the PDF outline's "Index" and "Exhibits"
// trees are built. Text, one entry per line (CR LF or LF): a two-letter code, the page
// number from character 3, the line number from character 9, the entry text from
// character 12.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AitEntry {
    std::string line;  // the entry line as kept (see ParseAitFile)
    int32_t page = 0;
    int32_t lineNumber = 0;

    char Code0() const { return line.empty() ? 0 : line[0]; }
    char Code1() const { return line.size() < 2 ? 0 : line[1]; }
    // The entry text (from character 12).
    std::string Text() const { return line.size() > 12 ? line.substr(12) : std::string(); }
    // Only entries of at least 13 characters make bookmarks at their line.
    [[nodiscard]] bool Usable() const { return line.size() >= 13; }
};

struct AitFile {
    std::vector<AitEntry> entries;
    bool sectioned = false;  // some entry begins with 'P' (section headings)

    [[nodiscard]] bool empty() const { return entries.empty(); }
};

// Splits the file contents into entries: trailing blanks are removed down to character
// 13; when character 12 is a blank the blanks from there on are squeezed out so that
// the text starts at character 12. Contents without any line end give no entries.
AitFile ParseAitFile(std::string_view contents);
// Reads the file (found without regard to case); one that cannot be read gives no
// entries.
AitFile ReadAitFile(const std::string& path);

// Builds the "Index" and "Exhibits" outline trees from the entries while a print run
// passes their lines. `setBookmark(parent, text)` adds an outline item (parent 0 = top
// level) and returns its id.
class AitBookmarks {
public:
    using SetBookmarkFn = std::function<int(int parent, const std::string& text)>;

    AitBookmarks(const AitFile& file, SetBookmarkFn setBookmark) : file_(file), setBookmark_(std::move(setBookmark)) {}

    // At the start of the document: "Index" is created at once when an 'I' entry lies
    // on a page before the page of the first entry (an "IP" entry); "Exhibits" likewise
    // for an 'E' entry before the page of the second entry (an "EP" entry).
    void StartDocument();
    // A printed text line: every usable entry of this page and line, in file order.
    void Line(int32_t page, int32_t line);
    // Forgets the roots (a new copy).
    void Reset();

    int indexRoot() const { return indexRoot_; }
    int exhibitsRoot() const { return exhibitsRoot_; }

private:
    void Apply(size_t i);
    std::string Titled(const std::string& text) const {
        return std::string(3 * static_cast<size_t>(level_), ' ') + text;
    }

    const AitFile& file_;
    SetBookmarkFn setBookmark_;
    int indexRoot_ = 0;
    int exhibitsRoot_ = 0;
    int level_ = 0;
};

}  // namespace qv
