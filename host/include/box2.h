/*
 * Gives the Windows RECT a zeroing constructor and sizes that count both edges.
 */
#pragma once

#include "maxheap.h"

#include <windows.h>

// A rectangle of the screen.
class Rect : public RECT, public MaxHeapOperators {
  public:
    Rect() { left = top = right = bottom = 0; }
    Rect(LONG l, LONG t, LONG r, LONG b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Inclusive: left 0 and right 9 give a width of 10.
    LONG w() const { return right - left + 1; }
    LONG h() const { return bottom - top + 1; }
};
