// The default perspective render of the sample textures, small, against a
// committed reference picture: the camera, the lamp, the bump, the edges,
// the filtering, the picks and the tints all at once.
//
// Thresholds, as idiff takes them: a pixel fails beyond 0.006 (1.5 steps of
// 8 bits) in any channel; at most 0.1 % of the pixels may fail; none may be
// more than 0.05 apart. The render is the same to the bit in every build of
// one machine (ci and asan, 1 thread or several); the thresholds leave room
// for a rounding step of another image library version's filtering and
// nothing that changes how the picture looks. A failure writes the render and
// its difference from the reference, ten times brightened, into the build
// folder (golden/), so that a reader can look.
//
// To renew the reference on purpose, after a change meant to alter the
// picture, look at the new render, then:
//
//   QUILTRA_RENEW_GOLDEN=1 build/ci/bin/tools_tests --gtest_filter='GoldenImage.*'
//
// which writes it over tests/tools/golden/ (and skips the comparison); commit
// it with the change.
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

constexpr float kPixelFails = 0.006f;
constexpr double kFailingShare = 0.001;
constexpr double kHardFail = 0.05;

class GoldenImage : public ToolTest {};

TEST_F(GoldenImage, TheDefaultSceneInPerspectiveLooksAsItDid) {
    const std::string name = "default-scene-planks.png";
    const fs::path reference = fs::path(QUILTRA_GOLDEN_DIR) / name;
    const fs::path out = dir / name;
    const ToolRun run =
        runTool({"render", "--rnd-gamma", "0.2", "--rnd-hue", "15", "--rnd-sat", "10", "--size",
                 "160x120", "--threads", "2", "-o", out.string(), "--quiet"});
    ASSERT_EQ(run.status, 0) << (run.errLines.empty() ? "" : run.errLines[0]);

    if (const char* renew = std::getenv("QUILTRA_RENEW_GOLDEN"); renew && *renew == '1') {
        fs::copy_file(out, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "renewed " << reference;
    }
    ASSERT_TRUE(fs::exists(reference)) << reference << " is missing";
    const OIIO::ImageBuf rendered = readImage(out);
    const OIIO::ImageBuf expected = readImage(reference);
    ASSERT_EQ(rendered.spec().width, expected.spec().width);
    ASSERT_EQ(rendered.spec().height, expected.spec().height);
    const auto compared = OIIO::ImageBufAlgo::compare(rendered, expected, kPixelFails, kPixelFails);
    const double pixels = static_cast<double>(rendered.spec().width) * rendered.spec().height;
    const double failing = static_cast<double>(compared.nfail) / pixels;
    const bool passed = failing <= kFailingShare && compared.maxerror <= kHardFail;
    if (!passed) {
        const fs::path kept = fs::path(QUILTRA_BUILD_DIR) / "golden";
        fs::create_directories(kept);
        fs::copy_file(out, kept / name, fs::copy_options::overwrite_existing);
        OIIO::ImageBuf difference = OIIO::ImageBufAlgo::absdiff(rendered, expected);
        difference = OIIO::ImageBufAlgo::mul(difference, 10.0f);
        difference.write((kept / ("difference-" + std::string(name))).string());
        ADD_FAILURE() << name << ": " << 100.0 * failing << " % of the pixels beyond "
                      << kPixelFails << ", at most " << compared.maxerror << " apart at "
                      << compared.maxx << "," << compared.maxy << "; the render and the "
                      << "difference are in " << kept;
    }
}

} // namespace
