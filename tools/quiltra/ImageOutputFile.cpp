/*
 * Writes RGB pictures through OpenImageIO into a partial file beside the target and renames it
 * over the target only once it is closed, so a failed write leaves the target as it was. Each
 * picture carries the tool's mark in its Software attribute, which isToolOutput reads back.
 */
#include "tools/quiltra/ImageOutputFile.h"

#include "tools/quiltra/ImageFiles.h"
#include "tools/quiltra/PartialFiles.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <OpenImageIO/imageio.h>

namespace {
// The mark, as the formats' "Software" field.
constexpr const char* kSoftware = "Software";
constexpr const char* kMark = "quiltra";
} // namespace

bool isToolOutput(const std::string& path) {
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
    if (!in) {
        OIIO::geterror(); // not ours to tell: the reader tells of files it cannot read
        return false;
    }
    const std::string software = in->spec().get_string_attribute(kSoftware);
    // A prefix test: any Software value that begins with the mark counts, the bare mark or the
    // mark followed by more text.
    return software.rfind(kMark, 0) == 0;
}

bool isWritableImageName(const std::string& path) {
    const std::string e = lowerCaseExtension(path);
    return e == "png" || e == "jpg" || e == "jpeg" || e == "tif" || e == "tiff" || e == "exr";
}

bool writeImageWhole(const std::string& path, int width, int height,
                     const std::vector<float>& pixels, std::string& error) {
    const std::string extension = "." + lowerCaseExtension(path);
    const std::filesystem::path target(path);
    const std::filesystem::path temporary = partialFileName(path);
    const PartialFile removedOnInterrupt(temporary.string());
    // The library's messages name the file it writes, the partial one; the
    // user knows the output.
    auto named = [&](std::string message) {
        const std::string partial = temporary.string();
        // The search resumes just past the replacement, so a path that itself contains the partial
        // name is not rewritten again.
        for (std::size_t at = message.find(partial); at != std::string::npos;
             at = message.find(partial, at + path.size())) {
            message.replace(at, partial.size(), path);
        }
        return message;
    };
    // EXR keeps half floats; every other format is written as 8-bit channels, and OpenImageIO
    // converts the float pixels to either.
    const bool floats = extension == ".exr";
    OIIO::ImageSpec spec(width, height, 3, floats ? OIIO::TypeDesc::HALF : OIIO::TypeDesc::UINT8);
    spec.attribute(kSoftware, kMark);
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(temporary.string());
    if (!out) {
        error = path + ": " + named(OIIO::geterror());
        return false;
    }
    const bool written = out->open(temporary.string(), spec) &&
                         out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()) && out->close();
    if (!written) {
        error = path + ": " + named(out->geterror());
        // The writer is destroyed first so that it no longer holds the partial file when that file
        // is removed.
        out.reset();
        std::remove(temporary.string().c_str());
        return false;
    }
    out.reset();
    std::error_code failed;
    // The error_code form never throws; a failed rename leaves the target untouched and the
    // partial file is removed.
    std::filesystem::rename(temporary, target, failed);
    if (failed) {
        error = path + ": " + failed.message();
        std::remove(temporary.string().c_str());
        return false;
    }
    return true;
}
