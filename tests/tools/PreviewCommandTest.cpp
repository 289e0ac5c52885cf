/*
 * Tests the preview command, which is run as a separate process through runTool. It writes a
 * square viewport texture from images given one by one or by folder, and reports its pick on
 * stdout. It exits 0 on success, 1 when an image cannot be read and 2 on bad arguments. Each test
 * starts from three one-colour images in dir/images, and each written picture is read back with
 * OpenImageIO to check its size and colours.
 */
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <set>
#include <string>
#include <vector>

namespace {

class PreviewCommand : public ToolTest {
  protected:
    // The paths that writeSolids returns are kept, so tests can pass single images and compare
    // them with the path the summary reports.
    PreviewCommand() : images(writeSolids(dir / "images", 3)) {}

    std::vector<std::string> images; // red, green, blue

    // Builds the set of distinct colours in a picture, so a solid picture gives a one-element set
    // whatever its size.
    std::set<Rgb> coloursOf(const fs::path& picture) {
        const OIIO::ImageBuf image = readImage(picture);
        std::set<Rgb> colours;
        for (int y = 0; y < image.spec().height; ++y) {
            for (int x = 0; x < image.spec().width; ++x) {
                float p[3];
                // Only the first three channels are read, so any alpha channel has no effect on
                // the set.
                image.getpixel(x, y, p, 3);
                colours.insert({p[0], p[1], p[2]});
            }
        }
        return colours;
    }
};

// The viewport keys every sample by its material, 0 outside a render: its
// key hashes to 0 whatever the seed, and the generator's first draw after
// seeding with 0 is 38, so of three images the third shows, tinted as key
// 0 is tinted.
TEST_F(PreviewCommand, TheViewportShowsMaterialZerosImageAndTint) {
    const fs::path out = dir / "viewport.png";
    ToolRun run = runTool({"preview", "--dir", (dir / "images").string(), "--size", "32", "--seed",
                           "777", "-o", out.string()});
    // Stops the test if the run failed, and prints the first stderr line as the reason.
    ASSERT_EQ(run.status, 0) << (run.errLines.empty() ? "" : run.errLines[0]);
    EXPECT_TRUE(run.errLines.empty());
    // The line gives the output path, the side length, the texture handle, and key 0's pick
    // counted from 0 among the three images. It ends with that image's path, and images[2] is the
    // blue one.
    EXPECT_EQ(run.out, out.string() + ": 32x32 viewport texture (handle 1): key 0 picks 2 of 3, " +
                           images[2] + "\n")
        << "the pick counted from 0, as picks counts";
    const OIIO::ImageBuf image = readImage(out);
    EXPECT_EQ(image.spec().width, 32);
    EXPECT_EQ(image.spec().height, 32);
    // Every pixel is pure blue, so key 0's tint leaves the picked image's colour unchanged here.
    EXPECT_EQ(coloursOf(out), (std::set<Rgb>{{0.0f, 0.0f, 1.0f}}));

    // Blue turned by a third of the wheel is red.
    run = runTool({"preview", "--dir", (dir / "images").string(), "--size", "16", "--all-hue",
                   "120", "-o", out.string(), "--quiet"});
    ASSERT_EQ(run.status, 0);
    // --quiet drops the summary line, so stdout stays empty.
    EXPECT_TRUE(run.out.empty());
    // --all-hue 120 turns every sample, so blue becomes red.
    EXPECT_EQ(coloursOf(out), (std::set<Rgb>{{1.0f, 0.0f, 0.0f}}));
}

TEST_F(PreviewCommand, AViewportImageThatCannotBeReadWritesNothing) {
    const fs::path out = dir / "viewport.png";
    // Two readable images and one that does not exist, all given one by one.
    const ToolRun run = runTool(
        {"preview", images[0], images[1], (dir / "missing.png").string(), "-o", out.string()});
    EXPECT_EQ(run.status, 1);
    // Exactly two lines: one names the missing file and one says nothing was written.
    ASSERT_EQ(run.errLines.size(), 2u);
    EXPECT_NE(run.errLines[0].find("missing.png"), std::string::npos);
    EXPECT_NE(run.errLines[1].find("nothing written"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PreviewCommand, BadArgumentsGetOneLine) {
    // The bad cases are a size of zero, a size too large, an output extension this command
    // refuses, and an output path equal to an input image.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0"},
        {"--size", "5000"},
        {"-o", (dir / "v.gif").string()},
        {images[0], "-o", images[0]},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"preview"};
        args.insert(args.end(), c.begin(), c.end());
        const ToolRun run = runTool(args);
        // c[0] labels which case failed.
        EXPECT_EQ(run.status, 2) << c[0];
        EXPECT_EQ(run.errLines.size(), 1u) << c[0];
    }
    // No case left any new entry in dir beside the images folder.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"images"});
}

} // namespace
