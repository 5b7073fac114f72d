/*
 * Decides which attribute codes go in front of a question or answer line. One of the two loaders
 * first copies an engine's settings into a QaEmphasis, and QaEmphasisCodes then combines these
 * with the line's opening text and the kind of output. Both engines thus share one decision and
 * differ only in the fields they read.
 */
#include "printcore/emphasis.h"

#include <cstring>

#include "common/infofile.h"
#include "transcript/attributes.h"
#include "transcript/reader.h"

namespace qv {

// A letter other than N or Y, including the zero default, keeps the emphasis off everywhere.
bool StyleApplies(char letter, bool pdf) { return letter == 'N' || (letter == 'Y' && pdf); }

bool StartsWithPattern(std::string_view text, const char* pattern) {
    const size_t n = std::strlen(pattern);
    // The length test must come before memcmp, which would otherwise read past the end of a line
    // shorter than the pattern.
    return n > 0 && text.size() >= n && std::memcmp(text.data(), pattern, n) == 0;
}

QaEmphasis FullPageQaEmphasis(const InfoRecord& info) {
    QaEmphasis e;
    e.boldQuestions = info.fpBoldQuestionLines() == 'Y';
    e.colourQuestions = info.fpQuestionColour() != 0;
    e.boldAnswers = info.fpBoldAnswerLines() == 'Y';
    e.colourAnswers = info.fpAnswerColour() != 0;
    // Letters 1 to 4 belong to question bold, question colour, answer bold and answer colour; the
    // condensed loader keeps the same order.
    e.questionBoldLetter = info.fullPageStyleLetter(1);
    e.questionColourLetter = info.fullPageStyleLetter(2);
    e.answerBoldLetter = info.fullPageStyleLetter(3);
    e.answerColourLetter = info.fullPageStyleLetter(4);
    return e;
}

// Bold counts as chosen only for 'Y', and a colour for any value but zero.
QaEmphasis CondensedQaEmphasis(const InfoRecord& info) {
    QaEmphasis e;
    e.boldQuestions = info.boldQuestionLines() == 'Y';
    e.colourQuestions = info.questionColour() != 0;
    e.boldAnswers = info.boldAnswerLines() == 'Y';
    e.colourAnswers = info.answerColour() != 0;
    e.questionBoldLetter = info.condensedStyleLetter(1);
    e.questionColourLetter = info.condensedStyleLetter(2);
    e.answerBoldLetter = info.condensedStyleLetter(3);
    e.answerColourLetter = info.condensedStyleLetter(4);
    return e;
}

std::string QaEmphasisCodes(std::string_view line, const TranscriptReader& reader, const QaEmphasis& e, bool pdf) {
    std::string codes;
    // The question patterns are tried first, so a line matching both kinds is a question, and it
    // gets no answer codes even when question emphasis is off.
    if (StartsWithPattern(line, reader.questionPattern) || StartsWithPattern(line, reader.questionPatternPlain)) {
        if (e.boldQuestions && StyleApplies(e.questionBoldLetter, pdf)) codes += CODE_BOLD;
        if (e.colourQuestions && StyleApplies(e.questionColourLetter, pdf)) codes += CODE_QUESTION_COLOUR;
    } else if (StartsWithPattern(line, reader.answerPattern) || StartsWithPattern(line, reader.answerPatternPlain)) {
        if (e.boldAnswers && StyleApplies(e.answerBoldLetter, pdf)) codes += CODE_BOLD;
        if (e.colourAnswers && StyleApplies(e.answerColourLetter, pdf)) codes += CODE_ANSWER_COLOUR;
    }
    return codes;
}

}  // namespace qv
