#pragma once

#include "tools/quiltra/settings/Setting.h"

#include <vector>

// The settings of a picture around the map: what it shows and how.
extern const char* const kSceneSetting;
extern const char* const kViewSetting;
extern const char* const kSizeSetting;
extern const char* const kImageSizeSetting;
extern const char* const kBumpSetting;

// The images' width on the tiles, and the bump's depth, in scene units.
constexpr float kMinImageSize = 0.001f;
constexpr float kMaxImageSize = 1000.0f;
constexpr float kMaxBump = 1.0f;

// In the order of help and of the files' entries.
const std::vector<Setting>& sceneSettings();
