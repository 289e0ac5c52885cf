// The line a finished render prints.
#include "tools/quiltra/reports/RenderSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderSummary, SaysWhatThePictureShows) {
    PictureSummary s;
    s.output = "preview.png";
    s.size = {640, 480};
    s.scene = SceneKind::planks;
    s.key = kRandomizeByObject;
    s.imagesShown = 6;
    s.imagesGiven = 6;
    s.tilesShown = 42;
    EXPECT_EQ(summaryLine(s),
              "preview.png: 640x480, planks keyed by object: 6 distinct images of 6 on 42 tiles");
    s.imagesShown = 1;
    // A non-zero unreadableShown adds a clause that counts the images shown black, after the tile
    // count.
    s.unreadableShown = 2;
    EXPECT_EQ(summaryLine(s), "preview.png: 640x480, planks keyed by object: 1 distinct image "
                              "of 6 on 42 tiles, 2 more unreadable and shown black");
}

// Where one key stands for every tile, the line says so, and names what the
// scene's tiles differ by.
TEST(RenderSummary, NamesTheKeyThatVariesWhereTheChosenOneDoesNot) {
    const struct {
        SceneKind scene;
        RandomizeBy key;
        const char* told;
    } cases[] = {
        {SceneKind::planks, kRandomizeByMaterial,
         "(every tile has the same material; the boards differ by object)"},
        {SceneKind::bricks, kRandomizeByObject,
         "(every tile has the same object; the bricks differ by face)"},
        {SceneKind::grid, kRandomizeByObject,
         "(every tile has the same object; the squares differ by material)"},
    };
    for (const auto& c : cases) {
        PictureSummary s;
        s.output = "p.png";
        s.size = {32, 24};
        s.scene = c.scene;
        s.key = c.key;
        s.imagesShown = 1;
        s.imagesGiven = 3;
        s.tilesShown = 20;
        // With oneKey set, the line ends with a parenthesis that names what the scene's tiles do
        // differ by. For example, bricks keyed by object are told that they differ by face.
        s.oneKey = true;
        const std::string line = summaryLine(s);
        // Only the tail is compared, so the wording before it is left to the test above.
        EXPECT_EQ(line.substr(line.size() - std::string(c.told).size()), c.told) << line;
    }
}

TEST(RenderSummary, SheetsAndPlainBitmaps) {
    // A sheet gives its own size, then the count and size of the pictures on it, then its seeds
    // separated by commas.
    EXPECT_EQ(sheetSummaryLine("s.png", {1300, 980}, {320, 240}, SceneKind::grid,
                               kRandomizeByMaterial, {1, 2, 3}),
              "s.png: 1300x980, a sheet of 3 pictures of 320x240, grid keyed by material, seeds "
              "1, 2, 3");
    // A plain bitmap names its single source file; a count of 1 gives "tile" in the singular.
    EXPECT_EQ(plainBitmapSummaryLine("p.png", {64, 48}, SceneKind::bricks, "/t/a.png", 1),
              "p.png: 64x48, bricks: a plain bitmap of /t/a.png on 1 tile");
}

} // namespace
