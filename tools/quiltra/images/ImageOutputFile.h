#pragma once

#include <string>
#include <vector>

// Writes a width by height image (floats, top row first, RGB or with alpha:
// encodeImage) to path, in the format its extension names, whole or not at
// all: into a temporary file beside it, renamed over path once complete.
// False with error set.
bool writeImageWhole(const std::string& path, int width, int height,
                     const std::vector<float>& pixels, std::string& error, int channels = 3);

// Whether the tool writes the format of this file name.
bool isWritableImageName(const std::string& path);

// Whether the tool writes this file's format with alpha.
bool keepsAlpha(const std::string& path);
// The formats written with alpha, for a message: ".png, .tif, .tiff or .exr".
std::string alphaFormatsText();

// What the tool writes, for a message about a name it does not: "the file
// name must end in one of .png, .jpg, ..., got \"name\"".
std::string writableImageRule(const std::string& path);
