#pragma once

// Counts, on the thread that asks, every allocation and every mutex taken
// while counting is on.
extern thread_local bool counting;
// Refuses, on the thread that asks, that many of the next arrays asked for
// without exceptions (new (std::nothrow) T[n]), as an exhausted heap would.
extern thread_local int arraysToRefuse;
extern thread_local int allocations;
extern thread_local int locks;
bool countsLocks();
