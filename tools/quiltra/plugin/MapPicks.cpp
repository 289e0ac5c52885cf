#include "tools/quiltra/plugin/MapPicks.h"

#include "host/IParamBlock2.h"
#include "host/ParamBlockDesc2.h"
#include "shading/DistributionFactor.h"
#include "shading/Generator.h"
#include "shading/SeedHash.h"

namespace {

constexpr float kPercent = 0.01f;

template <typename Value>
Value valueNamed(IParamBlock2& block, TimeValue t, const char* internalName, Value fallback) {
    const ParamBlockDesc2* desc = block.GetDesc();
    for (int i = 0; desc && i < desc->Count(); ++i) {
        const ParamDef& def = desc->ParamAt(i);
        if (def.int_name == internalName) {
            Value v = fallback;
            Interval valid = FOREVER;
            block.GetValue(def.ID, t, v, valid);
            return v;
        }
    }
    return fallback;
}

} // namespace

KeyPicker::KeyPicker(IParamBlock2& block, TimeValue t, int entryCount) : entries(entryCount) {
    seed = static_cast<std::uint32_t>(valueNamed(block, t, "seed", 0));
    ColorVariation& v = variation;
    v.allGamma = valueNamed(block, t, "all_gamma", 1.0f);
    v.allHue = valueNamed(block, t, "all_hue", 0.0f);
    v.allSat = valueNamed(block, t, "all_sat", 100.0f);
    v.rndGamma = valueNamed(block, t, "rnd_gamma", 0.0f);
    v.rndHue = valueNamed(block, t, "rnd_hue", 0.0f);
    v.rndSat = valueNamed(block, t, "rnd_sat", 0.0f);
    // The distributions as the map's update keeps them: fractions, gamma's
    // reversed, so that a high percentage leans the exponent down.
    v.occGamma = 1.0f - valueNamed(block, t, "occ_gamma", 50.0f) * kPercent;
    v.occHue = valueNamed(block, t, "occ_hue", 50.0f) * kPercent;
    v.occSat = valueNamed(block, t, "occ_sat", 50.0f) * kPercent;
}

KeyPick KeyPicker::For(std::uint32_t key) const {
    KeyPick p;
    p.key = key;
    seedGenerator(seedHash(key, seed));
    if (entries > 0) {
        p.pick = drawGenerator() % entries;
    }
    p.gamma = gammaExponent(variation, drawGenerator());
    p.hue = (distributionFactor(variation.occHue, drawGenerator()) * variation.rndHue) +
            variation.allHue;
    p.saturation = saturationScale(variation, drawGenerator());
    return p;
}
