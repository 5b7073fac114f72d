#include "pdf/pdfdrawn.h"

#include <algorithm>
#include <string_view>

#include "common/integers.h"
#include "pdf/pdfsyntax.h"

namespace qv {

namespace {

bool ReadDigits(const std::string& text, size_t& at, int64_t& value) {
    size_t start = at;
    value = 0;
    while (at < text.size() && at - start < 12 && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

void SkipSpace(const std::string& text, size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n' || text[at] == '\t')) ++at;
}

}  // namespace

bool ReadDrawnTable(const std::string& pdf, DrawnTable& table) {
    // Object and cross-reference streams need version 1.5.
    if (pdf.compare(0, 5, "%PDF-") != 0 || pdf.size() < 8) return false;
    if (!(pdf[5] >= '2' || (pdf[5] == '1' && pdf[6] == '.' && pdf[7] >= '5'))) return false;
    if (!FindStartXref(pdf, table.xrefAt) || table.xrefAt <= 0 || table.xrefAt >= static_cast<int64_t>(pdf.size()))
        return false;
    size_t at = static_cast<size_t>(table.xrefAt);
    if (pdf.compare(at, 4, "xref") != 0) return false;
    at += 4;
    table.offsets.clear();
    for (;;) {
        SkipSpace(pdf, at);
        if (pdf.compare(at, 7, "trailer") == 0) break;
        int64_t first = 0, count = 0;
        if (!ReadDigits(pdf, at, first)) return false;
        SkipSpace(pdf, at);
        if (!ReadDigits(pdf, at, count) || first + count > (1 << 23)) return false;
        SkipSpace(pdf, at);
        if (table.offsets.size() < static_cast<size_t>(first + count))
            table.offsets.resize(static_cast<size_t>(first + count), -1);
        for (int64_t k = 0; k < count; ++k, at += 20) {
            // "oooooooooo ggggg n" and a two-byte line end: 20 bytes a row.
            if (at + 20 > pdf.size() || pdf[at + 10] != ' ' || pdf[at + 16] != ' ') return false;
            size_t p = at;
            int64_t offset = 0, generation = 0;
            if (!ReadDigits(pdf, p, offset) || p != at + 10) return false;
            p = at + 11;
            if (!ReadDigits(pdf, p, generation) || p != at + 16) return false;
            const char kind = pdf[at + 17];
            const auto num = static_cast<size_t>(first + k);
            if (kind == 'f') {
                table.offsets[num] = -1;
            } else if (kind == 'n') {
                if (generation != 0 || offset <= 0 || offset >= table.xrefAt) return false;
                table.offsets[num] = offset;
            } else {
                return false;
            }
        }
    }
    // One section only, nothing encrypted.
    const size_t end = pdf.find("startxref", at);
    if (end == std::string::npos) return false;
    const std::string trailer = pdf.substr(at, end - at);
    for (const char* key : {"/Prev", "/XRefStm", "/Encrypt"})
        if (trailer.find(key) != std::string::npos) return false;
    // Every entry is where its object starts.
    for (size_t num = 1; num < table.offsets.size(); ++num) {
        if (table.offsets[num] < 0) continue;
        const std::string head = std::to_string(num) + " 0 obj";
        if (pdf.compare(static_cast<size_t>(table.offsets[num]), head.size(), head) != 0) return false;
    }
    return true;
}


namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}
bool IsRegular(char c) { return !IsSpace(c) && !IsDelimiter(c); }
bool AllDigits(const std::string& s, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Whether an indirect reference "N G R" starts at `at` (before `end`): its object
// number and the position after the "R".
bool ReferenceAt(const std::string& s, size_t at, size_t end, long long& num, size_t& after) {
    size_t t = at;
    while (t < end && IsRegular(s[t])) ++t;
    if (!AllDigits(s, at, t) || t - at > 9 || t >= end || !IsSpace(s[t])) return false;
    size_t g = t;
    while (g < end && IsSpace(s[g])) ++g;
    size_t ge = g;
    while (ge < end && IsRegular(s[ge])) ++ge;
    if (!AllDigits(s, g, ge) || ge >= end || !IsSpace(s[ge])) return false;
    size_t r = ge;
    while (r < end && IsSpace(s[r])) ++r;
    if (r >= end || s[r] != 'R' || (r + 1 < end && IsRegular(s[r + 1]))) return false;
    num = ParseInteger<long long>(std::string_view(s).substr(at, t - at)).value_or(0);
    after = r + 1;
    return true;
}

// Walks the object text s[at, end): comments and the spaces and delimiters between
// tokens are copied to `out` as they are; names, indirect references, strings and the
// other tokens go through `visit`, which appends what stands for them. Stops after a
// "stream" keyword (the stream's data follows, for the caller) and gives its end in
// `stop`, or `end`. False when `visit` fails.
template <class Visitor>
bool WalkObject(const std::string& s, size_t at, size_t end, std::string& out, Visitor& visit, size_t& stop) {
    while (at < end) {
        const char c = s[at];
        if (c == '%') {  // a comment, to the end of its line
            size_t e = at;
            while (e < end && s[e] != '\n' && s[e] != '\r') ++e;
            out.append(s, at, e - at);
            at = e;
        } else if (c == '(') {  // a literal string, with nested parentheses and escapes
            size_t e = at + 1;
            int depth = 1;
            while (e < end && depth > 0) {
                if (s[e] == '\\')
                    ++e;
                else if (s[e] == '(')
                    ++depth;
                else if (s[e] == ')')
                    --depth;
                ++e;
            }
            e = std::min(e, end);
            if (!visit.String(std::string_view(s).substr(at, e - at), false, out)) return false;
            at = e;
        } else if (c == '<' && at + 1 < end && s[at + 1] == '<') {  // a dictionary opens
            visit.Open();
            out += "<<";
            at += 2;
        } else if (c == '>' && at + 1 < end && s[at + 1] == '>') {
            visit.Close();
            out += ">>";
            at += 2;
        } else if (c == '<') {  // a hexadecimal string
            size_t e = s.find('>', at);
            e = e == std::string::npos || e >= end ? end : e + 1;
            if (!visit.String(std::string_view(s).substr(at, e - at), true, out)) return false;
            at = e;
        } else if (c == '/') {  // a name (its digits are no number)
            size_t e = at + 1;
            while (e < end && IsRegular(s[e])) ++e;
            visit.Name(std::string_view(s).substr(at, e - at), out);
            at = e;
        } else if (IsRegular(c)) {
            long long num = 0;
            size_t after = 0;
            if (ReferenceAt(s, at, end, num, after)) {
                if (!visit.Reference(num, std::string_view(s).substr(at, after - at), out)) return false;
                at = after;
                continue;
            }
            size_t e = at;
            while (e < end && IsRegular(s[e])) ++e;
            const std::string_view token = std::string_view(s).substr(at, e - at);
            if (token == "stream") {
                out.append(token);
                stop = e;
                return true;
            }
            visit.Other(token, out);
            at = e;
        } else {
            out.push_back(c);
            ++at;
        }
    }
    stop = end;
    return true;
}

// Object texts copied as they are, with the references renumbered by `map`.
template <class Map>
struct Renumbering {
    const Map& map;
    bool Reference(long long num, std::string_view, std::string& out) const {
        long long mapped = 0;
        if (!map(num, mapped)) return false;
        out += std::to_string(mapped);
        out += " 0 R";
        return true;
    }
    bool String(std::string_view token, bool, std::string& out) const {
        out.append(token);
        return true;
    }
    void Name(std::string_view token, std::string& out) const { out.append(token); }
    void Other(std::string_view token, std::string& out) const { out.append(token); }
    void Open() const {}
    void Close() const {}
};

template <class Map>
bool CopyRenumbered(const std::string& s, size_t at, size_t end, std::string& out, const Map& map, size_t& stop) {
    Renumbering<Map> visit{map};
    return WalkObject(s, at, end, out, visit, stop);
}

// An object's text with its strings encrypted; notes where its stream's length is.
struct Encrypting {
    const PdfObjectCrypt& crypt;
    int num;
    bool seal = true;  // false: the strings are copied as they are
    int depth = 0;
    bool lengthNext = false;     // the last token was the stream dictionary's /Length key
    long long lengthObject = 0;  // the length is held in this object
    size_t lengthRefAt = std::string::npos, lengthRefSize = 0;  // the reference in the text
    size_t lengthAt = std::string::npos, lengthSize = 0;        // or written here in the text
    long long lengthValue = -1;

    bool Reference(long long ref, std::string_view token, std::string& out) {
        if (lengthNext) {
            lengthObject = ref;
            lengthRefAt = out.size();
            lengthRefSize = token.size();
        }
        lengthNext = false;
        out.append(token);
        return true;
    }
    bool String(std::string_view token, bool hex, std::string& out) {
        lengthNext = false;
        if (!seal) {
            out.append(token);
            return true;
        }
        std::string sealed = crypt.String(hex ? DecodePdfHexString(token) : DecodePdfLiteral(token), num, 0);
        if (sealed.empty() && crypt.encryptsStrings()) return false;
        out += PdfHexString(sealed);
        return true;
    }
    void Name(std::string_view token, std::string& out) {
        lengthNext = depth == 1 && token == "/Length";
        out.append(token);
    }
    void Other(std::string_view token, std::string& out) {
        if (lengthNext && !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos) {
            lengthAt = out.size();
            lengthSize = token.size();
            // A length too large to hold is no length: the stream is refused.
            lengthValue = ParseInteger<long long>(token).value_or(-1);
        }
        lengthNext = false;
        out.append(token);
    }
    void Open() {
        ++depth;
        lengthNext = false;
    }
    void Close() {
        --depth;
        lengthNext = false;
    }
};

// Where each object of `table` ends: the next object's start, or the table.
std::vector<int64_t> ObjectEnds(const DrawnTable& table) {
    std::vector<std::pair<int64_t, size_t>> order;
    for (size_t n = 1; n < table.offsets.size(); ++n)
        if (table.offsets[n] >= 0) order.emplace_back(table.offsets[n], n);
    std::sort(order.begin(), order.end());
    std::vector<int64_t> ends(table.offsets.size(), -1);
    for (size_t k = 0; k < order.size(); ++k)
        ends[order[k].second] = k + 1 < order.size() ? order[k + 1].first : table.xrefAt;
    return ends;
}

// The value of an object that is a plain integer ("N 0 obj 1234 endobj"); -1 when not.
long long IntegerObject(const std::string& pdf, const DrawnTable& table, const std::vector<int64_t>& ends,
                        long long num) {
    if (num <= 0 || num >= static_cast<long long>(table.offsets.size()) || table.offsets[static_cast<size_t>(num)] < 0)
        return -1;
    size_t at = pdf.find("obj", static_cast<size_t>(table.offsets[static_cast<size_t>(num)]));
    const auto end = static_cast<size_t>(ends[static_cast<size_t>(num)]);
    if (at == std::string::npos || at >= end) return -1;
    at += 3;
    while (at < end && IsSpace(pdf[at])) ++at;
    size_t digits = at;
    while (digits < end && pdf[digits] >= '0' && pdf[digits] <= '9') ++digits;
    if (digits == at || digits - at > 15) return -1;
    size_t after = digits;
    while (after < end && IsSpace(pdf[after])) ++after;
    if (pdf.compare(after, 6, "endobj") != 0) return -1;
    return ParseInteger<long long>(std::string_view(pdf).substr(at, digits - at)).value_or(-1);
}

// The object number of the reference after `key` in s[from, to); 0 when none.
long long RefAfter(const std::string& s, size_t from, size_t to, const char* key) {
    size_t k = s.find(key, from);
    if (k == std::string::npos || k >= to) return 0;
    size_t at = k + std::char_traits<char>::length(key);
    while (at < to && IsSpace(s[at])) ++at;
    long long num = 0;
    size_t after = 0;
    return ReferenceAt(s, at, to, num, after) ? num : 0;
}

// One part's structure: its table, where each object ends, its catalog, page tree
// root, information dictionary and pages.
struct Part {
    DrawnTable table;
    std::vector<int64_t> ends;  // by object number
    long long catalog = 0, pagesRoot = 0, info = 0;
    std::vector<long long> pages;
    size_t kidsOpen = 0, kidsClose = 0;  // the root's /Kids array: after '[' and at ']'
    size_t countFrom = 0, countTo = 0;   // the root's /Count value
};

bool ReadPart(const std::string& pdf, Part& part) {
    if (!ReadDrawnTable(pdf, part.table)) return false;
    const auto& offsets = part.table.offsets;
    part.ends = ObjectEnds(part.table);
    auto extent = [&](long long num, size_t& from, size_t& to) {
        if (num <= 0 || num >= static_cast<long long>(offsets.size()) || offsets[static_cast<size_t>(num)] < 0)
            return false;
        from = static_cast<size_t>(offsets[static_cast<size_t>(num)]);
        to = static_cast<size_t>(part.ends[static_cast<size_t>(num)]);
        return true;
    };
    const size_t trailer = pdf.find("trailer", static_cast<size_t>(part.table.xrefAt));
    if (trailer == std::string::npos) return false;
    part.catalog = RefAfter(pdf, trailer, pdf.size(), "/Root");
    part.info = RefAfter(pdf, trailer, pdf.size(), "/Info");
    size_t from = 0, to = 0;
    if (!extent(part.catalog, from, to)) return false;
    part.pagesRoot = RefAfter(pdf, from, to, "/Pages");
    if (!extent(part.pagesRoot, from, to)) return false;
    // The root lists the pages themselves (no intermediate nodes).
    size_t kids = pdf.find("/Kids", from);
    if (kids == std::string::npos || kids >= to) return false;
    size_t open = pdf.find('[', kids);
    size_t close = open == std::string::npos ? open : pdf.find(']', open);
    if (close == std::string::npos || close >= to) return false;
    part.kidsOpen = open + 1;
    part.kidsClose = close;
    for (size_t at = open + 1; at < close;) {
        if (IsSpace(pdf[at])) {
            ++at;
            continue;
        }
        long long num = 0;
        size_t after = 0;
        if (!ReferenceAt(pdf, at, close + 1, num, after)) return false;
        size_t pf = 0, pt = 0;
        if (!extent(num, pf, pt)) return false;
        const size_t type = pdf.find("/Type", pf);
        if (type == std::string::npos || type >= pt) return false;
        size_t value = type + 5;
        while (value < pt && IsSpace(pdf[value])) ++value;
        if (pdf.compare(value, 5, "/Page") != 0 || (value + 5 < pt && IsRegular(pdf[value + 5]))) return false;
        part.pages.push_back(num);
        at = after;
    }
    size_t count = pdf.find("/Count", from);
    if (count == std::string::npos || count >= to) return false;
    size_t c = count + 6;
    while (c < to && IsSpace(pdf[c])) ++c;
    size_t ce = c;
    while (ce < to && pdf[ce] >= '0' && pdf[ce] <= '9') ++ce;
    if (ce == c) return false;
    part.countFrom = c;
    part.countTo = ce;
    return true;
}

// The page tree root's text with its kids and count left out, to compare the roots
// of the parts.
std::string RootShape(const std::string& pdf, const Part& part) {
    const size_t from = static_cast<size_t>(part.table.offsets[static_cast<size_t>(part.pagesRoot)]);
    const size_t to = static_cast<size_t>(part.ends[static_cast<size_t>(part.pagesRoot)]);
    const size_t obj = pdf.find("obj", from);
    std::string a = pdf.substr(obj, part.kidsOpen - obj);
    std::string b = pdf.substr(part.kidsClose, part.countFrom - part.kidsClose);
    std::string c = pdf.substr(part.countTo, to - part.countTo);
    return a + '|' + b + '|' + c;
}

}  // namespace

std::string JoinDrawnDocuments(const std::vector<std::string>& parts, const std::vector<int>& order, std::string& out) {
    out.clear();
    if (parts.empty()) return "there is nothing to join";
    std::vector<Part> read(parts.size());
    for (size_t k = 0; k < parts.size(); ++k)
        if (!ReadPart(parts[k], read[k])) return "a drawn part is not of the expected kind";
    std::vector<size_t> taken(parts.size(), 0);
    for (int k : order) {
        if (k < 0 || static_cast<size_t>(k) >= parts.size()) return "a page of no part";
        ++taken[static_cast<size_t>(k)];
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        if (taken[k] != read[k].pages.size()) return "the parts' pages do not match the order";
        if (k > 0 && RootShape(parts[k], read[k]) != RootShape(parts[0], read[0]))
            return "the parts' page trees differ";
    }

    // Numbers: the first part's as they are, each later part's after the ones before.
    std::vector<long long> base(parts.size(), 0);
    long long size = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        base[k] = size;
        size += static_cast<long long>(read[k].table.offsets.size());
    }
    std::vector<int64_t> offsets(static_cast<size_t>(size), -1);
    const std::string& first = parts[0];
    const Part& p0 = read[0];
    size_t reserve = 0;
    for (const std::string& p : parts) reserve += p.size();
    out.reserve(reserve + order.size() * 16 + static_cast<size_t>(size) * 20 + 256);

    // The first part up to its table, less its page tree root.
    const auto rootFrom = static_cast<size_t>(p0.table.offsets[static_cast<size_t>(p0.pagesRoot)]);
    const auto rootTo = static_cast<size_t>(p0.ends[static_cast<size_t>(p0.pagesRoot)]);
    out.append(first, 0, rootFrom);
    out.append(first, rootTo, static_cast<size_t>(p0.table.xrefAt) - rootTo);
    for (size_t n = 1; n < p0.table.offsets.size(); ++n) {
        int64_t at = p0.table.offsets[n];
        if (at < 0 || static_cast<long long>(n) == p0.pagesRoot) continue;
        offsets[n] = at < static_cast<int64_t>(rootFrom) ? at : at - static_cast<int64_t>(rootTo - rootFrom);
    }

    // The one page tree root, under the first part's number.
    offsets[static_cast<size_t>(p0.pagesRoot)] = static_cast<int64_t>(out.size());
    out.append(first, rootFrom, p0.kidsOpen - rootFrom);
    out += ' ';
    std::vector<size_t> next(parts.size(), 0);
    for (int k : order) {
        const auto part = static_cast<size_t>(k);
        out += std::to_string(read[part].pages[next[part]++] + base[part]);
        out += " 0 R ";
    }
    out.append(first, p0.kidsClose, p0.countFrom - p0.kidsClose);
    out += std::to_string(order.size());
    out.append(first, p0.countTo, rootTo - p0.countTo);

    // The later parts, renumbered; their pages hang from the one root.
    for (size_t k = 1; k < parts.size(); ++k) {
        const std::string& pdf = parts[k];
        const Part& p = read[k];
        auto map = [&](long long num, long long& mapped) {
            if (num == p.pagesRoot) {
                mapped = p0.pagesRoot;
                return true;
            }
            if (num <= 0 || num >= static_cast<long long>(p.table.offsets.size()) ||
                p.table.offsets[static_cast<size_t>(num)] < 0 || num == p.catalog || num == p.info)
                return false;
            mapped = num + base[k];
            return true;
        };
        for (size_t n = 1; n < p.table.offsets.size(); ++n) {
            const auto num = static_cast<long long>(n);
            if (p.table.offsets[n] < 0 || num == p.catalog || num == p.pagesRoot || num == p.info) continue;
            auto at = static_cast<size_t>(p.table.offsets[n]);
            const auto end = static_cast<size_t>(p.ends[n]);
            offsets[static_cast<size_t>(num + base[k])] = static_cast<int64_t>(out.size());
            // "N 0 obj" under its new number, then the object.
            while (at < end && pdf[at] >= '0' && pdf[at] <= '9') ++at;
            out += std::to_string(num + base[k]);
            size_t stop = end;
            if (!CopyRenumbered(pdf, at, end, out, map, stop)) return "a drawn part refers to an object it lacks";
            out.append(pdf, stop, end - stop);
        }
    }

    // The table and trailer.
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n";
    for (long long n = 0; n < size; ++n) {
        const int64_t at = offsets[static_cast<size_t>(n)];
        if (at < 0)
            AppendXrefRow(out, 0, 65535, false, XrefLineEnd::SpaceLf);
        else
            AppendXrefRow(out, at, 0, true, XrefLineEnd::SpaceLf);
    }
    out += "trailer\n<< /Size " + std::to_string(size) + "\n   /Root " + std::to_string(p0.catalog) + " 0 R\n";
    if (p0.info > 0) out += "   /Info " + std::to_string(p0.info) + " 0 R\n";
    out += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return {};
}

bool EncryptDrawnObjects(const std::string& pdf, const DrawnTable& table, const PdfObjectCrypt& crypt,
                         std::vector<std::string>& objects) {
    objects.assign(table.offsets.size(), std::string());
    const std::vector<int64_t> ends = ObjectEnds(table);
    std::vector<std::pair<long long, size_t>> heldLengths;  // length object, encrypted length
    for (size_t n = 1; n < table.offsets.size(); ++n) {
        if (table.offsets[n] < 0) continue;
        size_t at = static_cast<size_t>(table.offsets[n]);
        const auto end = static_cast<size_t>(ends[n]);
        std::string& out = objects[n];
        while (at < end && pdf[at] >= '0' && pdf[at] <= '9') out.push_back(pdf[at++]);
        Encrypting visit{crypt, static_cast<int>(n)};
        size_t stop = end;
        if (!WalkObject(pdf, at, end, out, visit, stop)) return false;
        if (stop == end) continue;
        // The stream's data: after the keyword's line end, as long as declared.
        long long length = visit.lengthAt != std::string::npos ? visit.lengthValue
                                                               : IntegerObject(pdf, table, ends, visit.lengthObject);
        size_t data = stop;
        if (pdf.compare(data, 2, "\r\n") == 0)
            data += 2;
        else if (data < end && pdf[data] == '\n')
            data += 1;
        else
            return false;
        if (length < 0 || data + static_cast<size_t>(length) > end) return false;
        size_t after = data + static_cast<size_t>(length);
        size_t keyword = after;
        while (keyword < end && IsSpace(pdf[keyword])) ++keyword;
        if (pdf.compare(keyword, 9, "endstream") != 0) return false;
        const std::string sealed = crypt.Stream(pdf.substr(data, static_cast<size_t>(length)), static_cast<int>(n), 0);
        if (sealed.empty() && length > 0) return false;
        if (visit.lengthAt != std::string::npos)
            out.replace(visit.lengthAt, visit.lengthSize, std::to_string(sealed.size()));
        else
            heldLengths.emplace_back(visit.lengthObject, sealed.size());
        out.append(pdf, stop, data - stop);
        out += sealed;
        out.append(pdf, after, end - after);
    }
    for (const auto& [num, length] : heldLengths)
        objects[static_cast<size_t>(num)] = std::to_string(num) + " 0 obj\n" + std::to_string(length) + "\nendobj\n";
    return true;
}

bool PackDrawnObjects(const std::string& pdf, const DrawnTable& table, const PdfObjectCrypt* crypt,
                      PackedDrawnObjects& packed) {
    const size_t count = table.offsets.size();
    packed.text.assign(count, std::string());
    packed.kind.assign(count, PackedDrawnObjects::kNone);
    packed.rest.assign(count, -1);
    const std::vector<int64_t> ends = ObjectEnds(table);
    const PdfObjectCrypt none;
    std::vector<long long> heldLengths;  // length objects written into their streams
    // The information dictionary stays an object of its own, where tools that read a
    // file's text find it.
    const long long info = RefAfter(pdf, static_cast<size_t>(table.xrefAt), pdf.size(), "/Info");
    for (size_t n = 1; n < count; ++n) {
        if (table.offsets[n] < 0) continue;
        const auto start = static_cast<size_t>(table.offsets[n]);
        size_t at = start;
        const auto end = static_cast<size_t>(ends[n]);
        std::string out;
        while (at < end && pdf[at] >= '0' && pdf[at] <= '9') out.push_back(pdf[at++]);
        Encrypting visit{crypt ? *crypt : none, static_cast<int>(n)};
        visit.seal = crypt != nullptr;
        size_t stop = end;
        if (!WalkObject(pdf, at, end, out, visit, stop)) return false;
        if (stop == end) {
            // Not a stream: its body, strings as drawn, for an object stream; an
            // object whose end is not found is kept whole (sealed when the file is).
            const size_t obj = pdf.find("obj", at);
            const size_t close = pdf.rfind("endobj", end);
            if (static_cast<long long>(n) != info && obj != std::string::npos && obj < end &&
                close != std::string::npos && close > obj && close >= start) {
                packed.text[n] = pdf.substr(obj + 3, close - obj - 3);
                packed.kind[n] = PackedDrawnObjects::kBody;
            } else {
                packed.text[n] = crypt ? std::move(out) : pdf.substr(start, end - start);
                packed.kind[n] = PackedDrawnObjects::kWhole;
            }
            continue;
        }
        // A stream: its data after the keyword's line end, as long as declared, and its
        // length written in its dictionary.
        const bool held = visit.lengthAt == std::string::npos;
        const long long length = held ? IntegerObject(pdf, table, ends, visit.lengthObject) : visit.lengthValue;
        size_t data = stop;
        if (pdf.compare(data, 2, "\r\n") == 0)
            data += 2;
        else if (data < end && pdf[data] == '\n')
            data += 1;
        else
            return false;
        if (length < 0 || data + static_cast<size_t>(length) > end) return false;
        const size_t after = data + static_cast<size_t>(length);
        size_t keyword = after;
        while (keyword < end && IsSpace(pdf[keyword])) ++keyword;
        if (pdf.compare(keyword, 9, "endstream") != 0) return false;
        std::string sealed;
        if (crypt) {
            sealed = crypt->Stream(pdf.substr(data, static_cast<size_t>(length)), static_cast<int>(n), 0);
            if (sealed.empty() && length > 0) return false;
        }
        const std::string written = std::to_string(crypt ? static_cast<long long>(sealed.size()) : length);
        if (held && visit.lengthRefAt != std::string::npos) {
            out.replace(visit.lengthRefAt, visit.lengthRefSize, written);
            heldLengths.push_back(visit.lengthObject);
        } else if (!held) {
            out.replace(visit.lengthAt, visit.lengthSize, written);
        }
        out.append(pdf, stop, data - stop);
        packed.kind[n] = PackedDrawnObjects::kWhole;
        if (crypt) {
            out += sealed;
            out.append(pdf, after, end - after);
        } else {
            packed.rest[n] = static_cast<int64_t>(data);
        }
        packed.text[n] = std::move(out);
    }
    // A length object now written in its stream's dictionary is left out, unless it is
    // more than a length (a stream of its own, or an object that is not an integer).
    for (long long num : heldLengths) {
        const auto k = static_cast<size_t>(num);
        if (k < count && packed.kind[k] == PackedDrawnObjects::kBody) {
            packed.kind[k] = PackedDrawnObjects::kNone;
            packed.text[k] = {};
        }
    }
    return true;
}

}  // namespace qv
