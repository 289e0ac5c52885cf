#pragma once

#include "shading/ColorVariation.h"
#include "shading/VariationTables.h"

#include <windows.h>

class Texmap;

// Key modes of the sub-map choice: what a sample is keyed by during a render.
enum RandomizeBy { kRandomizeByMaterial = 0, kRandomizeByObject = 1, kRandomizeByFace = 2 };

// The interface ID under which a map of this class gives its shading fields
// (Animatable::GetInterface) as its last update left them: for tools that
// tell which sub-map and tint each key gets.
const ULONG I_SHADING_FIELDS = 0x51A3C0F1;

// Everything shading reads: plain values that the map's update fills before
// the host renders, never written while shading threads run.
struct ShadingFields {
    ShadingFields()
        : subMaps(NULL), subMapCount(0), rndBy(kRandomizeByMaterial), rndSeed(0),
          outsideRender(TRUE), variation() {}

    Texmap** subMaps; // in table order; an entry may be empty
    int subMapCount;
    int rndBy;
    int rndSeed;
    // Non-zero except between a render begun with flags 0 and its end;
    // outside a render every sample is keyed by its material.
    BOOL outsideRender;
    ColorVariation variation;
    // The factors of the variation per draw, where the map keeps them;
    // without them each sample works its factors out from variation.
    VariationLookups factors;
};
