// The colour spaces of the tool's pictures: each format holds what its
// readers expect, and says so in the file. The map gives sRGB-encoded
// colours (the host's bitmaps give files' values as stored); a linear format
// must hold them converted, as an independent converter (oiiotool) brings
// back.
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include <OpenImageIO/imagebufalgo.h>

namespace {

// The largest difference of any channel of any pixel.
float largestDifference(const OIIO::ImageBuf& a, const OIIO::ImageBuf& b) {
    const OIIO::ImageBufAlgo::CompareResults compared = OIIO::ImageBufAlgo::compare(a, b, 0, 0);
    return static_cast<float>(compared.maxerror);
}

// The types of a PNG file's chunks before its first image data, as the
// format lays them out: the signature, then chunks of a 4-byte length, a
// 4-byte type, the data and a 4-byte CRC.
std::multiset<std::string> pngChunksBeforeItsPixels(const std::string& png) {
    std::multiset<std::string> types;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            length = length << 8 | static_cast<unsigned char>(png[at + i]);
        }
        const std::string type = png.substr(at + 4, 4);
        if (type == "IDAT") {
            break;
        }
        types.insert(type);
        at += 12 + length;
    }
    return types;
}

class OutputColor : public ToolTest {};

TEST_F(OutputColor, LinearFormatsHoldThePicturesColoursConvertedToLinear) {
    const std::vector<std::string> picture = {"render", "--size", "96x72", "--quiet"};
    const fs::path png = dir / "picture.png";
    std::vector<std::string> args = picture;
    args.insert(args.end(), {"-o", png.string()});
    ASSERT_EQ(runTool(args).status, 0);
    const OIIO::ImageBuf reference = readImage(png);

    struct Case {
        const char* extension;
        // How far the PNG's 8-bit values may lie from the format's values
        // brought back to sRGB. OpenEXR's half floats keep 11 significant
        // bits, less than a thousandth of a step once encoded, beside the
        // PNG's own rounding of half a step; Radiance HDR keeps 8 bits of
        // mantissa under one exponent for the three channels, so that the
        // dimmer channels of a pixel lose bits (a few steps at most).
        float tolerance;
    };
    const Case cases[] = {
        {"exr", 0.5f / 255.0f + 1.0f / 2048.0f},
        {"hdr", 5.0f / 255.0f},
    };
    for (const Case& c : cases) {
        const fs::path written = dir / (std::string("picture.") + c.extension);
        args = picture;
        args.insert(args.end(), {"-o", written.string()});
        ASSERT_EQ(runTool(args).status, 0) << c.extension;
        const OIIO::ImageBuf stored = readImage(written);
        // As stored, it is much darker than the PNG: linear, not its values
        // relabelled.
        EXPECT_GT(largestDifference(stored, reference), 0.1f) << c.extension;

        const fs::path converted = dir / (std::string("converted-") + c.extension + ".tif");
        const ToolRun conversion =
            runProgram(OIIOTOOL, {written.string(), "--colorconvert", "linear", "sRGB", "-d",
                                  "float", "-o", converted.string()});
        ASSERT_EQ(conversion.status, 0) << c.extension;
        EXPECT_LE(largestDifference(readImage(converted), reference), c.tolerance) << c.extension;
    }
}

// Each file says which space it holds, as its format records it: OpenEXR by
// its primaries (its values are linear by definition), PNG by its sRGB
// chunk, TIFF and JPEG by their EXIF colour space (1 is sRGB).
TEST_F(OutputColor, EachFileIsLabelledWithItsSpace) {
    for (const char* extension : {"png", "tif", "jpg", "exr"}) {
        const fs::path written = dir / (std::string("labelled.") + extension);
        ASSERT_EQ(runTool({"render", "--size", "32x24", "--quiet", "-o", written.string()}).status,
                  0)
            << extension;
        const std::string bytes = fileBytes(written);
        const std::string ext = extension;
        if (ext == "png") {
            EXPECT_EQ(pngChunksBeforeItsPixels(bytes).count("sRGB"), 1u);
        } else if (ext == "exr") {
            const std::size_t at = bytes.find("chromaticities");
            ASSERT_NE(at, std::string::npos);
            const OIIO::ImageBuf exr = readImage(written);
            const OIIO::ParamValue* primaries = exr.spec().find_attribute("chromaticities");
            ASSERT_NE(primaries, nullptr);
            const float* xy = static_cast<const float*>(primaries->data());
            const float srgb[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
            EXPECT_TRUE(std::equal(xy, xy + 8, srgb));
        } else {
            EXPECT_EQ(readImage(written).spec().get_int_attribute("Exif:ColorSpace"), 1) << ext;
        }
    }
}

// With --alpha, the picture's background (above the floor's far edge, in
// perspective) is transparent and the floor opaque, its colours those of the
// same render without alpha; OpenEXR holds them premultiplied and linear, as
// that format does. Formats without alpha, and contact sheets, are refused.
TEST_F(OutputColor, AlphaSurvivesWhereTheFormatHoldsIt) {
    const fs::path opaque = dir / "opaque.png";
    ASSERT_EQ(runTool({"render", "--size", "64x48", "--quiet", "-o", opaque.string()}).status, 0);
    const OIIO::ImageBuf shown = readImage(opaque);
    ASSERT_EQ(shown.nchannels(), 3);
    const int sky[2] = {2, 1};     // the top left corner, beyond the floor
    const int floor[2] = {32, 40}; // near the bottom's middle, on a board
    for (const char* extension : {"png", "tif", "exr"}) {
        const fs::path written = dir / (std::string("alpha.") + extension);
        ASSERT_EQ(
            runTool({"render", "--size", "64x48", "--quiet", "--alpha", "-o", written.string()})
                .status,
            0)
            << extension;
        OIIO::ImageBuf picture = readImage(written);
        ASSERT_EQ(picture.nchannels(), 4) << extension;
        if (std::string(extension) == "exr") {
            picture = OIIO::ImageBufAlgo::colorconvert(picture, "linear", "sRGB", true);
        }
        float texel[4];
        picture.getpixel(sky[0], sky[1], texel);
        EXPECT_EQ(texel[3], 0.0f) << extension;
        picture.getpixel(floor[0], floor[1], texel);
        EXPECT_EQ(texel[3], 1.0f) << extension;
        float reference[3];
        shown.getpixel(floor[0], floor[1], reference);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(texel[c], reference[c], 1.0f / 255.0f) << extension << " channel " << c;
        }
    }

    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"-o", (dir / "no.jpg").string()},
          std::vector<std::string>{"--seeds", "1-2", "-o", (dir / "sheet.png").string()}}) {
        std::vector<std::string> args = {"render", "--alpha"};
        args.insert(args.end(), refused.begin(), refused.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << refused[1];
        ASSERT_EQ(run.errLines.size(), 1u) << refused[1];
        EXPECT_NE(run.errLines[0].find("--alpha"), std::string::npos) << run.errLines[0];
    }
    EXPECT_FALSE(fs::exists(dir / "no.jpg"));
    EXPECT_FALSE(fs::exists(dir / "sheet.png"));
}

} // namespace
