/*
 * Turns pixels into PNG bytes held in memory, for pictures the editor sends. Both public functions
 * build an ImageSpec of 8-bit RGB and pass float pixels to encodePng. encodePng lets the image
 * library convert them to the spec's 8-bit format while writing into a byte vector, so no file is
 * written. thumbnailBytes first reads the file as floats, forces three channels and resizes before
 * that step.
 */
#include "tools/quiltra/serve/PictureBytes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>

namespace {

// Any failure, from finding a PNG writer to closing it, gives an empty string rather than partial
// bytes.
std::string encodePng(const OIIO::ImageSpec& spec, OIIO::TypeDesc given, const void* pixels) {
    std::vector<unsigned char> bytes;
    OIIO::Filesystem::IOVecOutput memory(bytes);
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create("png", &memory);
    if (!out || !out->open("picture.png", spec) || !out->write_image(given, pixels) ||
        !out->close()) {
        return std::string();
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::string pngBytes(int width, int height, const std::vector<float>& pixels) {
    OIIO::ImageSpec spec(width, height, 3, OIIO::TypeDesc::UINT8);
    // A live picture is sent at once: light compression, the same pixels.
    spec.attribute("png:compressionLevel", 1);
    // pixels must hold width x height x 3 floats, top row first; the library converts them to the
    // spec's UINT8 format as it writes.
    return encodePng(spec, OIIO::TypeDesc::FLOAT, pixels.data());
}

std::string thumbnailBytes(const std::string& path, int side) {
    OIIO::ImageBuf image(path);
    // Reads subimage 0, level 0, in full, converted to float.
    if (!image.read(0, 0, true, OIIO::TypeDesc::FLOAT)) {
        return std::string();
    }
    const OIIO::ImageSpec& spec = image.spec();
    if (spec.width <= 0 || spec.height <= 0) {
        return std::string();
    }
    // The scale only shrinks: a 4000x3000 file with side 256 gives scale 0.064 and 256x192, while
    // a 100x80 file stays 100x80.
    const float scale = std::min(1.0f, static_cast<float>(side) /
                                           static_cast<float>(std::max(spec.width, spec.height)));
    // At least one pixel each way: 10000x5 at side 100 would otherwise round its height of 0.05
    // down to 0.
    const int width = std::max(1, static_cast<int>(static_cast<float>(spec.width) * scale));
    const int height = std::max(1, static_cast<int>(static_cast<float>(spec.height) * scale));
    // Grey images shown as grey, alpha left out.
    const std::vector<int> order =
        spec.nchannels >= 3 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 0, 0};
    // A one- or two-channel image copies its channel 0 into red, green and blue; any fourth
    // channel is dropped.
    const OIIO::ImageBuf rgb = OIIO::ImageBufAlgo::channels(image, 3, order);
    // The ROI alone sets the output size; an empty filter name lets the library choose its default
    // filter.
    const OIIO::ImageBuf small =
        OIIO::ImageBufAlgo::resize(rgb, "", 0.0f, OIIO::ROI(0, width, 0, height, 0, 1, 0, 3));
    if (small.has_error()) {
        return std::string();
    }
    const OIIO::ImageSpec out(width, height, 3, OIIO::TypeDesc::UINT8);
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 3);
    // Read back as floats so that encodePng does the one conversion to 8 bits for both kinds of
    // picture.
    small.get_pixels(OIIO::ROI(0, width, 0, height, 0, 1, 0, 3), OIIO::TypeDesc::FLOAT,
                     pixels.data());
    return encodePng(out, OIIO::TypeDesc::FLOAT, pixels.data());
}
