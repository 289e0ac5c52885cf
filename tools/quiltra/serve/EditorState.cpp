#include "tools/quiltra/serve/EditorState.h"

#include "tools/quiltra/serve/ServedFolders.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/PictureSize.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <algorithm>
#include <cstdlib>

using json = nlohmann::json;

namespace {

std::string sizeText(const PreviewSettings& settings) {
    return std::to_string(settings.width) + "x" + std::to_string(settings.height);
}

bool readNumber(const json& value, double low, double high, double& out) {
    if (!value.is_number() || !(value.get<double>() >= low) || !(value.get<double>() <= high)) {
        return false;
    }
    out = value.get<double>();
    return true;
}

} // namespace

bool readEditorState(const json& doc, const MapParameters& parameters, const ServedFolders& folders,
                     const ServeLimits& limits, PreviewSettings& settings, std::string& error) {
    if (!doc.is_object()) {
        error = "settings: expects an object { ... }";
        return false;
    }
    settings = PreviewSettings();
    for (const auto& entry : doc.items()) {
        const std::string& key = entry.key();
        const json& value = entry.value();
        const std::string got =
            ", got " + value.dump(-1, ' ', false, json::error_handler_t::replace);
        double number = 0.0;
        if (key == "scene") {
            const auto kind =
                value.is_string() ? parseSceneKind(value.get<std::string>()) : std::nullopt;
            if (!kind) {
                error = "scene: expects \"planks\", \"bricks\" or \"grid\"" + got;
                return false;
            }
            settings.scene = *kind;
        } else if (key == "view") {
            if (value != "perspective" && value != "flat") {
                error = "view: expects \"perspective\" or \"flat\"" + got;
                return false;
            }
            settings.flat = value == "flat";
        } else if (key == "size") {
            const auto size =
                value.is_string() ? parsePictureSize(value.get<std::string>()) : std::nullopt;
            if (!size || size->width > limits.pictureSide || size->height > limits.pictureSide) {
                error = "size: expects WIDTHxHEIGHT, each from 1 to " +
                        std::to_string(limits.pictureSide) + got;
                return false;
            }
            settings.width = size->width;
            settings.height = size->height;
        } else if (key == "bump") {
            if (!readNumber(value, 0.0, kMaxBump, number)) {
                error = "bump: expects a number from 0 to 1" + got;
                return false;
            }
            settings.bump = number;
        } else if (key == "image-size") {
            if (!readNumber(value, kMinImageSize, kMaxImageSize, number)) {
                error = "image-size: expects a number from 0.001 to 1000" + got;
                return false;
            }
            settings.imageSize = number;
        } else if (key == "frame") {
            if (!value.is_number_integer() || value.get<long long>() < -kMaxFrame ||
                value.get<long long>() > kMaxFrame) {
                error = "frame: expects an integer from " + std::to_string(-kMaxFrame) + " to " +
                        std::to_string(kMaxFrame) + got;
                return false;
            }
            settings.frame = value.get<int>();
        } else if (key == "images") {
            if (!value.is_array() || value.size() > limits.tableEntries) {
                error = "images: expects a list of up to " + std::to_string(limits.tableEntries) +
                        " image ids";
                return false;
            }
            for (const json& id : value) {
                const auto path =
                    id.is_string() ? folders.PathOf(id.get<std::string>()) : std::nullopt;
                if (!path) {
                    error = "images: " + id.dump(-1, ' ', false, json::error_handler_t::replace) +
                            " is no image of the served folders";
                    return false;
                }
                settings.images.push_back(*path);
            }
        } else if (key == "parameters") {
            if (!value.is_object()) {
                error = "parameters: expects an object of \"name\": value" + got;
                return false;
            }
            const std::vector<std::string> names = parameters.Names();
            for (const auto& item : value.items()) {
                const std::string& name = item.key();
                const json& v = item.value();
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    error = "parameters: unknown parameter \"" + name + "\"";
                    return false;
                }
                const bool choice = parameters.IsChoice(name);
                const bool typed = choice ? v.is_string() : v.is_number();
                const std::string text = !typed   ? std::string()
                                         : choice ? v.get<std::string>()
                                                  : v.dump();
                if (!typed || !parameters.Accepts(name, text)) {
                    error = "parameters: " + name + ": expects " + parameters.Takes(name) +
                            ", got " + v.dump(-1, ' ', false, json::error_handler_t::replace);
                    return false;
                }
                settings.parameters.emplace_back(name, text);
            }
        } else {
            error = "unknown setting \"" + key + "\"";
            return false;
        }
    }
    return true;
}

json editorState(const PreviewSettings& settings, const ServedFolders& folders) {
    json doc;
    doc["scene"] = sceneName(settings.scene);
    doc["view"] = settings.flat ? "flat" : "perspective";
    doc["size"] = sizeText(settings);
    if (settings.bump) {
        doc["bump"] = *settings.bump;
    }
    if (settings.imageSize) {
        doc["image-size"] = *settings.imageSize;
    }
    doc["frame"] = settings.frame;
    doc["images"] = json::array();
    for (const std::string& image : settings.images) {
        if (const auto id = folders.IdOf(image)) {
            doc["images"].push_back(*id);
        }
    }
    doc["parameters"] = json::object();
    for (const auto& [name, text] : settings.parameters) {
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        const bool number = !text.empty() && end && *end == '\0';
        doc["parameters"][name] = number ? json::parse(text) : json(text);
    }
    return doc;
}

bool previewOfSettingsFile(const RenderSettings& file, const ServedFolders& folders,
                           PreviewSettings& settings, std::string& error) {
    settings = PreviewSettings();
    if (file.scene) {
        settings.scene = *parseSceneKind(*file.scene);
    }
    settings.flat = file.view && *file.view == "flat";
    if (file.size) {
        const auto size = parsePictureSize(*file.size);
        settings.width = size->width;
        settings.height = size->height;
    }
    settings.bump = file.bump;
    settings.imageSize = file.imageSize;
    settings.frame = file.frame.value_or(0);
    for (const std::string& image : file.images.value_or(std::vector<std::string>())) {
        const auto id = folders.IdOf(image);
        if (!id) {
            error = "images: " + image +
                    " is in none of the folders this editor serves; start "
                    "quiltra serve with --dir naming its folder";
            return false;
        }
        settings.images.push_back(*folders.PathOf(*id));
    }
    settings.parameters = file.parameters;
    return true;
}
