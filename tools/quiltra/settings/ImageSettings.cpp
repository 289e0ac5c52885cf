/*
 * Defines the settings for how images are read and puts them into effect. imageSettings builds the
 * list once. isLinearInput decides each file's colour space from the per-file entries first and
 * the --input-colorspace setting second. applyImageLimits passes the texel and memory limits to
 * the bitmap code. Both read values from PictureSettings by the setting names defined here.
 */
#include "tools/quiltra/settings/ImageSettings.h"

#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapLimits.h"
#include "tools/quiltra/images/ImageNames.h"
#include "tools/quiltra/settings/NumberText.h"

#include <filesystem>

const char* const kInputColorSpaceSetting = "input-colorspace";
const char* const kMemoryLimitSetting = "memory-limit";
const char* const kTexelLimitSetting = "texel-limit";
const char* const kFileColorSpacesOption = "input-colorspace-of";
const char* const kFileColorSpacesEntry = "input-colorspaces";

namespace {

// The order matters: isLinearInput casts a name's index to InputColorSpace, so these follow
// asStored, linear, byFormat.
const std::vector<std::string> kSpaceNames = {"srgb", "linear", "by-format"};

// The image library keeps a floor of a few tens of megabytes whatever it is
// given.
constexpr float kMinMemoryLimitMB = 32.0f;
// 2^20 megabytes.
constexpr float kMaxMemoryLimitMB = 1048576.0f;
// Up to a picture of 2^20 texels a side.
constexpr long long kMaxTexelLimit = 1LL << 40;

// Truncates toward zero: 512.7 gives "512".
std::string wholeNumber(double value) {
    return std::to_string(static_cast<long long>(value));
}

} // namespace

const std::vector<Setting>& imageSettings() {
    // Built on the first call and kept for the program's life; whether the memory limit is
    // offered, and its default, are fixed by the host's limit at that moment.
    static const std::vector<Setting> settings = [] {
        std::vector<Setting> made = {
            {kInputColorSpaceSetting,
             "Colour space of the images' files. srgb: their values as stored, as photographs "
             "hold them (the host's default); linear: brought into sRGB encoding before the map "
             "sees them, as a user of the host sets a bitmap's gamma; by-format: linear for "
             "OpenEXR and Radiance HDR files, srgb for the others",
             ValueRule::Choice(kSpaceNames), kSpaceNames.front(), "", false},
            {kTexelLimitSetting,
             "Most texels (width times height) of one image; an image of more is refused from "
             "its header, before it is decoded, and shows black",
             ValueRule::Integer(1, kMaxTexelLimit), std::to_string(kDefaultBitmapTexelLimit), "",
             false},
        };
        // Offered only when the host reports a memory limit above zero.
        if (BitmapImage::MemoryLimitMB() > 0.0f) {
            made.push_back({kMemoryLimitSetting,
                            "Megabytes of images' texels held in memory at once, however many "
                            "and large the images: tiles used longest ago are read again when "
                            "needed",
                            ValueRule::Number(kMinMemoryLimitMB, kMaxMemoryLimitMB),
                            wholeNumber(BitmapImage::MemoryLimitMB()), "", false});
        }
        return made;
    }();
    return settings;
}

// Only srgb and linear are taken per file; by-format belongs to the global setting.
std::optional<std::pair<std::string, std::string>> readFileColorSpace(const std::string& text,
                                                                      std::string& error) {
    // The last "=": a file's name may hold one.
    const std::size_t at = text.rfind('=');
    const std::string space = at == std::string::npos ? "" : text.substr(at + 1);
    // "a=b.png=linear" gives the file "a=b.png"; an "=" at the start, meaning an empty file name,
    // is refused.
    if (at == std::string::npos || at == 0 || (space != "srgb" && space != "linear")) {
        error = "expects FILE=SPACE, SPACE \"srgb\" or \"linear\", got \"" + text + "\"";
        return std::nullopt;
    }
    return std::make_pair(text.substr(0, at), space);
}

bool sameImagePath(const std::string& a, const std::string& b) {
    std::error_code failed;
    // Lexical only: "img/../oak.png" and "oak.png" match, but links are not followed, so two links
    // to one file differ.
    return std::filesystem::absolute(a, failed).lexically_normal() ==
           std::filesystem::absolute(b, failed).lexically_normal();
}

bool isLinearInput(const PictureSettings& settings, const std::string& file) {
    // The last said of the file wins.
    for (auto said = settings.fileColorSpaces.rbegin(); said != settings.fileColorSpaces.rend();
         ++said) {
        if (sameImagePath(said->first, file)) {
            return said->second == "linear";
        }
    }
    // An unset setting means index 0, asStored.
    const std::optional<std::string> set = settings.Value(kInputColorSpaceSetting);
    const int space =
        set ? findSetting(imageSettings(), kInputColorSpaceSetting)->rule.ChoiceIndex(*set) : 0;
    // Any index outside the enum falls to default and reads as stored.
    switch (static_cast<InputColorSpace>(space)) {
    case InputColorSpace::linear:
        return true;
    case InputColorSpace::byFormat: {
        const std::string extension = lowerCaseExtension(file);
        // The extension test does not look at the file's contents, so an EXR file named otherwise
        // counts as stored.
        return extension == "exr" || extension == "hdr";
    }
    case InputColorSpace::asStored:
    default:
        return false;
    }
}

// A setting that is absent, or that readNumber rejects, leaves the host's current limit in place.
void applyImageLimits(const PictureSettings& settings) {
    long long texels = 0;
    if (const std::optional<std::string> limit = settings.Value(kTexelLimitSetting);
        limit && readNumber(*limit, texels)) {
        SetBitmapTexelLimit(texels);
    }
    float megabytes = 0.0f;
    if (const std::optional<std::string> memory = settings.Value(kMemoryLimitSetting);
        memory && readNumber(*memory, megabytes)) {
        BitmapImage::SetMemoryLimitMB(megabytes);
    }
}
