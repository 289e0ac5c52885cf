#pragma once

#include "host/TimeValue.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

class PluginSession;
class Texmap;

// What the map of a command is made of: its images, its parameters, the
// frame, and for the commands that show a scene the scene; taken from the
// command line, from a settings file (--load), or both, the command line
// winning over the file and the file over the defaults.
class MapSetup {
  public:
    MapSetup(const PluginSession& plugin, bool withScene);

    void AddTo(CLI::App& command);

    // Reads the settings file, if one was given; false with error.
    bool Load(std::string& error);
    const RenderSettings& Loaded() const { return loaded; }
    const MapParameters& Options() const { return map; }

    SceneKind Scene() const;
    int Frame() const;
    TimeValue Time() const;

    // The images: those given on the command line and the files of --dir
    // that are not hidden; else those of the settings file; else the sample
    // textures, as usesSamples tells. False with error when a folder cannot
    // be read or holds no images.
    bool Images(std::vector<std::string>& files, bool& usesSamples, std::string& error) const;

    // A new map with the parameters of the settings file, then those of the
    // flags given, keyed by the scene's own key where neither names a key;
    // null when the host cannot make one.
    Texmap* NewMap() const;
    // What picks the images: the map's rnd_by choice.
    TileKey KeyOf(Texmap& map) const;

    // The settings as they stand, to be saved: the images (none for the
    // sample textures) and every parameter of the map.
    RenderSettings Current(Texmap& map, const std::vector<std::string>& images) const;

  private:
    const PluginSession& plugin;
    bool withScene;
    std::vector<std::string> files;
    std::string folder;
    std::string loadFrom;
    std::string scene = "planks";
    int frame = 0;
    CLI::Option* sceneOption = nullptr;
    CLI::Option* frameOption = nullptr;
    MapParameters map;
    RenderSettings loaded;
};
