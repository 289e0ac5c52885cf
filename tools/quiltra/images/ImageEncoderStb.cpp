// The tool's pictures written through stb_image_write: PNG, JPEG, BMP, TGA
// and HDR.
#include "tools/quiltra/images/ImageEncoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int kChannels = 3;
constexpr int kJpegQuality = 95;

// The file the encoder writes into, with the first error it met.
struct Output {
    std::FILE* file = nullptr;
    int failure = 0;
};

void writeTo(void* context, void* data, int size) {
    auto* out = static_cast<Output*>(context);
    if (out->failure == 0 && size > 0 &&
        std::fwrite(data, 1, static_cast<std::size_t>(size), out->file) !=
            static_cast<std::size_t>(size)) {
        out->failure = errno ? errno : EIO;
    }
}

std::vector<std::uint8_t> toBytes(const std::vector<float>& pixels) {
    std::vector<std::uint8_t> bytes(pixels.size());
    std::transform(pixels.begin(), pixels.end(), bytes.begin(), [](float v) {
        const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
    });
    return bytes;
}

} // namespace

const std::vector<std::string>& writableImageExtensions() {
    static const std::vector<std::string> extensions = {"png", "jpg", "jpeg", "bmp", "tga", "hdr"};
    return extensions;
}

bool encodeImage(const std::string& path, const std::string& extension, int width, int height,
                 const std::vector<float>& pixels, std::string& error) {
    const auto& known = writableImageExtensions();
    if (std::find(known.begin(), known.end(), extension) == known.end()) {
        error = "this build writes no ." + extension + " files";
        return false;
    }
    Output out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) {
        error = std::strerror(errno);
        return false;
    }
    int encoded = 0;
    if (extension == "hdr") {
        encoded = stbi_write_hdr_to_func(writeTo, &out, width, height, kChannels, pixels.data());
    } else {
        const std::vector<std::uint8_t> bytes = toBytes(pixels);
        if (extension == "png") {
            encoded = stbi_write_png_to_func(writeTo, &out, width, height, kChannels, bytes.data(),
                                             width * kChannels);
        } else if (extension == "jpg" || extension == "jpeg") {
            encoded = stbi_write_jpg_to_func(writeTo, &out, width, height, kChannels, bytes.data(),
                                             kJpegQuality);
        } else if (extension == "bmp") {
            encoded = stbi_write_bmp_to_func(writeTo, &out, width, height, kChannels, bytes.data());
        } else {
            encoded = stbi_write_tga_to_func(writeTo, &out, width, height, kChannels, bytes.data());
        }
    }
    if (std::fclose(out.file) != 0 && out.failure == 0) {
        out.failure = errno ? errno : EIO;
    }
    if (out.failure != 0) {
        error = std::strerror(out.failure);
        return false;
    }
    if (!encoded) {
        error = "the image could not be encoded";
        return false;
    }
    return true;
}
