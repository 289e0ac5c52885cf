#include "shading/ColorVariation.h"

#include "hsv.h"
#include "shading/DistributionFactor.h"
#include "shading/GammaPower.h"
#include "shading/KeyDraws.h"
#include "shading/VariationTables.h"

namespace {

// Single-precision constants: multiplications, never divisions.
const float kTurnsPerDegree = 0.0027777778f;
const float kPercent = 0.01f;

// The limit of the power as the exponent falls to 0: every non-zero channel
// goes to 1, zero (of either sign) stays 0.
float zeroPower(float channel) {
    return channel != 0.0f ? 1.0f : 0.0f;
}

// The whole part of h, toward zero. From 2^23 on every float is whole, and
// infinities and NaNs stay as they are.
float truncated(float h) {
    if (!(h < 8388608.0f && h > -8388608.0f)) {
        return h;
    }
    return static_cast<float>(static_cast<int>(h));
}

// The largest whole number not above h.
float floored(float h) {
    const float t = truncated(h);
    return t > h ? t - 1.0f : t;
}

// Brings a shifted hue back into one turn. Above 1 the whole turns are cut
// off; from -1 up to 0 one turn is added. A shift can reach two turns
// downwards (overall -360 degrees with a span of 360), so below -1 the hue
// is brought up by as many whole turns as it takes. Exactly 0 and 1 stay.
float wrapHue(float h) {
    if (h > 1.0f) {
        return h - truncated(h);
    }
    if (h < 0.0f) {
        if (h >= -1.0f) {
            return h + 1.0f;
        }
        return h - floored(h);
    }
    return h;
}

} // namespace

float gammaExponent(const ColorVariation& v, int draw) {
    return (distributionFactor(v.occGamma, draw) * v.rndGamma) + v.allGamma;
}

float hueShiftDegrees(const ColorVariation& v, int draw) {
    return (distributionFactor(v.occHue, draw) * v.rndHue) + v.allHue;
}

float hueShift(const ColorVariation& v, int draw) {
    return hueShiftDegrees(v, draw) * kTurnsPerDegree;
}

float saturationScale(const ColorVariation& v, int draw) {
    return (distributionFactor(v.occSat, draw) * v.rndSat) + v.allSat;
}

float saturationAsApplied(float scale) {
    return scale < 0.0f ? 0.0f : scale;
}

void applyVariation(AColor& c, float exponent, float turns, float saturation) {
    if (exponent > 0.0f) {
        gammaPower3(c.r, c.g, c.b, exponent);
    } else {
        c.r = zeroPower(c.r);
        c.g = zeroPower(c.g);
        c.b = zeroPower(c.b);
    }

    const Color hsv = RGBtoHSV(Color(c.r, c.g, c.b));
    const float hue = wrapHue(turns + hsv.r);
    float sat = (saturation * hsv.g) * kPercent;
    if (sat > 1.0f) {
        sat = 1.0f;
    } else if (sat < 0.0f) {
        sat = 0.0f;
    }

    const Color rgb = HSVtoRGB(Color(hue, sat, hsv.b));
    c = AColor(rgb.r, rgb.g, rgb.b, 1.0f);
}

namespace {

// The factor of one draw: looked up where the lookup holds it, else worked out.
float factorFor(const FactorLookup& lookup, int draw, const ColorVariation& v,
                float (*workOut)(const ColorVariation&, int)) {
    if (lookup.table) {
        return lookup.table[draw];
    }
    return lookup.isConstant ? lookup.constant : workOut(v, draw);
}

} // namespace

void varyColor(AColor& c, const ColorVariation& v, const VariationLookups& factors) {
    // No step draws but these three, so drawing them up front keeps the
    // order of the sequence.
    const TintDraws draws = drawTint();
    applyVariation(c, factorFor(factors.exponent, draws.gamma, v, gammaExponent),
                   factorFor(factors.turns, draws.hue, v, hueShift),
                   factorFor(factors.saturation, draws.saturation, v, saturationScale));
}

void varyColor(AColor& c, const ColorVariation& v) {
    // Without lookups every factor is worked out from v.
    varyColor(c, v, VariationLookups());
}
