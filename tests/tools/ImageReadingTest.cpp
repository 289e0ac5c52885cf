// How the tool has the host read the images: the files' colour space, and
// the limits that keep a small file from taking the machine.
#include "tests/DeclaredPng.h"
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

class ImageReading : public ToolTest {
  protected:
    // A flat, unlit picture of the image alone, with the flags given.
    OIIO::ImageBuf flatPicture(const fs::path& image, const std::vector<std::string>& flags,
                               const std::string& name) {
        std::vector<std::string> args = {"render",  image.string(), "--view",
                                         "flat",    "--size",       "96x72",
                                         "--quiet", "-o",           (dir / name).string()};
        args.insert(args.end(), flags.begin(), flags.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0) << name;
        return readImage(dir / name);
    }
};

float largestDifference(const OIIO::ImageBuf& a, const OIIO::ImageBuf& b) {
    return static_cast<float>(OIIO::ImageBufAlgo::compare(a, b, 0, 0).maxerror);
}

// A photograph as a JPEG, and its linear twin as OpenEXR, made from the
// JPEG's values by an independent converter.
class LinearTwins : public ImageReading {
  protected:
    LinearTwins() {
        OIIO::ImageBuf photograph(OIIO::ImageSpec(64, 48, 3, OIIO::TypeDesc::UINT8));
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float texel[3] = {x / 63.0f, y / 47.0f, 0.5f * (x + y) / 110.0f};
                photograph.setpixel(x, y, texel);
            }
        }
        EXPECT_TRUE(photograph.write(jpeg.string()));
        EXPECT_EQ(runProgram(OIIOTOOL, {jpeg.string(), "--colorconvert", "sRGB", "linear", "-d",
                                        "half", "-o", exr.string()})
                      .status,
                  0);
    }

    // Within one 8-bit step of the pictures: half floats keep 11
    // significant bits.
    static constexpr float kTwins = 1.0f / 255.0f + 1e-6f;

    const fs::path jpeg = dir / "twin.jpg";
    const fs::path exr = dir / "twin.exr";
};

// Said to be linear, the EXR renders as the JPEG does. As stored, it shows
// much darker.
TEST_F(LinearTwins, ALinearFileSaidToBeLinearRendersAsItsSrgbTwin) {
    const OIIO::ImageBuf shown = flatPicture(jpeg, {}, "jpeg.png");
    struct Case {
        const char* space;
        fs::path image;
        bool showsAsTheJpeg;
    };
    const Case cases[] = {
        {"srgb", exr, false},     // as stored: linear values, darker
        {"linear", exr, true},    //
        {"by-format", exr, true}, // an EXR is linear
        {"by-format", jpeg, true},
        {"linear", jpeg, false}, // said to be linear, a JPEG is brightened
    };
    int n = 0;
    for (const Case& c : cases) {
        const OIIO::ImageBuf picture = flatPicture(c.image, {"--input-colorspace", c.space},
                                                   "case" + std::to_string(n++) + ".png");
        const float difference = largestDifference(picture, shown);
        if (c.showsAsTheJpeg) {
            EXPECT_LE(difference, kTwins) << c.space << " " << c.image;
        } else {
            EXPECT_GT(difference, 0.1f) << c.space << " " << c.image;
        }
    }
}

// The per-file form says one file's space, over --input-colorspace; a
// settings file keeps it. It names one of the images, and a space.
TEST_F(LinearTwins, ThePerFileFormSaysOneFilesSpace) {
    const OIIO::ImageBuf shown = flatPicture(jpeg, {}, "jpeg.png");
    const std::string exrLinear = exr.string() + "=linear";
    EXPECT_LE(
        largestDifference(flatPicture(exr, {"--input-colorspace-of", exrLinear}, "a.png"), shown),
        kTwins);
    EXPECT_LE(largestDifference(flatPicture(jpeg,
                                            {"--input-colorspace", "linear",
                                             "--input-colorspace-of", jpeg.string() + "=srgb"},
                                            "b.png"),
                                shown),
              kTwins);
    const fs::path saved = dir / "look.json";
    flatPicture(exr, {"--input-colorspace-of", exrLinear, "--save", saved.string()}, "c.png");
    ASSERT_EQ(runTool({"render", "--load", saved.string(), "--size", "96x72", "--quiet", "-o",
                       (dir / "loaded.png").string()})
                  .status,
              0);
    EXPECT_EQ(fileBytes(dir / "loaded.png"), fileBytes(dir / "c.png"));

    for (const std::string& wrong :
         {jpeg.string() + "=linear", exr.string() + "=rec709", std::string("linear")}) {
        const ToolRun run = runTool({"render", exr.string(), "--input-colorspace-of", wrong, "-o",
                                     (dir / "wrong.png").string()});
        EXPECT_EQ(run.status, 2) << wrong;
        ASSERT_EQ(run.errLines.size(), 1u) << wrong;
        EXPECT_NE(run.errLines[0].find("--input-colorspace-of"), std::string::npos)
            << run.errLines[0];
    }
    EXPECT_FALSE(fs::exists(dir / "wrong.png"));
}

// The texel limit: by default 8192 by 8192, the same on every build; an
// image over it gets one line naming it, its size and the limit, and nothing
// is written when nothing else shows. --texel-limit lowers or raises it.
TEST_F(ImageReading, ImagesOverTheTexelLimitAreRefusedByName) {
    const fs::path huge = dir / "huge.png";
    {
        std::ofstream out(huge, std::ios::binary);
        out << pngDeclaring(40000, 40000);
    }
    const fs::path small = writeSolids(dir / "small", 1).front();
    struct Case {
        std::vector<std::string> flags;
        fs::path image;
        std::string line; // part of the one line said
    };
    const Case cases[] = {
        {{}, huge, "its 40000 by 40000 texels are more than the limit of 67108864 texels"},
        {{"--texel-limit", "100"}, small, "more than the limit of 100 texels"},
        // Raised, the header's promise is taken, and the data found damaged.
        {{"--texel-limit", "1600000000"}, huge, "cannot be read ("},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "render", c.image.string(),          "--size", "32x24", "--quiet",
            "-o",     (dir / "out.png").string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 1) << c.line;
        ASSERT_EQ(run.errLines.size(), 2u) << c.line; // the image's line, then nothing written
        EXPECT_NE(run.errLines[0].find(c.image.string()), std::string::npos) << run.errLines[0];
        EXPECT_NE(run.errLines[0].find(c.line), std::string::npos) << run.errLines[0];
        EXPECT_FALSE(fs::exists(dir / "out.png"));
    }
}

TEST_F(ImageReading, LimitsOutsideTheirRangesAreRefusedBeforeAnyWork) {
    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{"--texel-limit", "0"},
          std::vector<std::string>{"--memory-limit", "10"},
          std::vector<std::string>{"--input-colorspace", "rec709"}}) {
        std::vector<std::string> args = {"render", "-o", (dir / "out.png").string()};
        args.insert(args.end(), flags.begin(), flags.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << flags[0];
        ASSERT_EQ(run.errLines.size(), 1u) << flags[0];
        EXPECT_NE(run.errLines[0].find(flags[0]), std::string::npos) << run.errLines[0];
    }
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

} // namespace
