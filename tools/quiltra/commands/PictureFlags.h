#pragma once

#include "tools/quiltra/commands/ExitStatus.h"
#include "tools/quiltra/images/ImageList.h"
#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"
#include "tools/quiltra/settings/SettingFlags.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}
class MapParameters;

// The flags of the commands that make a map for a picture (render, picks,
// preview): its images (files, --dir, --recursive), a settings file
// (--load), the settings of the picture the command shows and the map's
// parameters. What is given on the command line wins over the file, and the
// file over the defaults.
class PictureFlags {
  public:
    // sceneSettings: the names of the scene's settings the command takes as
    // flags; every one of them is read from a settings file all the same.
    PictureFlags(const MapParameters& map, const std::vector<std::string>& sceneSettings);

    void AddTo(CLI::App& command);

    // The settings, from the file and the flags, and the images, with a
    // line told for each image left out. badUsage, after one line, for a
    // file or an image list that cannot be used.
    ExitStatus Read(PictureSettings& settings, ImageList& images) const;

    bool IsGiven(const std::string& name) const { return flags.IsGiven(name); }
    // The settings the flags give, the map's parameters after the scene's.
    const std::vector<Setting>& Settings() const { return settings; }
    // Every setting a settings file holds.
    const std::vector<Setting>& FileSettings() const { return fileSettings; }
    // The folders given with --dir, and whether their sub-folders are read.
    const std::vector<std::string>& Folders() const { return sources.folders; }
    bool Recursive() const { return sources.recursive; }

  private:
    std::vector<Setting> settings;
    std::vector<Setting> fileSettings;
    SettingFlags flags;
    ImageSources sources;
    std::string loadFrom;
};
