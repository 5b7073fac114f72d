// The toolkit's small text helpers: the one integer parse and its atoi-like reader,
// ASCII case, hexadecimal digits, fixed-size fields and the one UTF-8 decoder.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "common/cp1252.h"
#include "common/integers.h"
#include "common/text.h"

namespace {

// Blanks, a second sign or trailing characters refuse the whole text instead of giving the part
// that was readable. The limits of int are tried on both sides of the edge: 2147483647 parses and
// 2147483648 does not.
TEST(Integers, WholeTextParsesOrIsRefused) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        // clang-format off
        {"0", 0},          {"42", 42},        {"-7", -7},          {"+7", 7},
        {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"++1", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
        {" 5", std::nullopt}, {"5 ", std::nullopt}, {"5x", std::nullopt}, {"1.5", std::nullopt},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", std::nullopt},
        // clang-format on
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::ParseInteger<int>(c.text), c.value) << '"' << c.text << '"';
}

TEST(Integers, RangeAndBaseAreChecked) {
    // With three arguments the last two are the lowest and highest value allowed, both included.
    // With two, as below, the second is the base.
    EXPECT_EQ(qv::ParseInteger<int>("32767", 1, 32767), 32767);
    EXPECT_EQ(qv::ParseInteger<int>("32768", 1, 32767), std::nullopt);
    EXPECT_EQ(qv::ParseInteger<int>("0", 1, 32767), std::nullopt);
    EXPECT_EQ(qv::ParseInteger<uint8_t>("ff", 16), 0xFF);
    EXPECT_EQ(qv::ParseInteger<uint8_t>("0x1F", 16), 0x1F);
    // Hexadecimal 100 is 256, one more than uint8_t holds; it is refused, not wrapped to 0.
    EXPECT_EQ(qv::ParseInteger<uint8_t>("100", 16), std::nullopt) << "more than a byte";
    EXPECT_EQ(qv::ParseInteger<uint8_t>("zz", 16), std::nullopt);
    EXPECT_EQ(qv::ParseInteger<size_t>("-1"), std::nullopt) << "a negative count is no huge one";
    EXPECT_EQ(qv::ParseInteger<int64_t>("123456789012"), 123456789012LL);
}

// Base 0 reads a number as a help contexts file writes it, the way C does.
TEST(Integers, BaseZeroTakesTheBaseFromThePrefix) {
    // A leading 0 means octal, so 017 is 1 * 8 + 7 = 15 and 08 is refused because 8 is no octal
    // digit. A prefix without digits is refused too, and 0x100000000 is one past the largest
    // 32-bit value.
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    } cases[] = {
        // clang-format off
        {"0xFFFF0402", 0xFFFF0402u}, {"0X1f", 0x1F}, {"17", 17},   {"017", 15},          {"0", 0},
        {"+0x10", 16},               {"0x", std::nullopt},         {"08", std::nullopt}, {"0x1G", std::nullopt},
        {"0x100000000", std::nullopt}, {"-1", std::nullopt},       {"", std::nullopt},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(qv::ParseInteger<uint32_t>(c.text, 0), c.value) << '"' << c.text << '"';
}

// Unlike ParseInteger, this reader always gives a number: it stops at the first character that
// does not fit, gives 0 when no digits were read, and holds values that are too large at the
// limits of int. Blanks and tabs in front are skipped, but a carriage return is not, so "\r5" is
// 0.
TEST(Integers, LeadingNumberReadsAsEditBoxesAreRead) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        // clang-format off
        {"12", 12}, {"  12", 12}, {"\t-3", -3}, {"+4", 4}, {"12.5", 12}, {"7 copies", 7},
        {"", 0},    {"abc", 0},   {"-", 0},     {"- 3", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN}, {"\r5", 0},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(qv::LeadingInteger<int>(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(qv::AsciiLower("Job.INF \xC9\xC0"), "job.inf \xC9\xC0") << "1252 capitals keep their bytes";
    // The characters @ [ ` { stand directly before and after the two letter ranges in ASCII, so a
    // range check that is off by one would change one of them.
    EXPECT_EQ(qv::AsciiUpper("job.inf \xE9@[`{"), "JOB.INF \xE9@[`{");
    EXPECT_EQ(qv::AsciiUpper('z'), 'Z');
    EXPECT_EQ(qv::AsciiLower('\xDE'), '\xDE');
}

TEST(Text, HexBytesInEitherCase) {
    std::string out;
    // Each byte is appended as exactly two digits, leading zero included: 0x0A gives 0A. Text
    // already in the string stays, hence the clear before the second round.
    for (unsigned char b : {0x00, 0x0A, 0xA0, 0xFF}) qv::AppendHexByte(out, b);
    EXPECT_EQ(out, "000AA0FF");
    out.clear();
    for (unsigned char b : {0x1B, 0xC3}) qv::AppendHexByte(out, b, qv::kLowerHexDigits);
    EXPECT_EQ(out, "1bc3");
}

TEST(Text, HexDigitsBothWays) {
    for (int v = 0; v < 16; ++v) {
        EXPECT_EQ(qv::HexDigitValue(qv::kHexDigits[v]), v);
        EXPECT_EQ(qv::HexDigitValue(qv::AsciiLower(qv::kHexDigits[v])), v);
    }
    // Most of these are the direct neighbours of the digit ranges, such as / before 0 and : after
    // 9. The result is -1 because 0 is a valid digit value.
    for (char c : {'g', 'G', ' ', '\0', '/', ':', '@', '`'}) EXPECT_EQ(qv::HexDigitValue(c), -1) << int(c);
}

// The size is a limit, not a length: a NUL before it ends the text early, and a full field without
// a NUL is never read past its end.
TEST(Text, BoundedStopsAtTheFieldEndOrItsNul) {
    const char field[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no NUL: the field is full
    EXPECT_EQ(qv::Bounded(field, sizeof field), "abcdef");
    EXPECT_EQ(qv::Bounded("ab\0cd", 5), "ab");
    EXPECT_EQ(qv::Bounded("abc", 2), "ab");
}

TEST(Utf8, DecodesWholeSequencesAndRefusesTheRest) {
    struct Case {
        std::string text;
        bool ok;
        char32_t cp;
        size_t length;
    } cases[] = {
        {"A", true, U'A', 1},
        {"\xC3\xA9", true, U'\u00E9', 2},
        {"\xE2\x82\xAC", true, U'\u20AC', 3},
        {"\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
        {"\x80", false, 0, 0},          // a continuation byte leads nothing
        {"\xC0\x80", false, 0, 0},      // overlong: a hidden NUL
        {"\xC1\xBF", false, 0, 0},      // overlong
        {"\xE2\x82", false, 0, 0},      // cut short
        {"\xE2\x41\x41", false, 0, 0},  // no continuation
        {"\xF8\x88\x80\x80\x80", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The index moves past the sequence only on success; after a refusal it is still 0. A
        // caller that loops must therefore step over the bad byte itself or it would never
        // advance.
        size_t i = 0;
        char32_t cp = 0;
        EXPECT_EQ(qv::DecodeUtf8(c.text, i, cp), c.ok) << testing::PrintToString(c.text);
        EXPECT_EQ(i, c.length) << testing::PrintToString(c.text);
        if (c.ok) {
            EXPECT_EQ(static_cast<uint32_t>(cp), static_cast<uint32_t>(c.cp));
        }
    }
}

// Each bad byte becomes one question mark and decoding goes on with the next byte, but a sequence
// cut short by the end of the text gives a single mark for all its bytes.
TEST(Utf8, ToCodePage1252ReplacesWhatItCannotDecode) {
    // clang-format off
    EXPECT_EQ(qv::Utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC" "5"), "caf\xE9 \x80" "5");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \x80 escape.
    EXPECT_EQ(qv::Utf8ToCp1252("a\x80" "b"), "a?b");
    EXPECT_EQ(qv::Utf8ToCp1252("a\xC0\x80" "b"), "a??b") << "an overlong NUL is no NUL";
    // clang-format on
    EXPECT_EQ(qv::Utf8ToCp1252("ab\xE2\x82"), "ab?") << "a sequence cut short ends the text";
}

}  // namespace
