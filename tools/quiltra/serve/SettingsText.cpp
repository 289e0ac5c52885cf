/*
 * Builds the text of a settings file in memory. It writes a tag and a version, then every setting
 * that written holds a value for, in the list's order and converted by its rule. Map parameters
 * are gathered under "parameters", after the image list.
 */
#include "tools/quiltra/serve/SettingsText.h"

#include "tools/quiltra/settings/SettingsFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string settingsFileText(const std::string& path, const std::vector<Setting>& settings,
                             const PictureSettings& written) {
    json doc;
    doc["quiltra"] = "render settings";
    doc["version"] = kSettingsVersion;
    json parameters = json::object();
    for (const Setting& setting : settings) {
        if (const std::optional<std::string> text = written.Value(setting.name)) {
            (setting.isMapParameter ? parameters[setting.name] : doc[setting.name]) =
                setting.rule.ToJson(*text);
        }
    }
    if (written.images) {
        std::error_code failed;
        const fs::path folder = fs::absolute(path, failed).parent_path();
        doc["images"] = json::array();
        for (const std::string& image : *written.images) {
            const fs::path absolute = fs::absolute(image, failed).lexically_normal();
            // For a file at /work/set/a.json, /work/img/oak.png becomes "../img/oak.png"; when no
            // relative path exists, the absolute one is kept.
            const fs::path relative = absolute.lexically_relative(folder);
            // generic_string writes forward slashes on every platform.
            doc["images"].push_back((relative.empty() ? absolute : relative).generic_string());
        }
    }
    // A file with no map parameter set has no "parameters" entry at all.
    if (!parameters.empty()) {
        doc["parameters"] = parameters;
    }
    // Two-space indent, ending in a newline.
    return doc.dump(2) + "\n";
}
