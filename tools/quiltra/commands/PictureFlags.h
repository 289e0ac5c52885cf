#pragma once

#include "tools/quiltra/commands/ExitStatus.h"
#include "tools/quiltra/images/ImageList.h"
#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"
#include "tools/quiltra/settings/SettingFlags.h"

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}
class MapParameters;
class PictureMap;
class PluginSession;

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

    // The settings, from the file and the flags, and the images. badUsage,
    // after one line, for a file or an image list that cannot be used. From
    // here on what the image library prints is kept from the user, and the
    // images that cannot be read are told one line each.
    ExitStatus Read(PictureSettings& settings, ImageList& images);
    // Once the command has found nothing to refuse: tells what reading left
    // out (images, entries of an earlier version's file), one line each, and
    // makes the picture's map (PictureMap::Make). failed, after one line,
    // when the host cannot make it.
    ExitStatus MakeMap(const PluginSession& plugin, const PictureSettings& settings,
                       const ImageList& images, const RandomizeBy* sceneKey,
                       std::unique_ptr<PictureMap>& made) const;

    bool IsGiven(const std::string& name) const { return flags.IsGiven(name); }
    // The settings the flags give, the map's parameters after the scene's.
    const std::vector<Setting>& Settings() const { return settings; }
    // Every setting a settings file holds.
    const std::vector<Setting>& FileSettings() const { return fileSettings; }
    // The folders given with --dir, and whether their sub-folders are read.
    const std::vector<std::string>& Folders() const { return sources.folders; }
    bool Recursive() const { return sources.recursive; }

  private:
    const MapParameters& map;
    std::vector<Setting> settings;
    std::vector<Setting> fileSettings;
    SettingFlags flags;
    ImageSources sources;
    std::string loadFrom;
    std::vector<std::string> fileColorSpaces; // FILE=SPACE
    std::vector<std::string> warnings;
};
