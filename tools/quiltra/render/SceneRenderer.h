#pragma once

#include "tools/quiltra/render/TileSample.h"

#include <vector>

class PictureCamera;
class SceneLight;
class TileScene;
class ProgressBar;
class Texmap;

// One picture of a scene shaded with a map.
struct RenderJob {
    const TileScene* scene = nullptr;
    Texmap* map = nullptr;
    const PictureCamera* camera = nullptr;
    // Lit, with the map's bump and edges antialiased; null for the flat
    // view: the map's colour as it is, one sample at each pixel's centre.
    const SceneLight* light = nullptr;
    // How the image of each tile lies on it, by the tile's index.
    std::vector<ImageSpan> spans;
    // The height in scene units of the relief the map's bump stands for
    // between black and white; 0 for none.
    float bumpDepth = 0.0f;
    int width = 0;
    int height = 0;
};

struct RenderedPicture {
    std::vector<float> pixels;    // red, green and blue, top row first
    std::vector<bool> tilesShown; // by the tile's index: whether any pixel shows it
};

// Renders the picture on threadCount threads, row by row, each row taken by
// the next thread free; progress advances by one a row. Each thread shades
// its own samples with its own shading context, so that the threads share
// nothing but the map and the finished rows.
//
// Lit pictures are antialiased the way the scene allows: a tile seen from
// the picture is convex, so a pixel whose four corners fall on one tile lies
// wholly on it and is shaded once, at its centre, with the map's filtering
// taking care of what the tile shows within it; so is a pixel whose corners
// all lie beyond the scene, unless a corner of the scene lies within it. Any
// other pixel is sampled 4 by 4; the samples on each tile, joint or
// background are shaded together, once at their centre, and weighted by
// their count.
RenderedPicture renderPicture(const RenderJob& job, int threadCount, ProgressBar& progress);
