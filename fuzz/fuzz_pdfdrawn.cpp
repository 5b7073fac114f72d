// The joiner of the documents the painters draw side by side: each part's one classic
// cross-reference table read at the byte level, the parts joined into one document
// with one page tree in the drawing order, and the joined document's objects encrypted
// one by one as the finished file writes them.
//
// Input, in parts split at "\n--8<--\n" lines: first the page order (byte i, modulo
// the number of documents, is the document that drew page i; empty: one page from each
// document in turn), then one to eight drawn documents.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzzing.h"
#include "pdf/pdfcrypt.h"
#include "pdf/pdfdrawn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const std::string_view orderBytes = in.TakeUntilCut();
    std::vector<std::string> parts;
    while (!in.Rest().empty() && parts.size() < 8) parts.emplace_back(in.TakeUntilCut());
    if (parts.empty()) return 0;

    std::vector<int> order;
    for (unsigned char c : orderBytes) order.push_back(c % static_cast<int>(parts.size()));
    if (order.empty())
        for (size_t i = 0; i < parts.size(); ++i) order.push_back(static_cast<int>(i));
    for (const std::string& part : parts) {
        qv::DrawnTable table;
        (void)qv::ReadDrawnTable(part, table);
    }

    std::string joined;
    if (!qv::JoinDrawnDocuments(parts, order, joined).empty()) return 0;
    // What the join makes is itself a plain drawn document: the finished file reads it
    // that way.
    qv::DrawnTable table;
    if (!qv::ReadDrawnTable(joined, table)) std::abort();
    const qv::PdfObjectCrypt crypt(std::string(16, '\x5A'), 4, 4, qv::PdfCryptMethod::Aes128,
                                   qv::PdfCryptMethod::Aes128);
    std::vector<std::string> objects;
    (void)qv::EncryptDrawnObjects(joined, table, crypt, objects);
    return 0;
}
