// The live editor's preview against the full render, in one run: after a
// change of a map value only the shading runs again, on the picture's kept
// geometry. Targets, for 640x480 in perspective on two cores: the picture
// again in at most 100 ms, the coarse picture in at most 30 ms.
#include "host/IParamBlock2.h"
#include "host/Texmap.h"
#include "tools/quiltra/images/ImageFolder.h"
#include "tools/quiltra/plugin/MapPicks.h"
#include "tools/quiltra/plugin/MapTable.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/preview/PreviewSession.h"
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
    PreviewSettings settings;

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
        if (!imageFilesIn(sampleTexturesFolder(), settings.images, error) ||
            settings.images.empty()) {
            std::fprintf(stderr, "preview_bench: no sample textures in %s\n",
                         sampleTexturesFolder().c_str());
            std::exit(1);
        }
        settings.parameters = {{"rnd-gamma", "0.2"}, {"rnd-hue", "15"}, {"rnd-sat", "10"}};
    }
};

// A change of a map value each time: "Random (+/-)" of hue, 10 to 29.
void changeHue(PreviewSettings& settings, int i) {
    settings.parameters[1].second = std::to_string(10 + i % 20);
}

// The render command's path: the map made, its table filled, and the
// picture rendered whole, geometry and shading.
void BM_FullRender(benchmark::State& state) {
    Editor& editor = Editor::Get();
    const TileScene scene(SceneKind::planks);
    const SceneStage stage = stageOf(scene);
    const PerspectiveCamera camera(stage, 640, 480);
    const SceneLight light(stage, scene);
    ProgressBar progress("", 480, true);
    int i = 0;
    for (auto _ : state) {
        Texmap* map = editor.plugin->NewMap();
        fillTable(*map, editor.settings.images, 0);
        IParamBlock2& block = *map->GetParamBlock(0);
        std::string ignored;
        editor.parameters->SetText(block, 0, "rnd-by", "object", ignored);
        editor.parameters->SetText(block, 0, "rnd-hue", std::to_string(10 + i++ % 20), ignored);
        Interval valid = FOREVER;
        map->Update(0, valid);
        RenderJob job;
        job.scene = &scene;
        job.map = map;
        job.camera = &camera;
        job.light = &light;
        job.spans.assign(scene.Tiles().size(), ImageSpan{1.0f, 1.0f});
        job.bumpDepth = 0.004f;
        job.width = 640;
        job.height = 480;
        map->RenderBegin(0, 0);
        benchmark::DoNotOptimize(renderPicture(job, kThreads, progress));
        map->RenderEnd(0);
        map->DeleteMe();
    }
}

void previewAfterAChange(benchmark::State& state, bool coarse) {
    Editor& editor = Editor::Get();
    PreviewSession session(*editor.plugin, *editor.parameters, kThreads);
    PreviewSettings settings = editor.settings;
    // The first picture reads the images and works out the geometry.
    session.Render(settings, coarse, [] { return false; });
    int i = 0;
    for (auto _ : state) {
        changeHue(settings, i++);
        benchmark::DoNotOptimize(session.Render(settings, coarse, [] { return false; }));
    }
}

void BM_PreviewAfterAChange(benchmark::State& state) {
    previewAfterAChange(state, false);
}

void BM_CoarsePreviewAfterAChange(benchmark::State& state) {
    previewAfterAChange(state, true);
}

} // namespace

BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CoarsePreviewAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
