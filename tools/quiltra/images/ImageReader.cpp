/*
 * Reads an image's size through the host's own bitmap reader and asks the host's limits whether it
 * takes that size. sizeRefusal serves whyImageCannotBeRead, so oversized images are refused before
 * decoding.
 */
#include "tools/quiltra/images/ImageReader.h"

#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapLimits.h"

std::optional<ImageShape> readImageShape(const std::string& path) {
    ImageShape shape;
    if (!BitmapImage::ReadSize(path, shape.width, shape.height)) {
        return std::nullopt;
    }
    return shape;
}

std::optional<std::string> sizeRefusal(const std::string& path) {
    const std::optional<ImageShape> shape = readImageShape(path);
    // A header that cannot be read gives no size refusal; the caller's own reading reports that
    // file.
    const std::string refusal = shape ? ImageSizeRefusal(shape->width, shape->height) : "";
    return refusal.empty() ? std::nullopt : std::optional<std::string>(refusal);
}
