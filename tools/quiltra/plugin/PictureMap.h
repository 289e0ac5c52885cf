#pragma once

#include "shading/ShadingFields.h"
#include "tools/quiltra/plugin/MapPicks.h"

#include <memory>
#include <string>
#include <vector>

class MapParameters;
class PictureSettings;
class PluginSession;
class Texmap;

// A map the plug-in makes for a picture, as a user makes one: one bitmap
// texture per image in its table (MapTable.h), every parameter the settings
// set written into its block, and updated. The tool's maps are not animated:
// everything happens at time 0.
class PictureMap {
  public:
    // Keyed by sceneKey where the settings name no key, unless none is
    // given. Null when the host cannot make a map.
    static std::unique_ptr<PictureMap> Make(const PluginSession& plugin,
                                            const MapParameters& parameters,
                                            const PictureSettings& settings,
                                            const std::vector<std::string>& images,
                                            const RandomizeBy* sceneKey);
    ~PictureMap();
    PictureMap(const PictureMap&) = delete;
    PictureMap& operator=(const PictureMap&) = delete;

    Texmap& Map() const { return *map; }
    // The file of each entry of the table, in order: what the picks index.
    const std::vector<std::string>& Table() const { return table; }
    MapPicks Picks() const { return MapPicks(*map); }
    // What picks the images: the map's rnd_by.
    RandomizeBy Key() const;

    // Sets a parameter from a value its setting has read, and updates the map.
    void Set(const std::string& name, const std::string& text);

  private:
    PictureMap(Texmap* made, const MapParameters& parameters);
    void update();

    Texmap* map;
    const MapParameters& parameters;
    std::vector<std::string> table;
};
