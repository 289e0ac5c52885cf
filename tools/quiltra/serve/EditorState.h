#pragma once

#include "tools/quiltra/serve/ServeLimits.h"
#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ServedFolders;

// The settings as the page holds them: a settings file's entries, the
// images named by their ids in the served folders, and only what the user
// set (the rest takes its default, as a settings file's does):
//
//   {"scene": "planks", "size": "640x480",
//    "images": ["0/oak.png", "2/upload.jpg"], "parameters": {"rnd-hue": 20}}

// Reads and checks the page's settings against the settings a file holds
// (the picture's and the map's), every value by its setting's rule; false
// with error naming the entry and what it takes.
bool readEditorState(const nlohmann::ordered_json& doc, const std::vector<Setting>& settings,
                     const ServedFolders& folders, const ServeLimits& limits, PictureSettings& read,
                     std::string& error);

// The page's settings; images outside the served folders are left out.
nlohmann::ordered_json editorState(const PictureSettings& settings,
                                   const std::vector<Setting>& fileSettings,
                                   const ServedFolders& folders);
