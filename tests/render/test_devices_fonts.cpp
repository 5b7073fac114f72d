// Fonts: resolution of the faces reporters' files name, their measures, and the
// point-size and fitted fonts built on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <regex>
#include <set>

#include "common/files.h"
#include "render/fonts.h"
#include "render/recording.h"
#include "tests/support/testsupport.h"

namespace {

// One shared library for the whole binary keeps the tests fast (the data directory
// it looks into for the aliases is a temporary one).
std::shared_ptr<qv::FontLibrary> Library() {
    static qvtest::TempDir home;
    static auto library = std::make_shared<qv::FontLibrary>();
    return library;
}

qv::FontRequest Request(const std::string& face, int height, int weight = 0) {
    qv::FontRequest r;
    r.face = face;
    r.height = height;
    r.weight = weight;
    return r;
}

// Measures at one em = 2048 device units, so they read as the faces' design units.
struct DesignMetrics {
    const char* face;
    bool fixed;
    int ascent;
    int descent;
    int aveCharWidth;
    int maxCharWidth;  // -1: not checked
    int externalLeading;
};

class FaceMetrics : public ::testing::TestWithParam<DesignMetrics> {};

TEST_P(FaceMetrics, MatchTheFacesReportersName) {
    const DesignMetrics& want = GetParam();
    auto font = Library()->Realise(Request(want.face, -2048), 600, 600);
    ASSERT_TRUE(font) << want.face;
    const qv::TextMetrics& m = font->Metrics();
    EXPECT_EQ(m.fixedPitch, want.fixed) << want.face << " -> " << font->Face().family;
    EXPECT_EQ(m.ascent, want.ascent) << want.face;
    EXPECT_EQ(m.descent, want.descent) << want.face;
    EXPECT_EQ(m.height, want.ascent + want.descent);
    EXPECT_EQ(m.internalLeading, m.height - 2048);
    EXPECT_NEAR(m.aveCharWidth, want.aveCharWidth, 1) << want.face;
    if (want.maxCharWidth >= 0) {
        EXPECT_EQ(m.maxCharWidth, want.maxCharWidth) << want.face;
    }
    EXPECT_EQ(m.externalLeading, want.externalLeading) << want.face;
}

// The values are those of the faces themselves (OS/2 Windows ascent and descent, the
// classic average width), which their metric-compatible stand-ins reproduce.
INSTANTIATE_TEST_SUITE_P(Faces, FaceMetrics,
                         ::testing::Values(DesignMetrics{"Courier New", true, 1705, 615, 1229, 1229, 0},
                                           DesignMetrics{"Arial", false, 1854, 434, 904, -1, 67},
                                           DesignMetrics{"Times New Roman", false, 1825, 443, 821, -1, 87},
                                           DesignMetrics{"Lucida Console", true, 1705, 615, 1229, 1229, 0},
                                           DesignMetrics{"Microsoft Sans Serif", false, 1854, 434, 904, -1, 67}));

TEST(Fonts, EveryFaceTheAliasesMarkFixedPitchResolvesToAFixedPitchFont) {
    std::string conf;
    ASSERT_TRUE(qv::ReadWholeFile(qv::FindInstalledFile("fontconfig/quorvanta-fonts.conf"), conf));
    // The faces whose patterns the alias file marks fixed-pitch.
    std::regex marked(R"re(<test name="family"[^>]*><string>([^<]+)</string></test>\s*<edit name="spacing")re");
    std::set<std::string> faces;
    for (std::sregex_iterator it(conf.begin(), conf.end(), marked), end; it != end; ++it) faces.insert((*it)[1]);
    ASSERT_GE(faces.size(), 5u);
    ASSERT_TRUE(faces.count("Lucida Console"));
    for (const auto& face : faces) {
        auto font = Library()->Realise(Request(face, -100), 600, 600);
        ASSERT_TRUE(font) << face;
        EXPECT_TRUE(font->Metrics().fixedPitch) << face << " resolved to " << font->Face().family;
        EXPECT_EQ(font->Advance('i'), font->Advance('W')) << face;
    }
}

// The fixed-pitch families the font choosers offer: installed, sorted, each once, each
// realised as itself and fixed-pitch; no proportional family among them.
TEST(Fonts, TheFixedPitchFamiliesAreInstalledFixedPitchFaces) {
    const std::vector<std::string> families = Library()->FixedPitchFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end()) << "a family twice";
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Mono"), families.end());
    EXPECT_EQ(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
    for (const auto& family : families) {
        auto font = Library()->Realise(Request(family, -100), 600, 600);
        ASSERT_TRUE(font) << family;
        EXPECT_EQ(font->Face().family, family);
        EXPECT_TRUE(font->Metrics().fixedPitch) << family;
    }
    EXPECT_EQ(qv::FixedPitchFaces(), families) << "the choosers' list is the library's";
}

TEST(Fonts, AFixedPitchRequestNeverGetsAProportionalFont) {
    qv::FontRequest r = Request("Verdana", -100);
    r.pitch = qv::kFixedPitch;
    auto font = Library()->Realise(r, 600, 600);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->Metrics().fixedPitch) << font->Face().family;
    // Without the pitch request the same face is proportional.
    auto proportional = Library()->Realise(Request("Verdana", -100), 600, 600);
    EXPECT_FALSE(proportional->Metrics().fixedPitch);
}

TEST(Fonts, CellHeightAndCharacterHeightFollowThePlatformRules) {
    // A positive height is the cell height: Arial's cell of 2288 units is one em of 2048.
    auto cell = Library()->Realise(Request("Arial", 2288), 600, 600);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Metrics().height, 2288);
    EXPECT_EQ(cell->Metrics().aveCharWidth, 904);
    // A negative height is the character height (cell minus internal leading).
    auto character = Library()->Realise(Request("Arial", -83), 600, 600);
    EXPECT_EQ(character->Metrics().height - character->Metrics().internalLeading, 83);
}

TEST(Fonts, ARequestedWidthScalesTheAverageCharacterWidth) {
    qv::FontRequest r = Request("Arial", -2048);
    r.width = 452;
    auto narrow = Library()->Realise(r, 600, 600);
    auto normal = Library()->Realise(Request("Arial", -2048), 600, 600);
    ASSERT_TRUE(narrow && normal);
    EXPECT_EQ(narrow->Metrics().aveCharWidth, 452);
    EXPECT_EQ(narrow->Metrics().height, normal->Metrics().height);
    EXPECT_NEAR(narrow->Advance('m'), normal->Advance('m') / 2, 1);
}

TEST(Fonts, WeightAndItalicPickTheMatchingStyle) {
    qv::FontRequest r = Request("Courier New", -100, qv::kFontWeightBold);
    r.italic = true;
    auto font = Library()->Realise(r, 600, 600);
    ASSERT_TRUE(font);
    EXPECT_NE(font->Face().style.find("Bold"), std::string::npos) << font->Face().style;
    EXPECT_NE(font->Face().style.find("Italic"), std::string::npos) << font->Face().style;
    EXPECT_FALSE(font->Face().syntheticBold);
    EXPECT_EQ(font->Metrics().weight, qv::kFontWeightBold);
    EXPECT_TRUE(font->Metrics().italic);
    // Semi-bold takes the bold face, as the platform does with two-weight families.
    auto semi = Library()->Realise(Request("Arial", -100, qv::kFontWeightSemiBold), 600, 600);
    EXPECT_NE(semi->Face().style.find("Bold"), std::string::npos) << semi->Face().style;
    auto regular = Library()->Realise(Request("Arial", -100), 600, 600);
    EXPECT_EQ(regular->Face().style.find("Bold"), std::string::npos) << regular->Face().style;
}

// A library keeps what each request resolved to (a job makes the same fonts on every
// page): asked again, in any order, each weight, slant and pitch gets the face a
// library asked for the first time gives it, never another style's.
TEST(Fonts, ResolvingAgainGivesEachStyleItsOwnFace) {
    struct Style {
        const char* face;
        int weight;
        bool italic;
        int pitch;
    };
    const Style styles[] = {{"Courier New", 0, false, 0},
                            {"Courier New", qv::kFontWeightBold, false, 0},
                            {"Courier New", qv::kFontWeightNormal, true, 0},
                            {"Courier New", qv::kFontWeightBold, true, 0},
                            {"  Courier New ", qv::kFontWeightNormal, false, 0},
                            {"Arial", qv::kFontWeightNormal, false, 0},
                            {"Arial", qv::kFontWeightNormal, false, qv::kFixedPitch},
                            {"Arial", qv::kFontWeightSemiBold, false, 0},
                            {"Times New Roman", qv::kFontWeightNormal, true, 0}};
    auto request = [](const Style& s) {
        qv::FontRequest r = Request(s.face, -100, s.weight);
        r.italic = s.italic;
        r.pitch = s.pitch;
        return r;
    };
    std::vector<qv::ResolvedFace> first;
    for (const Style& s : styles) {
        qv::FontLibrary fresh;
        qv::ResolvedFace face;
        ASSERT_TRUE(fresh.Resolve(request(s), face)) << s.face;
        first.push_back(face);
    }
    qv::FontLibrary library;
    for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < std::size(styles); ++k) {
            // Forwards, backwards, forwards: every answer after the first is a kept one.
            const size_t i = round == 1 ? std::size(styles) - 1 - k : k;
            qv::ResolvedFace face;
            ASSERT_TRUE(library.Resolve(request(styles[i]), face));
            EXPECT_EQ(face.file, first[i].file) << styles[i].face << " " << styles[i].weight;
            EXPECT_EQ(face.style, first[i].style) << styles[i].face << " " << styles[i].weight;
            EXPECT_EQ(face.syntheticBold, first[i].syntheticBold);
            EXPECT_EQ(face.syntheticItalic, first[i].syntheticItalic);
        }
    }
    // The styles do resolve to different faces (else the check above could not fail).
    EXPECT_NE(first[0].file, first[1].file);
    EXPECT_NE(first[0].file, first[2].file);
    EXPECT_NE(first[5].file, first[6].file);
}

TEST(Fonts, UnderlineAndStrikeoutSitBelowAndAboveTheBaseline) {
    qv::FontRequest r = Request("Arial", -1000);
    r.underline = true;
    r.strikeout = true;
    auto font = Library()->Realise(r, 600, 600);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->Metrics().underline);
    EXPECT_TRUE(font->Metrics().strikeout);
    EXPECT_GT(font->UnderlineOffset(), 0);
    EXPECT_LT(font->UnderlineOffset() + font->UnderlineThickness(), font->Metrics().descent);
    EXPECT_GT(font->StrikeoutOffset(), 100);
    EXPECT_LT(font->StrikeoutOffset(), font->Metrics().ascent / 2);
}

TEST(Fonts, TextExtentAddsTheCharacterExtraToEveryCharacter) {
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    int id = qv::CreatePointFont(device, "Courier New", 100, 0);
    ASSERT_NE(id, 0);
    device.SelectFont(id);
    // Courier New 10 point at 600 dpi: 83 units high, 50 units a character.
    EXPECT_EQ(device.GetTextMetrics().aveCharWidth, 50);
    EXPECT_EQ(device.TextExtent("Q. Yes").width, 300);
    device.SetTextCharacterExtra(3);
    EXPECT_EQ(device.TextExtent("Q. Yes").width, 318);
    EXPECT_EQ(device.TextExtent("Q. Yes").height, device.GetTextMetrics().height);
    // A proportional face: widths differ by character.
    int arial = qv::CreatePointFont(device, "Arial", 100, 0);
    device.SelectFont(arial);
    device.SetTextCharacterExtra(0);
    EXPECT_LT(device.TextExtent("iiii").width, device.TextExtent("WWWW").width);
}

TEST(Fonts, CreatePointFontAsksForTheCharacterHeightOfTheSize) {
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    qv::FontRequest r = qv::PointFontRequest(device, "Arial", 125, qv::kPointFontSemiBold | qv::kPointFontUnderline);
    EXPECT_EQ(r.height, -104);  // 12.5 pt at 600 dpi = 104.17 units
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.weight, qv::kFontWeightSemiBold);
    EXPECT_FALSE(r.italic);
    EXPECT_TRUE(r.underline);
    EXPECT_FALSE(r.strikeout);
    EXPECT_EQ(r.face, "Arial");
    qv::FontRequest plain = qv::PointFontRequest(device, "Arial", 100, qv::kPointFontItalic | qv::kPointFontStrikeout);
    EXPECT_EQ(plain.weight, 0);
    EXPECT_TRUE(plain.italic);
    EXPECT_TRUE(plain.strikeout);
}

struct FitCase {
    const char* face;
    int width;
    int characters;
    int clientWidth;
    int expected;
};

class FittedFont : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedFont, FindsTheLargestSizeThatFits) {
    const FitCase& c = GetParam();
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    EXPECT_EQ(qv::FittedFontSize(device, c.face, c.width, c.characters, 0, c.clientWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FittedFont,
                         ::testing::Values(
                             // 80 Courier characters in 8 inches: 12 point exactly (60 units each at 600 dpi).
                             FitCase{"Courier New", 4800, 80, 0, 120},
                             // The width of the window when none is given.
                             FitCase{"Courier New", 0, 80, 4800, 120},
                             // Proportional faces are measured by the average width: Arial's 904/2048 em.
                             FitCase{"Arial", 4800, 100, 0, 131},
                             // Nothing fits: size 9; everything fits: 600.
                             FitCase{"Courier New", 10, 80, 0, 9}, FitCase{"Courier New", 1000000, 1, 0, 600}));

TEST(Fonts, CreateFittedFontLeavesOnlyItsFontBehind) {
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    int before = device.SelectFont(0);
    int font = qv::CreateFittedFont(device, "Courier New", 4800, 80, 0);
    ASSERT_NE(font, 0);
    EXPECT_EQ(device.Fonts().Selected(), before);  // the selection is restored
    device.SelectFont(font);
    EXPECT_EQ(device.GetTextMetrics().maxCharWidth, 60);
    // Every font measured on the way was deleted again.
    int created = 0, deleted = 0;
    for (const auto& line : device.Lines()) {
        created += line.find("\"op\":\"CreateFont\"") != std::string::npos;
        deleted += line.find("\"op\":\"DeleteFont\"") != std::string::npos;
    }
    EXPECT_EQ(created - deleted, 1);
}

}  // namespace

namespace {

// A damaged information file can ask for any size: a font beyond any real one is made at
// the largest em, and none of its measures (nor a long text's width) leaves the int range.
TEST(Fonts, AbsurdSizesAreMadeAtTheLargestEm) {
    const int sizes[] = {std::numeric_limits<int>::min(), -2000000000, 2000000000, std::numeric_limits<int>::max()};
    auto largest = Library()->Realise(Request("Arial", -qv::kMaxFontEm), 600, 600);
    ASSERT_TRUE(largest);
    for (int size : sizes) {
        SCOPED_TRACE(size);
        auto font = Library()->Realise(Request("Arial", size), 600, 600);
        ASSERT_TRUE(font);
        const qv::TextMetrics& m = font->Metrics();
        EXPECT_DOUBLE_EQ(font->EmHeight(), qv::kMaxFontEm);
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.ascent, 0);
        EXPECT_GT(m.descent, 0);
        EXPECT_LE(m.height, 2 * qv::kMaxFontEm);
        EXPECT_EQ(m.aveCharWidth, largest->Metrics().aveCharWidth);
        const qv::TextSize wide = font->Extent(std::string(100000, 'W'), 0);
        EXPECT_EQ(wide.width, std::numeric_limits<int>::max());
        EXPECT_EQ(font->Extent("W", 0).width, largest->Extent("W", 0).width);
    }
    qv::FontRequest r = Request("Arial", -100);
    r.width = std::numeric_limits<int>::max();
    auto widened = Library()->Realise(r, 600, 600);
    ASSERT_TRUE(widened);
    EXPECT_DOUBLE_EQ(widened->EmWidth(), qv::kMaxFontEm);
}

}  // namespace
