#pragma once

#include "tools/quiltra/PreviewScene.h"

// A camera looking straight at the scene's plane that fits the whole scene
// into the picture, centred, whatever the picture's shape: the scene spans
// the picture's width or its height, and what lies beyond its edges shows
// as background. Every tile of the scene is in every picture.
class OrthographicCamera {
  public:
    OrthographicCamera(const PreviewScene& scene, int pictureWidth, int pictureHeight);

    // Where the centre of pixel (x, y), y counted from the top, meets the
    // plane, with the change from one pixel to the next.
    ScenePosition At(int x, int y) const;

  private:
    float unitsPerPixel;
    float left, top; // the scene point at the picture's top left corner
};
