#pragma once

#include "imtl.h"
#include "inode.h"
#include "tools/quiltra/scene/Camera.h"
#include "tools/quiltra/scene/TileScene.h"

#include <cmath>

// How an image lies on a tile: the scene units one repetition of it spans
// across the tile and up it. Its width over its height is the image's own.
struct ImageSpan {
    float width = 1.0f;
    float height = 1.0f;
};

// The shading sample of a point of a preview: its tile's object, face and
// material ID, the texture coordinates of the tile's image there, their
// change across the pixel, and the bump basis, in the coordinates of the
// scene's plane (z off the plane).
class TileSample : public ShadeContext {
  public:
    // A new sample: what earlier ones cached is forgotten, as a renderer
    // forgets it between samples.
    void Aim(const SceneTile& t, const ImageSpan& s, const ScenePosition& at) {
        ResetCache();
        tile = &t;
        span = s;
        node.handle = t.object;
        mtlNum = t.materialId;
        uvw = Point3((at.x - t.mapLeft) / s.width, (at.y - t.mapBottom) / s.height, 0.0f);
        alongX = Point3(at.dxAlongX / s.width, at.dyAlongX / s.height, 0.0f);
        alongY = Point3(at.dxAlongY / s.width, at.dyAlongY / s.height, 0.0f);
    }
    INode* Node() override { return &node; }
    int FaceNumber() override { return tile->face; }
    Point3 UVW(int) override { return uvw; }
    Point3 DUVW(int) override {
        return Point3(std::abs(alongX.x) + std::abs(alongY.x),
                      std::abs(alongX.y) + std::abs(alongY.y), 0.0f);
    }
    void DUVWdXY(Point3& dx, Point3& dy, int) override {
        dx = alongX;
        dy = alongY;
    }
    void DPdUVW(Point3 dP[3], int) override {
        dP[0] = Point3(span.width, 0.0f, 0.0f);
        dP[1] = Point3(0.0f, span.height, 0.0f);
        dP[2] = Point3(0.0f, 0.0f, 1.0f);
    }

  private:
    class TileNode : public INode {
      public:
        ULONG GetHandle() override { return handle; }
        ULONG handle = 0;
    };
    const SceneTile* tile = nullptr;
    ImageSpan span;
    Point3 uvw, alongX, alongY;
    TileNode node;
};
