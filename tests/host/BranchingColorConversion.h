#pragma once

#include "color.h"

// The colour conversions as they were first written, branch by branch: the
// reference the host's branch-free conversions must match bit for bit, every
// stored colour depending on them, and the plain path the benchmarks weigh
// the map against.
Color branchingRGBtoHSV(Color rgb);
Color branchingHSVtoRGB(Color hsv);
