#pragma once

#include "tools/quiltra/scene/TileScene.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Everything a preview is made from, checked: what render takes as its
// flags, its images and its settings file.
struct PreviewSettings {
    SceneKind scene = SceneKind::planks;
    bool flat = false; // the flat view; else perspective
    int width = 640;
    int height = 480;
    std::optional<double> bump;      // none: the render's default depth
    std::optional<double> imageSize; // none: the scene's own width
    int frame = 0;
    std::vector<std::string> images; // the table's files, in order
    // The map's parameters the user set, by flag name, as the user types
    // them; the others take a new map's values.
    std::vector<std::pair<std::string, std::string>> parameters;
};
