#include "tools/quiltra/scene/SceneStage.h"

#include "tools/quiltra/scene/TileScene.h"

namespace {
// Eye height of someone standing, in scene units (metres).
constexpr float kStandingEye = 1.6f;
} // namespace

SceneStage stageOf(const TileScene& scene) {
    const float w = scene.Width();
    const float h = scene.Height();
    SceneStage stage;
    if (scene.Kind() == SceneKind::bricks) {
        // Standing before the wall, off its left end, looking level along it:
        // its upright edges stay upright. The light comes from high on the
        // right and close along the wall, so that it grazes the bricks.
        stage.eye = Point3(0.05f * w, kStandingEye, 0.7f * w);
        stage.target = Point3(0.6f * w, kStandingEye, 0.0f);
        stage.up = Point3(0.0f, 1.0f, 0.0f);
        stage.lamp = Point3(1.5f * w, 2.0f * h, 1.2f);
        stage.framed = {Point3(w, 0.0f, 0.0f), Point3(w, h, 0.0f), Point3(0.2f * w, 0.1f * h, 0.0f),
                        Point3(0.2f * w, 0.9f * h, 0.0f), Point3(0.03f * w, kStandingEye, 0.0f)};
        return stage;
    }
    // Standing before the floor's near edge, looking down across it. The
    // light comes low from beyond its far left corner, so that it grazes the
    // floor toward the viewer.
    stage.eye = Point3(0.5f * w, -0.25f * h, kStandingEye);
    stage.target = Point3(0.5f * w, 0.6f * h, 0.0f);
    stage.up = Point3(0.0f, 0.0f, 1.0f);
    stage.lamp = Point3(-0.5f * w, 2.0f * h, 2.0f);
    stage.framed = {Point3(0.0f, h, 0.0f), Point3(w, h, 0.0f), Point3(0.5f * w, 0.08f * h, 0.0f)};
    return stage;
}
