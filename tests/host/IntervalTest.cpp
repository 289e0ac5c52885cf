/*
 * Unit tests for the Interval time range. They cover the empty NEVER and unbounded FOREVER
 * constants, intersection through both & and &=, and single-instant intervals.
 */
#include "interval.h"

#include <gtest/gtest.h>

namespace {

TEST(Interval, EmptyContainsNoTime) {
    EXPECT_TRUE(NEVER.Empty());
    EXPECT_FALSE(NEVER.InInterval(TIME_NegInfinity));
    EXPECT_FALSE(NEVER.InInterval(0));
    // A default-constructed Interval is empty as well, like NEVER.
    EXPECT_TRUE(Interval().Empty());
}

TEST(Interval, ForeverContainsEveryTime) {
    EXPECT_FALSE(FOREVER.Empty());
    EXPECT_TRUE(FOREVER.InInterval(TIME_NegInfinity));
    EXPECT_TRUE(FOREVER.InInterval(0));
    EXPECT_TRUE(FOREVER.InInterval(TIME_PosInfinity));
}

TEST(Interval, IntersectionIsTheCommonPart) {
    struct Case {
        Interval a, b, expected;
    };
    // Disjoint ranges intersect to NEVER, a single point inside a range survives as itself, and
    // NEVER absorbs FOREVER from either side.
    const Case cases[] = {
        {FOREVER, Interval(10, 20), Interval(10, 20)},
        {Interval(0, 15), Interval(10, 20), Interval(10, 15)},
        {Interval(0, 9), Interval(10, 20), NEVER},
        {Interval(5, 5), Interval(0, 10), Interval(5, 5)},
        {NEVER, FOREVER, NEVER},
        {FOREVER, NEVER, NEVER},
        {FOREVER, FOREVER, FOREVER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a & c.b, c.expected);
        // Each case is also checked in place, so &= must agree with the binary operator.
        Interval narrowed = c.a;
        narrowed &= c.b;
        EXPECT_EQ(narrowed, c.expected);
    }
}

TEST(Interval, InstantHoldsOneTime) {
    Interval i;
    i.SetInstant(160);
    EXPECT_TRUE(i.InInterval(160));
    EXPECT_FALSE(i.InInterval(159));
    // The ticks on either side fall outside, so the interval holds exactly one time.
    EXPECT_FALSE(i.InInterval(161));
}

} // namespace
