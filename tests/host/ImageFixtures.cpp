/*
 * Helpers for tests that need files. TempFolder makes a unique folder under the system temporary
 * directory and removes it with its contents on destruction. writeImage fills an image texel by
 * texel from a callback and writes it through OpenImageIO, and readBytes and writeBytes move raw
 * bytes in and out of files.
 */
#include "tests/host/ImageFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <OpenImageIO/imagebuf.h>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quiltra-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a mutable, NUL-terminated copy of
    // the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // On failure dir stays empty, and the destructor then removes nothing.
    if (mkdtemp(name.data())) {
        dir = name.data();
    }
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure here instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    if (!dir.empty()) {
        std::filesystem::remove_all(dir, ignored);
    }
}

bool writeImage(const std::string& path, int width, int height, int channels,
                const TexelFunction& texel, OIIO::TypeDesc type) {
    OIIO::ImageSpec spec(width, height, channels, type);
    // Single-channel images are named as grey with no alpha, and two-channel images as grey plus
    // alpha at index 1; other counts keep the spec's default names.
    if (channels == 1) {
        spec.channelnames = {"Y"};
        spec.alpha_channel = -1;
    } else if (channels == 2) {
        spec.channelnames = {"Y", "A"};
        spec.alpha_channel = 1;
    }
    OIIO::ImageBuf image(spec);
    std::vector<float> pixel(static_cast<std::size_t>(channels));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                pixel[static_cast<std::size_t>(c)] = texel(x, y, c);
            }
            image.setpixel(x, y, pixel.data());
        }
    }
    return image.write(path);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // flush returns the stream, whose state reflects whether opening and writing both succeeded.
    return static_cast<bool>(out.flush());
}
