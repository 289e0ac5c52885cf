#pragma once

#include "shading/ShadingFields.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Views.h"
#include "tools/quiltra/settings/PictureSize.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The settings of a picture of the map: its scene, view and size, the
// images' size on the tiles, the bump's depth, the images and the map's
// parameters. Each is either set, by the user on the command line or in a
// settings file, or left to its default; one that is not set is never
// written as if it were, since its default may follow from others (a
// scene's own key). Values are kept as the tool writes them, each already
// read by its setting's rule (Setting.h).
class PictureSettings {
  public:
    bool IsSet(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    void Set(const std::string& name, const std::string& text);
    // Every value set, in the order first set.
    const std::vector<std::pair<std::string, std::string>>& Values() const { return values; }
    // Takes every value other sets, and its images if it has them.
    void Merge(const PictureSettings& other);

    // The images, as the tool opens them; none where they are not given.
    std::optional<std::vector<std::string>> images;
    // The colour space said of single files (--input-colorspace-of), by
    // their path as the tool opens them: over --input-colorspace.
    std::vector<std::pair<std::string, std::string>> fileColorSpaces;

    // The settings of the picture around the map, set or by default.
    SceneKind Scene() const;
    View ViewOf() const;
    PictureSize Size() const;
    // Each image's width on the tiles, in scene units: by default a tile's
    // length (TileScene::DefaultImageWidth).
    float ImageSize() const;
    float Bump() const;
    // What picks the images: the map's rnd-by, or else the scene's own key.
    RandomizeBy Key() const;

  private:
    std::string valueOrDefault(const char* name) const;

    std::vector<std::pair<std::string, std::string>> values;
};
