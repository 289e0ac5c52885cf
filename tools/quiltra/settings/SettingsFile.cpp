/*
 * Reads and writes render settings files as JSON. Reading parses with a duplicate-key check and
 * requires the kind marker entry. It then hands each top-level entry to readEntry, which passes it
 * to the images, parameters or colour-space reader, or to a setting's rule. Results go into a
 * scratch PictureSettings that is copied out only when every entry succeeds. Paths are relative to
 * the file's folder: resolved against it on reading and made relative to it again on writing.
 * Writing goes to a partial file that is then renamed over the target.
 */
#include "tools/quiltra/settings/SettingsFile.h"

#include "tools/quiltra/images/PartialFiles.h"
#include "tools/quiltra/settings/ImageSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr const char* kKindEntry = "quiltra";
constexpr const char* kKind = "render settings";
constexpr const char* kVersionEntry = "version";
constexpr const char* kImagesEntry = "images";
constexpr const char* kParametersEntry = "parameters";
// Written by earlier versions; the tool's maps are not animated, so it never
// changed a picture.
constexpr const char* kFrameEntry = "frame";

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

// Parses the text, failing on an object that names an entry twice, which
// the parser would otherwise keep the last of.
bool parseWithoutDuplicates(const std::string& text, json& doc, std::string& error) {
    struct Object {
        std::string name;
        std::set<std::string> keys;
    };
    // A stack of open objects, each with the keys seen so far, so a key is checked only against
    // the other keys of its own object.
    std::vector<Object> open;
    std::string lastKey;
    std::string duplicate;
    const json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            // A nested object is named by the key just read, so a duplicate inside it reads as
            // parameters: "x"; the top-level object has no name.
            open.push_back({open.empty() ? std::string() : lastKey, {}});
            break;
        case json::parse_event_t::key:
            lastKey = parsed.get<std::string>();
            // Only the first duplicate is kept. Parsing goes on, and a syntax error found later is
            // reported instead of it.
            if (!open.back().keys.insert(lastKey).second && duplicate.empty()) {
                duplicate = (open.back().name.empty() ? "" : open.back().name + ": ") + "\"" +
                            lastKey + "\"";
            }
            break;
        case json::parse_event_t::object_end:
            open.pop_back();
            break;
        default:
            break;
        }
        // Returning true keeps every parsed value.
        return true;
    };
    try {
        doc = json::parse(text, check);
    } catch (const json::parse_error& failure) {
        // The parser's byte position is stepped back by one, but not below 0, before it becomes a
        // line and column.
        error = "not valid JSON at " + lineAndColumn(text, failure.byte > 0 ? failure.byte - 1 : 0);
        return false;
    }
    if (!duplicate.empty()) {
        error = duplicate + " is given twice";
        return false;
    }
    return true;
}

// Lists the names of one kind of setting for error messages: map parameters when mapParameters is
// true, picture settings otherwise.
std::string namesOf(const std::vector<Setting>& settings, bool mapParameters) {
    std::string names;
    for (const Setting& setting : settings) {
        if (setting.isMapParameter == mapParameters) {
            names += (names.empty() ? "" : ", ") + setting.name;
        }
    }
    return names;
}

bool readValue(const Setting* setting, const std::string& where, const json& value,
               PictureSettings& read, std::string& error) {
    // The rule turns the JSON value into the tool's text form; empty means the value does not fit
    // the rule.
    const std::optional<std::string> text = setting->rule.FromJson(value);
    if (!text) {
        error =
            where + setting->name + ": expects " + setting->rule.Takes() + ", got " + value.dump();
        return false;
    }
    read.Set(setting->name, *text);
    return true;
}

bool readImages(const json& value, const fs::path& folder, PictureSettings& read,
                std::string& error) {
    if (!value.is_array()) {
        error = std::string(kImagesEntry) + ": expects a list of file names, got " + value.dump();
        return false;
    }
    std::vector<std::string> images;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& item = value[i];
        // Non-strings and empty strings are refused, and the message names the index, e.g.
        // images[2].
        if (!item.is_string() || item.get<std::string>().empty()) {
            error = std::string(kImagesEntry) + "[" + std::to_string(i) +
                    "]: expects a file name, got " + item.dump();
            return false;
        }
        const fs::path image(item.get<std::string>());
        // A relative name is resolved against the settings file's folder, so "tex/a.png" in a file
        // under /work becomes /work/tex/a.png; lexically_normal drops "." and ".." parts.
        images.push_back(image.is_absolute() ? image.string()
                                             : (folder / image).lexically_normal().string());
    }
    read.images = std::move(images);
    return true;
}

// {"FILE": "SPACE", ...}, files relative to the folder.
bool readFileColorSpaces(const json& value, const fs::path& folder, PictureSettings& read,
                         std::string& error) {
    const std::string entry = kFileColorSpacesEntry;
    if (!value.is_object()) {
        error =
            entry + ": expects an object of \"file\": \"srgb\" or \"linear\", got " + value.dump();
        return false;
    }
    for (const auto& item : value.items()) {
        const fs::path file(item.key());
        // A non-string value is passed on as empty text so it goes through the same check and
        // message.
        const std::string space = item.value().is_string() ? item.value().get<std::string>() : "";
        // The pair goes to readFileColorSpace in FILE=SPACE form; its own error text is replaced
        // by this entry's message.
        const auto said = readFileColorSpace(item.key() + "=" + space, error);
        if (item.key().empty() || !said) {
            error = entry + ": " + item.key() + ": expects \"srgb\" or \"linear\", got " +
                    item.value().dump();
            return false;
        }
        read.fileColorSpaces.emplace_back(
            file.is_absolute() ? file.string() : (folder / file).lexically_normal().string(),
            space);
    }
    return true;
}

bool readParameters(const json& value, const std::vector<Setting>& settings, PictureSettings& read,
                    std::string& error) {
    if (!value.is_object()) {
        error = std::string(kParametersEntry) + ": expects an object of \"name\": value, got " +
                value.dump();
        return false;
    }
    for (const auto& item : value.items()) {
        const Setting* setting = findSetting(settings, item.key());
        // Only map parameters belong under "parameters"; a picture setting such as size placed
        // here is reported as unknown.
        if (!setting || !setting->isMapParameter) {
            error = std::string(kParametersEntry) + ": unknown parameter \"" + item.key() +
                    "\"; the map's are " + namesOf(settings, true);
            return false;
        }
        if (!readValue(setting, std::string(kParametersEntry) + ": ", item.value(), read, error)) {
            return false;
        }
    }
    return true;
}

// One entry of the file's top level; false with error saying what it takes.
bool readEntry(const std::string& key, const json& value, const std::vector<Setting>& settings,
               const fs::path& folder, PictureSettings& read, std::vector<std::string>& warnings,
               std::string& error) {
    const std::string got = ", got " + value.dump();
    if (key == kKindEntry) {
        return true; // checked before
    }
    if (key == kVersionEntry) {
        // Only an integer equal to kSettingsVersion is accepted; any other value fails.
        if (!value.is_number_integer() || value.get<long long>() != kSettingsVersion) {
            error = std::string(kVersionEntry) + ": expects " + std::to_string(kSettingsVersion) +
                    got + " (a file of another version of the tool)";
            return false;
        }
        return true;
    }
    if (key == kImagesEntry) {
        return readImages(value, folder, read, error);
    }
    if (key == kParametersEntry) {
        return readParameters(value, settings, read, error);
    }
    if (key == kFileColorSpacesEntry) {
        return readFileColorSpaces(value, folder, read, error);
    }
    if (key == kFrameEntry) {
        if (!value.is_number_integer()) {
            error = std::string(kFrameEntry) + ": expects an integer" + got;
            return false;
        }
        // A frame of 0 is accepted silently; any other integer only adds a warning and is
        // otherwise ignored.
        if (value.get<long long>() != 0) {
            warnings.push_back(std::string(kFrameEntry) + ": " + value.dump() +
                               " left out: the tool's maps are not animated, so every frame "
                               "shows the same");
        }
        return true;
    }
    const Setting* setting = findSetting(settings, key);
    // Top-level keys must be picture settings; a map parameter placed at the top level is refused
    // as unknown.
    if (!setting || setting->isMapParameter) {
        error = "unknown setting \"" + key + "\"; the settings are " + kKindEntry + ", " +
                kVersionEntry + ", " + namesOf(settings, false) + ", " + kImagesEntry + ", " +
                kFileColorSpacesEntry + ", " + kParametersEntry;
        return false;
    }
    return readValue(setting, "", value, read, error);
}

} // namespace

SettingsReadResult readSettingsText(const std::string& text, const std::string& folder,
                                    const std::vector<Setting>& settings, PictureSettings& read,
                                    std::vector<std::string>& warnings, std::string& error) {
    json doc;
    if (!parseWithoutDuplicates(text, doc, error)) {
        return SettingsReadResult::failed;
    }
    // notSettings, kept apart from failed, separates a file without the marker from a marked file
    // that is broken.
    if (!doc.is_object() || !doc.contains(kKindEntry) || doc[kKindEntry] != kKind) {
        error = std::string("not a settings file: it has no \"") + kKindEntry + "\": \"" + kKind +
                "\" entry, which render --save writes first";
        return SettingsReadResult::notSettings;
    }
    // Filling a scratch object leaves the caller's read untouched when any entry fails.
    PictureSettings fromText;
    for (const auto& entry : doc.items()) {
        if (!readEntry(entry.key(), entry.value(), settings, fs::path(folder), fromText, warnings,
                       error)) {
            return SettingsReadResult::failed;
        }
    }
    read = fromText;
    return SettingsReadResult::read;
}

SettingsReadResult readSettingsFile(const std::string& path, const std::vector<Setting>& settings,
                                    PictureSettings& read, std::vector<std::string>& warnings,
                                    std::string& error) {
    // errno is cleared so that a nonzero value after the open can be reported as its cause;
    // otherwise a generic message is used.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + (errno ? std::strerror(errno) : "cannot be opened");
        return SettingsReadResult::failed;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> told;
    // Relative paths in the file are resolved against the file's own folder.
    const SettingsReadResult result =
        readSettingsText(text, fs::path(path).parent_path().string(), settings, read, told, error);
    if (result != SettingsReadResult::read) {
        error = path + ": " + error;
    }
    // Warnings are collected first and then prefixed with the file's path.
    for (const std::string& line : told) {
        warnings.push_back(path + ": " + line);
    }
    return result;
}

bool isSettingsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Parsed without exceptions, invalid JSON gives a discarded value that is not an object, so
    // such a file reports false.
    const json doc = json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains(kKindEntry) && doc[kKindEntry] == kKind;
}

std::string settingsText(const std::vector<Setting>& settings, const PictureSettings& written,
                         const std::string& folder) {
    json doc;
    doc[kKindEntry] = kKind;
    doc[kVersionEntry] = kSettingsVersion;
    json parameters = json::object();
    for (const Setting& setting : settings) {
        // Only set values are written, so defaults that follow from other settings, such as a
        // scene's key, stay unset in the file. Map parameters go under "parameters" and the rest
        // at the top level.
        if (const std::optional<std::string> text = written.Value(setting.name)) {
            (setting.isMapParameter ? parameters[setting.name] : doc[setting.name]) =
                setting.rule.ToJson(*text);
        }
    }
    std::error_code failed;
    const fs::path base = fs::absolute(folder, failed).lexically_normal();
    const auto relativeToFile = [&base, &failed](const std::string& image) {
        const fs::path absolute = fs::absolute(image, failed).lexically_normal();
        const fs::path relative = absolute.lexically_relative(base);
        // lexically_relative gives an empty path when there is no relative form, as between
        // different root names; the absolute path is written then. generic_string writes forward
        // slashes.
        return (relative.empty() ? absolute : relative).generic_string();
    };
    if (written.images) {
        doc[kImagesEntry] = json::array();
        for (const std::string& image : *written.images) {
            doc[kImagesEntry].push_back(relativeToFile(image));
        }
    }
    for (const auto& [file, space] : written.fileColorSpaces) {
        doc[kFileColorSpacesEntry][relativeToFile(file)] = space;
    }
    // An empty parameters object is left out of the file.
    if (!parameters.empty()) {
        doc[kParametersEntry] = parameters;
    }
    return doc.dump(2) + "\n";
}

bool writeSettingsFile(const std::string& path, const std::vector<Setting>& settings,
                       const PictureSettings& written, std::string& error) {
    std::error_code failed;
    // Paths are made relative to the target file's folder, matching how readSettingsFile resolves
    // them on reading.
    const std::string text =
        settingsText(settings, written, fs::absolute(path, failed).parent_path().string());
    const std::string partial = partialFileName(path);
    const PartialFile removedOnInterrupt(partial);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // The stream is checked after close, which also flushes, so failed writes are caught; the
        // partial file is then removed.
        if (!out) {
            const int why = errno;
            std::remove(partial.c_str());
            error = path + ": " + (why ? std::strerror(why) : "cannot be written");
            return false;
        }
    }
    // The target is replaced only by a completely written file, so a failure before this point
    // leaves an existing settings file as it was.
    fs::rename(partial, path, failed);
    if (failed) {
        std::remove(partial.c_str());
        error = path + ": " + failed.message();
        return false;
    }
    return true;
}
