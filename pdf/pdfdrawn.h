// The documents the drawing library writes, read at the byte level: their one classic
// cross-reference table, and the joining of documents drawn side by side (each drew
// some of the pages) into one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/pdfcrypt.h"

namespace qv {

// A drawn document's cross-reference table when it is the plain kind the drawing
// library writes in one go: a PDF 1.5 or later header, one classic table, a trailer
// without earlier sections or encryption, generation 0 throughout and every entry
// pointing at its own object. Offsets by object number (-1: free).
struct DrawnTable {
    int64_t xrefAt = 0;
    std::vector<int64_t> offsets;
};

// False when `pdf` is not of that kind (or its table is damaged).
[[nodiscard]] bool ReadDrawnTable(const std::string& pdf, DrawnTable& table);

// Joins `parts`, each a plain drawn document, into one plain drawn document: the
// first part's objects as they are, each later part's renumbered after them, the
// later parts' catalogs, page trees and information dictionaries left out, and one
// page tree whose pages are in `order` (order[i] is the part that drew page i; each
// part's pages are taken in turn). Returns an empty text, or why it failed.
std::string JoinDrawnDocuments(const std::vector<std::string>& parts, const std::vector<int>& order, std::string& out);

// Every in-use object of the drawn document `pdf` (by its `table`) with its strings and
// its stream's data encrypted by `crypt` under the object's own number: the texts by
// object number (empty for free numbers), each from "N 0 obj" up to the next object.
// A stream's length, in its dictionary or in an object of its own, becomes the
// encrypted data's. False when an object is not as expected (a stream whose declared
// length does not end at "endstream", a cipher failure).
[[nodiscard]] bool EncryptDrawnObjects(const std::string& pdf, const DrawnTable& table, const PdfObjectCrypt& crypt,
                                       std::vector<std::string>& objects);

// The drawn document's objects as the finished file holds them, by object number: a
// stream's text from "N 0 obj" through the line end after "stream", its length
// written in its dictionary (the length object it used is left out), then, when
// `rest` is set, the drawn bytes from there to the next object (else `text` is the
// whole object, encrypted); any other object's body (between "obj" and "endobj",
// strings as drawn) for an object stream. With `crypt`, every stream's data is
// encrypted under its object's number. False when an object is not as expected.
struct PackedDrawnObjects {
    enum Kind : char { kNone = 0, kWhole = 1, kBody = 2 };
    std::vector<std::string> text;
    std::vector<char> kind;
    std::vector<int64_t> rest;  // -1: none
};
[[nodiscard]] bool PackDrawnObjects(const std::string& pdf, const DrawnTable& table, const PdfObjectCrypt* crypt,
                                    PackedDrawnObjects& packed);

}  // namespace qv
