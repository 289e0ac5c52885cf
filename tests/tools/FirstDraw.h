#pragma once

#include <cstdint>

// The first draw after seeding with key * seed hashed, by the platform
// generator's definition, written out apart from the plug-in's code: the
// pick of a sample.
inline int firstDraw(std::uint32_t key, std::uint32_t seed) {
    const std::uint32_t d = key * seed;
    std::uint32_t state = d * (d * d * 15731u + 789221u);
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
