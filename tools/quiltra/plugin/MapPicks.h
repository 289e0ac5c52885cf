#pragma once

#include "host/TimeValue.h"
#include "shading/ColorVariation.h"

#include <cstdint>

class IParamBlock2;

// Which entry of the map's table a key gets, and with which tint.
struct KeyPick {
    std::uint32_t key = 0;
    int pick = -1;             // index in the table; -1 for an empty table
    float gamma = 1.0f;        // the exponent red, green and blue are raised to
    float hue = 0.0f;          // the shift, in degrees
    float saturation = 100.0f; // the scale, in percent
};

// The picks of one map as its shading makes them: the generator seeded from
// the key and the seed, its first draw choosing among the table's entries
// (none for an empty table), the next three drawing gamma, hue and
// saturation in that order.
class KeyPicker {
  public:
    // The map's values at t, read from its parameter block, for a table of
    // entryCount entries.
    KeyPicker(IParamBlock2& block, TimeValue t, int entryCount);

    KeyPick For(std::uint32_t key) const;

  private:
    std::uint32_t seed = 0;
    int entries = 0;
    ColorVariation variation{};
};
