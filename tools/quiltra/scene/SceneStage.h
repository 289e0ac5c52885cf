#pragma once

#include "point3.h"

#include <vector>

class TileScene;

// Where a scene stands before the perspective camera, in the coordinates of
// its plane: a point of the plane is (x, y, 0) in scene units, and z runs off
// the plane, on the side it is seen from. A floor lies with z up, seen from
// standing height; a wall stands with y up, seen at an angle by someone
// standing before it.
struct SceneStage {
    Point3 eye;    // where the camera is
    Point3 target; // the point it looks at
    Point3 up;     // the world's up, which stays up in the picture
    Point3 lamp;   // where the light comes from, seen from the scene's centre
    // The points of the plane the picture's frame is fitted to: the far end's
    // corners and points on the near side, so that the scene fills the frame
    // (its near corners, close to the eye, would leave it small in the
    // picture) and its far end shows whole.
    std::vector<Point3> framed;
};

SceneStage stageOf(const TileScene& scene);
