#pragma once

#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"

#include <optional>
#include <string>
#include <utility>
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

// The per-file form, --input-colorspace-of FILE=SPACE (SPACE srgb or
// linear), and the settings file's entry of it: {"FILE": "SPACE", ...}.
extern const char* const kFileColorSpacesOption;
extern const char* const kFileColorSpacesEntry;
// The file and the space of "FILE=SPACE"; none, with error saying what it
// takes, for a text that is not one.
std::optional<std::pair<std::string, std::string>> readFileColorSpace(const std::string& text,
                                                                      std::string& error);
// Whether the names name one file, however written.
bool sameImagePath(const std::string& a, const std::string& b);

// Whether the host is to bring this file into sRGB encoding: as its own
// space says, else as --input-colorspace does.
bool isLinearInput(const PictureSettings& settings, const std::string& file);

// Gives the host the limits the settings set; those not set stay the host's.
void applyImageLimits(const PictureSettings& settings);
