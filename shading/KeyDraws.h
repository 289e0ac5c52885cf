#pragma once

#include "shading/Generator.h"
#include "shading/SeedHash.h"

#include <windows.h>

// The draws that give a key its sub-map and its tint, in the order the
// evaluation makes them: the generator seeded from the key and the seed, the
// pick (for a non-empty list), then gamma, hue and saturation. EvalColor
// evaluates the picked sub-map between the pick and the tint, and a sub-map
// that draws from the generator itself moves the tint on; every other
// sub-map, a bitmap for one, leaves each key the pick and tint of pickOfKey
// (KeyPick.h).

// Seeds the calling thread's generator for the key and, for a list of count
// entries, draws the pick: its index, or -1 for an empty list (no draw).
inline int drawPick(UINT32 key, int seed, int count) {
    seedGenerator(seedHash(key, static_cast<UINT32>(seed)));
    if (count <= 0) {
        return -1;
    }
    // The plain remainder: with a count that does not divide 32768 the lower
    // indices are slightly more likely, as every stored scene expects.
    return drawGenerator() % count;
}

// The three draws of the tint, in their order.
struct TintDraws {
    int gamma;
    int hue;
    int saturation;
};

inline TintDraws drawTint() {
    TintDraws draws;
    draws.gamma = drawGenerator();
    draws.hue = drawGenerator();
    draws.saturation = drawGenerator();
    return draws;
}
