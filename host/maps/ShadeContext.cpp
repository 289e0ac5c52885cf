/*
 * Three small per-map caches for color, mono and vector results, plus default coordinate answers
 * for contexts without mapping. A cache matches a map by pointer only, so callers reset it when
 * the sample point moves.
 */
#include "imtl.h"

template <typename Value>
bool ShadeContext::Cache<Value>::get(Texmap* map, Value& value) const {
    for (int i = 0; i < used; ++i) {
        if (maps[i] == map) {
            value = values[i];
            return true;
        }
    }
    return false;
}

template <typename Value>
void ShadeContext::Cache<Value>::put(Texmap* map, const Value& value) {
    for (int i = 0; i < used; ++i) {
        if (maps[i] == map) {
            values[i] = value;
            return;
        }
    }
    // A new map takes the next free slot; once all size slots are used, slot next is overwritten
    // and next wraps round, e.g. size 4 with next 3 overwrites slot 3 and sets next to 0.
    int slot = used;
    if (used < size) {
        ++used;
    } else {
        slot = next;
        next = (next + 1) % size;
    }
    maps[slot] = map;
    values[slot] = value;
}

Point3 ShadeContext::UVW(int) {
    return Point3();
}
Point3 ShadeContext::DUVW(int) {
    return Point3();
}
// Splits the DUVW footprint into a u step along x and a v step along y: DUVW (0.1, 0.2, 0) gives
// dx (0.1, 0, 0) and dy (0, 0.2, 0).
void ShadeContext::DUVWdXY(Point3& dx, Point3& dy, int channel) {
    const Point3 extent = DUVW(channel);
    dx = Point3(extent.x, 0.0f, 0.0f);
    dy = Point3(0.0f, extent.y, 0.0f);
}

void ShadeContext::DPdUVW(Point3 dP[3], int) {
    dP[0] = Point3(1.0f, 0.0f, 0.0f);
    dP[1] = Point3(0.0f, 1.0f, 0.0f);
    dP[2] = Point3(0.0f, 0.0f, 1.0f);
}

BOOL ShadeContext::GetCache(Texmap* map, AColor& c) {
    return colorCache.get(map, c);
}
BOOL ShadeContext::GetCache(Texmap* map, float& f) {
    return monoCache.get(map, f);
}
BOOL ShadeContext::GetCache(Texmap* map, Point3& p) {
    return vectorCache.get(map, p);
}
void ShadeContext::PutCache(Texmap* map, const AColor& c) {
    colorCache.put(map, c);
}
void ShadeContext::PutCache(Texmap* map, const float f) {
    monoCache.put(map, f);
}
void ShadeContext::PutCache(Texmap* map, const Point3& p) {
    vectorCache.put(map, p);
}

void ShadeContext::ResetCache() {
    colorCache.reset();
    monoCache.reset();
    vectorCache.reset();
}
