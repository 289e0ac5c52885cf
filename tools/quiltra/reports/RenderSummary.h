#pragma once

#include "shading/ShadingFields.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/PictureSize.h"

#include <cstdint>
#include <string>
#include <vector>

// The one line a finished render prints: where the picture went, and what
// it shows.

// A picture of the map.
struct PictureSummary {
    std::string output;
    PictureSize size;
    SceneKind scene = SceneKind::planks;
    RandomizeBy key = kRandomizeByMaterial;
    std::size_t imagesShown = 0;     // distinct images on the tiles shown that can be read
    std::size_t unreadableShown = 0; // and that cannot
    std::size_t imagesGiven = 0;
    std::size_t tilesShown = 0;
    bool oneKey = false; // every tile shown has the same key
};
// "preview.png: 640x480, planks keyed by object: 6 distinct images of 6 on
// 42 tiles", saying where one key stands for every tile.
std::string summaryLine(const PictureSummary& summary);

// A contact sheet of seeds.
std::string sheetSummaryLine(const std::string& output, const PictureSize& sheet,
                             const PictureSize& each, SceneKind scene, RandomizeBy key,
                             const std::vector<std::uint32_t>& seeds);

// The first image as a plain bitmap.
std::string plainBitmapSummaryLine(const std::string& output, const PictureSize& size,
                                   SceneKind scene, const std::string& file,
                                   std::size_t tilesShown);
