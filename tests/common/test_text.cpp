// The toolkit's small text helpers: the one integer parse and its atoi-like reader.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "common/integers.h"

namespace {

TEST(Integers, WholeTextParsesOrIsRefused) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},          {"42", 42},        {"-7", -7},          {"+7", 7},
        {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"++1", std::nullopt},
        {" 5", std::nullopt}, {"5 ", std::nullopt}, {"5x", std::nullopt}, {"1.5", std::nullopt},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::ParseInteger<int>(c.text), c.value) << '"' << c.text << '"';
}

TEST(Integers, RangeAndBaseAreChecked) {
    EXPECT_EQ(qv::ParseInteger<int>("32767", 1, 32767), 32767);
    EXPECT_EQ(qv::ParseInteger<int>("32768", 1, 32767), std::nullopt);
    EXPECT_EQ(qv::ParseInteger<int>("0", 1, 32767), std::nullopt);
    EXPECT_EQ(qv::ParseInteger<uint8_t>("ff", 16), 0xFF);
    EXPECT_EQ(qv::ParseInteger<uint8_t>("0x1F", 16), 0x1F);
    EXPECT_EQ(qv::ParseInteger<uint8_t>("100", 16), std::nullopt) << "more than a byte";
    EXPECT_EQ(qv::ParseInteger<uint8_t>("zz", 16), std::nullopt);
    EXPECT_EQ(qv::ParseInteger<size_t>("-1"), std::nullopt) << "a negative count is no huge one";
    EXPECT_EQ(qv::ParseInteger<int64_t>("123456789012"), 123456789012LL);
}

TEST(Integers, LeadingNumberReadsAsEditBoxesAreRead) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12}, {"  12", 12}, {"\t-3", -3}, {"+4", 4}, {"12.5", 12}, {"7 copies", 7},
        {"", 0},    {"abc", 0},   {"-", 0},     {"- 3", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::LeadingInteger<int>(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
