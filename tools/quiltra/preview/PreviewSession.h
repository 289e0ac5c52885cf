#pragma once

#include "host/TimeValue.h"
#include "tools/quiltra/images/ImageShape.h"
#include "tools/quiltra/plugin/MapPicks.h"
#include "tools/quiltra/preview/PictureGeometry.h"
#include "tools/quiltra/preview/PreviewSettings.h"
#include "tools/quiltra/preview/SubMapMemo.h"
#include "tools/quiltra/render/TileSample.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PluginSession;
class Texmap;

// A rendered picture: red, green and blue floats, top row first.
struct PreviewPicture {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;
};

// What a tile of the picture shows, as picks reports it.
struct TileReport {
    SceneTile tile;
    KeyPick pick;
    std::string file; // empty for an empty table
};

// Seeds side by side, and where each lies on the sheet.
struct SeedSheet {
    PreviewPicture picture;
    int columns = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int gap = 0;
    std::vector<std::uint32_t> seeds;
};

// The live preview of one map: the map made by the plug-in and kept between
// renders, its table refilled only when the images change, and the
// geometry of each picture size kept while the scene and the view stay, so
// that a change of the map's values shades the picture again and does
// nothing else. The picture is the one render gives for the same settings.
// Not for use by two threads at once.
class PreviewSession {
  public:
    PreviewSession(const PluginSession& plugin, const MapParameters& parameters, int threadCount);
    ~PreviewSession();
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // The picture of the settings at their size, or at a quarter of it each
    // way (coarse: at least one pixel); none when stop answered true first.
    std::optional<PreviewPicture> Render(const PreviewSettings& settings, bool coarse,
                                         const std::function<bool()>& stop);
    // What the centre of pixel (x, y) of the full picture shows; none for a
    // joint, the background or a point outside the picture.
    std::optional<TileReport> TileAt(const PreviewSettings& settings, int x, int y);
    // The scene under each seed, each picture cellWidth wide and of the
    // settings' shape, labelled with its seed.
    std::optional<SeedSheet> Sheet(const PreviewSettings& settings,
                                   const std::vector<std::uint32_t>& seeds, int cellWidth,
                                   const std::function<bool()>& stop);
    // The settings as render --save writes them: every parameter's value,
    // the picture's size, view and bump.
    RenderSettings ToSave(const PreviewSettings& settings);
    // The rollout's "Reload files": every bitmap of the table reads its file
    // again, and the images' shapes are read anew.
    void ReloadFiles();

    // The table's files as the map holds them.
    const std::vector<std::string>& Table() const { return table; }
    // What a new map holds, by flag name, as the user types it.
    const std::vector<std::pair<std::string, std::string>>& Defaults() const { return defaults; }

  private:
    struct Key {
        SceneKind scene;
        bool flat;
        int width, height;
        bool operator<(const Key& other) const;
    };
    void prepare(const PreviewSettings& settings);
    // A picture's geometry, and what its samples' sub-maps gave them.
    struct KeptPicture {
        std::unique_ptr<PictureGeometry> geometry;
        std::vector<SubMapMemo> memo;
    };
    KeptPicture& pictureFor(const PreviewSettings& settings, int width, int height);
    std::vector<ImageSpan> spansFor(const PreviewSettings& settings, const TileScene& scene,
                                    TileKey key);
    std::optional<std::vector<float>> shade(const PreviewSettings& settings, int width, int height,
                                            const std::function<bool()>& stop);
    TileKey keyOf(const PreviewSettings& settings) const;

    const PluginSession& plugin;
    const MapParameters& parameters;
    int threads;
    Texmap* map = nullptr;
    std::vector<std::string> images; // what the table was filled from
    std::vector<std::string> table;
    std::vector<std::pair<std::string, std::string>> defaults;
    std::map<Key, KeptPicture> pictures;
    // What the sub-maps' results depend on besides the samples: the memos
    // are forgotten when it changes.
    std::string memoStamp;
    unsigned tableGeneration = 0;
    std::map<std::string, std::optional<ImageShape>> shapes;
};
