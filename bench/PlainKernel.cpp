/*
 * Computes one colour sample of the map step by step: a cache hit returns at once; otherwise a
 * key, hashed with the seed, seeds the generator, whose draw picks a sub-map. Its colour then gets
 * a gamma power, hue shift and saturation scale from the variation, and is clamped and cached.
 */
#include "bench/PlainKernel.h"

#include "color.h"
#include "imtl.h"
#include "inode.h"
#include "shading/DistributionFactor.h"
#include "shading/GammaPower.h"
#include "shading/Generator.h"
#include "shading/SeedHash.h"
#include "tests/host/BranchingColorConversion.h"

#include <cfloat>
#include <cmath>

AColor plainKernelSample(Texmap& self, const ShadingFields& fields, ShadeContext& sc) {
    AColor c(0.0f, 0.0f, 0.0f, 0.0f);
    if (sc.GetCache(&self, c)) {
        return c;
    }
    if (self.GetGBufID() != 0) {
        sc.SetGBufferID(static_cast<int>(self.GetGBufID()));
    }

    std::uint32_t key = static_cast<std::uint32_t>(sc.mtlNum);
    if (!fields.outsideRender && fields.rndBy == kRandomizeByObject) {
        INode* node = sc.Node();
        key = node ? node->GetHandle() : key;
    } else if (!fields.outsideRender && fields.rndBy == kRandomizeByFace) {
        key = static_cast<std::uint32_t>(sc.FaceNumber());
    }
    seedGenerator(seedHash(key, static_cast<std::uint32_t>(fields.rndSeed)));
    if (fields.subMapCount > 0) {
        // The draw modulo the count picks an entry; an empty list or a null entry leaves the
        // colour at zero.
        if (Texmap* pick = fields.subMaps[drawGenerator() % fields.subMapCount]) {
            c = pick->EvalColor(sc);
        }
    }

    const ColorVariation& v = fields.variation;
    const float exponent = distributionFactor(v.occGamma) * v.rndGamma + v.allGamma;
    // 0.0027777778 is 1/360, turning degrees into turns of the hue circle.
    const float turns = (distributionFactor(v.occHue) * v.rndHue + v.allHue) * 0.0027777778f;
    const float saturation = distributionFactor(v.occSat) * v.rndSat + v.allSat;

    if (exponent > 0.0f) {
        c.r = gammaPower(c.r, exponent);
        c.g = gammaPower(c.g, exponent);
        c.b = gammaPower(c.b, exponent);
    } else {
        c.r = c.r != 0.0f ? 1.0f : 0.0f;
        c.g = c.g != 0.0f ? 1.0f : 0.0f;
        c.b = c.b != 0.0f ? 1.0f : 0.0f;
    }
    const Color hsv = branchingRGBtoHSV(Color(c.r, c.g, c.b));
    float hue = turns + hsv.r;
    // Wraps the hue into range: 1.3 becomes 0.3, -0.25 becomes 0.75, and -1.5 becomes 0.5 through
    // the floor.
    if (hue > 1.0f) {
        hue = hue - std::trunc(hue);
    } else if (hue < 0.0f) {
        hue = hue >= -1.0f ? hue + 1.0f : hue - std::floor(hue);
    }
    // Saturation 10 with an HSV saturation of 0.5 gives 0.05.
    float sat = saturation * hsv.g * 0.01f;
    if (sat > 1.0f) {
        sat = 1.0f;
    }
    if (sat < 0.0f) {
        sat = 0.0f;
    }
    const Color rgb = branchingHSVtoRGB(Color(hue, sat, hsv.b));
    c = AColor(rgb.r, rgb.g, rgb.b, 1.0f);
    c.ClampMinMax();
    sc.PutCache(&self, c);
    return c;
}
