/*
 * Checks the conversions from hsv.h against the branching reference and against known values. The
 * first test demands identical bits over awkward and random colours; the rest check hexcone
 * values, round trips, hue wrapping and non-finite input.
 */
#include "hsv.h"
#include "tests/host/BranchingColorConversion.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool sameBits(const Color& a, const Color& b) {
    return std::memcmp(&a.r, &b.r, sizeof(float)) == 0 &&
           std::memcmp(&a.g, &b.g, sizeof(float)) == 0 &&
           std::memcmp(&a.b, &b.b, sizeof(float)) == 0;
}

// Every triple of a set of awkward components, and random colours around
// the unit cube, converted both ways.
TEST(ColorConversion, SameBitsAsTheBranchingConversions) {
    // 21 components give 9261 triples: NaN, infinities, signed zeros, denormals, values outside
    // [0, 1] and the float extremes.
    std::vector<float> components = {kNaN,   kInf,  -kInf, 0.0f,        -0.0f, 1e-45f,  -1e-45f,
                                     1e-30f, 0.1f,  0.25f, 1.0f / 3.0f, 0.5f,  0.999f,  1.0f,
                                     -0.5f,  -1.0f, 2.0f,  6.0f,        1e30f, FLT_MAX, -FLT_MAX};
    std::vector<Color> colours;
    for (float r : components) {
        for (float g : components) {
            for (float b : components) {
                colours.emplace_back(r, g, b);
            }
        }
    }
    // A fixed seed gives the same colours on every run; 200000 rounds add 400000 colours, half
    // slightly outside the unit cube, half on 8-bit levels.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> around(-0.25f, 1.25f);
    std::uniform_int_distribution<int> level(0, 255);
    for (int i = 0; i < 200000; ++i) {
        colours.emplace_back(around(random), around(random), around(random));
        colours.emplace_back(level(random) / 255.0f, level(random) / 255.0f,
                             level(random) / 255.0f);
    }
    for (const Color& c : colours) {
        ASSERT_TRUE(sameBits(RGBtoHSV(c), branchingRGBtoHSV(c))) << c.r << "," << c.g << "," << c.b;
        ASSERT_TRUE(sameBits(HSVtoRGB(c), branchingHSVtoRGB(c))) << c.r << "," << c.g << "," << c.b;
        // Feeding the reference's own HSV back in checks HSVtoRGB on the values RGBtoHSV really
        // produces.
        const Color hsv = branchingRGBtoHSV(c);
        ASSERT_TRUE(sameBits(HSVtoRGB(hsv), branchingHSVtoRGB(hsv)))
            << c.r << "," << c.g << "," << c.b;
    }
}

struct HsvCase {
    Color rgb;
    Color hsv;
};

TEST(ColorConversion, HexconeValuesOfTheWheel) {
    const HsvCase cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},
        {{1.0f, 1.0f, 0.0f}, {1.0f / 6.0f, 1.0f, 1.0f}},
        {{0.0f, 1.0f, 0.0f}, {2.0f / 6.0f, 1.0f, 1.0f}},
        {{0.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, {4.0f / 6.0f, 1.0f, 1.0f}},
        {{1.0f, 0.0f, 1.0f}, {5.0f / 6.0f, 1.0f, 1.0f}},
        {{0.5f, 0.25f, 0.0f}, {1.0f / 12.0f, 1.0f, 0.5f}},
        {{0.8f, 0.4f, 0.4f}, {0.0f, 0.5f, 0.8f}},
        {{0.3f, 0.3f, 0.3f}, {0.0f, 0.0f, 0.3f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const HsvCase& c : cases) {
        const Color hsv = RGBtoHSV(c.rgb);
        // One rounding of the hue's division by 6 and of the sector offset.
        EXPECT_NEAR(hsv.r, c.hsv.r, 1e-6f) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_NEAR(hsv.g, c.hsv.g, 1e-6f);
        // Value is the largest component passed through unchanged, so equality is exact.
        EXPECT_EQ(hsv.b, c.hsv.b);
    }
}

TEST(ColorConversion, RoundTripKeepsTheColour) {
    for (int r = 0; r <= 10; ++r) {
        for (int g = 0; g <= 10; ++g) {
            for (int b = 0; b <= 10; ++b) {
                const Color rgb(r / 10.0f, g / 10.0f, b / 10.0f);
                // 11 levels per channel give 1331 colours.
                const Color back = HSVtoRGB(RGBtoHSV(rgb));
                // A few roundings through hue and saturation.
                EXPECT_NEAR(back.r, rgb.r, 2e-6f);
                EXPECT_NEAR(back.g, rgb.g, 2e-6f);
                EXPECT_NEAR(back.b, rgb.b, 2e-6f);
            }
        }
    }
}

TEST(ColorConversion, HueOutsideOneTurnWrapsAround) {
    const Color red(1.0f, 0.0f, 0.0f);
    // Hues 1, 3 and -1 are whole turns, so the sector wraps to 0 and the result is exactly red.
    EXPECT_EQ(HSVtoRGB(Color(1.0f, 1.0f, 1.0f)), red);
    EXPECT_EQ(HSVtoRGB(Color(3.0f, 1.0f, 1.0f)), red);
    EXPECT_EQ(HSVtoRGB(Color(-1.0f, 1.0f, 1.0f)), red);
    // -1/3 wraps to sector 4 with fraction 0, where t and p are both 0, leaving blue.
    const Color blue = HSVtoRGB(Color(-1.0f / 3.0f, 1.0f, 1.0f));
    EXPECT_NEAR(blue.r, 0.0f, 1e-6f);
    EXPECT_NEAR(blue.b, 1.0f, 1e-6f);
}

TEST(ColorConversion, NonFiniteInputIsSafe) {
    // Hue that is not a number or infinite counts as red; no saturation is grey.
    EXPECT_EQ(HSVtoRGB(Color(kNaN, 1.0f, 1.0f)), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(HSVtoRGB(Color(kInf, 1.0f, 1.0f)), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(HSVtoRGB(Color(-kInf, 1.0f, 1.0f)), Color(1.0f, 0.0f, 0.0f));
    // At 1e30 the wrap cannot keep a fraction, so the sector ends at 0, by the wrap or by its
    // fallback.
    EXPECT_EQ(HSVtoRGB(Color(1e30f, 1.0f, 1.0f)), Color(1.0f, 0.0f, 0.0f));
    // NaN saturation fails the positive check, so the result is grey at the value.
    EXPECT_EQ(HSVtoRGB(Color(0.5f, kNaN, 0.25f)), Color(0.25f, 0.25f, 0.25f));

    const float inputs[] = {kNaN, kInf, -kInf, 0.0f, -0.0f, 1.0f, -1.0f, 3e38f, 1e-45f};
    for (float r : inputs) {
        for (float g : inputs) {
            for (float b : inputs) {
                const Color hsv = RGBtoHSV(Color(r, g, b));
                // The hue's range is checked only when every component is finite.
                const bool finite = std::isfinite(r) && std::isfinite(g) && std::isfinite(b);
                if (finite) {
                    EXPECT_TRUE(std::isfinite(hsv.r) && std::isfinite(hsv.g) &&
                                std::isfinite(hsv.b))
                        << r << "," << g << "," << b;
                    EXPECT_GE(hsv.r, 0.0f);
                    EXPECT_LE(hsv.r, 1.0f);
                }
                // The reference either leaves hue at 0 or replaces a NaN hue with 0, so this holds
                // for any input.
                EXPECT_FALSE(std::isnan(hsv.r)) << "hue is always a number";
            }
        }
    }
}

TEST(ColorConversion, ColourWithoutPositiveComponentIsGrey) {
    // The largest component -0.5 is not positive, so saturation and hue stay 0 while value keeps
    // -0.5.
    const Color hsv = RGBtoHSV(Color(-0.5f, -1.0f, -1.0f));
    EXPECT_EQ(hsv, Color(0.0f, 0.0f, -0.5f));
}

} // namespace
