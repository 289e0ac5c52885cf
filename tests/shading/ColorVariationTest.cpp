/*
 * Tests colour variation. gammaExponent, hueShift and saturationScale turn one generator draw and
 * a ColorVariation's settings into a factor. applyVariation applies a gamma exponent, a hue shift
 * in turns and a saturation percentage to a colour. varyColor draws from the seeded generator and
 * applies the three factors. The cases pin behaviour at the edges: distribution fractions at their
 * ends, exponents of zero or below, negative channels, hue wrapping, saturation clamping, alpha,
 * and the order and number of draws.
 */
#include "shading/ColorVariation.h"

#include "hsv.h"
#include "shading/Generator.h"
#include "tests/shading/ShadingFixtures.h"

#include <gtest/gtest.h>

namespace {

// Hue and saturation of a colour as the host converts it.
Color hsvOf(const AColor& c) {
    return RGBtoHSV(Color(c.r, c.g, c.b));
}

// With a span of 0.2, draw 0 gives 0.8 and kGeneratorMax gives 1.2, so the exponent moves linearly
// across the full draw range. The draw 16384 lands within 1e-4 of 1.
TEST(ColorVariation, DefaultGammaSpanRunsFromPointEightToOnePointTwo) {
    ColorVariation v = neutralVariation();
    v.rndGamma = 0.2f;
    EXPECT_FLOAT_EQ(gammaExponent(v, 0), 0.8f);
    EXPECT_FLOAT_EQ(gammaExponent(v, kGeneratorMax), 1.2f);
    EXPECT_NEAR(gammaExponent(v, 16384), 1.0f, 1e-4f);
}

TEST(ColorVariation, DistributionAtItsEndsPinsTheFactor) {
    // Gamma's fraction is reversed: a distribution of 100 % is a fraction of
    // 0 and leans the exponent down; for hue and saturation 100 % leans up.
    struct Case {
        float fraction;
        float gamma, hue, saturation;
    };
    // The aggregate's order is base gamma 2, hue 10 degrees and saturation 100 %, then spans 0.5,
    // 30 and 40, then the three fractions. At a fraction of 0 every factor is the base minus its
    // span, and at 1 it is the base plus its span. Hue is converted to turns by 1/360. The
    // near-end fractions must give the same exact values.
    const Case cases[] = {
        {0.0f, 2.0f - 0.5f, (10.0f - 30.0f) * 0.0027777778f, 100.0f - 40.0f},
        {1.0f, 2.0f + 0.5f, (10.0f + 30.0f) * 0.0027777778f, 100.0f + 40.0f},
        {0.000005f, 2.0f - 0.5f, (10.0f - 30.0f) * 0.0027777778f, 100.0f - 40.0f},
        {0.999995f, 2.0f + 0.5f, (10.0f + 30.0f) * 0.0027777778f, 100.0f + 40.0f},
    };
    for (const Case& c : cases) {
        ColorVariation v{2.0f,  10.0f,      100.0f,     0.5f,      30.0f,
                         40.0f, c.fraction, c.fraction, c.fraction};
        // At these fractions the result must not depend on the draw, so the same results hold for
        // the lowest, a middle and the highest draw.
        for (int draw : {0, 12345, kGeneratorMax}) {
            EXPECT_EQ(gammaExponent(v, draw), c.gamma) << c.fraction;
            EXPECT_EQ(hueShift(v, draw), c.hue) << c.fraction;
            EXPECT_EQ(saturationScale(v, draw), c.saturation) << c.fraction;
        }
    }
}

TEST(ColorVariation, ExponentOfZeroOrBelowSendsEveryNonZeroChannelToOne) {
    for (float exponent : {0.0f, -0.4f, -100.0f}) {
        AColor c(0.5f, 0.0f, 0.2f, 0.3f);
        // Red 0.5 and blue 0.2 go to 1, green 0 stays 0, and alpha 0.3 comes out as 1.
        applyVariation(c, exponent, 0.0f, 100.0f);
        EXPECT_EQ(c, AColor(1.0f, 0.0f, 1.0f, 1.0f)) << exponent;
    }
    // Negative zero counts as a zero channel and is not sent to one.
    AColor negativeZero(-0.0f, 0.25f, 0.0f, 1.0f);
    applyVariation(negativeZero, 0.0f, 0.0f, 100.0f);
    EXPECT_EQ(negativeZero, AColor(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST(ColorVariation, GammaRaisesEachChannel) {
    AColor c(0.25f, 0.5f, 1.0f, 1.0f);
    // With exponent 2, 0.25 becomes 0.0625, 0.5 becomes 0.25, and 1 stays 1.
    applyVariation(c, 2.0f, 0.0f, 100.0f);
    EXPECT_FLOAT_EQ(c.r, 0.0625f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
}

TEST(ColorVariation, NegativeChannelKeepsItsSignThroughGamma) {
    // (-0.25, 0.25, 0.25) ^ 0.5 is (-0.5, 0.5, 0.5): value 0.5, saturation
    // 1 / 0.5 = 2, clamped to 1, hue one half. Back in RGB that is
    // (0, 0.5, 0.5); a NaN red channel would give no colour at all.
    AColor c(-0.25f, 0.25f, 0.25f, 1.0f);
    applyVariation(c, 0.5f, 0.0f, 100.0f);
    EXPECT_EQ(c, AColor(0.0f, 0.5f, 0.5f, 1.0f));
}

TEST(ColorVariation, NegativeChannelAtAWholeExponentTakesThePowersSign) {
    // (-0.5)^2 is 0.25 and (-0.5)^3 is -0.125: a grey of that value.
    AColor even(-0.5f, -0.5f, -0.5f, 1.0f);
    applyVariation(even, 2.0f, 0.0f, 100.0f);
    EXPECT_EQ(even, AColor(0.25f, 0.25f, 0.25f, 1.0f));
    AColor odd(-0.5f, -0.5f, -0.5f, 1.0f);
    applyVariation(odd, 3.0f, 0.0f, 100.0f);
    EXPECT_EQ(odd, AColor(-0.125f, -0.125f, -0.125f, 1.0f));
}

TEST(ColorVariation, HueShiftWrapsIntoOneTurn) {
    struct Case {
        float hue;     // of the input colour
        float degrees; // shift
        float expected;
    };
    const Case cases[] = {
        {0.9f, 90.0f, 0.15f},    // 1.15 wraps down
        {0.1f, -90.0f, 0.85f},   // -0.15 wraps up
        {0.75f, 90.0f, 0.0f},    // exactly 1 stays 1, which is red again
        {0.25f, -720.0f, 0.25f}, // two turns down, brought fully back
        {0.25f, -630.0f, 0.5f},  // -1.5 turns below -1
        {0.5f, 720.0f, 0.5f},    // two turns up
    };
    for (const Case& c : cases) {
        // Each input has full saturation and value, so only hue differs. Comparing in RGB treats
        // hue 0 and hue 1 as the same red.
        const Color rgb = HSVtoRGB(Color(c.hue, 1.0f, 1.0f));
        AColor color(rgb, 1.0f);
        applyVariation(color, 1.0f, c.degrees * 0.0027777778f, 100.0f);
        const Color expected = HSVtoRGB(Color(c.expected, 1.0f, 1.0f));
        EXPECT_NEAR(color.r, expected.r, 1e-5f) << c.hue << " shifted by " << c.degrees;
        EXPECT_NEAR(color.g, expected.g, 1e-5f) << c.hue << " shifted by " << c.degrees;
        EXPECT_NEAR(color.b, expected.b, 1e-5f) << c.hue << " shifted by " << c.degrees;
    }
}

TEST(ColorVariation, SaturationIsScaledAndClamped) {
    // Here max is 1 and min is 0.6, so S = (1 - 0.6) / 1. At 300 % that gives 1.2, which is
    // clamped to 1.
    const AColor pale(1.0f, 0.6f, 0.6f, 1.0f); // saturation 0.4
    AColor full = pale;
    applyVariation(full, 1.0f, 0.0f, 300.0f);
    EXPECT_FLOAT_EQ(hsvOf(full).g, 1.0f) << "300 % saturates anything above 1/3";

    AColor grey = pale;
    // The value is 1, so the grey of the same value is white.
    applyVariation(grey, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(grey, AColor(1.0f, 1.0f, 1.0f, 1.0f)) << "0 % is grey of the same value";

    AColor below = pale;
    applyVariation(below, 1.0f, 0.0f, -50.0f);
    EXPECT_EQ(below, AColor(1.0f, 1.0f, 1.0f, 1.0f)) << "a negative scale clamps to grey";
}

TEST(ColorVariation, HundredPercentKeepsSaturationToTheLastBit) {
    // 100 x S x 0.01 in single precision: 0.123 comes back as 0.122999996.
    const Color hsv(0.3f, 0.123f, 0.8f);
    AColor c(HSVtoRGB(hsv), 1.0f);
    const Color before = hsvOf(c);
    applyVariation(c, 1.0f, 0.0f, 100.0f);
    // The expected colour uses the same float expression, so exact equality holds only if
    // applyVariation computes (100 * S) * 0.01 in that order.
    const Color expected = HSVtoRGB(Color(before.r, (100.0f * before.g) * 0.01f, before.b));
    EXPECT_EQ(c, AColor(expected, 1.0f));
    EXPECT_EQ((100.0f * 0.123f) * 0.01f, 0.122999996f);
    EXPECT_NE(0.122999996f, 0.123f);
}

TEST(ColorVariation, AlphaLeavesAsOneAndBlackStaysBlack) {
    for (float alpha : {0.0f, 0.5f, 1.0f}) {
        AColor c(0.2f, 0.4f, 0.6f, alpha);
        applyVariation(c, 1.0f, 0.0f, 100.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
    // Black has value 0, so no gamma, hue or saturation can make it other than black. Only alpha
    // changes, to 1.
    ColorVariation v{1.0f, -40.0f, 250.0f, 0.7f, 120.0f, 90.0f, 0.3f, 0.6f, 0.9f};
    for (std::uint32_t seed : {1u, 2u, 3u, 4188539432u}) {
        AColor black(0.0f, 0.0f, 0.0f, 0.0f);
        // Seeding before each call makes varyColor's draws repeatable for that seed.
        seedGenerator(seed);
        varyColor(black, v);
        EXPECT_EQ(black, AColor(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

TEST(ColorVariation, DrawsGammaThenHueThenSaturation) {
    const ColorVariation v{1.0f, 0.0f, 100.0f, 0.5f, 60.0f, 80.0f, 0.5f, 0.5f, 0.5f};
    // These are the first four draws the generator makes for this seed. The fourth one checks that
    // varyColor consumed exactly three.
    const std::vector<int> draws = referenceDraws(4188539432u, 4);
    AColor drawn(0.7f, 0.3f, 0.2f, 1.0f);
    AColor expected = drawn;

    seedGenerator(4188539432u);
    varyColor(drawn, v);
    applyVariation(expected, gammaExponent(v, draws[0]), hueShift(v, draws[1]),
                   saturationScale(v, draws[2]));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(drawGenerator(), draws[3]) << "three draws, no more";
}

} // namespace
