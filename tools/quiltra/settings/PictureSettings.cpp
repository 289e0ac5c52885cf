/*
 * Keeps settings as name/text pairs in the order they were first set and derives typed values from
 * them. Where a name is unset, the typed getters fall back to the sceneSettings defaults or to the
 * scene's own values. Merge lets a later source, such as flags over a file, override name by name.
 */
#include "tools/quiltra/settings/PictureSettings.h"

#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/NumberText.h"
#include "tools/quiltra/settings/SceneSettings.h"

bool PictureSettings::IsSet(const std::string& name) const {
    return Value(name).has_value();
}

std::optional<std::string> PictureSettings::Value(const std::string& name) const {
    for (const auto& [setName, text] : values) {
        if (setName == name) {
            return text;
        }
    }
    return std::nullopt;
}

void PictureSettings::Set(const std::string& name, const std::string& text) {
    for (auto& [setName, setText] : values) {
        if (setName == name) {
            setText = text;
            return;
        }
    }
    values.emplace_back(name, text);
}

void PictureSettings::Merge(const PictureSettings& other) {
    // Set replaces an existing name in place, so a merged value keeps the position its name was
    // first given.
    for (const auto& [name, text] : other.values) {
        Set(name, text);
    }
    if (other.images) {
        images = other.images;
    }
    // Per-file colour spaces are appended, not replaced.
    fileColorSpaces.insert(fileColorSpaces.end(), other.fileColorSpaces.begin(),
                           other.fileColorSpaces.end());
}

std::string PictureSettings::valueOrDefault(const char* name) const {
    const std::optional<std::string> set = Value(name);
    // An unset name takes the default text of its entry in sceneSettings.
    return set ? *set : findSetting(sceneSettings(), name)->defaultText;
}

SceneKind PictureSettings::Scene() const {
    return sceneNamed(valueOrDefault(kSceneSetting)).value_or(scenes().front().kind);
}

View PictureSettings::ViewOf() const {
    return viewNamed(valueOrDefault(kViewSetting)).value_or(views().front().view);
}

PictureSize PictureSettings::Size() const {
    return parsePictureSize(valueOrDefault(kSizeSetting)).value_or(PictureSize{1, 1});
}

float PictureSettings::ImageSize() const {
    float size = 0.0f;
    const std::optional<std::string> set = Value(kImageSizeSetting);
    // The image-size entry has empty default text, so the width comes from the scene instead; text
    // that does not read as a number also falls back.
    return set && readNumber(*set, size) ? size : TileScene(Scene()).DefaultImageWidth();
}

float PictureSettings::Bump() const {
    float bump = 0.0f;
    readNumber(valueOrDefault(kBumpSetting), bump);
    return bump;
}

RandomizeBy PictureSettings::Key() const {
    const std::optional<std::string> set = Value(kKeyParameter);
    const std::optional<RandomizeBy> key = set ? keyNamed(*set) : std::nullopt;
    // A key that is set but not a known name also falls back to the scene's key.
    return key ? *key : sceneEntry(Scene()).key;
}
