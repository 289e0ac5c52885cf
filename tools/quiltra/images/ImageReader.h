#pragma once

#include <optional>
#include <string>

// Images read with the image library of the build, the one through which
// the host's bitmaps read them. Neither says anything to the user.

// An image's size in pixels.
struct ImageShape {
    int width = 0;
    int height = 0;
};

// The size of the image in the file, read from its header; none where the
// file cannot be read as an image.
std::optional<ImageShape> readImageShape(const std::string& path);

// Why the image cannot be read, found by reading every pixel of it, as a
// render would; none when it reads whole.
std::optional<std::string> whyImageCannotBeRead(const std::string& path);
