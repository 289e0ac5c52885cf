#pragma once

#include "maxheap.h"

// Three single-precision components: red, green and blue, or in the HSV
// conversions (hsv.h) hue, saturation and value.
class Color : public MaxHeapOperators {
  public:
    float r, g, b;

    Color() : r(0.0f), g(0.0f), b(0.0f) {}
    Color(float rr, float gg, float bb) : r(rr), g(gg), b(bb) {}

    int operator==(const Color& c) const { return r == c.r && g == c.g && b == c.b; }
    int operator!=(const Color& c) const { return !(*this == c); }
};
