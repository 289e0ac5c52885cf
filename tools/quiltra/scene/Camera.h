#pragma once

#include "point3.h"

#include <optional>

class TileScene;
struct SceneStage;

// A point of the scene's plane seen from a point of the picture, and how it
// moves from there to one pixel to the right (along the picture's x) and one
// pixel down (along its y): what a texture lookup's filter needs.
struct ScenePosition {
    float x = 0.0f, y = 0.0f;
    float dxAlongX = 0.0f, dyAlongX = 0.0f;
    float dxAlongY = 0.0f, dyAlongY = 0.0f;
};

// A point of the picture, in pixels from its top left corner.
struct PicturePoint {
    float x = 0.0f, y = 0.0f;
};

// How the picture sees the scene's plane. Points of the picture are in
// pixels from its top left corner: the centre of the top left pixel is (0.5,
// 0.5). Every camera frames the scene the same way whatever the picture's
// size, and fills as much of the picture as its shape allows.
class PictureCamera {
  public:
    virtual ~PictureCamera() = default;
    // Where the picture's point meets the plane; none where it does not.
    virtual std::optional<ScenePosition> At(float px, float py) const = 0;
    // Where the plane's point shows in the picture; none where it is not
    // before the camera.
    virtual std::optional<PicturePoint> PictureOf(float x, float y) const = 0;
};

// Looking straight at the plane: the whole scene, centred, spans the
// picture's width or its height, and what lies beyond its edges shows as
// background, so that every tile is in every picture.
class OrthographicCamera : public PictureCamera {
  public:
    OrthographicCamera(const TileScene& scene, int pictureWidth, int pictureHeight);
    std::optional<ScenePosition> At(float px, float py) const override;
    std::optional<PicturePoint> PictureOf(float x, float y) const override;

  private:
    float unitsPerPixel;
    float left, top; // the scene point at the picture's top left corner
};

// A pinhole camera at the stage's eye, looking at its target with its up kept
// up. The picture's frame is shifted and scaled within the camera's view (as
// a view camera's lens is shifted) so that the stage's framed points just fit
// a 4:3 frame, with a small margin: the view's direction, not the frame, sets
// how the scene leans. A taller picture shows the middle of the 4:3 picture
// of its height, a wider one the middle of that of its width, so that the
// scene fills every shape as it fills 4:3.
class PerspectiveCamera : public PictureCamera {
  public:
    PerspectiveCamera(const SceneStage& stage, int pictureWidth, int pictureHeight);
    std::optional<ScenePosition> At(float px, float py) const override;
    std::optional<PicturePoint> PictureOf(float x, float y) const override;

  private:
    Point3 eye;
    Point3 forward, right, up; // of unit length, right-handed
    // The direction of the picture's centre, in the plane one unit before the
    // eye, and that plane's units per pixel.
    float centreRight = 0.0f, centreUp = 0.0f;
    float unitsPerPixel = 1.0f;
    float halfWidth, halfHeight; // of the picture, in pixels
};
