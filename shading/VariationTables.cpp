#include "shading/VariationTables.h"

#include <string.h>

namespace {

bool sameBits(float a, float b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

// Whether f is zero with its sign bit set.
bool isNegativeZero(float f) {
    return f == 0.0f && !sameBits(f, 0.0f);
}

// One factor's values as a variation, the others left at zero.
ColorVariation variationOf(FactorKind kind, float occ, float rnd, float all) {
    ColorVariation v = ColorVariation();
    switch (kind) {
    case kExponentFactor:
        v.occGamma = occ;
        v.rndGamma = rnd;
        v.allGamma = all;
        break;
    case kTurnsFactor:
        v.occHue = occ;
        v.rndHue = rnd;
        v.allHue = all;
        break;
    case kSaturationFactor:
        v.occSat = occ;
        v.rndSat = rnd;
        v.allSat = all;
        break;
    }
    return v;
}

float factorOf(FactorKind kind, const ColorVariation& v, int draw) {
    switch (kind) {
    case kExponentFactor:
        return gammaExponent(v, draw);
    case kTurnsFactor:
        return hueShift(v, draw);
    case kSaturationFactor:
    default:
        return saturationScale(v, draw);
    }
}

void fillTable(const FactorSetting& s, float* table) {
    const ColorVariation v = variationOf(s.kind, s.occ, s.rnd, s.all);
    for (int draw = 0; draw < VariationTables::kDraws; ++draw) {
        table[draw] = factorOf(s.kind, v, draw);
    }
}

} // namespace

void VariationTables::rebuild(Factor& f, FactorKind kind, float occ, float rnd, float all) {
    if (f.built && sameBits(f.occ, occ) && sameBits(f.rnd, rnd) && sameBits(f.all, all)) {
        return;
    }
    f.built = true;
    f.occ = occ;
    f.rnd = rnd;
    f.all = all;
    // With a zero span every draw gives factor * 0 + all: a signed zero
    // plus all, which is all itself unless all is -0 (then the zero's sign
    // would show through). The distribution factor is always finite.
    if (rnd == 0.0f && !isNegativeZero(all)) {
        f.table.reset();
        f.isConstant = true;
        f.constant = factorOf(kind, variationOf(kind, occ, rnd, all), 0);
        return;
    }
    f.isConstant = false;
    const FactorSetting setting = {kind, occ, rnd, all};
    f.table = FactorTableRef::Shared(setting, fillTable);
    if (!f.table.get()) {
        f.built = false; // try again at the next update
    }
}

void VariationTables::Rebuild(const ColorVariation& v) {
    rebuild(exponent, kExponentFactor, v.occGamma, v.rndGamma, v.allGamma);
    rebuild(turns, kTurnsFactor, v.occHue, v.rndHue, v.allHue);
    rebuild(saturation, kSaturationFactor, v.occSat, v.rndSat, v.allSat);
}

FactorLookup VariationTables::lookup(const Factor& f) {
    FactorLookup l;
    if (!f.built) {
        return l;
    }
    l.table = f.isConstant ? NULL : f.table.get();
    l.isConstant = f.isConstant;
    l.constant = f.constant;
    return l;
}

VariationLookups VariationTables::Lookups() const {
    VariationLookups lookups;
    lookups.exponent = lookup(exponent);
    lookups.turns = lookup(turns);
    lookups.saturation = lookup(saturation);
    return lookups;
}

size_t VariationTables::MemoryUsed() const {
    const Factor* const factors[] = {&exponent, &turns, &saturation};
    size_t bytes = 0;
    for (int i = 0; i < 3; ++i) {
        if (factors[i]->table.get()) {
            bytes += kDraws * sizeof(float);
        }
    }
    return bytes;
}
