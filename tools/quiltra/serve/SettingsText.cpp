#include "tools/quiltra/serve/SettingsText.h"

#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace fs = std::filesystem;

std::string settingsFileText(const std::string& path, const MapParameters& map,
                             const RenderSettings& settings) {
    nlohmann::ordered_json doc;
    doc["quiltra"] = "render settings";
    doc["version"] = kSettingsVersion;
    if (settings.scene) {
        doc["scene"] = *settings.scene;
    }
    if (settings.view) {
        doc["view"] = *settings.view;
    }
    if (settings.imageSize) {
        doc["image-size"] = *settings.imageSize;
    }
    if (settings.bump) {
        doc["bump"] = *settings.bump;
    }
    if (settings.size) {
        doc["size"] = *settings.size;
    }
    if (settings.frame) {
        doc["frame"] = *settings.frame;
    }
    std::error_code failed;
    const fs::path folder = fs::absolute(path, failed).parent_path();
    doc["images"] = nlohmann::ordered_json::array();
    for (const std::string& image : settings.images.value_or(std::vector<std::string>())) {
        const fs::path absolute = fs::absolute(image, failed).lexically_normal();
        const fs::path relative = absolute.lexically_relative(folder);
        doc["images"].push_back((relative.empty() ? absolute : relative).generic_string());
    }
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [name, text] : settings.parameters) {
        // Whole numbers as integers, so that integer parameters read back.
        char* end = nullptr;
        const long long whole = std::strtoll(text.c_str(), &end, 10);
        if (map.IsChoice(name)) {
            parameters[name] = text;
        } else if (end && *end == '\0') {
            parameters[name] = whole;
        } else {
            parameters[name] = std::strtod(text.c_str(), nullptr);
        }
    }
    doc["parameters"] = parameters;
    return doc.dump(2) + "\n";
}
