#pragma once

#include "tools/quiltra/images/ImageReader.h"
#include "tools/quiltra/render/TileSample.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// How each tile's image lies on it: imageWidth across, and as high as the
// image's shape makes it; square where the image cannot be read. Each
// file's shape is read once.
class ImageSpans {
  public:
    explicit ImageSpans(float imageWidth) : width(imageWidth) {}

    // By tile, from the file each tile shows (empty for none).
    std::vector<ImageSpan> Of(const std::vector<std::string>& fileOfTile);

  private:
    float width;
    std::map<std::string, std::optional<ImageShape>> shapes;
};
