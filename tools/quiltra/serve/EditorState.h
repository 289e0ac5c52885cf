#pragma once

#include "tools/quiltra/preview/PreviewSettings.h"
#include "tools/quiltra/serve/ServeLimits.h"

#include <nlohmann/json.hpp>
#include <string>

class MapParameters;
class ServedFolders;
struct RenderSettings;

// The settings as the page holds them, JSON of the settings file's shape
// with images named by their ids in the served folders:
//
//   {"scene": "planks", "view": "perspective", "size": "640x480", "frame": 0,
//    "images": ["0/oak.png", "2/upload.jpg"], "parameters": {"rnd-hue": 20}}
//
// "bump" and "image-size" are optional; "parameters" holds the values the
// user set, the others take a new map's.

// Reads and checks the page's settings, every entry as render checks its
// flags; false with error naming the entry and what it takes.
bool readEditorState(const nlohmann::json& doc, const MapParameters& parameters,
                     const ServedFolders& folders, const ServeLimits& limits,
                     PreviewSettings& settings, std::string& error);

// The page's settings of a preview; images outside the served folders are
// left out.
nlohmann::json editorState(const PreviewSettings& settings, const ServedFolders& folders);

// The preview of a settings file's settings, as render reads them (images
// as the file names them, joined to its folder); false with error naming an
// image that no served folder holds.
bool previewOfSettingsFile(const RenderSettings& file, const ServedFolders& folders,
                           PreviewSettings& settings, std::string& error);
