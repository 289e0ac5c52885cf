#include "tools/quiltra/settings/SettingsFile.h"

#include "tools/quiltra/images/PartialFiles.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/PictureSize.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kKind = "render settings";

// Where in the text a parse error lies, as an editor shows it.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(byte - lineStart);
}

// One entry of the file; false with error saying what the entry takes.
bool readEntry(const std::string& key, const json& value, const MapParameters& map,
               const fs::path& folder, RenderSettings& settings, std::string& error) {
    const std::string got = ", got " + value.dump();
    if (key == "quiltra") {
        if (value != kKind) {
            error = "quiltra: expects \"" + std::string(kKind) + "\"" + got;
            return false;
        }
    } else if (key == "version") {
        if (!value.is_number_integer() || value.get<long long>() != kSettingsVersion) {
            error = "version: expects " + std::to_string(kSettingsVersion) + got +
                    " (a file of another version of the tool)";
            return false;
        }
    } else if (key == "scene") {
        if (!value.is_string() || !parseSceneKind(value.get<std::string>())) {
            error = "scene: expects \"planks\", \"bricks\" or \"grid\"" + got;
            return false;
        }
        settings.scene = value.get<std::string>();
    } else if (key == "view") {
        if (!value.is_string() || (value != "perspective" && value != "flat")) {
            error = "view: expects \"perspective\" or \"flat\"" + got;
            return false;
        }
        settings.view = value.get<std::string>();
    } else if (key == "image-size") {
        if (!value.is_number() || !(value.get<double>() >= kMinImageSize) ||
            !(value.get<double>() <= kMaxImageSize)) {
            error = "image-size: expects a number from 0.001 to 1000" + got;
            return false;
        }
        settings.imageSize = value.get<double>();
    } else if (key == "bump") {
        if (!value.is_number() || !(value.get<double>() >= 0.0) ||
            !(value.get<double>() <= kMaxBump)) {
            error = "bump: expects a number from 0 to 1" + got;
            return false;
        }
        settings.bump = value.get<double>();
    } else if (key == "size") {
        if (!value.is_string() || !parsePictureSize(value.get<std::string>())) {
            error = "size: expects \"" + pictureSizeRule() + "\"" + got;
            return false;
        }
        settings.size = value.get<std::string>();
    } else if (key == "frame") {
        if (!value.is_number_integer() || value.get<long long>() < -kMaxFrame ||
            value.get<long long>() > kMaxFrame) {
            error = "frame: expects an integer from " + std::to_string(-kMaxFrame) + " to " +
                    std::to_string(kMaxFrame) + got;
            return false;
        }
        settings.frame = value.get<int>();
    } else if (key == "images") {
        if (!value.is_array()) {
            error = "images: expects a list of file names" + got;
            return false;
        }
        std::vector<std::string> images;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const json& item = value[i];
            if (!item.is_string() || item.get<std::string>().empty()) {
                error =
                    "images[" + std::to_string(i) + "]: expects a file name, got " + item.dump();
                return false;
            }
            const fs::path image(item.get<std::string>());
            images.push_back(image.is_absolute() ? image.string()
                                                 : (folder / image).lexically_normal().string());
        }
        settings.images = std::move(images);
    } else if (key == "parameters") {
        if (!value.is_object()) {
            error = "parameters: expects an object of \"name\": value" + got;
            return false;
        }
        for (const auto& item : value.items()) {
            const std::string& name = item.key();
            const json& v = item.value();
            const std::vector<std::string> names = map.Names();
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                std::string known;
                for (const std::string& n : names) {
                    known += (known.empty() ? "" : ", ") + n;
                }
                error = "parameters: unknown parameter \"" + name + "\"; the map's are " + known;
                return false;
            }
            // A choice is a name, a number a number: "15" is not 15.
            const bool choice = map.IsChoice(name);
            const bool typed = choice ? v.is_string() : v.is_number();
            const std::string text = !typed   ? std::string()
                                     : choice ? v.get<std::string>()
                                              : v.dump();
            if (!typed || !map.Accepts(name, text)) {
                error =
                    "parameters: " + name + ": expects " + map.Takes(name) + ", got " + v.dump();
                return false;
            }
            settings.parameters.emplace_back(name, text);
        }
    } else {
        error = "unknown setting \"" + key +
                "\"; the settings are quiltra, version, scene, view, image-size, bump, size, "
                "frame, images, parameters";
        return false;
    }
    return true;
}

} // namespace

bool readRenderSettings(const std::string& path, const MapParameters& map, RenderSettings& settings,
                        std::string& error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + (errno ? std::strerror(errno) : "cannot be opened");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& failure) {
        error = path + ": not a settings file: not valid JSON at " +
                lineAndColumn(text, failure.byte > 0 ? failure.byte - 1 : 0);
        return false;
    }
    if (!doc.is_object()) {
        error = path + ": not a settings file: expects an object { ... }, got " + doc.type_name();
        return false;
    }
    settings = RenderSettings();
    const fs::path folder = fs::path(path).parent_path();
    for (const auto& entry : doc.items()) {
        std::string why;
        if (!readEntry(entry.key(), entry.value(), map, folder, settings, why)) {
            error = path + ": " + why;
            return false;
        }
    }
    return true;
}

bool writeRenderSettings(const std::string& path, const MapParameters& map,
                         const RenderSettings& settings, std::string& error) {
    nlohmann::ordered_json doc;
    doc["quiltra"] = kKind;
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

    const std::string partial = partialFileName(path);
    const PartialFile removedOnInterrupt(partial);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.close();
        if (!out) {
            const int why = errno;
            std::remove(partial.c_str());
            error = path + ": " + (why ? std::strerror(why) : "cannot be written");
            return false;
        }
    }
    fs::rename(partial, path, failed);
    if (failed) {
        std::remove(partial.c_str());
        error = path + ": " + failed.message();
        return false;
    }
    return true;
}
