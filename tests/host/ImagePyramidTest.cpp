#include "host/bitmaps/ImagePyramid.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float kByte = 1.0f / 255.0f;

::testing::AssertionResult near(const AColor& got, const AColor& want, float tolerance) {
    const float d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (float component : d) {
        if (!(std::fabs(component) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                   << "), want (" << want.r << ", " << want.g << ", " << want.b << ", " << want.a
                   << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

AColor grey(float v) {
    return AColor(v, v, v, 1.0f);
}

// An opaque grey image of bytes, values given row by row from the top.
ImagePyramid greyBytes(int width, int height, const std::vector<int>& values) {
    std::vector<std::uint8_t> rgba;
    for (int v : values) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                 static_cast<std::uint8_t>(v), 255});
    }
    return ImagePyramid(width, height, rgba);
}

TEST(ImagePyramid, EachLevelHalvesDownToOneTexelAndAveragesTheBoxBelow) {
    // 5 by 3: levels 2 by 1 (columns 0-1 and 2-4 of all three rows), then 1 by 1.
    const ImagePyramid image = greyBytes(5, 3,
                                         {
                                             0, 10, 20, 30, 40,       //
                                             50, 60, 70, 80, 90,      //
                                             100, 110, 120, 130, 141, //
                                         });
    ASSERT_EQ(image.Levels(), 3);
    EXPECT_EQ(image.Texel(0, 4, 2), grey(141 * kByte));
    // (0 + 10 + 50 + 60 + 100 + 110) / 6 = 55
    EXPECT_EQ(image.Texel(1, 0, 0), grey(55 * kByte));
    // (20 + 30 + 40 + 70 + 80 + 90 + 120 + 130 + 141) / 9 = 80.1: 80
    EXPECT_EQ(image.Texel(1, 1, 0), grey(80 * kByte));
    // (55 + 80) / 2 = 67.5: rounded half up to 68
    EXPECT_EQ(image.Texel(2, 0, 0), grey(68 * kByte));

    const ImagePyramid tall = greyBytes(1, 4, {0, 40, 80, 120});
    ASSERT_EQ(tall.Levels(), 3); // 1 by 4, 1 by 2, 1 by 1
    EXPECT_EQ(tall.Texel(1, 0, 1), grey(100 * kByte));
    EXPECT_EQ(tall.Texel(2, 0, 0), grey(60 * kByte));
}

TEST(ImagePyramid, FloatImagesKeepTheirValuesAboveOne) {
    const ImagePyramid image(2, 1,
                             std::vector<float>{0.5f, 1.0f, 4.0f, 1.0f, 1.5f, 3.0f, 8.0f, 0.5f});
    ASSERT_EQ(image.Levels(), 2);
    EXPECT_EQ(image.Texel(0, 1, 0), AColor(1.5f, 3.0f, 8.0f, 0.5f));
    EXPECT_EQ(image.Texel(1, 0, 0), AColor(1.0f, 2.0f, 6.0f, 0.75f));
}

// Four texels in a row: 0, 60, 120, 240.
TEST(ImagePyramid, BilinearIsExactAtTexelCentresAndWrapsAcrossTheEdges) {
    const ImagePyramid image = greyBytes(4, 1, {0, 60, 120, 240});
    struct Case {
        float s;
        float want; // in steps of a byte
    };
    const Case cases[] = {
        {0.125f, 0},    // centre of texel 0
        {0.375f, 60},   // centre of texel 1
        {0.25f, 30},    // between texels 0 and 1
        {0.5f, 90},     // between 1 and 2
        {0.0f, 120},    // between texel 3 and, wrapping, texel 0
        {1.0f, 120},    // the same place one turn on
        {-1.5f, 90},    // and turns back
        {0.9375f, 180}, // a quarter of the way from texel 3 to texel 0
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(image.Trilinear(c.s, 0.5f, 0, 0, 0, 0), grey(c.want * kByte), 1e-5f))
            << "s " << c.s;
    }
}

TEST(ImagePyramid, ClosestTakesTheTexelUnderThePoint) {
    const ImagePyramid image = greyBytes(4, 2, {0, 1, 2, 3, 4, 5, 6, 7});
    struct Case {
        float s, t;
        int want;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0}, {0.249f, 0.49f, 0}, {0.25f, 0.5f, 5}, {0.99f, 0.99f, 7},
        {1.1f, 0.2f, 0}, {-0.1f, -0.1f, 7},  {3.6f, 7.6f, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.Closest(c.s, c.t), grey(c.want * kByte)) << c.s << ", " << c.t;
    }
}

// An 8 by 8 image whose texels run 0 to 252 by row: level 1 averages 2 by 2,
// level 3 is the average of them all.
TEST(ImagePyramid, TrilinearTakesTheLevelOfTheFootprintsLargerSide) {
    std::vector<int> values;
    for (int i = 0; i < 64; ++i) {
        values.push_back(i * 4);
    }
    const ImagePyramid image = greyBytes(8, 8, values);
    const float texel = 1.0f / 8;
    // The centre of level 1's texel (1, 1), which averages texels 18, 19, 26
    // and 27 of level 0: (72 + 76 + 104 + 108) / 4 = 90.
    const float s = 3 * texel;
    const float t = 3 * texel;
    EXPECT_TRUE(near(image.Trilinear(s, t, 2 * texel, 0, 0, 2 * texel), grey(90 * kByte), 1e-5f));
    // Only the larger side counts: a thin footprint two texels long.
    EXPECT_TRUE(
        near(image.Trilinear(s, t, 0, 0.1f * texel, 2 * texel, 0), grey(90 * kByte), 1e-5f));
    // Wider than the image: its average, 126, the top level.
    EXPECT_TRUE(near(image.Trilinear(s, t, 100.0f, 0, 0, 0), grey(126 * kByte), 1e-5f));
}

TEST(ImagePyramid, TrilinearBlendsTheTwoLevelsAroundTheFootprintsWidth) {
    // Blocks of 2 by 2 texels, black and white: level 1 keeps them, level 2
    // averages them to grey.
    std::vector<int> values;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            values.push_back((x / 2 + y / 2) % 2 * 255);
        }
    }
    const ImagePyramid image = greyBytes(8, 8, values);
    const float texel = 1.0f / 8;
    const float s = 1 * texel; // the centre of level 1's texel (0, 0)
    const float t = 3 * texel; // and (0, 1)
    const float level1 = image.Trilinear(s, t, 2 * texel, 0, 0, 0).r;
    const float level2 = image.Trilinear(s, t, 4 * texel, 0, 0, 0).r;
    ASSERT_GT(std::fabs(level1 - level2), 0.01f);
    // Width 2^1.5 lies halfway between levels 1 and 2; 2^1.25 a quarter of the way.
    EXPECT_NEAR(image.Trilinear(s, t, std::sqrt(8.0f) * texel, 0, 0, 0).r, (level1 + level2) / 2,
                1e-5f);
    EXPECT_NEAR(image.Trilinear(s, t, std::pow(2.0f, 1.25f) * texel, 0, 0, 0).r,
                level1 + (level2 - level1) * 0.25f, 1e-5f);
}

// Rows alternately 0 and 255: a footprint long along s and one texel tall
// stays on its row; the same footprint turned along t spans many rows.
TEST(ImagePyramid, AnisotropicKeepsALongThinFootprintThin) {
    std::vector<int> values;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            values.push_back(y % 2 * 255);
        }
    }
    const ImagePyramid image = greyBytes(16, 16, values);
    const float texel = 1.0f / 16;
    const float onRow5 = 5.5f * texel;
    EXPECT_TRUE(near(image.Anisotropic(0.3f, onRow5, 8 * texel, 0, 0, texel), grey(1.0f), 1e-5f));
    EXPECT_TRUE(near(image.Anisotropic(0.3f, onRow5, 0, 8 * texel, texel, 0), grey(0.5f), 0.02f));
    // As elongated as the probes allow: still one row.
    EXPECT_TRUE(near(image.Anisotropic(0.3f, onRow5, 16 * texel, 0, 0, 1e-6f), grey(1.0f), 1e-5f));
    // More elongated: the shorter side widens to a sixteenth of the longer,
    // two texels here, where rows 4 and 5 average to 128.
    EXPECT_TRUE(
        near(image.Anisotropic(0.3f, onRow5, 32 * texel, 0, 0, 1e-6f), grey(128 * kByte), 1e-5f));
    EXPECT_TRUE(near(image.Trilinear(0.3f, onRow5, 8 * texel, 0, 0, texel), grey(0.5f), 0.02f));
}

TEST(ImagePyramid, CoordinatesAndFootprintsThatAreNotNumbersStillGiveATexel) {
    const ImagePyramid image = greyBytes(2, 2, {10, 20, 30, 40});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, inf, -inf, 1e30f, -1e30f};
    for (float v : values) {
        for (const AColor& c :
             {image.Closest(v, v), image.Trilinear(v, 0.5f, v, v, v, v),
              image.Anisotropic(0.5f, v, v, 0, 0, v), image.Anisotropic(v, v, 1, v, v, 1)}) {
            EXPECT_TRUE(c.r >= 10 * kByte && c.r <= 40 * kByte) << v << ": " << c.r;
            EXPECT_EQ(c.a, 1.0f) << v;
        }
    }
}

} // namespace
