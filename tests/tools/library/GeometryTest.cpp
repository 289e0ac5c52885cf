// The geometry pass: what each pixel shows, and how its samples share it.
#include "tools/quiltra/render/PictureGeometry.h"
#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/scene/TileScene.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

struct Counts {
    int pixels = 0, wholePixels = 0, edgePixels = 0;
};

// Walks every row of the frame, checking that each pixel's samples share it
// whole; the numbers of whole and edge pixels.
Counts walk(const PictureFrame& frame, std::vector<bool>& shown) {
    GeometryPass pass(frame);
    RowGeometry row;
    Counts counts;
    for (int y = 0; y < frame.height; ++y) {
        pass.Row(y, row);
        EXPECT_EQ(row.firsts.size(), static_cast<std::size_t>(frame.width) + 1);
        for (int x = 0; x < frame.width; ++x) {
            const int first = row.firsts[static_cast<std::size_t>(x)];
            const int last = row.firsts[static_cast<std::size_t>(x) + 1];
            EXPECT_LT(first, last) << "pixel " << x << ", " << y;
            float weights = 0.0f;
            for (int i = first; i < last; ++i) {
                const GeometrySample& s = row.samples[static_cast<std::size_t>(i)];
                EXPECT_GE(s.shown, kBackgroundShown);
                EXPECT_LT(s.shown, static_cast<int>(frame.scene->Tiles().size()));
                weights += s.weight;
            }
            // Counts of 16 samples: sixteenths add up exactly.
            EXPECT_EQ(weights, 1.0f) << "pixel " << x << ", " << y;
            ++counts.pixels;
            (last - first == 1 ? counts.wholePixels : counts.edgePixels) += 1;
        }
        markTilesShown(row, shown);
    }
    return counts;
}

TEST(GeometryPass, UnlitPicturesTakeOneSampleAtEachPixelsCentre) {
    const TileScene scene(SceneKind::grid);
    const OrthographicCamera camera(scene, 64, 48);
    const PictureFrame frame{&scene, &camera, 64, 48, false};
    std::vector<bool> shown(scene.Tiles().size(), false);
    const Counts counts = walk(frame, shown);
    EXPECT_EQ(counts.wholePixels, counts.pixels);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 48) << "every square of the grid";

    GeometryPass pass(frame);
    RowGeometry row;
    pass.Row(20, row);
    const auto at = camera.At(10.5f, 20.5f);
    EXPECT_EQ(row.samples[10].at.x, at->x);
    EXPECT_EQ(row.samples[10].at.y, at->y);
}

// Lit pictures sample edges 4 by 4: a pixel on one tile is one sample at its
// centre, a pixel across a joint several, weighted by their share.
TEST(GeometryPass, LitPicturesSampleOnlyTheirEdgesFinely) {
    for (const SceneEntry& entry : scenes()) {
        const TileScene scene(entry.kind);
        const PerspectiveCamera camera(stageOf(scene), 160, 120);
        const PictureFrame frame{&scene, &camera, 160, 120, true};
        std::vector<bool> shown(scene.Tiles().size(), false);
        const Counts counts = walk(frame, shown);
        EXPECT_GT(counts.wholePixels, counts.pixels / 2) << entry.name;
        EXPECT_GT(counts.edgePixels, counts.pixels / 20) << entry.name;
        EXPECT_GT(std::count(shown.begin(), shown.end(), true), 20) << entry.name;
    }
}

} // namespace
