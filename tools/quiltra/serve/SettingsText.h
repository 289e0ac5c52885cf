#pragma once

#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"

#include <string>
#include <vector>

// The text of the settings file that render --save writes at path for these
// settings (what is set, images relative to path's folder), without
// writing it: what the page downloads.
std::string settingsFileText(const std::string& path, const std::vector<Setting>& settings,
                             const PictureSettings& written);
