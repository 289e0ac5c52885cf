/*
 * Single-precision 3D point or vector with component access, sum, difference, scaling and exact
 * comparison; each operation returns a new value.
 */
#pragma once

#include "maxheap.h"

// A point or vector in three dimensions, single precision.
class Point3 : public MaxHeapOperators {
  public:
    float x, y, z;

    Point3() : x(0.0f), y(0.0f), z(0.0f) {}
    Point3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    // Any index other than 0 or 1 answers z, so p[2] and p[5] both give z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Point3 operator+(const Point3& p) const { return Point3(x + p.x, y + p.y, z + p.z); }
    Point3 operator-(const Point3& p) const { return Point3(x - p.x, y - p.y, z - p.z); }
    Point3 operator*(float f) const { return Point3(x * f, y * f, z * f); }
    int operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
    int operator!=(const Point3& p) const { return !(*this == p); }
};
