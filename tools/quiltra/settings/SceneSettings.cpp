/*
 * Defines the settings of the picture around the map, built on the first call of sceneSettings.
 * The scene and view choices, and their help, come from the scenes() and views() tables, with the
 * first entry of each as the default.
 */
#include "tools/quiltra/settings/SceneSettings.h"

#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Views.h"

const char* const kSceneSetting = "scene";
const char* const kViewSetting = "view";
const char* const kSizeSetting = "size";
const char* const kImageSizeSetting = "image-size";
const char* const kBumpSetting = "bump";

namespace {

// "planks: a floor of boards ...; bricks: ..."
template <typename Entries>
std::string namesAndHelp(const Entries& entries) {
    std::string text;
    for (const auto& entry : entries) {
        // Joins the entries with "; " and leaves the separator out before the first one.
        text += (text.empty() ? "" : "; ") + std::string(entry.name) + ": " + entry.help;
    }
    return text;
}

template <typename Entries>
std::vector<std::string> namesOf(const Entries& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.emplace_back(entry.name);
    }
    return names;
}

} // namespace

const std::vector<Setting>& sceneSettings() {
    // A static local is built only once, so the pointers findSetting returns into it stay valid.
    // Image size has empty default text, and its defaultTold says what the default follows from.
    // None of these entries is a map parameter.
    static const std::vector<Setting> settings = {
        {kSceneSetting, namesAndHelp(scenes()), ValueRule::Choice(namesOf(scenes())),
         scenes().front().name, "", false},
        {kViewSetting, namesAndHelp(views()), ValueRule::Choice(namesOf(views())),
         views().front().name, "", false},
        {kSizeSetting, "The picture's size in pixels", ValueRule::Size(), "640x480", "", false},
        {kImageSizeSetting,
         "Width of each image on the tiles, in scene units (metres); its height follows from "
         "its shape, and it repeats across larger tiles",
         ValueRule::Number(kMinImageSize, kMaxImageSize), "",
         "a board's length, a brick's or a square's side", false},
        {kBumpSetting,
         "Depth in scene units of the relief the map's bump stands for, from black to white; 0 "
         "for none. Shown in perspective only",
         ValueRule::Number(0.0f, kMaxBump), "0.004", "", false},
    };
    return settings;
}
