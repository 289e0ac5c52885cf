#pragma once

#include "tools/quiltra/render/PictureGeometry.h"
#include "tools/quiltra/render/TileSample.h"

#include <vector>

class SceneLight;
class Texmap;

// What shades a picture's geometry: the map, how each tile's image lies on
// it, and the light.
struct PictureShading {
    const TileScene* scene = nullptr;
    Texmap* map = nullptr;
    // How the image of each tile lies on it, by the tile's index.
    std::vector<ImageSpan> spans;
    // Lit, with the map's bump; null for the flat view: the map's colour as
    // it is.
    const SceneLight* light = nullptr;
    // The height in scene units of the relief the map's bump stands for
    // between black and white; 0 for none.
    float bumpDepth = 0.0f;
    // Pixels of red, green, blue and a straight alpha: the scene's background
    // transparent, the map's own alpha kept (a plain bitmap's is its
    // image's); else red, green and blue as shown, over the background.
    bool alpha = false;
};

// Shades rows of geometry; each thread keeps its own, with its own shading
// context, so that threads share nothing but the map and the finished rows.
class ShadingPass {
  public:
    explicit ShadingPass(const PictureShading& shading) : job(shading) {}

    // Red, green and blue of each pixel of the row, and alpha where the
    // shading has it, into out.
    void Row(const RowGeometry& row, float* out);

  private:
    // Premultiplied.
    struct Rgba {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    Rgba shade(const GeometrySample& sample);

    const PictureShading& job;
    TileSample sc;
};
