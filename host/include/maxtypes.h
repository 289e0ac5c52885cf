#pragma once

#include <windows.h>

// Time on the host's time line, in ticks: 4800 a second.
typedef int TimeValue;
#define TIME_TICKSPERSEC 4800
#define TIME_NegInfinity TimeValue(-2147483647 - 1)
#define TIME_PosInfinity TimeValue(2147483647)

// Identifies the family a class belongs to (texture maps, materials, ...).
typedef ULONG SClass_ID;

// Identifies a plug-in class: two 32-bit words, unique together.
class Class_ID {
  public:
    Class_ID() : a(0xFFFFFFFF), b(0xFFFFFFFF) {}
    Class_ID(ULONG aa, ULONG bb) : a(aa), b(bb) {}

    ULONG PartA() const { return a; }
    ULONG PartB() const { return b; }
    void SetPartA(ULONG aa) { a = aa; }
    void SetPartB(ULONG bb) { b = bb; }

    int operator==(const Class_ID& other) const { return a == other.a && b == other.b; }
    int operator!=(const Class_ID& other) const { return a != other.a || b != other.b; }
    int operator<(const Class_ID& other) const {
        return a < other.a || (a == other.a && b < other.b);
    }

  private:
    ULONG a;
    ULONG b;
};

// What saving or loading an object's data answers.
enum IOResult { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };
