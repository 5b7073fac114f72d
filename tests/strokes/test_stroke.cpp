/*
 * Checks how a three-byte stroke converts to and from its 24-column rendering and its hex form,
 * and how an outline is packed into bytes. The bits run from the top of the first byte in column
 * order: mark, number bar, then the 22 keys from the left S to Z. Rendering and column parsing
 * must be exact inverses, which a fixed pseudo-random walk checks alongside the hand-written
 * cases.
 */
#include <gtest/gtest.h>

#include "strokes/stroke.h"
#include "tests/support/notesfixtures.h"

using notestest::St;
using qv::StenoStroke;

namespace {

// One row of the table below. The rows are filled by position, so the field order must match the
// initializers.
struct RenderCase {
    StenoStroke stroke;
    const char* render;
    const char* bracketed;
    const char* bracketedIgnoringNumberBar;
};

// The hyphen stands in when no vowel or asterisk separates the two hands, as in [T-S] or [KWR-]. A
// stroke made purely of digits loses its brackets, the mark is not shown in brackets, and ignoring
// the bar turns digits back into letters: 12 becomes [ST-].
TEST(StrokeRender, RendersAndBracketsEachKind) {
    const RenderCase cases[] = {
        {StenoStroke(), "                        ", "", ""},
        {St("T-S"), "   T                 S  ", "[T-S]", "[T-S]"},
        {St("KWR"), "    K W R               ", "[KWR-]", "[KWR-]"},
        {St("#ST"), " #12                    ", "12", "[ST-]"},
        {St("#-B"), " #               B      ", "[#-B]", "[-B]"},
        {St("#S"), " #1                     ", "1", "[S-]"},
        {St("#"), " #                      ", "", ""},
        {St("!"), ">                       ", "", ""},
        {St("!T-S"), ">  T                 S  ", "[T-S]", "[T-S]"},
        {St("A"), "         A              ", "[A]", "[A]"},
        {St("*"), "           *            ", "[*]", "[*]"},
        {St("#AO-PLT"), " #       50     7 8 9   ", "50789", "[AOPLT]"},
        {St("STKPWHRAO*EUFRPBLGTSDZ"), "  STKPWHRAO*EUFRPBLGTSDZ", "[STKPWHRAO*EUFRPBLGTSDZ]",
         "[STKPWHRAO*EUFRPBLGTSDZ]"},
        {St("!#STKPWHRAO*EUFRPBLGTSDZ"), ">#12K3W4R50*EU6R7B8G9SDZ", "[#12K3W4R50*EU6R7B8G9SDZ]",
         "[STKPWHRAO*EUFRPBLGTSDZ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.render);
        EXPECT_EQ(qv::RenderStroke(c.stroke), c.render);
        EXPECT_EQ(qv::BracketedForm(c.stroke, false), c.bracketed);
        EXPECT_EQ(qv::BracketedForm(c.stroke, true), c.bracketedIgnoringNumberBar);
    }
}

TEST(StrokeParse, RoundTripsEveryRendering) {
    // A walk over many bit patterns (with and without mark and number bar).
    uint32_t x = 12345;
    // The seed is fixed, so a failure repeats. Unsigned arithmetic wraps at 32 bits, and the
    // lowest byte is left out because the low bits of such a generator repeat after short cycles.
    for (int i = 0; i < 5000; ++i) {
        x = x * 1103515245u + 12345u;
        StenoStroke s =
            StenoStroke::Of(static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16), static_cast<uint8_t>(x >> 8));
        ASSERT_EQ(qv::ParseColumns(qv::RenderStroke(s)), s) << s.Hex();
    }
}

TEST(StrokeParse, OnlyPositionsCountAndColumnOneChoosesTheTable) {
    EXPECT_EQ(qv::ParseColumns("  xx"), St("ST"));
    // "#" in column 1: digit columns carry the number bar, other keys do not add it.
    EXPECT_EQ(qv::ParseColumns(" #x"), StenoStroke::Of(0x60, 0, 0));
    // Column 4 is K, so the result is the bar 0x40 plus 0x08.
    EXPECT_EQ(qv::ParseColumns(" #  x"), StenoStroke::Of(0x48, 0, 0));
    EXPECT_EQ(qv::ParseColumns(" #                 ?"), StenoStroke::Of(0x40, 0, 0x10));
    // Column 1 without "#": the key table, where column 1 gives nothing.
    EXPECT_EQ(qv::ParseColumns(" x"), StenoStroke());
    // The mark in column 1 is not "#" and is ignored; column 13 is U.
    EXPECT_EQ(qv::ParseColumns(" x           x"), St("U"));
    EXPECT_EQ(qv::ParseColumns("x"), St("!"));
    // The digit columns with the number table.
    EXPECT_EQ(qv::ParseColumns(" #1 2"), StenoStroke::Of(0x68, 0, 0));
    // 0x62 is A, O and F (0x40, 0x20, 0x02), and 0xA8 is the right-hand P, L and T (0x80, 0x20,
    // 0x08).
    EXPECT_EQ(qv::ParseColumns(" #       50   6 7 8 9"), StenoStroke::Of(0x40, 0x62, 0xA8));
}

TEST(StrokeHex, FormatsAndReads) {
    EXPECT_EQ(StenoStroke::Of(0xA0, 0x01, 0xFF).Hex(), "A001FF");
    StenoStroke s;
    // Lower-case digits are accepted on input although Hex writes capitals; a wrong length or a
    // non-hex letter is refused.
    ASSERT_TRUE(StenoStroke::FromHex("a001ff", s));
    EXPECT_EQ(s, StenoStroke::Of(0xA0, 0x01, 0xFF));
    EXPECT_FALSE(StenoStroke::FromHex("A001F", s));
    EXPECT_FALSE(StenoStroke::FromHex("A001FG", s));
    // Ordering compares the first byte first, so 00FFFF sorts below 800000.
    EXPECT_LT(StenoStroke::Of(0x00, 0xFF, 0xFF), StenoStroke::Of(0x80, 0, 0));
}

TEST(StenoOutline, KeyAndImageZeroPadPastTheCount) {
    auto o = notestest::Outline({"T-S", "A"});
    o.strokes[5] = St("K");  // junk past the count never reaches the key
    // Eight strokes of three bytes each; the stored image adds one leading byte for the count.
    uint8_t key[24];
    o.Key(key);
    // T-S gives 10 00 04 and A gives 00 40 00; the initializer zeroes the other 18 bytes, so the
    // comparison covers the padding too.
    const uint8_t expected[24] = {0x10, 0x00, 0x04, 0x00, 0x40, 0x00};
    EXPECT_EQ(0, std::memcmp(key, expected, 24));
    uint8_t image[25];
    o.StoreImage(image);
    EXPECT_EQ(image[0], 2);
    auto back = qv::StenoOutline::FromImage(image);
    // The outline still holds the stray sixth stroke here, and the two must compare equal
    // regardless.
    EXPECT_EQ(back, o);
}

}  // namespace
