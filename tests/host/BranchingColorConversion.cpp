/*
 * Converts colours between RGB and HSV with explicit branches, holding hue, saturation and value
 * in the r, g and b fields of Color. RGB to HSV takes the largest component as value and the
 * spread over it as saturation, then places hue by which component is largest. HSV to RGB splits
 * hue into one of six sectors and mixes value with three derived levels.
 */
#include "tests/host/BranchingColorConversion.h"

#include <cfloat>
#include <cmath>

Color branchingRGBtoHSV(Color rgb) {
    float maxc = rgb.r;
    if (rgb.g > maxc) {
        maxc = rgb.g;
    }
    if (rgb.b > maxc) {
        maxc = rgb.b;
    }
    float minc = rgb.r;
    if (rgb.g < minc) {
        minc = rgb.g;
    }
    if (rgb.b < minc) {
        minc = rgb.b;
    }
    const float delta = maxc - minc;
    float saturation = 0.0f;
    // Saturation stays 0 unless the largest component is positive and the components differ, so
    // greys, black and all-negative colours get none; a NaN comparison also fails here.
    if (maxc > 0.0f && delta > 0.0f) {
        saturation = delta / maxc;
        if (saturation > FLT_MAX) {
            saturation = FLT_MAX;
        }
    }
    float hue = 0.0f;
    // With no saturation or an infinite spread, hue stays 0. Example: (1, 0.5, 0) gives delta 1,
    // hue 0.5 / 6, about 0.083.
    if (saturation > 0.0f && delta < INFINITY) {
        if (rgb.r == maxc) {
            hue = (rgb.g - rgb.b) / delta;
        } else if (rgb.g == maxc) {
            hue = 2.0f + (rgb.b - rgb.r) / delta;
        } else {
            hue = 4.0f + (rgb.r - rgb.g) / delta;
        }
        hue = hue / 6.0f;
        if (hue < 0.0f) {
            hue = hue + 1.0f;
        }
        if (std::isnan(hue)) {
            hue = 0.0f;
        }
    }
    return Color(hue, saturation, maxc);
}

Color branchingHSVtoRGB(Color hsv) {
    const float hue = hsv.r;
    const float saturation = hsv.g;
    const float value = hsv.b;
    if (!(saturation > 0.0f)) {
        return Color(value, value, value);
    }
    float sector = hue * 6.0f;
    // Hue outside one turn wraps: -1/3 gives sector -2, then 4. A non-finite hue leaves NaN, which
    // fails the second check and falls back to sector 0.
    if (!(sector >= 0.0f && sector < 6.0f)) {
        sector = sector - 6.0f * std::floor(sector / 6.0f);
        if (!(sector >= 0.0f && sector < 6.0f)) {
            sector = 0.0f;
        }
    }
    const int index = static_cast<int>(sector);
    const float fraction = sector - static_cast<float>(index);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    switch (index) {
    case 0:
        return Color(value, t, p);
    case 1:
        return Color(q, value, p);
    case 2:
        return Color(p, value, t);
    case 3:
        return Color(p, q, value);
    case 4:
        return Color(t, p, value);
    default:
        return Color(value, p, q);
    }
}
