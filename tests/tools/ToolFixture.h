#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <OpenImageIO/imagebuf.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// One-colour images whose colours survive an untinted map and any filter
// exactly, and that no joint or background of a preview has: pure red,
// green, blue, yellow, cyan and magenta, in that order, named "1-red.png"
// and so on, so that they sort in that order.
struct SolidImage {
    std::string name;
    Rgb colour;
};
const std::vector<SolidImage>& solidImages();
void writeSolid(const fs::path& path, const Rgb& colour);
// The first count of them, written into folder; their paths in order.
std::vector<std::string> writeSolids(const fs::path& folder, int count);
// The colour of the solid image of that name, wherever it lies.
Rgb colourOfSolid(const std::string& path);

OIIO::ImageBuf readImage(const fs::path& path);
std::string fileBytes(const fs::path& path);
// Names of the files in folder, sorted.
std::vector<std::string> filesIn(const fs::path& folder);

// The tiles of a rendered preview in reading order (rows from the top, each
// from the left): the colour of each, found as the connected areas of the
// picture that are neither joint nor background. Every tile must be of one
// colour (a test failure otherwise).
std::vector<Rgb> tileColours(const OIIO::ImageBuf& picture);

// A scratch folder for one test, removed afterwards.
class ToolTest : public ::testing::Test {
  protected:
    ToolTest();
    ~ToolTest() override;

    fs::path dir;
};
