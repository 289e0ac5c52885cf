#pragma once

#include <string>

class MapParameters;
struct RenderSettings;

// The text of the settings file that render --save writes at path for these
// settings, images relative to path's folder, without writing it.
std::string settingsFileText(const std::string& path, const MapParameters& map,
                             const RenderSettings& settings);
