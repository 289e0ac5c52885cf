#pragma once

#include "shading/KeyPick.h"

#include <cstdint>
#include <string>

class PictureMap;
struct SceneTile;

// What one key gets from a picture's map: the entry it picks, with that
// entry's file (empty for none), and its tint.
struct KeyChoice {
    std::uint32_t key = 0;
    KeyPick pick{};
    std::string file;
};

KeyChoice choiceOfKey(const PictureMap& map, std::uint32_t key);
// The tile's, keyed as the map keys it during a render.
KeyChoice choiceOfTile(const PictureMap& map, const SceneTile& tile);
