#pragma once

#include <string>
#include <vector>

// The formats the tool writes its pictures in, by file name extension in
// lower case without its dot: those of the image library of the build.
const std::vector<std::string>& writableImageExtensions();

// Whether the format holds alpha, so that a picture written in it keeps its
// transparent parts.
bool formatKeepsAlpha(const std::string& extension);

// The colour space the format's files hold, as the file is labelled:
// "linear" (OpenEXR, Radiance HDR) or "sRGB" (the others).
std::string formatColorSpace(const std::string& extension);

// Writes a width by height image (floats, top row first; channels 3 for red,
// green and blue, 4 with a straight alpha after them) to path in the format
// that extension names, replacing a file that is there; false with error set
// to the reason. The pixels are sRGB-encoded, as the map gives its colours:
// formats of linear light take them converted to linear (and OpenEXR's alpha
// premultiplied, as that format holds it), the others as they are; each file
// is labelled with its space. Formats without alpha drop it. Formats of
// eight bits a channel take each value clamped to 0 to 1 and rounded to the
// nearest step.
bool encodeImage(const std::string& path, const std::string& extension, int width, int height,
                 int channels, const std::vector<float>& pixels, std::string& error);
