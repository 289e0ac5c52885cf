#pragma once

#include <windows.h>

// The generator's seed for one sample: the key scaled by the user's seed, then
// mixed by a cubic hash. Unsigned 32-bit arithmetic throughout, so every
// product keeps its low 32 bits on every platform.
inline UINT32 seedHash(UINT32 key, UINT32 seed) {
    const UINT32 d = key * seed;
    return d * (d * d * 15731u + 789221u);
}
