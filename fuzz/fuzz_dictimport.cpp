// Dictionary import: the JSON and RTF/CRE readers, then the block dictionary built
// from what they read and both writers over the same entries.
//
// Input: one byte choosing the reader (even: JSON, odd: RTF/CRE) and the kind of the
// block dictionary built; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/json.h"
#include "dictionaries/dictexchange.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const uint8_t choice = in.Byte();
    const std::string_view text = in.Rest();

    std::vector<qv::ExchangeEntry> entries;
    qv::ExchangeReport report;
    std::string error;
    bool read = (choice & 1) ? qv::ReadRtfCreDictionary(text, entries, report, error)
                             : qv::ReadJsonDictionary(text, entries, report, error);
    if (!(choice & 1)) {
        qv::JsonValue value;
        (void)qv::ParseJson(text, value);
    }
    if (!read) return 0;
    report.Json();
    qv::BuildBlockDictionary(entries, (choice & 2) ? qv::BlockDictionaryKind::Job : qv::BlockDictionaryKind::Personal,
                             report);
    qv::ExchangeReport written;
    std::string json = qv::WriteJsonDictionary(entries, written);
    std::string rtf = qv::WriteRtfCreDictionary(entries, written);
    // What the writers produce reads back.
    std::vector<qv::ExchangeEntry> again;
    qv::ExchangeReport ignored;
    if (!qv::ReadJsonDictionary(json, again, ignored, error)) std::abort();
    // What a reader gives, written by that format's writer and read again, is the same:
    // every stroke, stored text and date.
    auto same = [&](const std::vector<qv::ExchangeEntry>& back, bool dates) {
        if (back.size() != entries.size()) std::abort();
        for (size_t k = 0; k < back.size(); ++k)
            if (back[k].strokes != entries[k].strokes || back[k].text != entries[k].text ||
                (dates && back[k].firstUsed != entries[k].firstUsed))
                std::abort();
    };
    if (!(choice & 1)) same(again, false);
    again.clear();
    if (!qv::ReadRtfCreDictionary(rtf, again, ignored, error)) std::abort();
    if (choice & 1) same(again, true);
    return 0;
}
