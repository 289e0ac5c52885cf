#pragma once

#include <optional>
#include <string>

// The size of a picture, as the user writes it: WIDTHxHEIGHT.
struct PictureSize {
    int width = 0;
    int height = 0;
};

constexpr int kMaxPictureSide = 16384;

// Empty unless the text is WIDTHxHEIGHT with each from 1 to kMaxPictureSide.
std::optional<PictureSize> parsePictureSize(const std::string& text);
std::string pictureSizeText(const PictureSize& size);
