#pragma once

#include "tools/quiltra/render/PictureGeometry.h"
#include "tools/quiltra/render/PictureShading.h"

#include <vector>

class ProgressBar;

struct RenderedPicture {
    std::vector<float> pixels;    // red, green and blue (and alpha), top row first
    int channels = 3;             // 4 with alpha (PictureShading::alpha)
    std::vector<bool> tilesShown; // by the tile's index: whether any pixel shows it
};

// Renders the picture on threadCount threads, row by row, each row taken by
// the next thread free, its geometry worked out and shaded there; progress
// advances by one a row.
RenderedPicture renderPicture(const PictureFrame& frame, const PictureShading& shading,
                              int threadCount, ProgressBar& progress);
