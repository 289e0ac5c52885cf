#pragma once

#include "shading/ColorVariation.h"
#include "shading/SharedFactorTables.h"

#include <stddef.h>

// One factor of the variation (the exponent, the hue shift or the saturation)
// as shading looks it up for a draw: from a table of all 32768 draws, as one
// value when the factor does not depend on the draw, or, when neither is
// set, worked out from the variation's values.
struct FactorLookup {
    FactorLookup() : table(NULL), isConstant(false), constant(0.0f) {}

    const float* table;
    bool isConstant;
    float constant;
};

struct VariationLookups {
    FactorLookup exponent;
    FactorLookup turns;
    FactorLookup saturation;
};

// The tables of one map, kept by its update. A factor has a table of 32768
// floats (128 KiB) only while its random span is non-zero, shared with
// every other map of the same three values (SharedFactorTables.h), and is
// only looked up again when one of its three values changed.
class VariationTables {
  public:
    enum { kDraws = 32768 };

    // Brings the tables in line with v. Where a table cannot be allocated
    // its factor is left to be worked out per sample: the results are the
    // same, only slower.
    void Rebuild(const ColorVariation& v);
    VariationLookups Lookups() const;
    // Bytes of the tables this map refers to now, shared or not.
    size_t MemoryUsed() const;

  private:
    struct Factor {
        Factor()
            : isConstant(false), constant(0.0f), built(false), occ(0.0f), rnd(0.0f), all(0.0f) {}

        FactorTableRef table;
        bool isConstant;
        float constant;
        bool built;
        float occ, rnd, all; // what it was built from
    };
    static void rebuild(Factor& f, FactorKind kind, float occ, float rnd, float all);
    static FactorLookup lookup(const Factor& f);

    Factor exponent, turns, saturation;
};
