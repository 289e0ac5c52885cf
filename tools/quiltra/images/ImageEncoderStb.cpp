// The tool's pictures written through stb_image_write: PNG, JPEG, BMP and
// TGA. Not Radiance HDR, though stb writes it: an HDR file holds linear
// light, and this build has no colour library to convert the picture's
// sRGB-encoded values with.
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

// Each pixel's first `written` of its channels, as bytes.
std::vector<std::uint8_t> toBytes(const std::vector<float>& pixels, int channels, int written) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() / static_cast<std::size_t>(channels) *
                  static_cast<std::size_t>(written));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (static_cast<int>(i % static_cast<std::size_t>(channels)) < written) {
            const float v = pixels[i];
            const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
            bytes.push_back(static_cast<std::uint8_t>(clamped * 255.0f + 0.5f));
        }
    }
    return bytes;
}

// A PNG labelled sRGB by its chunk of that name, after the header, where
// stb writes none.
int writePng(Output& out, int width, int height, int channels, const std::uint8_t* bytes,
             int stride) {
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(bytes, stride, width, height, channels, &length);
    // The signature and the header chunk: 8 bytes, and 4 + 4 + 13 + 4.
    constexpr int kHeaderEnd = 33;
    if (!png || length < kHeaderEnd) {
        STBIW_FREE(png);
        return 0;
    }
    // Its length, its type, perceptual rendering, and the CRC of type and
    // data.
    unsigned char chunk[13] = {0, 0, 0, 1, 's', 'R', 'G', 'B', 0};
    const unsigned int crc = stbiw__crc32(chunk + 4, 5);
    for (int i = 0; i < 4; ++i) {
        chunk[9 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    writeTo(&out, png, kHeaderEnd);
    writeTo(&out, chunk, sizeof chunk);
    writeTo(&out, png + kHeaderEnd, length - kHeaderEnd);
    STBIW_FREE(png);
    return 1;
}

} // namespace

const std::vector<std::string>& writableImageExtensions() {
    static const std::vector<std::string> extensions = {"png", "jpg", "jpeg", "bmp", "tga"};
    return extensions;
}

bool formatKeepsAlpha(const std::string& extension) {
    return extension == "png" || extension == "tga";
}

std::string formatColorSpace(const std::string&) {
    return "sRGB";
}

bool encodeImage(const std::string& path, const std::string& extension, int width, int height,
                 int channels, const std::vector<float>& pixels, std::string& error) {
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
    // stb takes four channels as red, green, blue and straight alpha.
    const int written = formatKeepsAlpha(extension) ? channels : 3;
    const std::vector<std::uint8_t> bytes = toBytes(pixels, channels, written);
    const int stride = width * written;
    int encoded = 0;
    if (extension == "png") {
        encoded = writePng(out, width, height, written, bytes.data(), stride);
    } else if (extension == "jpg" || extension == "jpeg") {
        encoded = stbi_write_jpg_to_func(writeTo, &out, width, height, written, bytes.data(),
                                         kJpegQuality);
    } else if (extension == "bmp") {
        encoded = stbi_write_bmp_to_func(writeTo, &out, width, height, written, bytes.data());
    } else {
        encoded = stbi_write_tga_to_func(writeTo, &out, width, height, written, bytes.data());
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
