#pragma once

#include "acolor.h"
#include "point3.h"

class TileScene;
struct SceneStage;

// The light of a perspective view, in the coordinates of the scene's plane:
// the lamp's light, from the stage's lamp toward the scene's centre and far
// enough to fall the same on every tile, so that tints compare across the
// picture; light from the room about it; and a little gloss. The lamp stands
// low, so that its light grazes the surface and shows its relief. A surface
// facing straight off the plane gets its own colour back.
class SceneLight {
  public:
    SceneLight(const SceneStage& stage, const TileScene& scene);

    // What the eye sees of a point of the surface with that colour and that
    // normal (of unit length).
    AColor Shade(const AColor& colour, const Point3& point, const Point3& normal) const;

  private:
    Point3 lampward; // of unit length
    Point3 eye;
    float lampStrength = 1.0f; // the lamp's part of the light on a surface facing it
};
