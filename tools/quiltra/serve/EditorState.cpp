/*
 * Converts the page's settings between JSON and PictureSettings. readEditorState walks the
 * incoming object once: "images" goes through the served folders' ids, "parameters" goes to the
 * map's settings, and every other key goes to a picture setting, each value checked by its
 * setting's rule. It stops at the first bad entry, and only after all entries does it check the
 * resulting picture size. editorState goes the other way and writes only the values that are set.
 */
#include "tools/quiltra/serve/EditorState.h"

#include "tools/quiltra/serve/ServedFolders.h"
#include "tools/quiltra/settings/SceneSettings.h"

using json = nlohmann::ordered_json;

namespace {

// Compact one-line dump for error texts; the replace handler turns invalid UTF-8 into replacement
// characters instead of throwing, so a bad string still yields an error.
std::string shown(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A null setting stands for a key naming no usable setting; text is then empty too, so the error
// says "unknown setting" rather than quoting a rule.
bool readValue(const Setting* setting, const std::string& where, const json& value,
               PictureSettings& read, std::string& error) {
    const auto text = setting ? setting->rule.FromJson(value) : std::nullopt;
    if (!text) {
        error = setting ? where + ": expects " + setting->rule.Takes() + ", got " + shown(value)
                        : "unknown setting \"" + where + "\"";
        return false;
    }
    read.Set(setting->name, *text);
    return true;
}

} // namespace

bool readEditorState(const json& doc, const std::vector<Setting>& settings,
                     const ServedFolders& folders, const ServeLimits& limits, PictureSettings& read,
                     std::string& error) {
    if (!doc.is_object()) {
        error = "settings: expects an object { ... }";
        return false;
    }
    // Starts empty so nothing from an earlier read survives; images becomes an engaged empty list,
    // so a document without "images" means no images rather than images left unset.
    read = PictureSettings();
    read.images = std::vector<std::string>();
    for (const auto& entry : doc.items()) {
        const std::string& key = entry.key();
        const json& value = entry.value();
        if (key == "images") {
            // The count is checked before any id is resolved: with tableEntries 16, a list of 17
            // ids is refused whole.
            if (!value.is_array() || value.size() > limits.tableEntries) {
                error = "images: expects a list of up to " + std::to_string(limits.tableEntries) +
                        " image ids";
                return false;
            }
            for (const json& id : value) {
                const auto path =
                    id.is_string() ? folders.PathOf(id.get<std::string>()) : std::nullopt;
                if (!path) {
                    error = "images: " + shown(id) + " is no image of the served folders";
                    return false;
                }
                read.images->push_back(*path);
            }
        } else if (key == "parameters") {
            if (!value.is_object()) {
                error = "parameters: expects an object of \"name\": value, got " + shown(value);
                return false;
            }
            for (const auto& item : value.items()) {
                const Setting* setting = findSetting(settings, item.key());
                // Only map parameters belong under "parameters"; the top-level branch below
                // likewise refuses a map parameter, so each setting has exactly one place.
                if (!setting || !setting->isMapParameter) {
                    error = "parameters: unknown parameter \"" + item.key() + "\"";
                    return false;
                }
                if (!readValue(setting, "parameters: " + item.key(), item.value(), read, error)) {
                    return false;
                }
            }
        } else {
            const Setting* setting = findSetting(settings, key);
            if (!readValue(setting && !setting->isMapParameter ? setting : nullptr, key, value,
                           read, error)) {
                return false;
            }
        }
    }
    // Each side is compared alone: with pictureSide 2048, a 3000x200 picture is refused despite
    // its small area.
    const PictureSize size = read.Size();
    if (size.width > limits.pictureSide || size.height > limits.pictureSide) {
        error = "size: the editor shows pictures up to " + std::to_string(limits.pictureSide) +
                " pixels a side, got " + pictureSizeText(size);
        return false;
    }
    return true;
}

// ordered_json keeps insertion order, so the set values come first in fileSettings order, followed
// by "images" and then "parameters".
json editorState(const PictureSettings& settings, const std::vector<Setting>& fileSettings,
                 const ServedFolders& folders) {
    json doc = json::object();
    json parameters = json::object();
    for (const Setting& setting : fileSettings) {
        if (const auto text = settings.Value(setting.name)) {
            (setting.isMapParameter ? parameters[setting.name] : doc[setting.name]) =
                setting.rule.ToJson(*text);
        }
    }
    doc["images"] = json::array();
    for (const std::string& image : settings.images.value_or(std::vector<std::string>())) {
        if (const auto id = folders.IdOf(image)) {
            doc["images"].push_back(*id);
        }
    }
    doc["parameters"] = parameters;
    return doc;
}
