/*
 * Reads and writes picture sizes as WIDTHxHEIGHT text.
 */
#include "tools/quiltra/settings/PictureSize.h"

#include "tools/quiltra/settings/NumberText.h"

// Splits at the first x or X: "640x480" gives 640 by 480. "x480", "640x" and "0x10" are refused,
// because each side must read whole and lie from 1 to kMaxPictureSide.
std::optional<PictureSize> parsePictureSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    long long width = 0;
    long long height = 0;
    if (x == std::string::npos || !readNumber(text.substr(0, x), width) ||
        !readNumber(text.substr(x + 1), height) || width < 1 || height < 1 ||
        width > kMaxPictureSide || height > kMaxPictureSide) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::string pictureSizeText(const PictureSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
