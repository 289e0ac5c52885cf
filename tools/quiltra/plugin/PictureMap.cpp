/*
 * Makes a map from the plug-in the way a user would, then records which file sits in each table
 * entry. Make writes every setting into parameter block 0 and fills the table with the images. It
 * then reads the table back, marks the linear inputs and updates the map. Set writes one parameter
 * and updates again, and Key reads the key parameter back. The object owns the map, but it only
 * holds a reference to the parameters, so they must outlive it.
 */
#include "tools/quiltra/plugin/PictureMap.h"

#include "imtl.h"
#include "iparamb2.h"
#include "tools/quiltra/plugin/MapTable.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/settings/ImageSettings.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/PictureSettings.h"

namespace {
constexpr TimeValue kPictureTime = 0;
}

PictureMap::PictureMap(Texmap* made, const MapParameters& p) : map(made), parameters(p) {}

PictureMap::~PictureMap() {
    // The map goes back to the host through DeleteMe, not plain delete.
    map->DeleteMe();
}

std::unique_ptr<PictureMap> PictureMap::Make(const PluginSession& plugin,
                                             const MapParameters& parameters,
                                             const PictureSettings& settings,
                                             const std::vector<std::string>& images,
                                             const RandomizeBy* sceneKey) {
    Texmap* made = plugin.NewMap();
    if (!made) {
        return nullptr;
    }
    std::unique_ptr<PictureMap> picture(new PictureMap(made, parameters));
    IParamBlock2& block = *made->GetParamBlock(0);
    for (const auto& [name, text] : settings.Values()) {
        parameters.Set(block, kPictureTime, name, text);
    }
    // An explicit key in the settings wins. With a null sceneKey nothing is written, and the map
    // keeps the key it was made with.
    if (sceneKey && !settings.IsSet(kKeyParameter)) {
        parameters.Set(block, kPictureTime, kKeyParameter, keyName(*sceneKey));
    }
    fillTable(*made, images, kPictureTime);
    // The table is read back from the map rather than copied from images, because the picks index
    // what the map actually holds.
    picture->table = tableFiles(*made, kPictureTime);
    sayFilesAreLinear(*made, kPictureTime, [&settings](const std::string& file) {
        return isLinearInput(settings, file);
    });
    picture->update();
    return picture;
}

RandomizeBy PictureMap::Key() const {
    const auto key = keyNamed(parameters.Text(*map->GetParamBlock(0), kPictureTime, kKeyParameter));
    // A key text that keyNamed does not recognise falls back to kRandomizeByMaterial.
    return key ? *key : kRandomizeByMaterial;
}

void PictureMap::Set(const std::string& name, const std::string& text) {
    parameters.Set(*map->GetParamBlock(0), kPictureTime, name, text);
    update();
}

void PictureMap::update() {
    Interval valid = FOREVER;
    map->Update(kPictureTime, valid);
}
