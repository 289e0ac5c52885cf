#pragma once

#include "host/INode.h"
#include "host/ShadeContext.h"
#include "tools/quiltra/PreviewScene.h"

#include <cmath>

// The shading sample of one preview pixel: its tile's object, face and
// material ID, the texture coordinates and their change across the pixel.
class PreviewContext : public ShadeContext {
  public:
    void Aim(const TileSample& s) {
        ResetCache();
        sample = s;
        node.handle = s.tile->object;
        mtlNum = s.tile->materialId;
    }
    INode* Node() override { return &node; }
    int FaceNumber() override { return sample.tile->face; }
    Point3 UVW(int) override { return Point3(sample.u, sample.v, 0.0f); }
    Point3 DUVW(int) override {
        return Point3(std::abs(sample.dudx) + std::abs(sample.dudy),
                      std::abs(sample.dvdx) + std::abs(sample.dvdy), 0.0f);
    }
    void DUVWdXY(Point3& dx, Point3& dy, int) override {
        dx = Point3(sample.dudx, sample.dvdx, 0.0f);
        dy = Point3(sample.dudy, sample.dvdy, 0.0f);
    }

  private:
    class TileNode : public INode {
      public:
        ULONG GetHandle() override { return handle; }
        ULONG handle = 0;
    };
    TileSample sample;
    TileNode node;
};
