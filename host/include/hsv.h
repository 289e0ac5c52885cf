#pragma once

#include "color.h"
#include "coreexp.h"

// Hexcone colour model. Hue is a fraction of a full turn (0 to 1, red at 0),
// saturation runs from 0 to 1 and value is the largest component.
//
// Both conversions accept every float, NaN and infinities included, and never
// do anything undefined with them; for finite input they give finite output.
CoreExport Color RGBtoHSV(Color rgb);
CoreExport Color HSVtoRGB(Color hsv);
