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

// The size of the image in the file as the host's bitmaps show it, upright,
// read from its header by the host; none where the file cannot be read as an
// image.
std::optional<ImageShape> readImageShape(const std::string& path);

// Why the image cannot be read, found by reading every pixel of it, as a
// render would; none when it reads whole. An image of more texels than the
// host takes is refused from its header, as the host refuses it, before
// anything is decoded.
std::optional<std::string> whyImageCannotBeRead(const std::string& path);

// Why the host refuses an image of the file's size; none where it takes it.
std::optional<std::string> sizeRefusal(const std::string& path);
