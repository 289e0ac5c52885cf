/*
 * Finds what a key gets from a picture's map: the map's picks give an entry index and a tint, and
 * the map's table turns that index into a file name.
 */
#include "tools/quiltra/plugin/KeyChoice.h"

#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/scene/TileScene.h"

KeyChoice choiceOfKey(const PictureMap& map, std::uint32_t key) {
    KeyChoice choice;
    choice.key = key;
    choice.pick = map.Picks().For(key);
    // An index outside the table, negative or too large, leaves file empty while pick still holds
    // what the map gave.
    if (choice.pick.pick >= 0 && choice.pick.pick < static_cast<int>(map.Table().size())) {
        choice.file = map.Table()[static_cast<std::size_t>(choice.pick.pick)];
    }
    return choice;
}

KeyChoice choiceOfTile(const PictureMap& map, const SceneTile& tile) {
    return choiceOfKey(map, tile.KeyBy(map.Key()));
}
