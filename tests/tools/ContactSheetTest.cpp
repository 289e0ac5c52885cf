// quiltra render --seeds: the same scene under several seeds, side by side,
// each picture labelled with its seed.
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <string>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

// Gives an empty string when nothing was written to stderr, so an assertion's message never reads
// past an empty list.
std::string firstLine(const ToolRun& run) {
    return run.errLines.empty() ? std::string() : run.errLines[0];
}

class ContactSheet : public ToolTest {};

// Pictures of 96x72 in rows of two with 4 pixels around each: each picture
// is the render under its seed (the first and the last are rendered alone to
// compare), but for the label in its top left corner, white on a darkened box
// and different for every seed.
TEST_F(ContactSheet, EachPictureIsTheRenderUnderItsSeedLabelled) {
    // Four seeds fill two rows of two, and the sheet is then 2*(96+4)+4 = 204 wide and 2*(72+4)+4
    // = 156 high.
    const std::vector<std::string> seeds = {"3", "7", "11", "20"};
    const fs::path sheetFile = dir / "sheet.png";
    const std::vector<std::string> look = {"--scene", "bricks", "--rnd-hue",
                                           "40",      "--size", "96x72"};
    std::vector<std::string> args = {"render", "--seeds", "3,7,11,20", "-o", sheetFile.string()};
    args.insert(args.end(), look.begin(), look.end());
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << firstLine(run);
    EXPECT_EQ(run.out, sheetFile.string() +
                           ": 204x156, a sheet of 4 pictures of 96x72, bricks keyed by face, "
                           "seeds 3, 7, 11, 20\n");
    const OIIO::ImageBuf sheet = readImage(sheetFile);
    ASSERT_EQ(sheet.spec().width, 2 * (96 + 4) + 4);
    ASSERT_EQ(sheet.spec().height, 2 * (72 + 4) + 4);

    // Where the label may lie: well clear of it, the picture is untouched.
    constexpr int kLabelRight = 48;
    constexpr int kLabelBottom = 18;
    std::vector<OIIO::ImageBuf> labels;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Cells stride by picture plus gap (100 across, 76 down) after a 4-pixel border; seed
        // index 3 sits at left 4+100 = 104, top 4+76 = 80.
        const int left = 4 + static_cast<int>(i % 2) * 100;
        const int top = 4 + static_cast<int>(i / 2) * 76;
        OIIO::ImageBuf cell =
            OIIO::ImageBufAlgo::cut(sheet, OIIO::ROI(left, left + 96, top, top + 72));
        // Counts pure white pixels in the top-left 48x18 corner; more than 20 of them is taken as
        // a label drawn there.
        int white = 0;
        for (int y = 0; y < kLabelBottom; ++y) {
            for (int x = 0; x < kLabelRight; ++x) {
                float a[3];
                cell.getpixel(x, y, a, 3);
                white += a[0] == 1.0f && a[1] == 1.0f && a[2] == 1.0f;
            }
        }
        EXPECT_GT(white, 20) << "seed " << seeds[i] << ": a label";
        // The label corner is kept to compare seeds' labels once all cells are read.
        labels.push_back(OIIO::ImageBufAlgo::cut(cell, OIIO::ROI(0, kLabelRight, 0, kLabelBottom)));
        // Only the first and the last seed (3 and 20) are rendered alone, which keeps the test to
        // three renders.
        if (i != 0 && i + 1 != seeds.size()) {
            continue;
        }
        const fs::path single = dir / ("seed-" + seeds[i] + ".png");
        // The same look as the sheet, but with `--seed`, so the single picture should match its
        // cell.
        args = {"render", "--seed", seeds[i], "-o", single.string(), "--quiet"};
        args.insert(args.end(), look.begin(), look.end());
        ASSERT_EQ(runTool(args).status, 0) << seeds[i];
        const OIIO::ImageBuf alone = readImage(single);
        int differing = 0;
        for (int y = 0; y < 72; ++y) {
            for (int x = 0; x < 96; ++x) {
                float a[3], b[3];
                cell.getpixel(x, y, a, 3);
                alone.getpixel(x, y, b, 3);
                const bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
                // A pixel counts only outside the label corner, since the label is drawn over the
                // render there.
                differing += !same && !(x < kLabelRight && y < kLabelBottom);
            }
        }
        EXPECT_EQ(differing, 0) << "seed " << seeds[i] << " away from its label";
    }
    for (std::size_t i = 1; i < labels.size(); ++i) {
        // With both thresholds 0.5, `nfail` counts pixels more than 0.5 apart; at least one such
        // pixel means the label differs from seed 3's.
        EXPECT_GT(OIIO::ImageBufAlgo::compare(labels[0], labels[i], 0.5f, 0.5f).nfail, 0u)
            << "seeds 3 and " << seeds[i] << " are told apart";
    }
}

TEST_F(ContactSheet, WrongSeedsGetOneLineAndWriteNothing) {
    // The output folder starts empty so that `filesIn` afterwards shows whether any file, partial
    // or whole, was left there.
    fs::create_directories(dir / "out");
    const std::string out = (dir / "out" / "sheet.png").string();
    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--seeds", "0,1"}, "from 1 to 99999"},
        {{"--seeds", "1-101"}, "up to 100 seeds"},
        {{"--seeds", "a,b"}, "--seeds"},
        {{"--seeds", "1,2", "--seed", "5"}, "either --seed or --seeds"},
        {{"--seeds", "1,2", "--save", (dir / "look.json").string()}, "--save"},
        {{"--seeds", "1,2", "--plain-bitmap"}, "--plain-bitmap"},
        {{"--seeds", "1-100", "--size", "2000x2000"}, "more than 16384 pixels a side"},
    };
    for (const auto& c : cases) {
        // Each case is appended to a render that would otherwise write `out`, so a refusal is the
        // only reason nothing is written.
        std::vector<std::string> args = {"render", "-o", out, "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << c.mentions;
        ASSERT_EQ(run.errLines.size(), 1u) << c.mentions;
        EXPECT_NE(run.errLines[0].find(c.mentions), std::string::npos) << run.errLines[0];
    }
    EXPECT_TRUE(filesIn(dir / "out").empty());
    // The `--save` case is refused too, so no settings file may appear.
    EXPECT_FALSE(fs::exists(dir / "look.json"));
}

} // namespace
