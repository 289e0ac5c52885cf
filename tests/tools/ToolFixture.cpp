/*
 * Shared helpers for the tool tests. They write 16x16 solid-colour images from a table of six
 * names and colours, read a picture back as float pixels, list and read files, and reduce a
 * rendered picture to its tiles' colours in reading order. ToolTest gives each test a fresh
 * temporary folder and removes it, with its contents, afterwards.
 */
#include "tests/tools/ToolFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

#include <OpenImageIO/imagebufalgo.h>
#include <unistd.h>

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// colourOfSolid finds a colour by these names. The number prefixes keep the names in table order
// when filesIn sorts them.
const std::vector<SolidImage>& solidImages() {
    static const std::vector<SolidImage> images = {
        {"1-red.png", {1, 0, 0}},    {"2-green.png", {0, 1, 0}}, {"3-blue.png", {0, 0, 1}},
        {"4-yellow.png", {1, 1, 0}}, {"5-cyan.png", {0, 1, 1}},  {"6-magenta.png", {1, 0, 1}},
    };
    return images;
}

void writeSolid(const fs::path& path, const Rgb& colour) {
    OIIO::ImageBuf image(OIIO::ImageSpec(16, 16, 3, OIIO::TypeDesc::UINT8));
    const float values[] = {colour.r, colour.g, colour.b};
    OIIO::ImageBufAlgo::fill(image, values);
    ASSERT_TRUE(image.write(path.string())) << image.geterror();
}

// Writes the first count entries of the table into folder, creating the folder first, and returns
// their paths in table order.
std::vector<std::string> writeSolids(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const SolidImage& image = solidImages()[static_cast<std::size_t>(i)];
        writeSolid(folder / image.name, image.colour);
        paths.push_back((folder / image.name).string());
    }
    return paths;
}

// Matches on the file name only, ignoring the folder. A name not in the table records a test
// failure and returns a default Rgb.
Rgb colourOfSolid(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    for (const SolidImage& image : solidImages()) {
        if (image.name == name) {
            return image.colour;
        }
    }
    ADD_FAILURE() << "not a solid image: " << path;
    return {};
}

OIIO::ImageBuf readImage(const fs::path& path) {
    // Read anew every time, not through the image library's cache, which
    // would give an earlier picture under the same name.
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path.string());
    if (!in) {
        ADD_FAILURE() << path << ": " << OIIO::geterror();
        return OIIO::ImageBuf();
    }
    OIIO::ImageSpec spec = in->spec();
    // Every channel is read as float, so an 8-bit 255 becomes 1.0 and colours compare in 0 to 1.
    spec.set_format(OIIO::TypeDesc::FLOAT);
    OIIO::ImageBuf image(spec);
    EXPECT_TRUE(in->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, image.localpixels()))
        << path << ": " << in->geterror();
    return image;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Finds each connected area of non-grey pixels by a four-neighbour flood fill with an explicit
// stack. It returns one colour per area, taken from the area's first pixel in row order, sorted by
// the area's top row and then its leftmost column. An area holding a second colour records one
// failure.
std::vector<Rgb> tileColours(const OIIO::ImageBuf& picture) {
    const int width = picture.spec().width;
    const int height = picture.spec().height;
    std::vector<Rgb> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four slots, of which only the first three are kept; a three-channel picture leaves
            // the fourth at zero.
            float p[4] = {};
            picture.getpixel(x, y, p, 4);
            pixels[static_cast<std::size_t>(y) * width + x] = {p[0], p[1], p[2]};
        }
    }
    // Joints and background are dark greys; every tile here is a pure colour.
    auto onTile = [](const Rgb& c) { return !(c.r == c.g && c.g == c.b && c.r < 0.25f); };

    struct Area {
        int top, left;
        Rgb colour;
    };
    std::vector<Area> areas;
    // A pixel is marked when it is pushed, so it enters the stack at most once.
    std::vector<char> seen(pixels.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < width * height; ++start) {
        if (seen[start] || !onTile(pixels[start])) {
            continue;
        }
        // start is the area's first pixel in row-major order, so its row is already the area's
        // top; left can still shrink as pixels further left are reached.
        Area area{start / width, start % width, pixels[start]};
        bool oneColour = true;
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % width;
            const int y = at / width;
            if (oneColour && !(pixels[at] == area.colour)) {
                oneColour = false;
                ADD_FAILURE() << "a tile of two colours, " << area.colour << " and " << pixels[at]
                              << " at " << x << "," << y << ": a joint too thin to show?";
            }
            area.top = std::min(area.top, y);
            area.left = std::min(area.left, x);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height) {
                    continue;
                }
                const int i = n[1] * width + n[0];
                if (!seen[i] && onTile(pixels[i])) {
                    seen[i] = 1;
                    stack.push_back(i);
                }
            }
        }
        areas.push_back(area);
    }
    std::sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::vector<Rgb> colours;
    for (const Area& area : areas) {
        colours.push_back(area.colour);
    }
    return colours;
}

ToolTest::ToolTest() {
    static int made = 0;
    // The process id and a counter that grows with each test keep folders apart across processes
    // and across tests in one run.
    dir = fs::temp_directory_path() /
          ("quiltra-tool-test-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    fs::create_directories(dir);
}

ToolTest::~ToolTest() {
    // The error_code overload does not throw, so a folder that cannot be removed never throws from
    // the destructor.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
