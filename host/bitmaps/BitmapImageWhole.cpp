// Bitmap images decoded whole (stb_image: PNG, JPEG, TGA, BMP, HDR, PSD, GIF,
// PIC and PNM), turned upright as their EXIF orientation says (JPEG), kept
// with their MIP levels in memory and filtered by the host's own lookups
// (ImagePyramid.h). Images of eight or sixteen bits a channel are kept at
// eight bits; HDR images as floats. This host has no colour management: a
// file said to be linear shows as stored.
#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapLimits.h"
#include "host/bitmaps/ImageOrientation.h"
#include "host/bitmaps/ImagePyramid.h"
#include "host/bitmaps/JpegHeader.h"
#include "host/bitmaps/LoadedImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// Holds one decoded image as its pyramid of MIP levels; pyramidOf builds it and ReadBitmapImage
// hands it out through a shared pointer.
struct BitmapImageData {
    ImagePyramid pyramid;
};

namespace {

// Transparent black, which Lookup returns while no image data is loaded.
const AColor kNoImage(0.0f, 0.0f, 0.0f, 0.0f);
constexpr int kChannels = 4;

// Opens the file for binary reading and closes it when the scope ends. Copying is deleted, so the
// handle is closed once. A failed open leaves get() null, and callers check for that.
class ImageFile {
  public:
    explicit ImageFile(const std::string& name) : f(std::fopen(name.c_str(), "rb")) {}
    ~ImageFile() {
        if (f) {
            std::fclose(f);
        }
    }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    std::FILE* get() const { return f; }

  private:
    std::FILE* f;
};

// Owns a buffer that stb_image returned and frees it when the scope ends, including when copying
// it into a vector throws bad_alloc.
template <typename Value>
struct Decoded {
    Value* texels = nullptr;
    ~Decoded() { stbi_image_free(texels); }
};

// Colours with their alpha premultiplied, as the host shades them.
void premultiply(std::vector<std::uint8_t>& rgba) {
    // Each colour becomes colour times alpha over 255, rounded to nearest. For example, a red of
    // 200 under alpha 128 becomes (25600 + 127) / 255 = 100.
    for (std::size_t i = 0; i < rgba.size(); i += kChannels) {
        const unsigned alpha = rgba[i + 3];
        for (int c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

// Judged by the text after the last dot, lower-cased, so 'photo.JPG' counts and a name without a
// dot does not.
bool isJpeg(const std::string& name) {
    const std::string::size_type dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "jpg" || extension == "jpeg" || extension == "jpe";
}

// Only JPEG headers are read for an orientation. Other files get 1, the EXIF value of an image
// stored upright.
ImageOrientation orientationOf(const std::string& name) {
    return ImageOrientation(isJpeg(name) ? ReadJpegFileHeader(name).orientation : 1);
}

// The size a PNG or JPEG file declares, read where stb_image refuses to: it
// refuses the header of an image of a gigabyte or more with a reason that
// names no size.
bool declaredSize(const std::string& name, std::FILE* file, int& width, int& height) {
    if (isJpeg(name)) {
        const JpegHeader header = ReadJpegFileHeader(name);
        width = header.width;
        height = header.height;
        return width > 0 && height > 0;
    }
    // PNG: the signature, then the IHDR chunk's length, type, width and
    // height, big-endian.
    unsigned char start[24];
    std::rewind(file);
    if (std::fread(start, 1, sizeof start, file) != sizeof start ||
        std::memcmp(start, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(start + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto big32 = [](const unsigned char* b) {
        return (static_cast<unsigned long>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    };
    // Sides above the largest int are refused, so the casts below keep their values.
    if (big32(start + 16) > 0x7FFFFFFF || big32(start + 20) > 0x7FFFFFFF) {
        return false;
    }
    width = static_cast<int>(big32(start + 16));
    height = static_cast<int>(big32(start + 20));
    return true;
}

// The texels turned upright and the pyramid made of them.
template <typename Value>
std::shared_ptr<BitmapImageData> pyramidOf(std::vector<Value> texels, int width, int height,
                                           const ImageOrientation& orientation) {
    // Apply writes the texels turned into a buffer of the same size, taking kChannels values of
    // Value per texel: 16 bytes for floats, 4 for bytes. A turn that swaps sides makes 640 by 480
    // texels into 480 by 640.
    if (!orientation.IsUpright()) {
        std::vector<Value> upright(texels.size());
        orientation.Apply(reinterpret_cast<const unsigned char*>(texels.data()), width, height,
                          kChannels * sizeof(Value),
                          reinterpret_cast<unsigned char*>(upright.data()));
        texels.swap(upright);
        if (orientation.SwapsSides()) {
            std::swap(width, height);
        }
    }
    return std::make_shared<BitmapImageData>(
        BitmapImageData{ImagePyramid(width, height, std::move(texels))});
}

} // namespace

// These images keep no memory limit. The limit reads as zero and setting one does nothing;
// ReadBitmapImage bounds them by the texel limit instead.
float BitmapImage::MemoryLimitMB() {
    return 0.0f;
}

void BitmapImage::SetMemoryLimitMB(float) {}

// Matched exactly against the list, so 'PNG' in upper case is not found.
bool BitmapImage::ReadsExtension(const std::string& extension) {
    static const char* const kReadable[] = {"png", "jpg", "jpeg", "jpe", "tga", "bmp", "hdr",
                                            "psd", "gif", "pic",  "pnm", "ppm", "pgm"};
    return std::find(std::begin(kReadable), std::end(kReadable), extension) != std::end(kReadable);
}

// Reads only the header and reports the sides as the image will stand upright. It applies no texel
// limit.
bool BitmapImage::ReadSize(const std::string& path, int& width, int& height) {
    const ImageFile file(path);
    int channels = 0;
    if (!file.get() || !stbi_info_from_file(file.get(), &width, &height, &channels) || width < 1 ||
        height < 1) {
        return false;
    }
    if (orientationOf(path).SwapsSides()) {
        std::swap(width, height);
    }
    return true;
}

// Fills reason and returns null on each failure: a file that cannot be opened, an unreadable
// header, a size over the texel limit, a failed decode, or a lack of memory. A cancel seen before
// decoding also returns null, with reason left empty.
std::shared_ptr<BitmapImageData> ReadBitmapImage(const std::string& name,
                                                 BitmapImage::FileColorSpace, const FileSignature&,
                                                 const std::atomic<bool>& cancelled,
                                                 std::string& reason) {
    const ImageFile file(name);
    if (!file.get()) {
        reason = "it can no longer be opened";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_file(file.get(), &width, &height, &channels)) {
        // stb_image's reason stands unless declaredSize finds a header size that the texel limit
        // refuses; in that case the refusal, which names the sides, replaces it.
        reason = stbi_failure_reason();
        if (declaredSize(name, file.get(), width, height) &&
            !ImageSizeRefusal(width, height).empty()) {
            reason = ImageSizeRefusal(width, height);
        }
        return nullptr;
    }
    // Checked before decoding, so a file that declares too many texels costs no texel memory.
    reason = ImageSizeRefusal(width, height);
    if (!reason.empty() || cancelled) {
        return nullptr;
    }
    const ImageOrientation orientation = orientationOf(name);
    // Every load asks stb_image for kChannels values per texel, whatever the file holds, so a 100
    // by 50 image gives 20000 values.
    const std::size_t values = static_cast<std::size_t>(width) * height * kChannels;
    try {
        if (stbi_is_hdr_from_file(file.get())) {
            Decoded<float> decoded;
            decoded.texels =
                stbi_loadf_from_file(file.get(), &width, &height, &channels, kChannels);
            if (!decoded.texels) {
                reason = stbi_failure_reason();
                return nullptr;
            }
            return pyramidOf(std::vector<float>(decoded.texels, decoded.texels + values), width,
                             height, orientation);
        }
        Decoded<stbi_uc> decoded;
        decoded.texels = stbi_load_from_file(file.get(), &width, &height, &channels, kChannels);
        if (!decoded.texels) {
            reason = stbi_failure_reason();
            return nullptr;
        }
        std::vector<std::uint8_t> rgba(decoded.texels, decoded.texels + values);
        // channels is the file's own count, so only grey with alpha (2) and RGBA (4) carry alpha.
        // The others load with alpha 255 throughout, where premultiplying changes nothing.
        if (channels == 2 || channels == 4) {
            premultiply(rgba);
        }
        return pyramidOf(std::move(rgba), width, height, orientation);
    } catch (const std::bad_alloc&) {
        reason = "not enough memory for its " + std::to_string(width) + " by " +
                 std::to_string(height) + " texels";
        return nullptr;
    }
}

AColor BitmapImage::Lookup(Filter filter, float blur, const Point3& uvw, const Point3& dx,
                           const Point3& dy) const {
    const BitmapImageData* data = loaded ? loaded->Data() : nullptr;
    if (!data) {
        return kNoImage;
    }
    const ImagePyramid& image = data->pyramid;
    // The image's rows run top down, v runs up.
    const float s = uvw.x;
    const float t = 1.0f - uvw.y;
    // None takes the nearest texel, SummedArea the anisotropic lookup, and Pyramidal or any other
    // value trilinear MIP filtering. Blur scales the footprint in both of the last two.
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
