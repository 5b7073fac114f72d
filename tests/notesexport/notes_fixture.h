// Note files built in memory for the export tests.
#pragma once

#include <string>
#include <vector>

#include "strokes/notefile.h"

namespace qvtest {

// A stroke from its keys in steno order ("STKPW", "A", "#ST", "*"): each letter
// sets the first column at or after the previous one that shows it.
inline qv::StenoStroke Keys(const std::string& keys) {
    qv::StenoStroke s;
    const std::string_view order = qv::kKeyTemplate;  // " #STKPWHRAO*EUFRPBLGTSDZ"
    size_t from = 1;
    for (char k : keys) {
        size_t at = order.find(k, from);
        if (at == std::string::npos) continue;
        s.SetColumn(static_cast<int>(at));
        from = at + 1;
    }
    return s;
}

inline qv::NoteFile MakeNotes(const std::vector<std::string>& strokes, const std::string& job = "JOB") {
    qv::NoteFile n;
    n.jobName = job;
    for (const auto& k : strokes) n.records.push_back({Keys(k), 0});
    return n;
}

}  // namespace qvtest
