#include "host/bitmaps/ImageOrientation.h"

#include <cstring>

ImageOrientation::ImageOrientation(int exifValue)
    : value(exifValue >= 1 && exifValue <= 8 ? exifValue : 1) {}

void ImageOrientation::Apply(const unsigned char* stored, int width, int height,
                             std::size_t texelBytes, unsigned char* upright) const {
    const int uprightWidth = SwapsSides() ? height : width;
    const int uprightHeight = SwapsSides() ? width : height;
    const int lastX = width - 1;
    const int lastY = height - 1;
    for (int y = 0; y < uprightHeight; ++y) {
        unsigned char* out = upright + static_cast<std::size_t>(y) * uprightWidth * texelBytes;
        for (int x = 0; x < uprightWidth; ++x, out += texelBytes) {
            // The stored texel that shows at (x, y) of the upright image.
            int sx = x;
            int sy = y;
            switch (value) {
            case 2:
                sx = lastX - x;
                break;
            case 3:
                sx = lastX - x;
                sy = lastY - y;
                break;
            case 4:
                sy = lastY - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = lastY - x;
                break;
            case 7:
                sx = lastX - y;
                sy = lastY - x;
                break;
            case 8:
                sx = lastX - y;
                sy = x;
                break;
            default:
                break;
            }
            std::memcpy(out, stored + (static_cast<std::size_t>(sy) * width + sx) * texelBytes,
                        texelBytes);
        }
    }
}
