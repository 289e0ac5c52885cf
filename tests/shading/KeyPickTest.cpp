// What a key gets, as tools report it, held to the transcription of the
// map's shading: the same seeding, pick and three draws, each factor to the
// bit.
#include "shading/KeyPick.h"

#include "tests/shading/Transcription.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

ShadingFields fieldsOf(const transcription::Fields& f, int count) {
    ShadingFields fields;
    fields.variation = {f.allGamma, f.allHue,   f.allSat, f.rndGamma, f.rndHue,
                        f.rndSat,   f.occGamma, f.occHue, f.occSat};
    fields.rndSeed = f.rndSeed;
    fields.subMapCount = count;
    return fields;
}

TEST(KeyPick, EveryKeyGetsThePickAndTheFactorsOfItsDraws) {
    const transcription::Fields sets[] = {
        {1.0f, 0.0f, 100.0f, 0.2f, 15.0f, 10.0f, 0.5f, 0.5f, 0.5f, 0, 12345},
        {0.3f, -40.0f, 60.0f, 0.5f, 170.0f, 200.0f, 0.2f, 0.7f, 0.1f, 0, 99999},
        {2.0f, 30.0f, 10000.0f, 1.5f, 360.0f, 10000.0f, 0.0f, 1.0f, 1.0f, 0, 1},
    };
    for (const transcription::Fields& f : sets) {
        for (const int count : {0, 1, 3, 7}) {
            const ShadingFields fields = fieldsOf(f, count);
            for (std::uint32_t key = 0; key < 2000; key += 7) {
                transcription::Generator g;
                g.srand(transcription::seedOf(key, static_cast<std::uint32_t>(f.rndSeed)));
                const int pick = count > 0 ? g.rand() % count : -1;
                const float exponent = transcription::exponentOf(f, g.rand());
                const float turns = transcription::hueTurnsOf(f, g.rand());
                const float saturation = transcription::saturationOf(f, g.rand());

                const KeyPick got = pickOfKey(fields, key);
                EXPECT_EQ(got.pick, pick) << "key " << key << " of " << count;
                EXPECT_TRUE(sameBits(got.exponent, exponent)) << got.exponent << " " << exponent;
                // The turn, in degrees: 0.0027777778 is the nearest float to
                // 1/360, by which the shading multiplies the degrees.
                EXPECT_TRUE(sameBits(got.hueDegrees * 0.0027777778f, turns))
                    << got.hueDegrees << " " << turns;
                EXPECT_TRUE(sameBits(got.saturation, std::max(saturation, 0.0f)))
                    << got.saturation << " " << saturation;
            }
        }
    }
}

// Key 0 times any seed is 0: one seeding, one pick and one tint for every
// seed. Key 1 with seed 12345 seeds the generator with 4188539432.
TEST(KeyPick, KeyZeroIsTheSameWhateverTheSeed) {
    ShadingFields fields = fieldsOf({1.0f, 0.0f, 100.0f, 0.4f, 90.0f, 50.0f, 0.5f, 0.5f, 0.5f}, 5);
    fields.rndSeed = 1;
    const KeyPick first = pickOfKey(fields, 0);
    for (const int seed : {2, 777, 12345, 99999}) {
        fields.rndSeed = seed;
        const KeyPick other = pickOfKey(fields, 0);
        EXPECT_EQ(other.pick, first.pick);
        EXPECT_TRUE(sameBits(other.exponent, first.exponent));
        EXPECT_TRUE(sameBits(other.hueDegrees, first.hueDegrees));
        EXPECT_TRUE(sameBits(other.saturation, first.saturation));
    }
    fields.rndSeed = 12345;
    transcription::Generator g;
    g.srand(4188539432u);
    EXPECT_EQ(pickOfKey(fields, 1).pick, g.rand() % 5);
}

// A scale below 0 greys a colour as 0 does: it is told as 0, and a scale
// above 0 as it is.
TEST(KeyPick, ASaturationScaleBelowZeroIsToldAsZero) {
    ShadingFields fields = fieldsOf({1.0f, 0.0f, 10.0f, 0.0f, 0.0f, 500.0f, 0.5f, 0.5f, 0.5f}, 2);
    int below = 0;
    int above = 0;
    for (std::uint32_t key = 1; key <= 300; ++key) {
        const float saturation = pickOfKey(fields, key).saturation;
        EXPECT_GE(saturation, 0.0f) << "key " << key;
        below += saturation == 0.0f;
        above += saturation > 10.0f;
    }
    EXPECT_GT(below, 50) << "half the draws of 10 % +/- 500 % fall below 0";
    EXPECT_GT(above, 50);
}

} // namespace
