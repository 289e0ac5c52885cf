#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class MapParameters;

// The settings of a render as a file that people read and edit (JSON): the
// scene, the view, the images' size on the tiles, the bump's depth, the
// picture's size, the frame, the images and the map's parameters, each
// under the name of its flag:
//
//   {
//     "quiltra": "render settings", "version": 1,
//     "scene": "planks", "view": "perspective", "image-size": 1, "bump": 0.004,
//     "size": "640x480", "frame": 0,
//     "images": ["textures/oak.png", "textures/slate.png"],
//     "parameters": {"rnd-by": "object", "seed": 12345, "rnd-hue": 15, ...}
//   }
//
// Image paths are written relative to the file's folder, so that the file
// can move together with its images; absolute ones stay as they are. Every
// entry is optional: what a file leaves out takes its default.
struct RenderSettings {
    std::optional<std::string> scene;
    std::optional<std::string> view;
    std::optional<double> imageSize;
    std::optional<double> bump;
    std::optional<std::string> size;
    std::optional<int> frame;
    // As the tool opens them: relative paths of the file joined to its folder.
    std::optional<std::vector<std::string>> images;
    // Flag name (without dashes) and value as the user types it.
    std::vector<std::pair<std::string, std::string>> parameters;
};

constexpr int kSettingsVersion = 1;
constexpr int kMaxFrame = 100000;
// The images' width on the tiles, and the bump's depth, in scene units.
constexpr double kMinImageSize = 0.001;
constexpr double kMaxImageSize = 1000.0;
constexpr double kMaxBump = 1.0;

// Reads and checks the whole file: every value is one the tool takes. False
// with error naming the file, the entry and what it takes.
bool readRenderSettings(const std::string& path, const MapParameters& map, RenderSettings& settings,
                        std::string& error);

// Writes the file whole or not at all. False with error naming the reason.
bool writeRenderSettings(const std::string& path, const MapParameters& map,
                         const RenderSettings& settings, std::string& error);
