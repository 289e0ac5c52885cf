// How the cameras frame a scene for pictures of every shape.
#include "tools/quiltra/scene/Camera.h"

#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/scene/TileScene.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The share of the picture's pixel centres that see the scene.
double sceneShare(const PictureCamera& camera, const TileScene& scene, int width, int height) {
    int seen = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto at = camera.At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            seen += at && scene.Contains(at->x, at->y);
        }
    }
    return static_cast<double>(seen) / (static_cast<double>(width) * height);
}

// The perspective stages are framed for 4:3; a picture of another shape
// shows the middle of the 4:3 picture around it, so that the scene fills it
// at least as the 4:3 picture is filled: a tall picture is no band of floor
// between dark bars.
TEST(PerspectiveCamera, TheSceneFillsPicturesOfEveryShapeAsItFillsFourByThree) {
    const struct {
        int width, height;
    } shapes[] = {{300, 600}, {200, 600}, {480, 480}, {900, 300}, {1600, 300}};
    for (const SceneEntry& entry : scenes()) {
        const TileScene scene(entry.kind);
        const SceneStage stage = stageOf(scene);
        const double fourByThree = sceneShare(PerspectiveCamera(stage, 320, 240), scene, 320, 240);
        EXPECT_GT(fourByThree, 0.8) << entry.name;
        for (const auto& shape : shapes) {
            const double share = sceneShare(PerspectiveCamera(stage, shape.width, shape.height),
                                            scene, shape.width, shape.height);
            EXPECT_GE(share, fourByThree - 0.02)
                << entry.name << " at " << shape.width << "x" << shape.height;
        }
    }
}

// Every picture of a shape shows the same part of the scene whatever its
// size: a point of the scene lies at the same fraction of the picture.
TEST(PerspectiveCamera, ThePictureScalesWithItsSize) {
    const TileScene scene(SceneKind::bricks);
    const SceneStage stage = stageOf(scene);
    const PerspectiveCamera small(stage, 160, 120);
    const PerspectiveCamera large(stage, 1600, 1200);
    for (const SceneTile& tile : scene.Tiles()) {
        const auto a = small.PictureOf(tile.left, tile.bottom);
        const auto b = large.PictureOf(tile.left, tile.bottom);
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(a->x * 10.0f, b->x, 0.01f);
        EXPECT_NEAR(a->y * 10.0f, b->y, 0.01f);
    }
}

// At and PictureOf are each other's inverse, and At gives the change of the
// scene point from one pixel to the next.
TEST(Cameras, PointsGoThereAndBackAndTheirChangeIsTheNextPixels) {
    const TileScene scene(SceneKind::planks);
    const PerspectiveCamera perspective(stageOf(scene), 640, 480);
    const OrthographicCamera flat(scene, 640, 480);
    for (const PictureCamera* camera : {static_cast<const PictureCamera*>(&perspective),
                                        static_cast<const PictureCamera*>(&flat)}) {
        for (const float px : {100.5f, 320.5f, 600.5f}) {
            for (const float py : {200.5f, 300.5f, 470.5f}) {
                const auto at = camera->At(px, py);
                ASSERT_TRUE(at);
                const auto back = camera->PictureOf(at->x, at->y);
                ASSERT_TRUE(back);
                EXPECT_NEAR(back->x, px, 0.01f);
                EXPECT_NEAR(back->y, py, 0.01f);
                const auto right = camera->At(px + 1.0f, py);
                const auto down = camera->At(px, py + 1.0f);
                const float tolerance = 0.02f * std::abs(at->dxAlongX) + 1e-5f;
                EXPECT_NEAR(right->x - at->x, at->dxAlongX, tolerance);
                EXPECT_NEAR(down->y - at->y, at->dyAlongY, 0.02f * std::abs(at->dyAlongY) + 1e-5f);
            }
        }
    }
}

// The flat view shows the whole scene, centred, in every shape.
TEST(OrthographicCamera, TheWholeSceneShowsCentredInEveryShape) {
    const TileScene scene(SceneKind::grid);
    for (const auto& [w, h] : {std::pair{640, 480}, {300, 600}, {1000, 200}}) {
        const OrthographicCamera camera(scene, w, h);
        const auto low = camera.PictureOf(0.0f, 0.0f);
        const auto high = camera.PictureOf(scene.Width(), scene.Height());
        EXPECT_GE(low->x, -0.01f);
        EXPECT_LE(low->y, h + 0.01f);
        EXPECT_LE(high->x, w + 0.01f);
        EXPECT_GE(high->y, -0.01f);
        EXPECT_NEAR(low->x + high->x, static_cast<float>(w), 0.01f) << "centred across";
        EXPECT_NEAR(low->y + high->y, static_cast<float>(h), 0.01f) << "centred up";
    }
}

} // namespace
