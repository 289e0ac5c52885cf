// The map's shading held bit for bit to its transcription: every draw of
// every factor over a table of parameter sets, the whole variation at every
// draw of each of its three steps, and whole samples over many keys, lists
// and colours.
#include "tests/shading/Transcription.h"

#include "shading/ColorVariation.h"
#include "shading/Generator.h"
#include "shading/VariationTables.h"
#include "tests/shading/ShadingFixtures.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using transcription::Fields;

// Compares bit patterns rather than values, so -0 and +0 count as different, and two NaNs count as
// equal only if their bits match; plain == would blur both cases.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const AColor& a, const AColor& b) {
    return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a);
}

bool sameBits(const Point3& a, const Point3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// Nine significant digits are enough to tell any two floats apart, so two colours that differ in
// their bits also differ in this text.
std::string text(const AColor& c) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

// The name appears only in failure messages, so that a failure can be traced back to its row of
// the table.
struct ParameterSet {
    std::string name;
    Fields fields;
};

// The cached fields, distributions as fractions (gamma's reversed): defaults,
// the ends of every range, distributions of 0 and 100 %, both sides of the
// two thresholds, an exponent that reaches 0 and below, negative values and
// signed zeros, and random sets.
std::vector<ParameterSet> parameterSets() {
    const float lowThreshold = 0.00001f; // just below 1e-5 as a double
    const float upThreshold = 0.99999f;  // just below 0.99999 as a double
    // One float step above each threshold, so that both sides of each comparison are covered.
    const float pastLow = std::nextafter(lowThreshold, 1.0f);
    const float pastUp = std::nextafter(upThreshold, 2.0f);
    // A distribution whose knee, 1 - d, is exactly the u of draw 20000,
    // where the two branches of the factor part by one bit.
    const float knee = 1.0f - static_cast<float>(20000 * (1.0 / 32767.0));
    // Field order follows Fields: the overall gamma, hue and saturation, then the three spans,
    // then the three distributions.
    std::vector<ParameterSet> sets = {
        {"new map", {1.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f}},
        {"descriptor defaults", {1.0f, 0.0f, 100.0f, 0.2f, 15.0f, 10.0f, 0.5f, 0.5f, 0.5f}},
        {"lower ends, distributions 0 %",
         {0.0f, -360.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
        {"upper ends, distributions 100 %",
         {100.0f, 360.0f, 10000.0f, 100.0f, 360.0f, 10000.0f, 0.0f, 1.0f, 1.0f}},
        {"lowest overall values, widest spans",
         {0.0f, -360.0f, 0.0f, 100.0f, 360.0f, 10000.0f, 0.5f, 0.5f, 0.5f}},
        {"widest spans, distributions 0 %",
         {2.0f, 30.0f, 100.0f, 1.5f, 360.0f, 300.0f, 1.0f, 0.0f, 0.0f}},
        {"widest spans, distributions 100 %",
         {2.0f, 30.0f, 100.0f, 1.5f, 360.0f, 300.0f, 0.0f, 1.0f, 1.0f}},
        {"at the lower threshold",
         {1.0f, 10.0f, 100.0f, 0.7f, 45.0f, 30.0f, lowThreshold, lowThreshold, lowThreshold}},
        {"just past the lower threshold",
         {1.0f, 10.0f, 100.0f, 0.7f, 45.0f, 30.0f, pastLow, pastLow, pastLow}},
        {"at the upper threshold",
         {1.0f, 10.0f, 100.0f, 0.7f, 45.0f, 30.0f, upThreshold, upThreshold, upThreshold}},
        {"just past the upper threshold",
         {1.0f, 10.0f, 100.0f, 0.7f, 45.0f, 30.0f, pastUp, pastUp, pastUp}},
        {"knee exactly on a draw", {1.0f, 10.0f, 100.0f, 0.7f, 45.0f, 30.0f, knee, knee, knee}},
        {"a quarter and three quarters",
         {2.2f, -33.3f, 140.0f, 0.35f, 41.0f, 27.0f, 0.75f, 0.25f, 0.75f}},
        {"overall gamma 2, no span", {2.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f}},
        {"overall gamma 3, no span", {3.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f}},
        {"exponent down to exactly 0", {0.2f, 0.0f, 100.0f, 0.2f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f}},
        {"exponent exactly 0 at every draw",
         {0.2f, 0.0f, 100.0f, 0.2f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f}},
        {"exponent below 0 at every draw",
         {0.1f, 0.0f, 100.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f}},
        {"exponent through 0 to below", {0.1f, 90.0f, 100.0f, 0.5f, 0.0f, 0.0f, 0.3f, 0.5f, 0.5f}},
        {"hue two turns down", {1.0f, -360.0f, 100.0f, 0.0f, 360.0f, 0.0f, 0.5f, 0.0f, 0.5f}},
        {"hue whole turns up", {1.0f, 360.0f, 300.0f, 0.0f, 360.0f, 0.0f, 0.5f, 1.0f, 0.5f}},
        {"negative values", {-0.5f, -400.0f, -50.0f, -0.3f, -30.0f, -20.0f, 0.4f, 0.6f, 0.3f}},
        {"signed zeros", {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, 0.5f, 0.5f, 0.5f}},
        {"signed zero overall values with spans",
         {-0.0f, -0.0f, -0.0f, 0.2f, 15.0f, 10.0f, 0.5f, 0.5f, 0.5f}},
        {"zero spans under signed zero overall values",
         {1.0f, -0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.25f}},
        {"distributions past their ends",
         {1.3f, 20.0f, 90.0f, 0.4f, 60.0f, 70.0f, -0.25f, 1.5f, -0.0f}},
    };
    // A fixed seed gives the same random sets on every run. The draws inside a braced list are
    // taken left to right, so each field always gets the same draw.
    std::mt19937 random(20261211u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Ten sets, with ranges taken from the multipliers: overall gamma 0 to 4, hue -360 to 360,
    // saturation 0 to 300, then the spans, with the distributions left in 0 to 1.
    for (int i = 0; i < 10; ++i) {
        sets.push_back({"random " + std::to_string(i),
                        {unit(random) * 4.0f, unit(random) * 720.0f - 360.0f, unit(random) * 300.0f,
                         unit(random), unit(random) * 360.0f, unit(random) * 100.0f, unit(random),
                         unit(random), unit(random)}});
    }
    return sets;
}

// Builds the map's variation from the same nine values, in the order ColorVariation's aggregate
// takes them, so that both sides start from identical fields.
ColorVariation variationOf(const Fields& f) {
    return ColorVariation{f.allGamma, f.allHue,   f.allSat, f.rndGamma, f.rndHue,
                          f.rndSat,   f.occGamma, f.occHue, f.occSat};
}

// What the map's lookup gives for a draw: its table, its one value, or the
// factor worked out where it keeps neither.
float looked(const FactorLookup& lookup, int draw, float workedOut) {
    // A table is indexed by the draw itself, so it is read here only at n from 0 to kGeneratorMax.
    if (lookup.table) {
        return lookup.table[draw];
    }
    return lookup.isConstant ? lookup.constant : workedOut;
}

// Every draw of each factor, from the map's functions and from the tables
// its update keeps, against the transcription.
TEST(Transcription, EveryDrawOfEveryFactor) {
    // One table object is reused for every set; Rebuild replaces its contents before each set's
    // lookups are taken.
    VariationTables tables;
    for (const ParameterSet& set : parameterSets()) {
        const ColorVariation v = variationOf(set.fields);
        tables.Rebuild(v);
        const VariationLookups lookups = tables.Lookups();
        int mismatches = 0;
        // Covers every value a draw can take, 0 to kGeneratorMax inclusive, and not just a sample
        // of them.
        for (int n = 0; n <= kGeneratorMax; ++n) {
            const float exponent = transcription::exponentOf(set.fields, n);
            const float turns = transcription::hueTurnsOf(set.fields, n);
            const float saturation = transcription::saturationOf(set.fields, n);
            // Each factor is checked twice against the same transcribed value: once computed
            // directly and once through the lookup the update keeps. A table that has drifted from
            // its function fails here even when the function agrees.
            const struct {
                const char* factor;
                float map, transcribed;
            } pairs[] = {
                {"exponent", gammaExponent(v, n), exponent},
                {"tabulated exponent", looked(lookups.exponent, n, gammaExponent(v, n)), exponent},
                {"hue shift", hueShift(v, n), turns},
                {"tabulated hue shift", looked(lookups.turns, n, hueShift(v, n)), turns},
                {"saturation", saturationScale(v, n), saturation},
                {"tabulated saturation", looked(lookups.saturation, n, saturationScale(v, n)),
                 saturation},
            };
            for (const auto& pair : pairs) {
                // Thanks to short-circuiting, the count rises only on a mismatch. Only the first
                // five are reported, but all are counted, and the total is checked after each set.
                if (!sameBits(pair.map, pair.transcribed) && mismatches++ < 5) {
                    ADD_FAILURE() << set.name << ", draw " << n << ": " << pair.factor << " "
                                  << pair.map << ", transcribed " << pair.transcribed;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << set.name;
    }
}

// The seed after which the generator's draw number position (0 the first)
// is n: the platform sequence run backwards from a state that gives n.
std::uint32_t seedForDraw(int position, int n) {
    // 214013 is odd, so it is its own inverse modulo 8 (three correct bits). Each Newton step
    // doubles the correct bits, 3, 6, 12, 24, 48, so five steps cover all 32.
    std::uint32_t inverse = 214013u; // of 214013 modulo 2^32, by Newton's iteration
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    // The state is built with n in bits 16 and up. The low sixteen bits and the top bit are filled
    // from n times 40503 rather than left at zero.
    const std::uint32_t spare = static_cast<std::uint32_t>(n) * 40503u;
    std::uint32_t state =
        (static_cast<std::uint32_t>(n) << 16) | (spare & 0xFFFFu) | ((spare << 14) & 0x80000000u);
    // Runs position + 1 steps back, one for each draw up to and including the wanted one. Each
    // step undoes multiplying by 214013 and adding 2531011 modulo 2^32.
    for (int step = 0; step <= position; ++step) {
        state = (state - 2531011u) * inverse;
    }
    return state;
}

// Checks seedForDraw itself. For draws 0, 1, 16384 and kGeneratorMax, at positions 0 to 2, it
// skips position draws and expects the next one to be n.
TEST(Transcription, SeedsForADrawGiveThatDraw) {
    for (int position = 0; position < 3; ++position) {
        for (int n : {0, 1, 16384, kGeneratorMax}) {
            transcription::Generator g;
            g.srand(seedForDraw(position, n));
            for (int i = 0; i < position; ++i) {
                g.rand();
            }
            EXPECT_EQ(g.rand(), n) << "position " << position;
        }
    }
}

// Colours that show every step: saturated ones of every hue, a grey, black,
// a channel at zero, below zero and above one, alpha other than 1.
const AColor kColors[] = {
    AColor(0.8f, 0.35f, 0.1f, 1.0f),   AColor(0.2f, 0.9f, 0.6f, 0.5f),
    AColor(0.05f, 0.1f, 0.95f, 0.0f),  AColor(0.7f, 0.2f, 0.75f, 1.0f),
    AColor(0.5f, 0.5f, 0.5f, 1.0f),    AColor(0.0f, 0.6f, 0.0f, 1.0f),
    AColor(-0.3f, 0.4f, 0.7f, 1.0f),   AColor(1.7f, 0.2f, 0.9f, 1.0f),
    AColor(0.0f, 0.0f, 0.0f, 0.0f),    AColor(0.99f, 0.98f, 0.01f, 1.0f),
    AColor(1e-30f, 0.3f, 0.31f, 1.0f),
};

// Each of the three steps at every draw: the map's variation, with the
// tables its update keeps, against the transcription's from the same seed.
TEST(Transcription, EveryDrawOfEachStepThroughTheWholeVariation) {
    VariationTables tables;
    for (const ParameterSet& set : parameterSets()) {
        const ColorVariation v = variationOf(set.fields);
        tables.Rebuild(v);
        const VariationLookups lookups = tables.Lookups();
        int mismatches = 0;
        for (int position = 0; position < 3; ++position) {
            for (int n = 0; n <= kGeneratorMax; ++n) {
                const std::uint32_t seed = seedForDraw(position, n);
                // The input colour cycles through kColors by draw; for example, draw 13 uses
                // kColors[2] (13 mod 11).
                const AColor input = kColors[n % std::size(kColors)];
                AColor mapped = input;
                // The map's generator and the transcription's generator start from the same seed,
                // so the draw at this position is n on both sides.
                seedGenerator(seed);
                varyColor(mapped, v, lookups);
                AColor transcribed = input;
                transcription::Generator g;
                g.srand(seed);
                transcription::varyColor(transcribed, set.fields, g);
                // Comparing the next draw on each side checks that both consumed the same number
                // of draws; a step that draws once more or once less shifts the sequence.
                const bool sameDrawsLeft = drawGenerator() == g.rand();
                if ((!sameBits(mapped, transcribed) || !sameDrawsLeft) && mismatches++ < 5) {
                    ADD_FAILURE() << set.name << ", draw " << n << " of step " << position
                                  << ", colour " << text(input) << ": " << text(mapped)
                                  << ", transcribed " << text(transcribed)
                                  << (sameDrawsLeft ? "" : "; another number of draws");
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << set.name;
    }
}

// Lists of sub-maps: none, one, three, and seven with an empty entry.
struct List {
    std::vector<std::unique_ptr<ConstantMap>> maps;
    std::vector<Texmap*> entries;
    std::vector<transcription::SubMap> transcribed;

    explicit List(int count) {
        for (int i = 0; i < count; ++i) {
            transcription::SubMap sub;
            // Only the seven-entry list has an empty entry, at index 2. It appears as a null
            // Texmap for the map and as a flagged SubMap for the transcription.
            if (count == 7 && i == 2) {
                sub.empty = true;
                entries.push_back(nullptr);
            } else {
                // Colours are spread over the table by list size; for example, with three
                // sub-maps, entry 1 uses kColors[(3 + 3) mod 11] = kColors[6].
                sub.color = kColors[(3 * i + count) % std::size(kColors)];
                sub.perturb = Point3(static_cast<float>(i), 0.5f, -1.0f);
                // The ConstantMaps are owned by maps; entries hands the map raw pointers that stay
                // valid as long as this List lives.
                maps.push_back(std::make_unique<ConstantMap>(sub.color, sub.perturb));
                entries.push_back(maps.back().get());
            }
            transcribed.push_back(sub);
        }
    }
};

// Whole samples through the map's EvalColor, EvalMono and EvalNormalPerturb,
// against the transcription, for every parameter set, list, key mode, seed
// and render state, over keys small and large, negative included.
TEST(Transcription, WholeSamplesOverKeysListsAndColours) {
    std::vector<int> keys;
    for (int key = 0; key < 48; ++key) {
        keys.push_back(key);
    }
    // The extremes test how keys are turned into unsigned values and combined with the seed:
    // wraparound, negatives and the sign bit.
    for (int key : {-1, -7, 255, 65536, 1000003, INT_MAX, INT_MIN}) {
        keys.push_back(key);
    }
    // Lists of 0, 1, 3 and 7 entries; the 7 includes the empty one.
    List lists[] = {List(0), List(1), List(3), List(7)};
    const int seeds[] = {12345, 1, 99999};
    VariationTables tables;
    FieldsMap map;
    int samples = 0;
    int mismatches = 0;
    for (const ParameterSet& set : parameterSets()) {
        const ColorVariation v = variationOf(set.fields);
        tables.Rebuild(v);
        // The map's fields are set directly from the same variation and lookups that the
        // transcription reads, with no parameter update in between.
        map.fields.variation = v;
        map.fields.factors = tables.Lookups();
        for (List& list : lists) {
            map.setSubMaps(list.entries);
            for (int rndBy = 0; rndBy < 3; ++rndBy) {
                for (BOOL outsideRender : {TRUE, FALSE}) {
                    for (int seed : seeds) {
                        // A fresh copy for each combination, so that rndBy and the seed are set
                        // the same way on both sides.
                        Fields f = set.fields;
                        f.rndBy = rndBy;
                        f.rndSeed = seed;
                        map.fields.rndBy = rndBy;
                        map.fields.rndSeed = seed;
                        map.fields.outsideRender = outsideRender;
                        for (int key : keys) {
                            transcription::Sample sample;
                            sample.mtlNum = key;
                            // Computed in unsigned arithmetic, so large keys wrap instead of
                            // overflowing a signed int; for example, key 1 gives face 10.
                            sample.face =
                                static_cast<int>(static_cast<std::uint32_t>(key) * 7u + 3u);
                            // Only even keys have a node. -1 % 2 is -1, so key -1 has none, while
                            // INT_MIN is even and has one.
                            sample.hasNode = key % 2 == 0;
                            sample.nodeHandle = static_cast<std::uint32_t>(key) ^ 0x5A5Au;
                            FixedNode node(sample.nodeHandle);
                            // Each evaluation gets a fresh SampleContext, so nothing one call
                            // leaves in its context can reach the next call.
                            auto context = [&] {
                                SampleContext sc;
                                sc.mtlNum = sample.mtlNum;
                                sc.face = sample.face;
                                sc.node = sample.hasNode ? &node : nullptr;
                                return sc;
                            };
                            transcription::Generator g;
                            const transcription::Result want = transcription::shade(
                                f, outsideRender != FALSE, sample, list.transcribed, g);

                            // The order is perturbation, then colour, then the draw check, then
                            // mono. The check falls right after EvalColor, which is where shade
                            // leaves g.
                            SampleContext perturbSample = context();
                            const Point3 perturb = map.EvalNormalPerturb(perturbSample);
                            SampleContext colorSample = context();
                            const AColor color = map.EvalColor(colorSample);
                            const bool sameDrawsLeft = drawGenerator() == g.rand();
                            SampleContext monoSample = context();
                            const float mono = map.EvalMono(monoSample);
                            ++samples;
                            if ((!sameBits(color, want.color) || !sameBits(mono, want.mono) ||
                                 !sameBits(perturb, want.perturb) || !sameDrawsLeft) &&
                                mismatches++ < 5) {
                                ADD_FAILURE() << set.name << ", " << list.entries.size()
                                              << " sub-maps, rndBy " << rndBy
                                              << (outsideRender ? " outside" : " inside")
                                              << " a render, seed " << seed << ", key " << key
                                              << ": " << text(color) << " mono " << mono
                                              << ", transcribed " << text(want.color) << " mono "
                                              << want.mono << " (pick " << want.pick << ")"
                                              << (sameDrawsLeft ? "" : "; another number of draws");
                            }
                        }
                    }
                }
            }
        }
    }
    // The sample count shows how many cases were compared, which helps to see the scale of a
    // nonzero mismatch count.
    EXPECT_EQ(mismatches, 0) << "of " << samples << " samples";
}

} // namespace
