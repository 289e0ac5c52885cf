#pragma once

#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"

#include <string>
#include <vector>

// A picture's settings as a file that people read and edit (JSON): the
// settings set, each under its name, the map's parameters under
// "parameters", and the images:
//
//   {
//     "quiltra": "render settings", "version": 1,
//     "scene": "planks", "view": "perspective", "size": "640x480",
//     "images": ["textures/oak.png", "textures/slate.png"],
//     "parameters": {"rnd-hue": 15, "seed": 7}
//   }
//
// Image paths are written relative to the file's folder, so that the file
// can move together with its images; absolute ones stay as they are. What a
// file leaves out takes its default.

constexpr int kSettingsVersion = 1;

enum class SettingsReadResult {
    read,
    notSettings, // a file of another kind: no "quiltra": "render settings" entry
    failed,
};

// Reads and checks a file's text against settings (the picture's and the
// map's), relative image paths joined to folder: every entry once, every
// value one its setting takes; anything else fails with error naming the
// entry and what it takes. Entries of earlier versions of the tool that no
// longer do anything are left out with a line in warnings.
SettingsReadResult readSettingsText(const std::string& text, const std::string& folder,
                                    const std::vector<Setting>& settings, PictureSettings& read,
                                    std::vector<std::string>& warnings, std::string& error);

// The same of a file, named in error and warnings; its images are relative
// to its folder.
SettingsReadResult readSettingsFile(const std::string& path, const std::vector<Setting>& settings,
                                    PictureSettings& read, std::vector<std::string>& warnings,
                                    std::string& error);

// Whether the file is a settings file, right or wrong in its entries.
bool isSettingsFile(const std::string& path);

// What is set, as a file's text, with image paths relative to folder.
std::string settingsText(const std::vector<Setting>& settings, const PictureSettings& written,
                         const std::string& folder);

// Writes settingsText of the file's folder, whole or not at all. False with
// error naming the reason.
bool writeSettingsFile(const std::string& path, const std::vector<Setting>& settings,
                       const PictureSettings& written, std::string& error);
