/*
 * Reads an image's width and height through BitmapImage, giving nothing when that fails.
 */
#include "tools/quiltra/ImageShape.h"

#include "host/bitmaps/BitmapImage.h"

std::optional<ImageShape> readImageShape(const std::string& path) {
    ImageShape shape;
    if (!BitmapImage::ReadSize(path, shape.width, shape.height)) {
        return std::nullopt;
    }
    return shape;
}
