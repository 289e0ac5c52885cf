// Image sizes read through stb_image.
#include "tools/quiltra/ImageShape.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

std::optional<ImageShape> readImageShape(const std::string& path) {
    ImageShape shape;
    // stbi_info needs somewhere to put the channel count, which is not used here.
    int channels = 0;
    // A zero or negative size is refused just like an unreadable file.
    if (!stbi_info(path.c_str(), &shape.width, &shape.height, &channels) || shape.width < 1 ||
        shape.height < 1) {
        return std::nullopt;
    }
    return shape;
}
