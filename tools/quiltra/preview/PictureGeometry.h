#pragma once

#include "tools/quiltra/scene/Camera.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TileScene;

// What a point of the picture shows: a tile, by its index, or else:
constexpr int kJointShown = -1;
constexpr int kBackgroundShown = -2;

// One shading sample of a pixel: what it shows, where on the scene's plane,
// and its share of the pixel.
struct ShownSample {
    int shown = kBackgroundShown;
    float weight = 1.0f;
    // Where the sample meets the plane; unused for the background.
    ScenePosition at;
};

// The geometry of a picture, worked out once and kept while the scene, the
// view and the size stay: for every pixel the samples it is shaded at, so
// that a change of the map's values needs only the shading again.
//
// Lit pictures are antialiased the way the scene allows: a tile seen from
// the picture is convex, so a pixel whose four corners fall on one tile lies
// wholly on it and is shaded once, at its centre, with the map's filtering
// taking care of what the tile shows within it; so is a pixel whose corners
// all lie beyond the scene, unless a corner of the scene lies within it. Any
// other pixel is sampled 4 by 4; the samples on each tile, joint or
// background are shaded together, once at their centre, and weighted by
// their count. Flat pictures are sampled once at each pixel's centre.
class PictureGeometry {
  public:
    PictureGeometry(const TileScene& scene, const PictureCamera& camera, bool lit, int width,
                    int height, int threadCount);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Lit() const { return lit; }

    // The samples of pixel (x, y), in the order their colours are summed.
    const ShownSample* SamplesBegin(int x, int y) const {
        return samples.data() + firstSample[pixelIndex(x, y)];
    }
    const ShownSample* SamplesEnd(int x, int y) const {
        return samples.data() + firstSample[pixelIndex(x, y) + 1];
    }
    std::size_t SampleCount() const { return samples.size(); }
    // What the centre of pixel (x, y) shows.
    int ShownAtCentre(int x, int y) const { return centres[pixelIndex(x, y)]; }
    // By the tile's index: whether any pixel shows it.
    const std::vector<bool>& TilesShown() const { return tilesShown; }

  private:
    std::size_t pixelIndex(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }

    int width, height;
    bool lit;
    std::vector<std::uint32_t> firstSample; // by pixel, then one past the last
    std::vector<ShownSample> samples;
    std::vector<int> centres;
    std::vector<bool> tilesShown;
};
