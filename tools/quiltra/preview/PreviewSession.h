#pragma once

#include "tools/quiltra/plugin/KeyChoice.h"
#include "tools/quiltra/preview/MemoShading.h"
#include "tools/quiltra/render/ImageSpans.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Views.h"
#include "tools/quiltra/settings/PictureSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MapParameters;
class PictureCamera;
class PictureMap;
class PluginSession;

// A rendered picture: red, green and blue floats, top row first.
struct PreviewPicture {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;
};

// What a tile of the picture shows, as picks reports it.
struct TileReport {
    SceneTile tile;
    KeyChoice choice;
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
// renders, made again only when the images change; the geometry of each
// picture kept while the scene, the view and the size stay; and each
// sample's sub-map results kept while the sub-maps stay, so that a change of
// the map's tint shades the picture again and does nothing else. The
// picture is the one render gives for the same settings. The settings'
// images are the table's, in order. Not for use by two threads at once.
class PreviewSession {
  public:
    PreviewSession(const PluginSession& plugin, const MapParameters& parameters, int threadCount);
    ~PreviewSession();
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // The picture of the settings at their size, or at a quarter of it each
    // way (coarse: at least one pixel); none when stop answered true first,
    // or when the host cannot make a map.
    std::optional<PreviewPicture> Render(const PictureSettings& settings, bool coarse,
                                         const std::function<bool()>& stop);
    // What the centre of pixel (x, y) of the full picture shows; none for a
    // joint, the background or a point outside the picture.
    std::optional<TileReport> TileAt(const PictureSettings& settings, int x, int y);
    // The scene under each seed, each picture cellWidth wide and of the
    // settings' shape, labelled with its seed, as render's sheets are.
    std::optional<SeedSheet> Sheet(const PictureSettings& settings,
                                   const std::vector<std::uint32_t>& seeds, int cellWidth,
                                   const std::function<bool()>& stop);
    // The rollout's "Reload files": every bitmap of the table reads its file
    // again, and the images' shapes are read anew.
    void ReloadFiles();

  private:
    struct Key {
        SceneKind scene;
        View view;
        int width, height;
        bool operator<(const Key& other) const;
    };
    // A picture's camera and geometry, and what its samples' sub-maps gave.
    struct KeptPicture {
        std::unique_ptr<PictureCamera> camera;
        KeptGeometry geometry;
        std::vector<SubMapMemo> memo;
    };
    bool prepare(const PictureSettings& settings);
    KeptPicture& pictureFor(const PictureSettings& settings, int width, int height);
    std::optional<std::vector<float>> shade(const PictureSettings& settings, int width, int height,
                                            const std::function<bool()>& stop);

    const PluginSession& plugin;
    const MapParameters& parameters;
    int threads;
    std::unique_ptr<PictureMap> map;
    std::vector<std::string> images; // what the map's table was filled from
    std::map<Key, KeptPicture> pictures;
    std::unique_ptr<ImageSpans> spans;
    float spansWidth = 0.0f;
    // What the sub-maps' results depend on besides the samples: the memos
    // are forgotten when it changes.
    std::string memoStamp;
    unsigned tableGeneration = 0;
};
