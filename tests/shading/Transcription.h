#pragma once

// How the map shades a sample, written out a second time, step by step as the
// map's shading is defined and apart from its code: the seeding, the pick,
// the colour variation, the clamp and the mono sum. It calls nothing of
// shading/; the HSV conversions and the power are the host's and the
// platform's, and are shared. The tests hold the map to it bit for bit.

#include "acolor.h"
#include "point3.h"

#include <cstdint>
#include <vector>

namespace transcription {

// The cached fields that shading reads: the nine values of the variation
// (distributions as fractions, gamma's reversed), the key mode and the seed.
struct Fields {
    float allGamma, allHue, allSat;
    float rndGamma, rndHue, rndSat;
    float occGamma, occHue, occSat;
    int rndBy = 0;
    int rndSeed = 12345;
};

// The parameters as the user enters them; the update turns the three
// distributions (percent) into fractions.
struct Parameters {
    float allGamma, allHue, allSat;
    float rndGamma, rndHue, rndSat;
    float occGamma, occHue, occSat;
    int rndBy = 0;
    int seed = 12345;
};
Fields fieldsOf(const Parameters& p);

// The host platform runtime's srand and rand.
class Generator {
  public:
    void srand(std::uint32_t seed) { state = seed; }
    int rand();

  private:
    std::uint32_t state = 1;
};

std::uint32_t seedOf(std::uint32_t key, std::uint32_t rndSeed);

// One draw n (0 to 32767) leant by the distribution d.
float distributionFactor(float d, int n);
// What each draw gives each step, before it meets the colour.
float exponentOf(const Fields& f, int gammaDraw);
float hueTurnsOf(const Fields& f, int hueDraw); // the shift, in turns
float saturationOf(const Fields& f, int saturationDraw);

// The variation with its three draws from g, in order; not clamped.
void varyColor(AColor& c, const Fields& f, Generator& g);

// What a sample keys by: in a render begun with flags 0 (outsideRender
// zero) the object (its node's handle; the material when there is no node)
// or the face, as rndBy says; otherwise the material.
struct Sample {
    int mtlNum = 0;
    bool hasNode = false;
    std::uint32_t nodeHandle = 0;
    int face = 0;
};
std::uint32_t selectionKey(const Fields& f, bool outsideRender, const Sample& s);

// A sub-map of the list: an empty entry, or one colour and one perturbation.
struct SubMap {
    bool empty = false;
    AColor color;
    Point3 perturb;
};

struct Result {
    AColor color;
    float mono;
    Point3 perturb;
    int pick; // -1: none
};

// EvalColor, EvalMono and EvalNormalPerturb of one sample on an empty cache.
// g is left where the colour's evaluation leaves it.
Result shade(const Fields& f, bool outsideRender, const Sample& s, const std::vector<SubMap>& list,
             Generator& g);

} // namespace transcription
