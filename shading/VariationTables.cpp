#include "shading/VariationTables.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One factor's values as a variation, the others left at zero.
ColorVariation variationOf(FactorKind kind, float occ, float rnd, float all) {
    ColorVariation v{};
    switch (kind) {
    case FactorKind::Exponent:
        v.occGamma = occ;
        v.rndGamma = rnd;
        v.allGamma = all;
        break;
    case FactorKind::Turns:
        v.occHue = occ;
        v.rndHue = rnd;
        v.allHue = all;
        break;
    case FactorKind::Saturation:
        v.occSat = occ;
        v.rndSat = rnd;
        v.allSat = all;
        break;
    }
    return v;
}

float factorOf(FactorKind kind, const ColorVariation& v, int draw) {
    switch (kind) {
    case FactorKind::Exponent:
        return gammaExponent(v, draw);
    case FactorKind::Turns:
        return hueShift(v, draw);
    case FactorKind::Saturation:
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
    if (rnd == 0.0f && !(all == 0.0f && std::signbit(all))) {
        f.table.reset();
        f.isConstant = true;
        f.constant = factorOf(kind, variationOf(kind, occ, rnd, all), 0);
        return;
    }
    f.isConstant = false;
    f.table = SharedFactorTable(FactorSetting{kind, occ, rnd, all}, fillTable);
    if (!f.table) {
        f.built = false; // try again at the next update
    }
}

void VariationTables::Rebuild(const ColorVariation& v) {
    rebuild(exponent, FactorKind::Exponent, v.occGamma, v.rndGamma, v.allGamma);
    rebuild(turns, FactorKind::Turns, v.occHue, v.rndHue, v.allHue);
    rebuild(saturation, FactorKind::Saturation, v.occSat, v.rndSat, v.allSat);
}

FactorLookup VariationTables::lookup(const Factor& f) {
    FactorLookup l;
    if (!f.built) {
        return l;
    }
    l.table = f.isConstant ? nullptr : f.table.get();
    l.isConstant = f.isConstant;
    l.constant = f.constant;
    return l;
}

VariationLookups VariationTables::Lookups() const {
    return VariationLookups{lookup(exponent), lookup(turns), lookup(saturation)};
}

std::size_t VariationTables::MemoryUsed() const {
    std::size_t bytes = 0;
    for (const Factor* f : {&exponent, &turns, &saturation}) {
        if (f->table) {
            bytes += kDraws * sizeof(float);
        }
    }
    return bytes;
}
