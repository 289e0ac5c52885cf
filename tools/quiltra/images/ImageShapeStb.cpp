// Image sizes read through stb_image.
#include "tools/quiltra/images/ImageShape.h"

// stb_image's header readers, inlined into this file, set a PNG's depth
// before any path that reads it; GCC's flow analysis cannot follow them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

std::optional<ImageShape> readImageShape(const std::string& path) {
    ImageShape shape;
    int channels = 0;
    if (!stbi_info(path.c_str(), &shape.width, &shape.height, &channels) || shape.width < 1 ||
        shape.height < 1) {
        return std::nullopt;
    }
    return shape;
}
#pragma GCC diagnostic pop
