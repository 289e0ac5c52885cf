#pragma once

#include "acolor.h"
#include "point3.h"
#include "tools/quiltra/render/TileSample.h"

class Texmap;

// What the sub-map a shading sample picked gave it: kept from one shading
// of a picture to the next, so that a change of the map's tint does not read
// the images again. Valid while the sub-maps, their filtering and blur, the
// images' spans and the frame stay; a sample that picks another sub-map
// evaluates that one.
struct SubMapMemo {
    Texmap* colourMap = nullptr;
    AColor colour;
    Texmap* bumpMap = nullptr;
    Point3 bump;
};

// A preview's shading sample whose cache keeps the results of the maps below
// the one the picture is shaded with in the sample's memo; the top map's own
// results stay the sample's alone, since its values change between
// shadings.
class MemoSample : public TileSample {
  public:
    explicit MemoSample(Texmap* shadedMap) : top(shadedMap) {}

    // The memo of the sample about to be shaded; null for none.
    void Use(SubMapMemo* slot) { memo = slot; }

    using TileSample::GetCache;
    using TileSample::PutCache;
    BOOL GetCache(Texmap* map, AColor& c) override {
        if (memo && map != top && memo->colourMap == map) {
            c = memo->colour;
            return TRUE;
        }
        return TileSample::GetCache(map, c);
    }
    BOOL GetCache(Texmap* map, Point3& p) override {
        if (memo && map != top && memo->bumpMap == map) {
            p = memo->bump;
            return TRUE;
        }
        return TileSample::GetCache(map, p);
    }
    void PutCache(Texmap* map, const AColor& c) override {
        if (memo && map != top) {
            memo->colourMap = map;
            memo->colour = c;
        }
        TileSample::PutCache(map, c);
    }
    void PutCache(Texmap* map, const Point3& p) override {
        if (memo && map != top) {
            memo->bumpMap = map;
            memo->bump = p;
        }
        TileSample::PutCache(map, p);
    }

  private:
    Texmap* top;
    SubMapMemo* memo = nullptr;
};
