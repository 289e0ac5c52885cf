// The live editor's preview against the full render, in one run: after a
// change of a map value only the shading runs again, on the picture's kept
// geometry, with each sample's bitmap results kept where its pick stays.
// Targets, for 640x480 in perspective on two cores: the picture again in at
// most 100 ms, the coarse picture in at most 30 ms.
#include "imtl.h"
#include "tools/quiltra/images/ImageList.h"
#include "tools/quiltra/plugin/KeyChoice.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/plugin/ToolFolder.h"
#include "tools/quiltra/preview/PreviewSession.h"
#include "tools/quiltra/render/ImageSpans.h"
#include "tools/quiltra/render/SceneRenderer.h"
#include "tools/quiltra/reports/ProgressBar.h"
#include "tools/quiltra/scene/Camera.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/settings/MapParameters.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kThreads = 2;

// The plug-in, its parameters and the sample textures, loaded once.
struct Editor {
    std::unique_ptr<PluginSession> plugin;
    std::unique_ptr<MapParameters> parameters;
    PictureSettings settings;

    static Editor& Get() {
        static Editor editor;
        return editor;
    }

  private:
    Editor() {
        std::string error;
        plugin = PluginSession::Open(error);
        if (!plugin) {
            std::fprintf(stderr, "preview_bench: %s\n", error.c_str());
            std::exit(1);
        }
        parameters = std::make_unique<MapParameters>(plugin->MapClass());
        ImageSources sources;
        sources.folders.push_back(sampleTexturesFolder());
        ImageList list;
        if (!gatherImages(sources, list, error)) {
            std::fprintf(stderr, "preview_bench: %s\n", error.c_str());
            std::exit(1);
        }
        settings.images = list.images;
        settings.Set("rnd-gamma", "0.2");
        settings.Set("rnd-hue", "15");
        settings.Set("rnd-sat", "10");
    }
};

// The render command's path: the map made and its table filled, then the
// picture rendered whole, its geometry worked out and shaded row by row.
void BM_FullRender(benchmark::State& state) {
    Editor& editor = Editor::Get();
    const TileScene scene(SceneKind::planks);
    const SceneStage stage = stageOf(scene);
    const PerspectiveCamera camera(stage, 640, 480);
    const SceneLight light(stage, scene);
    const PictureFrame frame{&scene, &camera, 640, 480, true};
    ProgressBar progress("", 480, true);
    const RandomizeBy key = sceneEntry(SceneKind::planks).key;
    int i = 0;
    for (auto _ : state) {
        PictureSettings settings = editor.settings;
        settings.Set("rnd-hue", std::to_string(10 + i++ % 20));
        const auto picture =
            PictureMap::Make(*editor.plugin, *editor.parameters, settings, *settings.images, &key);
        std::vector<std::string> fileOfTile;
        for (const SceneTile& tile : scene.Tiles()) {
            fileOfTile.push_back(choiceOfTile(*picture, tile).file);
        }
        ImageSpans spans(settings.ImageSize());
        PictureShading shading;
        shading.scene = &scene;
        shading.map = &picture->Map();
        shading.spans = spans.Of(fileOfTile);
        shading.light = &light;
        shading.bumpDepth = settings.Bump();
        picture->Map().RenderBegin(0, 0);
        benchmark::DoNotOptimize(renderPicture(frame, shading, kThreads, progress));
        picture->Map().RenderEnd(0);
    }
}

// The preview again after a change of name's value, through values 10 to 29.
void previewAfterAChange(benchmark::State& state, const char* name, bool coarse) {
    Editor& editor = Editor::Get();
    PreviewSession session(*editor.plugin, *editor.parameters, kThreads);
    PictureSettings settings = editor.settings;
    // The first picture reads the images and works out the geometry.
    session.Render(settings, coarse, [] { return false; });
    int i = 0;
    for (auto _ : state) {
        settings.Set(name, std::to_string(10 + i++ % 20));
        benchmark::DoNotOptimize(session.Render(settings, coarse, [] { return false; }));
    }
}

// A tint value: every sample keeps its pick, and so its bitmap results.
void BM_PreviewAfterATintChange(benchmark::State& state) {
    previewAfterAChange(state, "rnd-hue", false);
}
void BM_CoarsePreviewAfterATintChange(benchmark::State& state) {
    previewAfterAChange(state, "rnd-hue", true);
}
// The seed: most samples pick another image, which is read there anew.
void BM_PreviewAfterASeedChange(benchmark::State& state) {
    previewAfterAChange(state, "seed", false);
}
void BM_CoarsePreviewAfterASeedChange(benchmark::State& state) {
    previewAfterAChange(state, "seed", true);
}

} // namespace

BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewAfterATintChange)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CoarsePreviewAfterATintChange)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_PreviewAfterASeedChange)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CoarsePreviewAfterASeedChange)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
