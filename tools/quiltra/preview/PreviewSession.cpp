#include "tools/quiltra/preview/PreviewSession.h"

#include "host/DialogManager.h"
#include "host/IParamBlock2.h"
#include "host/ParamMap2.h"
#include "host/Texmap.h"
#include "resources/ResourceIds.h"
#include "tools/quiltra/plugin/MapTable.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/preview/ShadingPass.h"
#include "tools/quiltra/render/ContactSheet.h"
#include "tools/quiltra/render/LabelFont.h"
#include "tools/quiltra/scene/Camera.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/SceneStage.h"

#include <algorithm>
#include <tuple>

namespace {

// The relief the map's bump stands for between black and white, as render
// takes it unless told.
constexpr double kDefaultBump = 0.004;
constexpr const char* kKeyParameter = "rnd-by";
constexpr const char* kSeedParameter = "seed";
// The coarse picture's pixels, each way, per pixel of the full one.
constexpr int kCoarseness = 4;

TimeValue timeOf(const PreviewSettings& settings) {
    return settings.frame * GetTicksPerFrame();
}

} // namespace

bool PreviewSession::Key::operator<(const Key& other) const {
    return std::tie(scene, flat, width, height) <
           std::tie(other.scene, other.flat, other.width, other.height);
}

PreviewSession::PreviewSession(const PluginSession& p, const MapParameters& m, int threadCount)
    : plugin(p), parameters(m), threads(threadCount) {
    if (Texmap* fresh = plugin.NewMap()) {
        for (const std::string& name : parameters.Names()) {
            defaults.emplace_back(name, parameters.Text(*fresh->GetParamBlock(0), 0, name));
        }
        fresh->DeleteMe();
    }
}

PreviewSession::~PreviewSession() {
    if (map) {
        map->DeleteMe();
    }
}

TileKey PreviewSession::keyOf(const PreviewSettings& settings) const {
    for (const auto& [name, text] : settings.parameters) {
        if (name == kKeyParameter) {
            if (const auto key = parseTileKey(text)) {
                return *key;
            }
        }
    }
    return TileScene(settings.scene).DefaultKey();
}

// The map as the settings make it: its table refilled when the images
// changed, every value set, and updated.
void PreviewSession::prepare(const PreviewSettings& settings) {
    const TimeValue t = timeOf(settings);
    if (!map || settings.images != images) {
        if (map) {
            map->DeleteMe();
        }
        map = plugin.NewMap();
        if (!map) {
            return;
        }
        fillTable(*map, settings.images, t);
        ++tableGeneration;
        images = settings.images;
        table = tableFiles(*map, t);
    }
    IParamBlock2& block = *map->GetParamBlock(0);
    std::string ignored; // the settings were checked as they came
    std::string stamp = std::to_string(tableGeneration) + " " + std::to_string(settings.frame) +
                        " " + std::to_string(settings.imageSize.value_or(0.0));
    for (const auto& [name, text] : defaults) {
        const auto given = std::find_if(settings.parameters.begin(), settings.parameters.end(),
                                        [&](const auto& p) { return p.first == name; });
        const std::string value = given != settings.parameters.end() ? given->second
                                  : name == kKeyParameter            ? tileKeyName(keyOf(settings))
                                                                     : text;
        parameters.SetText(block, t, name, value, ignored);
        if (name == "filtering" || name == "blur") {
            stamp += " " + value;
        }
    }
    Interval valid = FOREVER;
    map->Update(t, valid);
    if (stamp != memoStamp) {
        memoStamp = stamp;
        for (auto& [key, kept] : pictures) {
            kept.memo.assign(kept.memo.size(), SubMapMemo());
        }
    }
}

PreviewSession::KeptPicture& PreviewSession::pictureFor(const PreviewSettings& settings, int width,
                                                        int height) {
    const Key key{settings.scene, settings.flat, width, height};
    KeptPicture& kept = pictures[key];
    if (!kept.geometry) {
        const TileScene scene(settings.scene);
        if (settings.flat) {
            const OrthographicCamera camera(scene, width, height);
            kept.geometry =
                std::make_unique<PictureGeometry>(scene, camera, false, width, height, threads);
        } else {
            const PerspectiveCamera camera(stageOf(scene), width, height);
            kept.geometry =
                std::make_unique<PictureGeometry>(scene, camera, true, width, height, threads);
        }
        kept.memo.assign(kept.geometry->SampleCount(), SubMapMemo());
    }
    return kept;
}

// How each tile's image lies on it: the image's width across, and as high
// as its shape makes it; square where it cannot be read.
std::vector<ImageSpan> PreviewSession::spansFor(const PreviewSettings& settings,
                                                const TileScene& scene, TileKey key) {
    const float imageWidth = static_cast<float>(
        settings.imageSize ? *settings.imageSize : static_cast<double>(scene.DefaultImageWidth()));
    const KeyPicker picker(*map->GetParamBlock(0), timeOf(settings),
                           static_cast<int>(table.size()));
    std::vector<ImageSpan> spans;
    for (const SceneTile& tile : scene.Tiles()) {
        ImageSpan span{imageWidth, imageWidth};
        const int pick = picker.For(tile.KeyBy(key)).pick;
        if (pick >= 0) {
            const std::string& file = table[static_cast<std::size_t>(pick)];
            auto known = shapes.find(file);
            if (known == shapes.end()) {
                known = shapes.emplace(file, readImageShape(file)).first;
            }
            if (const auto& shape = known->second) {
                span.height = imageWidth * static_cast<float>(shape->height) /
                              static_cast<float>(shape->width);
            }
        }
        spans.push_back(span);
    }
    return spans;
}

std::optional<std::vector<float>> PreviewSession::shade(const PreviewSettings& settings, int width,
                                                        int height,
                                                        const std::function<bool()>& stop) {
    KeptPicture& kept = pictureFor(settings, width, height);
    const TileScene scene(settings.scene);
    std::optional<SceneLight> light;
    if (!settings.flat) {
        light.emplace(stageOf(scene), scene);
    }
    ShadingInputs inputs;
    inputs.scene = &scene;
    inputs.map = map;
    inputs.light = light ? &*light : nullptr;
    inputs.spans = spansFor(settings, scene, keyOf(settings));
    inputs.bumpDepth = static_cast<float>(settings.bump.value_or(kDefaultBump));
    inputs.memo = &kept.memo;
    const TimeValue t = timeOf(settings);
    map->RenderBegin(t, 0);
    auto pixels = shadePicture(*kept.geometry, inputs, threads, stop);
    map->RenderEnd(t);
    return pixels;
}

std::optional<PreviewPicture> PreviewSession::Render(const PreviewSettings& settings, bool coarse,
                                                     const std::function<bool()>& stop) {
    prepare(settings);
    if (!map) {
        return std::nullopt;
    }
    PreviewPicture picture;
    picture.width = coarse ? std::max(1, settings.width / kCoarseness) : settings.width;
    picture.height = coarse ? std::max(1, settings.height / kCoarseness) : settings.height;
    auto pixels = shade(settings, picture.width, picture.height, stop);
    if (!pixels) {
        return std::nullopt;
    }
    picture.pixels = std::move(*pixels);
    return picture;
}

std::optional<TileReport> PreviewSession::TileAt(const PreviewSettings& settings, int x, int y) {
    if (x < 0 || y < 0 || x >= settings.width || y >= settings.height) {
        return std::nullopt;
    }
    prepare(settings);
    if (!map) {
        return std::nullopt;
    }
    const int shown =
        pictureFor(settings, settings.width, settings.height).geometry->ShownAtCentre(x, y);
    if (shown < 0) {
        return std::nullopt;
    }
    const TileScene scene(settings.scene);
    TileReport report;
    const SceneTile& tile = scene.Tiles()[static_cast<std::size_t>(shown)];
    const KeyPicker picker(*map->GetParamBlock(0), timeOf(settings),
                           static_cast<int>(table.size()));
    report.pick = picker.For(tile.KeyBy(keyOf(settings)));
    report.file = report.pick.pick >= 0 ? table[static_cast<std::size_t>(report.pick.pick)] : "";
    report.tile = tile;
    return report;
}

std::optional<SeedSheet> PreviewSession::Sheet(const PreviewSettings& settings,
                                               const std::vector<std::uint32_t>& seeds,
                                               int cellWidth, const std::function<bool()>& stop) {
    prepare(settings);
    if (!map || seeds.empty()) {
        return std::nullopt;
    }
    SeedSheet sheet;
    sheet.seeds = seeds;
    sheet.cellWidth = cellWidth;
    sheet.cellHeight = std::max(1, cellWidth * settings.height / settings.width);
    const ContactSheet layout(static_cast<int>(seeds.size()), sheet.cellWidth, sheet.cellHeight);
    sheet.gap = 4;
    sheet.columns = (layout.Width() - sheet.gap) / (sheet.cellWidth + sheet.gap);
    sheet.picture.width = layout.Width();
    sheet.picture.height = layout.Height();
    sheet.picture.pixels = layout.Blank();
    PreviewSettings each = settings;
    each.parameters.erase(std::remove_if(each.parameters.begin(), each.parameters.end(),
                                         [](const auto& p) { return p.first == kSeedParameter; }),
                          each.parameters.end());
    each.parameters.emplace_back(kSeedParameter, "");
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        each.parameters.back().second = std::to_string(seeds[i]);
        prepare(each);
        auto pixels = shade(each, sheet.cellWidth, sheet.cellHeight, stop);
        if (!pixels) {
            return std::nullopt;
        }
        const std::string label = "seed " + std::to_string(seeds[i]);
        const int scale = std::max(1, sheet.cellHeight / 120);
        drawLabel(*pixels, sheet.cellWidth, sheet.cellHeight, scale * 3, scale * 3, label, scale);
        layout.Place(sheet.picture.pixels, static_cast<int>(i), *pixels);
    }
    return sheet;
}

RenderSettings PreviewSession::ToSave(const PreviewSettings& settings) {
    prepare(settings);
    RenderSettings saved;
    saved.scene = sceneName(settings.scene);
    saved.view = settings.flat ? "flat" : "perspective";
    saved.size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
    saved.frame = settings.frame;
    saved.imageSize = settings.imageSize;
    saved.bump = settings.bump.value_or(kDefaultBump);
    saved.images = settings.images;
    for (const auto& [name, text] : defaults) {
        saved.parameters.emplace_back(
            name, map ? parameters.Text(*map->GetParamBlock(0), timeOf(settings), name) : text);
    }
    return saved;
}

void PreviewSession::ReloadFiles() {
    shapes.clear();
    ++tableGeneration;
    if (!map) {
        return;
    }
    IMtlParams editor;
    ParamDlg* dialog = map->CreateParamDlg(nullptr, &editor);
    auto* rollouts = static_cast<IAutoMParamDlg*>(dialog);
    if (rollouts && rollouts->NumDlgs() > 0) {
        SendMessageA(rollouts->GetMap(0)->GetHWnd(), WM_COMMAND,
                     MAKEWPARAM(IDC_RELOAD_FILES, BN_CLICKED), 0);
    }
    if (dialog) {
        dialog->DeleteThis();
    }
}
