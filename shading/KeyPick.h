#pragma once

#include "shading/ShadingFields.h"

#include <windows.h>

// What one key gets, told as a user reads it: the draws of KeyDraws.h, with
// the factors the colour variation makes of them (ColorVariation.h).
struct KeyPick {
    int pick;         // the index in the list; -1 for an empty list
    float exponent;   // red, green and blue are raised to it
    float hueDegrees; // the turn of the hue
    // The scale of the colour's own saturation, in percent, as it acts: a
    // scale below 0 gives grey, as 0 does, and is given as 0.
    float saturation;
};

KeyPick pickOfKey(const ShadingFields& fields, UINT32 key);
