/*
 * Gathers a command's map setup from three layers: the flags AddTo registers, a settings file read
 * by Load, and built-in defaults. AddTo must run before the command line is parsed and Load after
 * it, because the getters look at the options' counts and at the loaded file's optional fields.
 * Scene and Frame take the flag when given, else the file's value, else the default. NewMap
 * applies the file's parameters first and the given flags after them, so the flags win. Current
 * reads the finished map's block back into RenderSettings for saving.
 */
#include "tools/quiltra/settings/MapSetup.h"

#include "host/IParamBlock2.h"
#include "host/Texmap.h"
#include "tools/quiltra/images/ImageFolder.h"
#include "tools/quiltra/plugin/PluginSession.h"

#include <CLI/CLI.hpp>

namespace {
// The flag is "--" plus this name, and NewMap compares the loaded file's parameter names against
// the same text.
constexpr const char* kKeyParameter = "rnd-by";
}

MapSetup::MapSetup(const PluginSession& p, bool scenes)
    : plugin(p), withScene(scenes), map(p.MapClass()) {}

void MapSetup::AddTo(CLI::App& command) {
    command.add_option("images", files, "Image files, one sub-map each, in order")
        ->type_name("FILE");
    command
        .add_option("--dir", folder, "Every image file in this folder, by name, hidden ones not")
        ->type_name("DIR");
    command
        .add_option("--load", loadFrom,
                    "Take the settings and images of this file (written by render --save); "
                    "flags and images given here win")
        ->type_name("FILE");
    if (withScene) {
        sceneOption = command.add_option("--scene", scene, "planks, bricks or grid")
                          ->check(CLI::IsMember({"planks", "bricks", "grid"}))
                          ->capture_default_str();
    }
    frameOption = command.add_option("--frame", frame, "Frame of the animation")
                      ->check(CLI::Range(-kMaxFrame, kMaxFrame))
                      ->capture_default_str();
    map.AddTo(command);
    // The key option exists only when the map's block has that parameter, hence the lookup that
    // does not throw. With a scene, its help default becomes the scene's key, since NewMap fills
    // the key from the scene when nothing names it.
    if (CLI::Option* key = command.get_option_no_throw(std::string("--") + kKeyParameter)) {
        key->description("What picks the sub-map and tint")
            ->default_str(withScene ? "the scene's key" : key->get_default_str());
    }
}

bool MapSetup::Load(std::string& error) {
    // Without --load, loaded stays empty and this succeeds.
    return loadFrom.empty() || readRenderSettings(loadFrom, map, loaded, error);
}

SceneKind MapSetup::Scene() const {
    const bool given = sceneOption && sceneOption->count() > 0;
    // The flag counts only when actually given; otherwise its captured default "planks" would hide
    // the file's scene.
    return *parseSceneKind(given || !loaded.scene ? scene : *loaded.scene);
}

int MapSetup::Frame() const {
    return frameOption->count() > 0 || !loaded.frame ? frame : *loaded.frame;
}

TimeValue MapSetup::Time() const {
    return Frame() * GetTicksPerFrame();
}

bool MapSetup::Images(std::vector<std::string>& images, bool& usesSamples,
                      std::string& error) const {
    images = files;
    usesSamples = false;
    if (!folder.empty()) {
        std::vector<std::string> found;
        if (!imageFilesIn(folder, found, error)) {
            error = "--dir: " + error;
            return false;
        }
        if (found.empty()) {
            error = "--dir: no image files in " + folder;
            return false;
        }
        images.insert(images.end(), found.begin(), found.end());
    }
    // The file's images are used only when neither the positional files nor --dir gave any;
    // --dir's images follow the positional ones.
    if (images.empty() && loaded.images) {
        images = *loaded.images;
    }
    if (images.empty()) {
        usesSamples = true;
        if (!imageFilesIn(sampleTexturesFolder(), images, error) || images.empty()) {
            error = "no images given, and the sample textures are missing from " +
                    sampleTexturesFolder();
            return false;
        }
    }
    return true;
}

Texmap* MapSetup::NewMap() const {
    Texmap* made = plugin.NewMap();
    if (!made) {
        return nullptr;
    }
    IParamBlock2& block = *made->GetParamBlock(0);
    const TimeValue t = Time();
    std::string ignored; // the file's values were checked as it was read
    // Records whether a flag or the file named the key, so the scene's default key is set only
    // when neither did.
    bool keyed = map.Given(kKeyParameter);
    for (const auto& [name, text] : loaded.parameters) {
        map.SetText(block, t, name, text, ignored);
        keyed = keyed || name == kKeyParameter;
    }
    // Runs after the file's values so that flags given on the command line overwrite them.
    map.ApplyTo(block, t);
    if (withScene && !keyed) {
        const TileScene shown(Scene());
        map.SetText(block, t, kKeyParameter, tileKeyName(shown.DefaultKey()), ignored);
    }
    return made;
}

TileKey MapSetup::KeyOf(Texmap& made) const {
    const auto key = parseTileKey(map.Text(*made.GetParamBlock(0), Time(), kKeyParameter));
    // Falls back to material when the text is empty (the map has no such parameter) or does not
    // name a key.
    return key ? *key : TileKey::material;
}

RenderSettings MapSetup::Current(Texmap& made, const std::vector<std::string>& images) const {
    RenderSettings settings;
    if (withScene) {
        settings.scene = sceneName(Scene());
    }
    settings.frame = Frame();
    settings.images = images;
    for (const std::string& name : map.Names()) {
        settings.parameters.emplace_back(name, map.Text(*made.GetParamBlock(0), Time(), name));
    }
    return settings;
}
