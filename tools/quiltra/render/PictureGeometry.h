#pragma once

#include "tools/quiltra/scene/Camera.h"

#include <vector>

class TileScene;

// The geometry of a picture: what each pixel shows and where, which follows
// from the scene, the camera and the picture's size alone, whatever the map
// and its settings. A picture whose map changes needs its geometry shaded
// again (PictureShading.h), not worked out again.

// What a point of the picture shows: a tile, by its index in the scene, or:
constexpr int kJointShown = -1;
constexpr int kBackgroundShown = -2;

// A point of the picture that is shaded: what it shows, where on the scene's
// plane (for a tile or a joint), and its part of its pixel's colour.
struct GeometrySample {
    int shown = kBackgroundShown;
    float weight = 1.0f;
    ScenePosition at;
};

// The samples of one row of pixels, pixel by pixel: pixel x's are
// samples[firsts[x]] up to samples[firsts[x + 1]].
struct RowGeometry {
    std::vector<int> firsts;
    std::vector<GeometrySample> samples;
};

// How a picture's pixels are sampled.
struct PictureFrame {
    const TileScene* scene = nullptr;
    const PictureCamera* camera = nullptr;
    int width = 0;
    int height = 0;
    // Lit pictures are antialiased the way the scene allows: a tile seen
    // from the picture is convex, so a pixel whose four corners fall on one
    // tile lies wholly on it and is sampled once, at its centre, the map's
    // filtering taking care of what the tile shows within it; so is a pixel
    // whose corners all lie beyond the scene, unless a corner of the scene
    // lies within it. Any other pixel is sampled 4 by 4, and the samples on
    // each tile, joint or background become one sample at their centre,
    // weighted by their count. Unlit (flat) pictures take one sample at
    // each pixel's centre.
    bool antialiased = false;
};

// Works out rows of a frame; each thread keeps its own.
class GeometryPass {
  public:
    explicit GeometryPass(const PictureFrame& frame);

    void Row(int y, RowGeometry& row);

  private:
    int shownAt(float px, float py) const;
    bool holdsASceneCorner(int x, int y) const;
    void addSample(RowGeometry& row, int shown, float px, float py, float weight) const;
    void addEdgeSamples(RowGeometry& row, int x, int y) const;

    PictureFrame frame;
    std::vector<PicturePoint> sceneCorners;
    // What the corners of the row's pixels show, along its top and bottom.
    std::vector<int> top, bottom;
};

// The tiles that the row's samples show, marked in shown (by tile index).
void markTilesShown(const RowGeometry& row, std::vector<bool>& shown);
