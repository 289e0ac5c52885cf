#include "tools/quiltra/settings/PictureSize.h"

#include <cstdio>

std::optional<PictureSize> parsePictureSize(const std::string& text) {
    PictureSize size;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &rest) != 3 ||
        (x != 'x' && x != 'X') || size.width < 1 || size.height < 1 ||
        size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
        return std::nullopt;
    }
    return size;
}

std::string pictureSizeRule() {
    return "WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxPictureSide);
}
