#pragma once

#include "utilexp.h"

// Makes the host heap refuse allocations, for trying what callers do when
// memory runs out: the next count allocations after skip successful ones fail
// (a plain new-expression throws std::bad_alloc, new (std::nothrow) yields null).
UtilExport void FailHostAllocations(int count = 1, int skip = 0);
// How many allocations the host heap has refused so far.
UtilExport int RefusedHostAllocations();
