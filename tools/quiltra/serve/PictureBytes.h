#pragma once

#include <string>
#include <vector>

// A width by height RGB picture (floats, top row first) as the bytes of a
// PNG file, each value clamped to 0 to 1 and rounded to the nearest of 256
// steps as the tool's PNG files have it; empty when it cannot be encoded.
std::string pngBytes(int width, int height, const std::vector<float>& pixels);

// A small picture of the image file, at most side pixels each way and of
// the image's shape, as PNG bytes; empty when the file cannot be read.
std::string thumbnailBytes(const std::string& path, int side);
