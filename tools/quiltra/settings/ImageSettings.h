#pragma once

#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"

#include <string>
#include <vector>

// The settings of how the host reads the images: the files' colour space,
// and the limits that keep a file from taking the machine.
extern const char* const kInputColorSpaceSetting;
extern const char* const kMemoryLimitSetting;
extern const char* const kTexelLimitSetting;

// The colour spaces --input-colorspace names: the file's values as stored
// (sRGB-encoded, as photographs hold them), linear (brought into sRGB
// encoding before the map sees them), or by the file's format (linear for
// OpenEXR and Radiance HDR, as stored for the others).
enum class InputColorSpace { asStored, linear, byFormat };

// In the order of help and of the files' entries. The memory limit only
// where the host reads images in tiles, which it bounds.
const std::vector<Setting>& imageSettings();

// Whether the host is to bring this file into sRGB encoding.
bool isLinearInput(const PictureSettings& settings, const std::string& file);

// Gives the host the limits the settings set; those not set stay the host's.
void applyImageLimits(const PictureSettings& settings);
