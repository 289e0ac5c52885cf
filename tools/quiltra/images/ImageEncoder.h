#pragma once

#include <string>
#include <vector>

// The formats the tool writes its pictures in, by file name extension in
// lower case without its dot: those of the image library of the build.
const std::vector<std::string>& writableImageExtensions();

// Writes a width by height RGB image (floats, top row first) to path in the
// format that extension names, replacing a file that is there; false with
// error set to the reason. Formats of eight bits a channel take each value
// clamped to 0 to 1 and rounded to the nearest step.
bool encodeImage(const std::string& path, const std::string& extension, int width, int height,
                 const std::vector<float>& pixels, std::string& error);
