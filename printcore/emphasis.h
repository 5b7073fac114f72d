// Question and answer emphasis, the one rule both print engines follow: a line that
// starts with the transcript's question pattern (with or without its tags) is set bold
// and/or in the question colour, one that starts with the answer pattern likewise in
// the answer colour. Each emphasis is on only when the reporter turned it on and its
// style letter lets it into this output ('N' every output, 'Y' PDF only). The engines
// read the same choices from different fields of the information file.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct InfoRecord;
struct TranscriptReader;

// The style letter lets its emphasis into this output: 'N' every output, 'Y' PDF only.
[[nodiscard]] bool StyleApplies(char letter, bool pdf);

// `text` starts with `pattern`; an empty pattern matches nothing.
[[nodiscard]] bool StartsWithPattern(std::string_view text, const char* pattern);

// The reporter's emphasis choices as one engine reads them.
struct QaEmphasis {
    bool boldQuestions = false, colourQuestions = false;
    bool boldAnswers = false, colourAnswers = false;
    // Style letters of the four choices, in the order above.
    char questionBoldLetter = 0, questionColourLetter = 0;
    char answerBoldLetter = 0, answerColourLetter = 0;
};

// The full-page engine's choices: the full-page fields and style letters 1..4.
QaEmphasis FullPageQaEmphasis(const InfoRecord& info);
// The condensed engine's choices: the condensed fields and style letters 1..4.
QaEmphasis CondensedQaEmphasis(const InfoRecord& info);

// The attribute codes put in front of `line` (bold, then the colour), or "" for a line
// that is neither question nor answer.
std::string QaEmphasisCodes(std::string_view line, const TranscriptReader& reader, const QaEmphasis& emphasis,
                            bool pdf);

}  // namespace qv
