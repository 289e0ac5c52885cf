// Images read through OpenImageIO.
#include "tools/quiltra/images/ImageReader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <OpenImageIO/imageio.h>

namespace {
// Rows read at a time, so that a large picture needs little memory.
constexpr int kRowsAtATime = 64;
} // namespace

// Checks the host's size limit first, then decodes every pixel at eight bits into a buffer that is
// thrown away; the first failure's message is the reason.
std::optional<std::string> whyImageCannotBeRead(const std::string& path) {
    if (std::optional<std::string> refused = sizeRefusal(path)) {
        return refused;
    }
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
    if (!in) {
        // A failed open leaves its message in the library's global error, as there is no object to
        // hold it.
        return OIIO::geterror();
    }
    const OIIO::ImageSpec spec = in->spec();
    bool read = true;
    // Tiled files are read whole into width × height × channels bytes; scanline files are read in
    // bands of kRowsAtATime rows that reuse one buffer.
    if (spec.tile_width > 0) {
        std::vector<unsigned char> pixels(spec.image_pixels() * spec.nchannels);
        read = in->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT8, pixels.data());
    } else {
        std::vector<unsigned char> rows(static_cast<std::size_t>(spec.width) * spec.nchannels *
                                        kRowsAtATime);
        // Starts at spec.y, the data window's origin, which need not be zero. With rows 0 to 150,
        // the bands are [0,64), [64,128) and [128,150). The loop stops at the first band that
        // fails.
        for (int y = spec.y; read && y < spec.y + spec.height; y += kRowsAtATime) {
            const int end = std::min(y + kRowsAtATime, spec.y + spec.height);
            read = in->read_scanlines(0, 0, y, end, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT8,
                                      rows.data());
        }
    }
    if (!read) {
        return in->geterror();
    }
    in->close();
    return std::nullopt;
}
