#pragma once

#include <optional>
#include <string>

// An image's size in pixels.
struct ImageShape {
    int width = 0;
    int height = 0;
};

// The size of the image in the file, read from its header with the image
// library of the build; none where the file cannot be read as an image. Says
// nothing to the user: the host tells of images it cannot read.
std::optional<ImageShape> readImageShape(const std::string& path);
