/*
 * Gives one key its sub-map index and tint factors from the generator's draws, in the order
 * evaluation makes them.
 */
#include "shading/KeyPick.h"

#include "shading/ColorVariation.h"
#include "shading/KeyDraws.h"

KeyPick pickOfKey(const ShadingFields& fields, UINT32 key) {
    KeyPick p;
    p.pick = drawPick(key, fields.rndSeed, fields.subMapCount);
    // Drawn right after the pick, as happens when the picked sub-map draws nothing itself.
    const TintDraws draws = drawTint();
    p.exponent = gammaExponent(fields.variation, draws.gamma);
    p.hueDegrees = hueShiftDegrees(fields.variation, draws.hue);
    p.saturation = saturationAsApplied(saturationScale(fields.variation, draws.saturation));
    return p;
}
