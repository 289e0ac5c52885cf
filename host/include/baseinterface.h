#pragma once

#include "maxheap.h"
#include "maxtypes.h"

// Identifies a function-publishing interface: two 32-bit words.
class Interface_ID : public MaxHeapOperators {
  public:
    Interface_ID() : a(0xFFFFFFFF), b(0xFFFFFFFF) {}
    Interface_ID(ULONG aa, ULONG bb) : a(aa), b(bb) {}
    ULONG PartA() const { return a; }
    ULONG PartB() const { return b; }
    int operator==(const Interface_ID& other) const { return a == other.a && b == other.b; }
    int operator!=(const Interface_ID& other) const { return !(*this == other); }

  private:
    ULONG a;
    ULONG b;
};

// A function-publishing interface of a class; the substitute host publishes none.
class FPInterface;
