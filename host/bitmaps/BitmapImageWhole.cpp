// Bitmap images decoded whole when they are opened (stb_image: PNG, JPEG,
// TGA, BMP, HDR, PSD, GIF, PIC and PNM), kept with their MIP levels in
// memory and filtered by the host's own lookups (ImagePyramid.h). Images of
// eight or sixteen bits a channel are kept at eight bits; HDR images as
// floats.
#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapWarnings.h"
#include "host/bitmaps/ImagePyramid.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

struct BitmapImageData {
    ImagePyramid pyramid;
};

namespace {

const AColor kNoImage(0.0f, 0.0f, 0.0f, 0.0f);
constexpr int kChannels = 4;
// 8192 by 8192: with its levels, a third of a gigabyte at eight bits.
constexpr long long kMaxTexels = 1LL << 26;

class File {
  public:
    explicit File(const std::string& name) : f(std::fopen(name.c_str(), "rb")) {}
    ~File() {
        if (f) {
            std::fclose(f);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* get() const { return f; }

  private:
    std::FILE* f;
};

template <typename Value>
struct Decoded {
    Value* texels = nullptr;
    ~Decoded() { stbi_image_free(texels); }
};

// Colours with their alpha premultiplied, as the host shades them.
void premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += kChannels) {
        const unsigned alpha = rgba[i + 3];
        for (int c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

// The file's image, or none with the reason why not.
std::unique_ptr<BitmapImageData> decode(const std::string& name, std::string& reason) {
    const File file(name);
    if (!file.get()) {
        reason = std::strerror(errno);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_file(file.get(), &width, &height, &channels)) {
        reason = stbi_failure_reason();
        return nullptr;
    }
    const long long texels = static_cast<long long>(width) * height;
    if (width < 1 || height < 1 || texels > kMaxTexels) {
        reason = "its " + std::to_string(width) + " by " + std::to_string(height) +
                 " texels are more than this host reads (" + std::to_string(kMaxTexels) + ")";
        return nullptr;
    }
    const std::size_t values = static_cast<std::size_t>(texels) * kChannels;
    try {
        if (stbi_is_hdr_from_file(file.get())) {
            Decoded<float> decoded;
            decoded.texels =
                stbi_loadf_from_file(file.get(), &width, &height, &channels, kChannels);
            if (!decoded.texels) {
                reason = stbi_failure_reason();
                return nullptr;
            }
            std::vector<float> rgba(decoded.texels, decoded.texels + values);
            return std::unique_ptr<BitmapImageData>(
                new BitmapImageData{ImagePyramid(width, height, std::move(rgba))});
        }
        Decoded<stbi_uc> decoded;
        decoded.texels = stbi_load_from_file(file.get(), &width, &height, &channels, kChannels);
        if (!decoded.texels) {
            reason = stbi_failure_reason();
            return nullptr;
        }
        std::vector<std::uint8_t> rgba(decoded.texels, decoded.texels + values);
        if (channels == 2 || channels == 4) {
            premultiply(rgba);
        }
        return std::unique_ptr<BitmapImageData>(
            new BitmapImageData{ImagePyramid(width, height, std::move(rgba))});
    } catch (const std::bad_alloc&) {
        reason = "not enough memory for its " + std::to_string(width) + " by " +
                 std::to_string(height) + " texels";
        return nullptr;
    }
}

} // namespace

BitmapImage::BitmapImage() = default;
BitmapImage::~BitmapImage() = default;

bool BitmapImage::ReadsExtension(const std::string& extension) {
    static const char* const kReadable[] = {"png", "jpg", "jpeg", "jpe", "tga", "bmp", "hdr",
                                            "psd", "gif", "pic",  "pnm", "ppm", "pgm"};
    return std::find(std::begin(kReadable), std::end(kReadable), extension) != std::end(kReadable);
}

void BitmapImage::Open(const std::string& name) {
    file = name;
    data.reset();
    told = false;
    if (file.empty()) {
        return;
    }
    std::string reason;
    data = decode(file, reason);
    if (!data) {
        WarnUnreadableBitmap(file, reason);
        told = true;
    }
}

void BitmapImage::Reload(const std::string& name) {
    if (!name.empty()) {
        ForgetUnreadableBitmap(name);
    }
    Open(name);
}

AColor BitmapImage::Lookup(Filter filter, float blur, const Point3& uvw, const Point3& dx,
                           const Point3& dy) const {
    if (!data) {
        return kNoImage;
    }
    const ImagePyramid& image = data->pyramid;
    // The image's rows run top down, v runs up.
    const float s = uvw.x;
    const float t = 1.0f - uvw.y;
    switch (filter) {
    case Filter::None:
        return image.Closest(s, t);
    case Filter::SummedArea:
        return image.Anisotropic(s, t, dx.x * blur, -dx.y * blur, dy.x * blur, -dy.y * blur);
    case Filter::Pyramidal:
    default:
        return image.Trilinear(s, t, dx.x * blur, -dx.y * blur, dy.x * blur, -dy.y * blur);
    }
}
