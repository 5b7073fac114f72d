// The question and answer emphasis both print engines put in front of a line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/infofile.h"
#include "printcore/emphasis.h"
#include "transcript/attributes.h"
#include "transcript/reader.h"

namespace {

using qv::QaEmphasis;

// Checks which bold and colour codes QaEmphasisCodes returns for a line, and which job settings
// each engine's QaEmphasis is filled from. Patterns gives a reader the tagged patterns a test
// chooses beside the fixed plain ones, "Q." and "A."; a line counts as a question or answer when
// it starts with either form. The first two tests set the emphasis by hand, while the last fills
// an InfoRecord and reads it back through FullPageQaEmphasis and CondensedQaEmphasis.
qv::TranscriptReader Patterns(const char* question, const char* answer) {
    qv::TranscriptReader r;
    std::strncpy(r.questionPattern, question, sizeof r.questionPattern - 1);
    std::strncpy(r.questionPatternPlain, "Q.", sizeof r.questionPatternPlain - 1);
    std::strncpy(r.answerPattern, answer, sizeof r.answerPattern - 1);
    std::strncpy(r.answerPatternPlain, "A.", sizeof r.answerPatternPlain - 1);
    return r;
}

// The order counts: where a line gets both codes, bold comes before colour.
std::string Codes(std::initializer_list<char> codes) { return std::string(codes); }

TEST(QaEmphasis, LinesStyleLettersAndOutputs) {
    const qv::TranscriptReader reader = Patterns("\tQ.", "\tA.");
    // A code needs both its flag and its letter: 'N' lets it in for printer and PDF alike, 'Y' for
    // PDF only.
    QaEmphasis all;
    all.boldQuestions = all.colourQuestions = all.boldAnswers = all.colourAnswers = true;
    all.questionBoldLetter = all.questionColourLetter = all.answerBoldLetter = all.answerColourLetter = 'N';
    QaEmphasis pdfOnlyColour = all;
    pdfOnlyColour.questionColourLetter = pdfOnlyColour.answerColourLetter = 'Y';
    QaEmphasis offLetter = all;
    offLetter.questionBoldLetter = 'X';  // neither 'N' nor 'Y': never
    // The letters stay 'N' here, which shows that a letter without its flag brings in no code.
    QaEmphasis noBold = all;
    noBold.boldQuestions = noBold.boldAnswers = false;

    // The rows for a line that matches no pattern have every flag set and pdf true, so their empty
    // result can come only from the line.
    struct Case {
        const char* what;
        std::string line;
        QaEmphasis emphasis;
        bool pdf;
        std::string expected;
    } cases[] = {
        {"question, tagged pattern", "\tQ. Where were you?", all, false,
         Codes({qv::CODE_BOLD, qv::CODE_QUESTION_COLOUR})},
        {"question, plain pattern", "Q. Where were you?", all, false, Codes({qv::CODE_BOLD, qv::CODE_QUESTION_COLOUR})},
        {"answer", "\tA. At home.", all, false, Codes({qv::CODE_BOLD, qv::CODE_ANSWER_COLOUR})},
        {"neither", "THE COURT: Proceed.", all, true, ""},
        {"pattern not at the start", " Q. indented", all, true, ""},
        {"shorter than the pattern", "\tQ", all, true, ""},
        {"colour for PDF only, printer", "\tQ. x", pdfOnlyColour, false, Codes({qv::CODE_BOLD})},
        {"colour for PDF only, PDF", "\tA. x", pdfOnlyColour, true, Codes({qv::CODE_BOLD, qv::CODE_ANSWER_COLOUR})},
        {"a letter that lets nothing in", "\tQ. x", offLetter, true, Codes({qv::CODE_QUESTION_COLOUR})},
        {"bold not chosen", "\tA. x", noBold, true, Codes({qv::CODE_ANSWER_COLOUR})},
        {"nothing chosen", "\tQ. x", QaEmphasis{}, true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::QaEmphasisCodes(c.line, reader, c.emphasis, c.pdf), c.expected) << c.what;
}

// Every line starts with an empty string, so a bare prefix test would take any line for a
// question; bold is switched on here so that such a match would show.
TEST(QaEmphasis, EmptyPatternsMatchNothing) {
    qv::TranscriptReader reader;  // no patterns
    QaEmphasis e;
    e.boldQuestions = e.boldAnswers = true;
    e.questionBoldLetter = e.answerBoldLetter = 'N';
    EXPECT_EQ(qv::QaEmphasisCodes("Q. x", reader, e, true), "");
    EXPECT_EQ(qv::QaEmphasisCodes("", reader, e, true), "");
}

TEST(QaEmphasis, EachEngineReadsItsOwnFields) {
    qv::InfoRecord info;
    // The two engines get opposite settings, bold questions and coloured answers against coloured
    // questions and bold answers, so an engine reading the other's fields gets all four flags
    // wrong.
    info.setFpBoldQuestionLines('Y');
    info.setFpAnswerColour(0x0000FF);
    info.setBoldAnswerLines('Y');
    info.setQuestionColour(0x00FF00);
    // The letters differ by index and by engine. Indexes 1 to 4 are question bold, question
    // colour, answer bold and answer colour, hence "bcde" and "BCDE"; an 'a' or 'A' in the result
    // would mean the reading is off by one.
    for (int k = 0; k < 5; ++k) {
        info.setFullPageStyleLetter(k, static_cast<char>('a' + k));   // full-page style letters
        info.setCondensedStyleLetter(k, static_cast<char>('A' + k));  // condensed style letters
    }
    const QaEmphasis full = qv::FullPageQaEmphasis(info);
    EXPECT_TRUE(full.boldQuestions);
    EXPECT_FALSE(full.colourQuestions);
    EXPECT_FALSE(full.boldAnswers);
    EXPECT_TRUE(full.colourAnswers);
    EXPECT_EQ(std::string(
                  {full.questionBoldLetter, full.questionColourLetter, full.answerBoldLetter, full.answerColourLetter}),
              "bcde");
    const QaEmphasis condensed = qv::CondensedQaEmphasis(info);
    EXPECT_FALSE(condensed.boldQuestions);
    EXPECT_TRUE(condensed.colourQuestions);
    EXPECT_TRUE(condensed.boldAnswers);
    EXPECT_FALSE(condensed.colourAnswers);
    EXPECT_EQ(std::string({condensed.questionBoldLetter, condensed.questionColourLetter, condensed.answerBoldLetter,
                           condensed.answerColourLetter}),
              "BCDE");
}

}  // namespace
