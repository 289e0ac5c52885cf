/*
 * Holds an affine transform as four Point3 rows that start as the identity; the fourth row is the
 * translation.
 */
#pragma once

#include "maxheap.h"
#include "point3.h"

// An affine transform: three rows of rotation and scale, and a row of translation.
class Matrix3 : public MaxHeapOperators {
  public:
    Matrix3() { IdentityMatrix(); }

    // The translation row is zeroed too, so the transform leaves every point where it is.
    void IdentityMatrix() {
        rows[0] = Point3(1.0f, 0.0f, 0.0f);
        rows[1] = Point3(0.0f, 1.0f, 0.0f);
        rows[2] = Point3(0.0f, 0.0f, 1.0f);
        rows[3] = Point3(0.0f, 0.0f, 0.0f);
    }
    bool IsIdentity() const {
        return rows[0] == Point3(1.0f, 0.0f, 0.0f) && rows[1] == Point3(0.0f, 1.0f, 0.0f) &&
               rows[2] == Point3(0.0f, 0.0f, 1.0f) && rows[3] == Point3(0.0f, 0.0f, 0.0f);
    }

    // Nothing checks i here: it must be 0 to 3, and 3 is the translation row.
    Point3 GetRow(int i) const { return rows[i]; }
    void SetRow(int i, const Point3& p) { rows[i] = p; }

  private:
    Point3 rows[4];
};
