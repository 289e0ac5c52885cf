// How quiltra render shows a scene: images on the tiles at their own shape,
// the perspective view with its lamp, bump and antialiased edges, the flat
// view, the plain bitmap to compare with.
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

std::string firstLine(const ToolRun& run) {
    return run.errLines.empty() ? std::string() : run.errLines[0];
}

Rgb pixelAt(const OIIO::ImageBuf& image, int x, int y) {
    float p[3] = {};
    image.getpixel(x, y, p, 3);
    return {p[0], p[1], p[2]};
}

// A picture of width by height of quadrants: red top left, green top right,
// blue bottom left, yellow bottom right.
void writeQuadrants(const fs::path& path, int width, int height) {
    OIIO::ImageBuf image(OIIO::ImageSpec(width, height, 3, OIIO::TypeDesc::UINT8));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = 2 * x >= width;
            const bool bottom = 2 * y >= height;
            const float c[3] = {!bottom || right ? 1.0f : 0.0f, right ? 1.0f : 0.0f,
                                bottom && !right ? 1.0f : 0.0f};
            image.setpixel(x, y, c);
        }
    }
    ASSERT_TRUE(image.write(path.string())) << image.geterror();
}

// The quadrant at texture coordinates (u across, v up) of one repetition.
Rgb quadrantAt(float u, float v) {
    const bool right = u >= 0.5f;
    const bool top = v >= 0.5f;
    return {top || right ? 1.0f : 0.0f, right ? 1.0f : 0.0f, !top && !right ? 1.0f : 0.0f};
}

// Distance of x to the nearest multiple of a half.
float offHalves(float x) {
    const float f = 2.0f * x - std::floor(2.0f * x);
    return 0.5f * std::min(f, 1.0f - f);
}

class RenderView : public ToolTest {};

// The grid's squares are 0.4 scene units, with joints of 0.02; the flat view
// shows its 3.2 by 2.4 units at 640x480, 0.005 units a pixel. Each square
// starts its image at the corner of its face, so the colour of every pixel
// follows from the image's width on the tiles and its shape: 2:1 here, so
// that an image w wide is w/2 high and repeats across and up the square.
TEST_F(RenderView, ImagesKeepTheirShapeAndRepeatAcrossATile) {
    const fs::path image = dir / "quadrants.png";
    writeQuadrants(image, 32, 16);
    const struct {
        const char* imageSize; // none: the grid's own, a square's side
        float width;
    } cases[] = {{nullptr, 0.4f}, {"0.15", 0.15f}};
    for (const auto& c : cases) {
        const fs::path out = dir / "grid.png";
        std::vector<std::string> args = {"render", image.string(), "--scene", "grid",   "--view",
                                         "flat",   "--filtering",  "none",    "--size", "640x480",
                                         "-o",     out.string(),   "--quiet"};
        if (c.imageSize) {
            args.insert(args.end(), {"--image-size", c.imageSize});
        }
        const ToolRun run = runTool(args);
        ASSERT_EQ(run.status, 0) << firstLine(run);
        const OIIO::ImageBuf picture = readImage(out);
        const float width = c.width;
        const float height = c.width / 2.0f;
        // Pixels a pixel and a half or more from any edge of a face or of a
        // quadrant, whose colour is certain.
        constexpr float kUnit = 0.005f;
        constexpr float kClear = 1.5f * kUnit;
        int checked = 0;
        int wrong = 0;
        for (int py = 0; py < 480; ++py) {
            for (int px = 0; px < 640; ++px) {
                const float x = (px + 0.5f) * kUnit;
                const float y = 2.4f - (py + 0.5f) * kUnit;
                const float faceLeft = 0.4f * std::floor(x / 0.4f) + 0.01f;
                const float faceBottom = 0.4f * std::floor(y / 0.4f) + 0.01f;
                const float alongX = x - faceLeft;
                const float alongY = y - faceBottom;
                if (alongX < kClear || alongX > 0.38f - kClear || alongY < kClear ||
                    alongY > 0.38f - kClear) {
                    continue;
                }
                const float u = alongX / width;
                const float v = alongY / height;
                if (offHalves(u) * width < kClear || offHalves(v) * height < kClear) {
                    continue;
                }
                ++checked;
                const Rgb want = quadrantAt(u - std::floor(u), v - std::floor(v));
                const Rgb got = pixelAt(picture, px, py);
                if (!(got == want) && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << px << "," << py << ": " << got << ", want " << want
                                  << " with images " << width << " wide";
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << checked;
        EXPECT_GT(checked, 100000) << "most of the picture is checked";
    }
}

// Bright tiles between dark joints: how long each tile looks along a line
// of the picture, from its start, leaving out tiles cut by the picture's
// edge.
std::vector<int> tileLengthsAlong(const OIIO::ImageBuf& picture, bool down, int at) {
    const int length = down ? picture.spec().height : picture.spec().width;
    std::vector<int> lengths;
    int start = -1;
    bool wasDark = false;
    for (int i = 0; i < length; ++i) {
        const Rgb c = down ? pixelAt(picture, at, i) : pixelAt(picture, i, at);
        const bool onTile = c.r > 0.5f;
        if (onTile && start < 0 && wasDark) {
            start = i;
        } else if (!onTile && start >= 0) {
            lengths.push_back(i - start);
            start = -1;
        }
        wasDark = !onTile;
    }
    return lengths;
}

int median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// In perspective the floor recedes up the picture: each row of squares looks
// shorter than the one before it. The wall is seen at an angle from its left
// end, by an eye looking level: its courses of bricks look the same height
// all the way up a column of the picture (its uprights stay upright), lower
// toward its far end on the right.
TEST_F(RenderView, PerspectiveShowsAFloorRecedingAndAWallAtAnAngle) {
    const std::vector<std::string> red = writeSolids(dir / "images", 1);
    auto render = [&](const char* scene) {
        const fs::path out = dir / (std::string(scene) + ".png");
        const ToolRun run = runTool({"render", red[0], "--scene", scene, "--bump", "0", "--size",
                                     "640x480", "-o", out.string(), "--quiet"});
        EXPECT_EQ(run.status, 0) << firstLine(run);
        return readImage(out);
    };

    std::vector<int> rows = tileLengthsAlong(render("grid"), true, 280);
    ASSERT_GE(rows.size(), 4u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GT(rows[i], rows[i - 1]) << "square " << i << " from the top";
    }

    const OIIO::ImageBuf wall = render("bricks");
    int previous = 0;
    for (int column : {560, 320, 80}) {
        const std::vector<int> courses = tileLengthsAlong(wall, true, column);
        ASSERT_GE(courses.size(), 4u) << "column " << column;
        const int typical = median(courses);
        int uneven = 0;
        for (int course : courses) {
            uneven += std::abs(course - typical) > 1;
        }
        EXPECT_LE(uneven, 1) << "column " << column << ": courses from " << courses.front()
                             << " to " << courses.back() << " pixels";
        EXPECT_GT(typical, previous + 2) << "column " << column;
        previous = typical;
    }
}

// A pixel that an edge crosses shows both sides, mixed: in perspective the
// joints' edges are antialiased. The flat view keeps one sample a pixel:
// every pixel is wholly a tile's or a joint's.
TEST_F(RenderView, EdgesAreAntialiasedInPerspective) {
    const std::vector<std::string> red = writeSolids(dir / "images", 1);
    for (const char* view : {"perspective", "flat"}) {
        const fs::path out = dir / (std::string(view) + ".png");
        std::vector<std::string> args = {"render", red[0],       "--scene", "grid",
                                         "--view", view,         "--size",  "320x240",
                                         "-o",     out.string(), "--quiet"};
        if (std::string(view) == "perspective") {
            args.insert(args.end(), {"--bump", "0"});
        }
        const ToolRun run = runTool(args);
        ASSERT_EQ(run.status, 0) << firstLine(run);
        const OIIO::ImageBuf picture = readImage(out);
        int mixed = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const float r = pixelAt(picture, x, y).r;
                mixed += r > 0.3f && r < 0.8f; // neither joint (0.12) nor tile (1)
            }
        }
        if (std::string(view) == "perspective") {
            EXPECT_GT(mixed, 1000) << "pixels on the joints' edges";
        } else {
            EXPECT_EQ(mixed, 0);
        }
    }
}

// The perspective view fills a picture of any shape as it fills a 4:3 one:
// a tall picture is the middle of the 4:3 picture of its height, not a band
// of floor between dark bars. Counted as the rows that are mostly
// background.
TEST_F(RenderView, ATallOrWidePictureIsFilledAsAFourByThreeOne) {
    auto backgroundRows = [&](const std::string& size) {
        const fs::path out = dir / ("shape-" + size + ".png");
        const ToolRun run = runTool({"render", "--size", size, "-o", out.string(), "--quiet"});
        EXPECT_EQ(run.status, 0) << firstLine(run);
        const OIIO::ImageBuf picture = readImage(out);
        const int width = picture.spec().width;
        const int height = picture.spec().height;
        int dark = 0;
        for (int y = 0; y < height; ++y) {
            int background = 0;
            for (int x = 0; x < width; ++x) {
                const Rgb c = pixelAt(picture, x, y);
                background += c.r + c.g + c.b < 0.2f; // the background is 0.05 grey
            }
            dark += background > width / 2;
        }
        return static_cast<double>(dark) / height;
    };
    const double fourByThree = backgroundRows("320x240");
    for (const char* size : {"300x600", "150x600", "900x300"}) {
        EXPECT_LE(backgroundRows(size), fourByThree + 0.02) << size;
    }
}

// A picture smaller than a tile: the whole scene falls within a pixel or
// two, beyond all of whose corners it lies; the pixel shows it all the same.
TEST_F(RenderView, APictureOfAPixelShowsTheScene) {
    for (const char* size : {"1x1", "2x1"}) {
        const fs::path out = dir / "tiny.png";
        const ToolRun run = runTool({"render", "--size", size, "-o", out.string()});
        ASSERT_EQ(run.status, 0) << firstLine(run);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, std::regex(" of 6 on (\\d+) tiles\n$")))
            << run.out;
        EXPECT_GT(std::stoi(m[1]), 5) << size;
        const Rgb c = pixelAt(readImage(out), 0, 0);
        EXPECT_GT(c.r + c.g + c.b, 0.5f) << size << ": more than the dark background";
    }
}

// Under the lamp, the map's bump changes the picture; a surface facing
// straight off the plane keeps its own colour (mid grey here), but for a
// little gloss. The flat view is unlit: the bump changes nothing there.
TEST_F(RenderView, TheBumpShowsUnderTheLampOnly) {
    const fs::path grey = dir / "grey.png";
    writeSolid(grey, {0.5f, 0.5f, 0.5f});
    const fs::path flatGrey = dir / "flat-grey.png";
    ASSERT_EQ(runTool({"render", grey.string(), "--scene", "grid", "--size", "160x120", "-o",
                       flatGrey.string(), "--quiet"})
                  .status,
              0);
    const OIIO::ImageBuf lit = readImage(flatGrey);
    int ownColour = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            ownColour += std::abs(pixelAt(lit, x, y).g - 0.5f) < 0.02f;
        }
    }
    EXPECT_GT(ownColour, 160 * 120 / 3) << "the lamp keeps a flat surface's colour";

    std::vector<OIIO::ImageBuf> pictures;
    for (const char* bump : {"0", "0.01"}) {
        const fs::path out = dir / (std::string("bump") + bump + ".png");
        const ToolRun run =
            runTool({"render", "--bump", bump, "--size", "160x120", "-o", out.string(), "--quiet"});
        ASSERT_EQ(run.status, 0) << firstLine(run);
        pictures.push_back(readImage(out));
    }
    EXPECT_GT(OIIO::ImageBufAlgo::compare(pictures[0], pictures[1], 0.05f, 0.05f).nfail, 1000u)
        << "the sample textures' relief shows";

    // The flat view is unlit: a bump given for it does nothing, and is
    // refused; one that comes with a settings file is that file's, and
    // changes nothing.
    const ToolRun refused = runTool(
        {"render", "--view", "flat", "--bump", "0.01", "-o", (dir / "refused.png").string()});
    EXPECT_EQ(refused.status, 2);
    ASSERT_EQ(refused.errLines.size(), 1u);
    EXPECT_NE(refused.errLines[0].find("--bump does nothing in the flat view"), std::string::npos)
        << refused.errLines[0];
    std::ofstream(dir / "bumpy.json") << R"({"quiltra": "render settings", "bump": 0.01})";
    std::vector<OIIO::ImageBuf> flat;
    for (const bool withFile : {false, true}) {
        const fs::path out = dir / (withFile ? "flat-file.png" : "flat.png");
        std::vector<std::string> args = {"render",  "--view", "flat",       "--size",
                                         "160x120", "-o",     out.string(), "--quiet"};
        if (withFile) {
            args.insert(args.end(), {"--load", (dir / "bumpy.json").string()});
        }
        const ToolRun run = runTool(args);
        ASSERT_EQ(run.status, 0) << firstLine(run);
        EXPECT_TRUE(run.errLines.empty()) << firstLine(run);
        flat.push_back(readImage(out));
    }
    EXPECT_EQ(OIIO::ImageBufAlgo::compare(flat[0], flat[1], 0.0f, 0.0f).maxerror, 0.0);
}

// The first image alone as a plain bitmap, against the map over it alone:
// untinted, the map shows its one image as the bitmap does.
TEST_F(RenderView, APlainBitmapShowsTheFirstImageAsTheMapWould) {
    const std::vector<std::string> images = writeSolids(dir / "images", 2);
    const fs::path plain = dir / "plain.png";
    const fs::path mapped = dir / "map.png";
    ToolRun run = runTool({"render", images[1], images[0], "--plain-bitmap", "--time", "--size",
                           "120x90", "-o", plain.string()});
    ASSERT_EQ(run.status, 0) << firstLine(run);
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex(": 120x90, planks: a plain bitmap of .*2-green.png on \\d+ tiles\n")))
        << run.out;
    EXPECT_TRUE(std::regex_search(
        run.out,
        std::regex("\nrender time: [0-9.]+ s for 1 picture of 120x90 on \\d+ threads?\n$")))
        << run.out;
    run = runTool({"render", images[1], "--size", "120x90", "-o", mapped.string(), "--quiet"});
    ASSERT_EQ(run.status, 0) << firstLine(run);
    const auto compared =
        OIIO::ImageBufAlgo::compare(readImage(plain), readImage(mapped), 1.5f / 255, 1.5f / 255);
    EXPECT_EQ(compared.nfail, 0u) << "largest difference " << compared.maxerror;
}

} // namespace
