/*
 * Serves the tool's preview. It keeps one PictureMap made from the settings, geometry and a memo
 * of sub-map results per sample for each scene, view and size, and image spans for the current
 * image size. Every public call first runs prepare, which remakes or adjusts the map and clears
 * the memos when what they depend on has changed. shade then evaluates the kept geometry with the
 * map, between RenderBegin and RenderEnd. Render, TileAt and Sheet differ in the size they ask for
 * and in what they return.
 */
#include "tools/quiltra/preview/PreviewSession.h"

#include "imtl.h"
#include "iparamm2.h"
#include "resources/ResourceIds.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/preview/SharedWork.h"
#include "tools/quiltra/render/ContactSheet.h"
#include "tools/quiltra/render/LabelFont.h"
#include "tools/quiltra/scene/Camera.h"
#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SceneSettings.h"

#include <algorithm>
#include <atomic>
#include <tuple>

#include <windows.h>

namespace {

// The coarse picture's pixels, each way, per pixel of the full one.
constexpr int kCoarseness = 4;
// The pictures whose geometry is kept at most (the full and coarse
// preview, a sheet's), so that trying sizes does not pile them up.
constexpr std::size_t kKeptPictures = 4;
// The map's parameters that the sub-maps' results depend on.
const char* const kSubMapParameters[] = {"filtering", "blur"};
constexpr TimeValue kPictureTime = 0;

} // namespace

bool PreviewSession::Key::operator<(const Key& other) const {
    // std::tie compares lexicographically, giving Key the ordering the pictures map needs.
    return std::tie(scene, view, width, height) <
           std::tie(other.scene, other.view, other.width, other.height);
}

PreviewSession::PreviewSession(const PluginSession& p, const MapParameters& m, int threadCount)
    : plugin(p), parameters(m), threads(threadCount) {}

PreviewSession::~PreviewSession() = default;

// The map as the settings make it: made again when the images changed, else
// every parameter that differs set, an unset one to a new map's value.
bool PreviewSession::prepare(const PictureSettings& settings) {
    // Unset images count as an empty list.
    const std::vector<std::string> wanted = settings.images.value_or(std::vector<std::string>());
    const RandomizeBy sceneKey = sceneEntry(settings.Scene()).key;
    // The table is filled only when a map is made, so a changed image list means a new map.
    if (!map || wanted != images) {
        // The old map is deleted before the new one is made, so two never exist at once.
        map.reset();
        map = PictureMap::Make(plugin, parameters, settings, wanted, &sceneKey);
        if (!map) {
            return false;
        }
        images = wanted;
        // tableGeneration feeds the memo stamp below, so a new table clears every memo.
        ++tableGeneration;
    } else {
        IParamBlock2& block = *map->Map().GetParamBlock(0);
        for (const Setting& setting : parameters.Settings()) {
            // Precedence: an explicit setting, then the scene's key for kKeyParameter, then the
            // default text. A parameter the settings dropped therefore returns to a new map's
            // value.
            const std::string value = settings.IsSet(setting.name) ? *settings.Value(setting.name)
                                      : setting.name == kKeyParameter ? keyName(sceneKey)
                                                                      : setting.defaultText;
            // Empty values are skipped, and a value equal to the block's current text is not set
            // again, which avoids an update per unchanged parameter.
            if (!value.empty() && value != parameters.Text(block, kPictureTime, setting.name)) {
                map->Set(setting.name, value);
            }
        }
    }
    // Example stamp: generation 3, filtering "1" and blur "0.5" give "3 1 0.5". Any change clears
    // every kept memo but keeps its size.
    std::string stamp = std::to_string(tableGeneration);
    for (const char* name : kSubMapParameters) {
        stamp += " " + parameters.Text(*map->Map().GetParamBlock(0), kPictureTime, name);
    }
    if (stamp != memoStamp) {
        memoStamp = stamp;
        for (auto& [key, kept] : pictures) {
            kept.memo.assign(kept.memo.size(), SubMapMemo());
        }
    }
    // Spans depend on the image size, so a new size rebuilds them.
    if (!spans || spansWidth != settings.ImageSize()) {
        spansWidth = settings.ImageSize();
        spans = std::make_unique<ImageSpans>(spansWidth);
        // The images lie otherwise on the tiles: the sub-maps' results change.
        for (auto& [key, kept] : pictures) {
            kept.memo.assign(kept.memo.size(), SubMapMemo());
        }
    }
    return true;
}

PreviewSession::KeptPicture& PreviewSession::pictureFor(const PictureSettings& settings, int width,
                                                        int height) {
    const View view = settings.ViewOf();
    const Key key{settings.Scene(), view, width, height};
    // A new key arriving when four are already kept clears them all, rather than evicting one.
    if (pictures.count(key) == 0 && pictures.size() >= kKeptPictures) {
        pictures.clear();
    }
    KeptPicture& kept = pictures[key];
    // A camera marks geometry that is already built.
    if (kept.camera) {
        return kept;
    }
    const TileScene scene(key.scene);
    if (view == View::flat) {
        kept.camera = std::make_unique<OrthographicCamera>(scene, width, height);
    } else {
        kept.camera = std::make_unique<PerspectiveCamera>(stageOf(scene), width, height);
    }
    const PictureFrame frame{&scene, kept.camera.get(), width, height, view != View::flat};
    KeptGeometry& geometry = kept.geometry;
    geometry.width = width;
    // Rows are sized before the threads start, so each thread writes only its own slot.
    geometry.rows.resize(static_cast<std::size_t>(height));
    std::atomic<int> nextRow{0};
    runSharedWork(threads, [&] {
        GeometryPass pass(frame);
        for (int y = nextRow++; y < height; y = nextRow++) {
            pass.Row(y, geometry.rows[static_cast<std::size_t>(y)]);
        }
    });
    // Running totals: rows of 10 and 12 samples give starts 0 and 10, and a sampleCount of 22.
    for (const RowGeometry& row : geometry.rows) {
        geometry.rowStarts.push_back(geometry.sampleCount);
        geometry.sampleCount += row.samples.size();
    }
    // One fresh memo per sample, matching the indices shadeKeptGeometry uses.
    kept.memo.assign(geometry.sampleCount, SubMapMemo());
    return kept;
}

std::optional<std::vector<float>> PreviewSession::shade(const PictureSettings& settings, int width,
                                                        int height,
                                                        const std::function<bool()>& stop) {
    KeptPicture& kept = pictureFor(settings, width, height);
    const TileScene scene(settings.Scene());
    std::optional<SceneLight> light;
    if (settings.ViewOf() != View::flat) {
        light.emplace(stageOf(scene), scene);
    }
    std::vector<std::string> fileOfTile;
    // One file per tile, in tile order, for spans->Of.
    for (const SceneTile& tile : scene.Tiles()) {
        fileOfTile.push_back(choiceOfTile(*map, tile).file);
    }
    PictureShading shading;
    shading.scene = &scene;
    shading.map = &map->Map();
    shading.spans = spans->Of(fileOfTile);
    shading.light = light ? &*light : nullptr;
    shading.bumpDepth = settings.Bump();
    // RenderEnd runs even when the shading stopped, because the result is returned only after it.
    map->Map().RenderBegin(kPictureTime, 0);
    auto pixels = shadeKeptGeometry(kept.geometry, shading, kept.memo, threads, stop);
    map->Map().RenderEnd(kPictureTime);
    return pixels;
}

std::optional<PreviewPicture> PreviewSession::Render(const PictureSettings& settings, bool coarse,
                                                     const std::function<bool()>& stop) {
    if (!prepare(settings)) {
        return std::nullopt;
    }
    const PictureSize size = settings.Size();
    PreviewPicture picture;
    // Each side is divided by 4, with 1 as the floor: 1000 by 600 gives 250 by 150. That is a
    // different key, so the coarse and full geometry are both kept.
    picture.width = coarse ? std::max(1, size.width / kCoarseness) : size.width;
    picture.height = coarse ? std::max(1, size.height / kCoarseness) : size.height;
    auto pixels = shade(settings, picture.width, picture.height, stop);
    if (!pixels) {
        return std::nullopt;
    }
    picture.pixels = std::move(*pixels);
    return picture;
}

std::optional<TileReport> PreviewSession::TileAt(const PictureSettings& settings, int x, int y) {
    const PictureSize size = settings.Size();
    // Bounds are checked before prepare, so a point outside the picture never remakes the map.
    if (x < 0 || y < 0 || x >= size.width || y >= size.height || !prepare(settings)) {
        return std::nullopt;
    }
    const KeptPicture& kept = pictureFor(settings, size.width, size.height);
    const TileScene scene(settings.Scene());
    // The pixel's centre goes through the full-size camera; a joint or the background gives no
    // report.
    const auto at = kept.camera->At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    const SceneTile* tile =
        at && scene.Contains(at->x, at->y) ? scene.TileAt(at->x, at->y) : nullptr;
    if (!tile) {
        return std::nullopt;
    }
    return TileReport{*tile, choiceOfTile(*map, *tile)};
}

std::optional<SeedSheet> PreviewSession::Sheet(const PictureSettings& settings,
                                               const std::vector<std::uint32_t>& seeds,
                                               int cellWidth, const std::function<bool()>& stop) {
    if (seeds.empty() || !prepare(settings)) {
        return std::nullopt;
    }
    const PictureSize size = settings.Size();
    SeedSheet sheet;
    sheet.seeds = seeds;
    sheet.cellWidth = cellWidth;
    // The cell keeps the picture's aspect: 1920 by 1080 with cellWidth 320 gives a height of 180.
    sheet.cellHeight = std::max(1, cellWidth * size.height / size.width);
    const ContactSheet layout(static_cast<int>(seeds.size()), sheet.cellWidth, sheet.cellHeight);
    // The columns and the gap that give the sheet its width and height.
    const int count = static_cast<int>(seeds.size());
    // Looks for the fewest columns whose equal gaps exactly fill the layout's width and height. If
    // none fits, columns and gap stay at their initial values.
    for (int columns = 1; columns <= count && sheet.columns == 0; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const int gaps = layout.Width() - columns * sheet.cellWidth;
        const int gap = gaps / (columns + 1);
        // Example: width 1000 with 3 columns of 320 leaves 40, split into gaps of 10 around and
        // between the 3 columns.
        if (gaps == gap * (columns + 1) &&
            layout.Height() == rows * sheet.cellHeight + (rows + 1) * gap) {
            sheet.columns = columns;
            sheet.gap = gap;
        }
    }
    sheet.picture.width = layout.Width();
    sheet.picture.height = layout.Height();
    sheet.picture.pixels = layout.Blank();
    // A copy, so the seed change leaves the caller's settings alone.
    PictureSettings each = settings;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        each.Set(kSeedParameter, std::to_string(seeds[i]));
        // prepare writes the new seed into the map before this cell is shaded.
        prepare(each);
        auto pixels = shade(each, sheet.cellWidth, sheet.cellHeight, stop);
        if (!pixels) {
            return std::nullopt;
        }
        const std::string label = "seed " + std::to_string(seeds[i]);
        // The label scale grows by one per 120 pixels of cell height: a 250-pixel cell gives 2,
        // with the label at (6, 6).
        const int scale = std::max(1, sheet.cellHeight / 120);
        drawLabel(*pixels, sheet.cellWidth, sheet.cellHeight, scale * 3, scale * 3, label, scale);
        layout.Place(sheet.picture.pixels, static_cast<int>(i), *pixels);
    }
    return sheet;
}

void PreviewSession::ReloadFiles() {
    // Dropping the spans and bumping the generation makes the next prepare rebuild the spans and
    // clear every memo.
    spans.reset();
    ++tableGeneration;
    if (!map) {
        return;
    }
    // The reload goes through the rollout's button, clicked through a temporary parameter dialog
    // that is deleted afterwards.
    IMtlParams editor;
    ParamDlg* dialog = map->Map().CreateParamDlg(nullptr, &editor);
    auto* rollouts = static_cast<IAutoMParamDlg*>(dialog);
    if (rollouts && rollouts->GetMap()) {
        SendMessageA(rollouts->GetMap()->GetHWnd(), WM_COMMAND,
                     MAKEWPARAM(IDC_RELOAD_FILES, BN_CLICKED), 0);
    }
    if (dialog) {
        dialog->DeleteThis();
    }
}
