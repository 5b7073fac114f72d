/*
 * Turns the bookmark text into entries, then turns those entries into outline items while a print
 * run reports its lines. ReadAitFile feeds ParseAitFile, whose result AitBookmarks holds by
 * reference, so the AitFile must outlive it. StartDocument runs before the first Line, because
 * Apply treats an entry differently once its root exists. The root ids and the level carry over
 * from entry to entry until Reset.
 */
#include "transcript/aitfile.h"

#include <cstdlib>

#include "common/files.h"
#include "common/integers.h"

namespace qv {

namespace {

int32_t NumberAt(const std::string& line, size_t pos) {
    if (pos >= line.size()) return 0;
    return static_cast<int32_t>(LeadingInteger<long>(std::string_view(line).substr(pos)));
}

}  // namespace

AitFile ParseAitFile(std::string_view contents) {
    AitFile file;
    if (contents.find('\n') == std::string_view::npos) return file;
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t nl = contents.find('\n', pos);
        if (nl == std::string_view::npos) nl = contents.size();
        std::string line(contents.substr(pos, nl - pos));
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        while (line.size() > 13 && line.back() == ' ') line.pop_back();
        // Blank text disappears altogether: a 13-character line ending in a blank shrinks to 12
        // characters and is then no longer Usable.
        if (line.size() > 12 && line[12] == ' ') {
            size_t b = line.find_first_not_of(' ', 12);
            line.erase(12, (b == std::string::npos ? line.size() : b) - 12);
        }
        AitEntry e;
        e.page = NumberAt(line, 3);
        e.lineNumber = NumberAt(line, 9);
        e.line = std::move(line);
        // Code0 reads e.line, so this has to follow the move above.
        if (e.Code0() == 'P') file.sectioned = true;
        file.entries.push_back(std::move(e));
    }
    return file;
}

AitFile ReadAitFile(const std::string& path) {
    std::string contents;
    if (!ReadWholeFile(ResolveFileName(path), contents)) return {};
    return ParseAitFile(contents);
}

void AitBookmarks::Reset() {
    indexRoot_ = 0;
    exhibitsRoot_ = 0;
    level_ = 0;
}

void AitBookmarks::StartDocument() {
    const auto& e = file_.entries;
    if (e.empty()) return;
    bool firstIsIP = e[0].Code0() == 'I' && e[0].Code1() == 'P';
    bool secondIsEP = e.size() > 1 && e[1].Code0() == 'E' && e[1].Code1() == 'P';
    for (const AitEntry& x : e) {
        // With an "IP" entry on page 40 and an "IW" entry on page 5, the root exists from the
        // start, and the "IP" entry later becomes a top-level item of its own.
        if (x.Code0() == 'I' && !indexRoot_ && firstIsIP && x.page < e[0].page) indexRoot_ = setBookmark_(0, "Index");
        if (x.Code0() == 'E' && !exhibitsRoot_ && secondIsEP && x.page < e[1].page)
            exhibitsRoot_ = setBookmark_(0, "Exhibits");
    }
}

void AitBookmarks::Line(int32_t page, int32_t line) {
    for (size_t i = 0; i < file_.entries.size(); ++i) {
        const AitEntry& x = file_.entries[i];
        if (x.Usable() && x.page == page && x.lineNumber == line) Apply(i);
    }
}

// One entry can act twice: an "IW" without a root first creates "Index", then adds itself beneath
// it. In a sectioned file "PI" has level 0, "IW" level 1 and a following "IE" level 2, indented by
// 0, 3 and 6 blanks.
void AitBookmarks::Apply(size_t i) {
    const AitEntry& x = file_.entries[i];
    char c0 = x.Code0(), c1 = x.Code1();
    std::string text = x.Text();
    int sectioned = file_.sectioned ? 1 : 0;
    if (c0 == 'I') {
        if (!indexRoot_)
            indexRoot_ = setBookmark_(0, "Index");
        else if (c1 == 'P')
            setBookmark_(0, text);
    } else if (c0 == 'E') {
        if (!exhibitsRoot_)
            exhibitsRoot_ = setBookmark_(0, "Exhibits");
        else if (c1 == 'P')
            setBookmark_(0, text);
    }
    if (c0 == 'P' && (c1 == 'I' || c1 == 'E')) {
        level_ = 0;
        setBookmark_(c1 == 'I' ? indexRoot_ : exhibitsRoot_, Titled(text));
    } else if (c0 == 'E' && c1 == 'N') {
        level_ = sectioned;
        std::string title = text;
        // The text of a following entry with second letter 'D' completes this title, joined
        // without a separator.
        if (i + 1 < file_.entries.size() && file_.entries[i + 1].Code1() == 'D') title += file_.entries[i + 1].Text();
        setBookmark_(exhibitsRoot_, Titled(title));
    } else if (c0 == 'I' && (c1 == 'W' || c1 == 'I')) {
        level_ = sectioned;
        setBookmark_(indexRoot_, Titled(text));
    } else if (c0 == 'I' && (c1 == 'E' || c1 == 'A')) {
        if (level_ == sectioned) ++level_;
        setBookmark_(indexRoot_, Titled(text));
    }
}

}  // namespace qv
