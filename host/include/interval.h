#pragma once

#include "maxtypes.h"

// A closed span of the time line. The empty interval has both ends at the
// smallest time value and contains no time at all.
class Interval {
  public:
    Interval() : start(TIME_NegInfinity), end(TIME_NegInfinity) {}
    Interval(TimeValue s, TimeValue e) : start(s), end(e) {}

    TimeValue Start() const { return start; }
    TimeValue End() const { return end; }

    void Set(TimeValue s, TimeValue e) {
        start = s;
        end = e;
    }
    void SetStart(TimeValue s) { start = s; }
    void SetEnd(TimeValue e) { end = e; }
    void SetEmpty() { start = end = TIME_NegInfinity; }
    void SetInfinite() {
        start = TIME_NegInfinity;
        end = TIME_PosInfinity;
    }
    void SetInstant(TimeValue t) { start = end = t; }

    BOOL Empty() const { return start == TIME_NegInfinity && end == TIME_NegInfinity; }
    BOOL InInterval(TimeValue t) const { return !Empty() && start <= t && t <= end; }
    BOOL InInterval(const Interval& other) const {
        return !other.Empty() && InInterval(other.start) && InInterval(other.end);
    }

    // The common part of two intervals; empty when they do not overlap.
    Interval operator&(const Interval& other) const {
        if (Empty() || other.Empty()) {
            return Interval();
        }
        const TimeValue s = start > other.start ? start : other.start;
        const TimeValue e = end < other.end ? end : other.end;
        return s <= e ? Interval(s, e) : Interval();
    }
    Interval& operator&=(const Interval& other) { return *this = *this & other; }

    int operator==(const Interval& other) const { return start == other.start && end == other.end; }
    int operator!=(const Interval& other) const { return !(*this == other); }

  private:
    TimeValue start;
    TimeValue end;
};

#define FOREVER Interval(TIME_NegInfinity, TIME_PosInfinity)
#define NEVER Interval(TIME_NegInfinity, TIME_NegInfinity)
