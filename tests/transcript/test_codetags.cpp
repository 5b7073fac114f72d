// Code tags both ways: <xHH> and <0DDD> to bytes, bytes of 0x80 and above to <0DDD>.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "transcript/codetags.h"

namespace {

TEST(CodeTags, DecodeOneTag) {
    // Laid out by hand: the cases in rows of a kind.
    // clang-format off
    struct {
        std::string text;
        int length;
        int value;
    } cases[] = {
        {"<x41>", 5, 0x41},   {"<X4f>rest", 5, 0x4F}, {"<x4g>", 5, 0x40},  // a non-digit counts 0
        {"<0065>", 6, 65},    {"<0300>", 6, 300 % 256}, {"<0128>", 6, 128},
        {"\xBCx41>", 5, 0x41},  // the high bit of '<' is ignored
        {"<x4", 0, -1},       {"<0065", 0, -1},       {"x41>", 0, -1},     {"<y41>", 0, -1},
        {"<1065>", 0, -1},    {"", 0, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        uint8_t v = 0xEE;
        EXPECT_EQ(qv::DecodeCodeTag(c.text, v), c.length) << c.text;
        if (c.length) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(CodeTags, DecodeCopyStopsAtTheDestinationSize) {
    char out[8];
    std::string src = "<x41><x42><x43>";
    EXPECT_EQ(qv::DecodeCodeTags(out, 3, src.data(), src.size()), 2);
    EXPECT_STREQ(out, "AB");
    EXPECT_EQ(qv::DecodeCodeTags(out, sizeof out, src.data(), src.size()), 3);
    EXPECT_STREQ(out, "ABC");
    // A tag cut short by the source length is copied as it stands.
    EXPECT_EQ(qv::DecodeCodeTags(out, sizeof out, src.data(), 4), 4);
    EXPECT_STREQ(out, "<x41");
}

TEST(CodeTags, EncodeWritesHighBytesAsDecimalTags) {
    char out[32];
    std::string src = "Caf\xE9 \x80";
    EXPECT_EQ(qv::EncodeCodeTags(out, sizeof out, src.data(), src.size()), 16);
    EXPECT_STREQ(out, "Caf<0233> <0128>");
    // A tag that would reach the destination size is not written and ends the copy.
    EXPECT_EQ(qv::EncodeCodeTags(out, 7, "\x80", 1), 6);
    EXPECT_EQ(qv::EncodeCodeTags(out, 6,
                                 "\x80"
                                 "a",
                                 2),
              0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(qv::EncodeCodeTags(out, 8, "ab\xE9", 3), 2);
    EXPECT_STREQ(out, "ab");
    // Plain bytes fill up to destSize - 1.
    EXPECT_EQ(qv::EncodeCodeTags(out, 3, "abc", 3), 2);
    EXPECT_STREQ(out, "ab");
}

TEST(CodeTags, EncodeThenDecodeGivesEveryByteBack) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '<') all += static_cast<char>(b);
    std::string encoded = qv::EncodeCodeTags(all);
    for (char c : encoded) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(qv::DecodeCodeTags(encoded), all);

    std::vector<char> buf(encoded.size() + 1);
    EXPECT_EQ(qv::EncodeCodeTags(buf.data(), buf.size(), all.data(), all.size()), static_cast<int>(encoded.size()));
    EXPECT_EQ(std::string(buf.data()), encoded);
}

TEST(CodeTags, InPlaceDecodingLooksAgainAtTheDecodedByte) {
    char line[32];
    std::strcpy(line, "<x3C>x41> and <0065><x4");
    qv::DecodeCodeTagsInPlace(line);
    EXPECT_STREQ(line, "A and A<x4");
    // The copying form does not look again.
    EXPECT_EQ(qv::DecodeCodeTags("<x3C>x41>"), "<x41>");
}

TEST(FormatTags, AttributeTagsBecomeTheirCodesMarkersVanishOtherTextStays) {
    struct Case {
        const char* line;
        std::string decoded;
    } cases[] = {
        {"<bo>bold<bo> text",
         "\x02"
         "bold\x02 text"},
        {"<it>a<it> <ul>b<ul> <sp>c<sp> <sb>d<sb>",
         "\x09"
         "a\x09 \x13"
         "b\x13 \x14"
         "c\x14 \x16"
         "d\x16"},
        {"<re>secret<re>",
         "\x0B"
         "secret\x0B"},
        {"<RE>upper case<Re>",
         "\x0B"
         "upper case\x0B"},  // after upper-case printing, or as typed
        {"\xBCre\xBEhigh bits",
         "\x0B"
         "high bits"},                                   // high bits of the tag ignored
        {"<at>MR. JONES:<in> <ex>", "MR. JONES: <ex>"},  // markers go, unknown tags stay
        {"<at><cr><dr><rc><rd><vd><en><ed><pl><df><eo><ea><wi><in>x", "x"},
        {"a <b> <bold> <bo <x0b>", "a <b> <bold> <bo \x0B"},  // not format tags; a code tag still decodes
        {"<0011>code tag",
         "\x0B"
         "code tag"},
        {"<<bo>>", "<\x02>"},
    };
    for (const Case& c : cases) {
        char line[128];
        std::strcpy(line, c.line);
        qv::DecodeLineTagsInPlace(line);
        EXPECT_EQ(std::string(line), c.decoded) << c.line;
    }
    uint8_t v = 99;
    EXPECT_EQ(qv::DecodeFormatTag("<sb>", v), 4);
    EXPECT_EQ(v, 22);
    EXPECT_EQ(qv::DecodeFormatTag("<wi>", v), 4);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(qv::DecodeFormatTag("<wi", v), 0);
    EXPECT_EQ(qv::DecodeFormatTag("<xy>", v), 0);
}

}  // namespace
