// The map as the host drives it, parameters set through its block and
// updated, shading bit for bit as the transcription of its shading says.
#include "imtl.h"
#include "inode.h"
#include "tests/shading/Transcription.h"
#include "tests/texmap/TexmapFixtures.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using transcription::Parameters;

// The floats are compared by their bytes, so the test demands the transcription's exact result:
// 0.0 and -0.0 count as different, and a NaN matches only a NaN with the same bits.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A node that answers only its handle, the one node value the samples here set.
class Node : public INode {
  public:
    ULONG GetHandle() override { return handle; }
    ULONG handle = 0;
};

// A shading context whose node, face and material ID are set for each key, so that the map sees
// exactly what the transcription's sample holds.
class Sample : public ShadeContext {
  public:
    INode* Node() override { return node; }
    int FaceNumber() override { return face; }
    INode* node = nullptr;
    int face = 0;
};

struct ParameterSet {
    std::string name;
    Parameters values;
};

// Values as a user enters them, distributions in percent: defaults, the ends
// of every range, distributions of 0 and 100 % and those whose fractions lie
// on either side of the thresholds.
const ParameterSet kSets[] = {
    {"new map", {1.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 50.0f, 50.0f, 50.0f, 0, 12345}},
    {"descriptor defaults",
     {1.0f, 0.0f, 100.0f, 0.2f, 15.0f, 10.0f, 50.0f, 50.0f, 50.0f, 2, 12345}},
    {"lower ends", {0.0f, -360.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2, 1}},
    {"upper ends",
     {100.0f, 360.0f, 10000.0f, 100.0f, 360.0f, 10000.0f, 100.0f, 100.0f, 100.0f, 1, 99999}},
    {"wide spans, 25 and 75 %",
     {1.5f, -40.0f, 120.0f, 1.2f, 200.0f, 80.0f, 25.0f, 75.0f, 25.0f, 2, 4242}},
    {"below the lower threshold",
     {1.0f, 0.0f, 100.0f, 0.5f, 30.0f, 40.0f, 0.0005f, 0.0005f, 0.0005f, 2, 777}},
    {"at the lower threshold",
     {1.0f, 0.0f, 100.0f, 0.5f, 30.0f, 40.0f, 0.001f, 0.001f, 0.001f, 2, 777}},
    {"above the upper threshold",
     {1.0f, 0.0f, 100.0f, 0.5f, 30.0f, 40.0f, 99.9995f, 99.9995f, 99.9995f, 2, 777}},
    {"at the upper threshold",
     {1.0f, 0.0f, 100.0f, 0.5f, 30.0f, 40.0f, 99.999f, 99.999f, 99.999f, 2, 777}},
    {"exponent down to 0 and below",
     {0.1f, 90.0f, 300.0f, 0.5f, 0.0f, 0.0f, 30.0f, 50.0f, 50.0f, 0, 31}},
};

// The table above and random values across every range, distributions
// among them whose fractions the single-precision 0.01 rounds otherwise than
// a division by 100 would.
std::vector<ParameterSet> parameterSets() {
    // The table comes first. The random sets follow from the fixed seed 4711, so a failing set
    // comes back on every run.
    std::vector<ParameterSet> sets(std::begin(kSets), std::end(kSets));
    std::mt19937 random(4711u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 12; ++i) {
        // A braced list evaluates its elements left to right, so each field draws its random value
        // in the same order on any compiler. The rndBy value cycles 0, 1, 2, and the seed starts
        // at 1.
        sets.push_back({"random " + std::to_string(i),
                        {unit(random) * 4.0f, unit(random) * 720.0f - 360.0f, unit(random) * 400.0f,
                         unit(random) * 2.0f, unit(random) * 360.0f, unit(random) * 200.0f,
                         unit(random) * 100.0f, unit(random) * 100.0f, unit(random) * 100.0f, i % 3,
                         1 + static_cast<int>(unit(random) * 99998)}});
    }
    return sets;
}

TEST(TranscribedShading, TheUpdatedMapShadesAsTheTranscriptionSays) {
    // The colours include components below 0 and above 1 and alphas of 0 and 0.5, so the
    // comparison covers values outside the unit range too.
    const AColor colors[] = {
        AColor(0.8f, 0.35f, 0.1f, 1.0f),  AColor(0.2f, 0.9f, 0.6f, 0.5f),
        AColor(0.05f, 0.1f, 0.95f, 0.0f), AColor(0.0f, 0.6f, 0.0f, 1.0f),
        AColor(-0.3f, 0.4f, 0.7f, 1.0f),  AColor(1.7f, 0.2f, 0.9f, 1.0f),
    };
    Quiltra* map = newMap();
    std::vector<transcription::SubMap> list;
    for (const AColor& c : colors) {
        // Each sub-map gets a transcribed twin with the same colour, so both lists keep equal
        // indices.
        appendSubMap(*map, new RecordingMap(c));
        transcription::SubMap sub;
        sub.color = c;
        list.push_back(sub);
    }
    // An empty last slot. Its twin is built with its first field true, so shading an empty entry
    // is compared as well.
    appendSubMap(*map, nullptr);
    list.push_back(transcription::SubMap{true, AColor(), Point3()});

    int mismatches = 0;
    for (const ParameterSet& set : parameterSets()) {
        const Parameters& p = set.values;
        // All values are set at time 0 and the map updated before shading, since the update copies
        // them into the map's shading state.
        IParamBlock2* block = map->GetParamBlock(0);
        block->SetValue(all_gamma, 0, p.allGamma);
        block->SetValue(all_hue, 0, p.allHue);
        block->SetValue(all_sat, 0, p.allSat);
        block->SetValue(rnd_gamma, 0, p.rndGamma);
        block->SetValue(rnd_hue, 0, p.rndHue);
        block->SetValue(rnd_sat, 0, p.rndSat);
        block->SetValue(occ_gamma, 0, p.occGamma);
        block->SetValue(occ_hue, 0, p.occHue);
        block->SetValue(occ_sat, 0, p.occSat);
        block->SetValue(rnd_by, 0, p.rndBy);
        block->SetValue(seed, 0, p.seed);
        updateAt(*map, 0);
        // The transcription derives its fields from the same user values the block was given.
        const transcription::Fields fields = transcription::fieldsOf(p);

        // Each set is shaded twice, outside a render and between RenderBegin and RenderEnd. The
        // transcription receives the negated flag for the same mode.
        for (const bool rendering : {false, true}) {
            if (rendering) {
                map->RenderBegin(0, 0);
            }
            // The keys include negative material IDs. Each key also fixes the face, as key * 3 +
            // 1, and the node.
            for (int key = -50; key < 400; ++key) {
                transcription::Sample sample;
                sample.mtlNum = key;
                sample.face = key * 3 + 1;
                // Every key divisible by 5, 0 and negative ones included, shades without a node.
                sample.hasNode = key % 5 != 0;
                // A negative key converts to a large unsigned value, and the product wraps modulo
                // 2^32, spreading the handles across the 32-bit range.
                sample.nodeHandle = static_cast<std::uint32_t>(key) * 2654435761u;
                Node node;
                node.handle = sample.nodeHandle;
                Sample sc;
                sc.mtlNum = sample.mtlNum;
                sc.face = sample.face;
                sc.node = sample.hasNode ? &node : nullptr;

                // Each sample gets a fresh generator.
                transcription::Generator g;
                const transcription::Result want =
                    transcription::shade(fields, !rendering, sample, list, g);
                const AColor color = map->EvalColor(sc);
                // The cache is reset between the two evaluations so the mono value is computed
                // anew rather than taken from what the colour evaluation left behind.
                sc.ResetCache();
                const float mono = map->EvalMono(sc);
                // The counter is incremented only when some bits differ. Just the first five
                // mismatches are reported, but all are counted, and the final check fails on any.
                if ((!sameBits(color.r, want.color.r) || !sameBits(color.g, want.color.g) ||
                     !sameBits(color.b, want.color.b) || !sameBits(color.a, want.color.a) ||
                     !sameBits(mono, want.mono)) &&
                    mismatches++ < 5) {
                    ADD_FAILURE() << set.name << (rendering ? ", in a render" : "") << ", key "
                                  << key << ": (" << color.r << ", " << color.g << ", " << color.b
                                  << ") mono " << mono << ", transcribed (" << want.color.r << ", "
                                  << want.color.g << ", " << want.color.b << ") mono " << want.mono;
                }
            }
            if (rendering) {
                map->RenderEnd(0);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    map->DeleteMe();
}

} // namespace
