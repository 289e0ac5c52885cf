// Image sizes read through OpenImageIO.
#include "tools/quiltra/images/ImageShape.h"

#include <memory>

#include <OpenImageIO/imageio.h>

std::optional<ImageShape> readImageShape(const std::string& path) {
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
    if (!in) {
        OIIO::geterror(); // read, so that it is not left to another message
        return std::nullopt;
    }
    const ImageShape shape{in->spec().width, in->spec().height};
    in->close();
    if (shape.width < 1 || shape.height < 1) {
        return std::nullopt;
    }
    return shape;
}
