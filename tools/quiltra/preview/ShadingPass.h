#pragma once

#include "tools/quiltra/preview/SubMapMemo.h"
#include "tools/quiltra/render/TileSample.h"

#include <functional>
#include <optional>
#include <vector>

class PictureGeometry;
class SceneLight;
class Texmap;
class TileScene;

// What the shading of a picture needs besides its geometry: the map's
// values may change between two shadings of one geometry.
struct ShadingInputs {
    const TileScene* scene = nullptr;
    Texmap* map = nullptr;
    // The lamp of a lit picture; null for a flat one.
    const SceneLight* light = nullptr;
    // How the image of each tile lies on it, by the tile's index.
    std::vector<ImageSpan> spans;
    // The height in scene units of the relief the map's bump stands for
    // between black and white; 0 for none.
    float bumpDepth = 0.0f;
    // One per sample of the geometry, kept by the caller between shadings
    // while the sub-maps stay as they are; null to keep nothing.
    std::vector<SubMapMemo>* memo = nullptr;
};

// Shades every sample of the geometry with the map, on threadCount threads
// (the calling one among them), row by row: red, green and blue, top row
// first, the picture that renderPicture gives for the same job. Between rows
// each thread asks stop; once it answers true the shading ends early and
// gives nothing.
std::optional<std::vector<float>> shadePicture(const PictureGeometry& geometry,
                                               const ShadingInputs& inputs, int threadCount,
                                               const std::function<bool()>& stop);
