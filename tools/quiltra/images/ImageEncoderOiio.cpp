// The tool's pictures written through OpenImageIO.
#include "tools/quiltra/images/ImageEncoder.h"

#include <memory>

#include <OpenImageIO/imageio.h>

const std::vector<std::string>& writableImageExtensions() {
    static const std::vector<std::string> extensions = {"png", "jpg", "jpeg", "tif", "tiff", "exr"};
    return extensions;
}

bool encodeImage(const std::string& path, const std::string& extension, int width, int height,
                 const std::vector<float>& pixels, std::string& error) {
    const bool floats = extension == "exr";
    OIIO::ImageSpec spec(width, height, 3, floats ? OIIO::TypeDesc::HALF : OIIO::TypeDesc::UINT8);
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(path);
    if (!out) {
        error = OIIO::geterror();
        return false;
    }
    if (!out->open(path, spec) || !out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()) ||
        !out->close()) {
        error = out->geterror();
        return false;
    }
    return true;
}
