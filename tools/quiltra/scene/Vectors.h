#pragma once

#include "point3.h"

#include <cmath>

// The vector arithmetic of the preview's camera and light, on the host's
// points.

inline float dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Point3 cross(const Point3& a, const Point3& b) {
    return Point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float length(const Point3& a) {
    return std::sqrt(dot(a, a));
}

// The vector scaled to length 1; a zero vector stays zero.
inline Point3 normalized(const Point3& a) {
    const float l = length(a);
    return l > 0.0f ? a * (1.0f / l) : a;
}
