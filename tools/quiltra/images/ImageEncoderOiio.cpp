// The tool's pictures written through OpenImageIO, its colour conversions
// through the image library's own (OpenColorIO where it was built with it).
#include "tools/quiltra/images/ImageEncoder.h"

#include <memory>

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>

namespace {

bool holdsLinearLight(const std::string& extension) {
    return extension == "exr" || extension == "hdr";
}

// The primaries and white point of sRGB (and Rec. 709), as OpenEXR's
// chromaticities attribute records them: red, green, blue and white, x and y.
const float kSrgbChromaticities[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};

} // namespace

const std::vector<std::string>& writableImageExtensions() {
    static const std::vector<std::string> extensions = {"png",  "jpg", "jpeg", "tif",
                                                        "tiff", "exr", "hdr"};
    return extensions;
}

bool formatKeepsAlpha(const std::string& extension) {
    return extension == "png" || extension == "tif" || extension == "tiff" || extension == "exr";
}

std::string formatColorSpace(const std::string& extension) {
    return holdsLinearLight(extension) ? "linear" : "sRGB";
}

bool encodeImage(const std::string& path, const std::string& extension, int width, int height,
                 int channels, const std::vector<float>& pixels, std::string& error) {
    const bool alpha = channels == 4 && formatKeepsAlpha(extension);
    OIIO::ImageSpec given(width, height, channels, OIIO::TypeDesc::FLOAT);
    given.alpha_channel = channels == 4 ? 3 : -1;
    // The caller's pixels, read only.
    const OIIO::ImageBuf picture(given, const_cast<float*>(pixels.data()));
    OIIO::ImageBuf kept = alpha || channels == 3
                              ? OIIO::ImageBufAlgo::copy(picture)
                              : OIIO::ImageBufAlgo::channels(picture, 3, {0, 1, 2});
    if (holdsLinearLight(extension)) {
        if (!OIIO::ImageBufAlgo::colorconvert(kept, kept, "sRGB", "linear", false) ||
            (alpha && !OIIO::ImageBufAlgo::premult(kept, kept))) {
            error = "its colours cannot be converted to linear: " + kept.geterror();
            return false;
        }
    }
    OIIO::ImageSpec spec(width, height, kept.nchannels(),
                         extension == "exr"   ? OIIO::TypeDesc::HALF
                         : extension == "hdr" ? OIIO::TypeDesc::FLOAT
                                              : OIIO::TypeDesc::UINT8);
    spec.alpha_channel = alpha ? 3 : -1;
    spec.attribute("oiio:ColorSpace", formatColorSpace(extension));
    if (extension == "exr") {
        spec.attribute("chromaticities", OIIO::TypeDesc(OIIO::TypeDesc::FLOAT, 8),
                       kSrgbChromaticities);
    } else if (!holdsLinearLight(extension)) {
        // PNG files are labelled by their sRGB chunk, which the space above
        // writes; JPEG and TIFF files by their EXIF colour space.
        spec.attribute("Exif:ColorSpace", 1);
        // Written as the picture has it, not divided by itself.
        spec.attribute("oiio:UnassociatedAlpha", 1);
    }
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(path);
    if (!out) {
        error = OIIO::geterror();
        return false;
    }
    if (!out->open(path, spec) || !out->write_image(OIIO::TypeDesc::FLOAT, kept.localpixels()) ||
        !out->close()) {
        error = out->geterror();
        return false;
    }
    return true;
}
