// Bitmap images read through OpenImageIO. Each file is decoded once, on a
// loader thread, into a prepared copy: turned upright as its EXIF
// orientation says, brought into sRGB encoding where it is linear, and
// written as a tiled, MIP-mapped file. Shading reads that copy's tiles
// through the host's bitmap cache (BitmapCache.h) as its lookups ask for
// them, so a small picture of a large image reads a few tiles of its small
// levels. Copies are kept between runs in the prepared image folder
// (PreparedImageFolder.h); where none is kept, the copy is a temporary file
// that no other process sees and that goes with the image.
#include "host/bitmaps/BitmapCache.h"
#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapLimits.h"
#include "host/bitmaps/BitmapWarnings.h"
#include "host/bitmaps/ImageOrientation.h"
#include "host/bitmaps/LoadedImage.h"
#include "host/bitmaps/MipLevels.h"
#include "host/bitmaps/PreparedImageFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>
#include <unistd.h>

namespace {

const AColor kNoImage(0.0f, 0.0f, 0.0f, 0.0f);
// The prepared copies' format; a new one makes earlier copies unused.
constexpr const char* kPreparedFormat = "quiltra prepared image 1";
constexpr int kTileSize = 64;
// A file changed less than this long ago may change again within the same
// tick of the file system's clock, unseen: its copy is not kept.
constexpr double kSettledSeconds = 3.0;

// A file no other process sees: created and at once unlinked, named by its
// descriptor while this process holds it, and gone with it.
class TemporaryFile {
  public:
    TemporaryFile() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quiltra-bitmap-XXXXXX";
        descriptor = mkstemp(pattern.data());
        if (descriptor < 0) {
            reason =
                "no temporary file for its prepared copy: " + std::string(std::strerror(errno));
            return;
        }
        unlink(pattern.c_str());
        path = "/proc/self/fd/" + std::to_string(descriptor);
    }
    ~TemporaryFile() {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::string path;
    std::string reason;

  private:
    int descriptor = -1;
};

OIIO::ImageInput* createTiffInput() {
    return OIIO::ImageInput::create("tiff").release();
}

// Texels of one type, their channels interleaved, top row first.
struct Texels {
    int width = 0;
    int height = 0;
    int channels = 0;
    int alphaChannel = -1;
    OIIO::TypeDesc type;
    std::vector<unsigned char> bytes;

    std::size_t texelBytes() const { return static_cast<std::size_t>(channels) * type.size(); }
    OIIO::ImageSpec spec() const {
        OIIO::ImageSpec s(width, height, channels, type);
        s.alpha_channel = alphaChannel;
        if (channels == 1) {
            s.channelnames = {"Y"};
        } else if (channels == 2) {
            s.channelnames = {"Y", alphaChannel == 1 ? "A" : "Y2"};
        }
        return s;
    }
};

// Eight and sixteen bits a channel stay so; anything else becomes floats.
OIIO::TypeDesc storedType(OIIO::TypeDesc type) {
    switch (type.basetype) {
    case OIIO::TypeDesc::UINT8:
    case OIIO::TypeDesc::INT8:
        return OIIO::TypeDesc::UINT8;
    case OIIO::TypeDesc::UINT16:
    case OIIO::TypeDesc::INT16:
        return OIIO::TypeDesc::UINT16;
    default:
        return OIIO::TypeDesc::FLOAT;
    }
}

// The first line of an image library's message, without its trailing
// spaces.
std::string firstLine(const std::string& message) {
    std::string line = message.substr(0, message.find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line.empty() ? "the image library gave no reason" : line;
}

// The decoder's message without the file's name that some add at its end:
// the warning names the file already.
std::string withoutFileName(std::string message, const std::string& file) {
    const std::string named = " (\"" + file + "\")";
    if (message.size() > named.size() &&
        message.compare(message.size() - named.size(), named.size(), named) == 0) {
        message.erase(message.size() - named.size());
    }
    return message;
}

bool stopWhenCancelled(void* cancelled, float) {
    return *static_cast<const std::atomic<bool>*>(cancelled);
}

// The file's first image, decoded whole: up to four channels, the alpha
// premultiplied as the image library gives it, in the orientation stored.
// The decoder's complaints count, also where the library calls the reading
// done: a truncated JPEG is damaged, not grey.
bool decode(const std::string& file, const std::atomic<bool>& cancelled, Texels& texels,
            int& orientation, std::string& reason) {
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(file);
    if (!in) {
        reason = firstLine(OIIO::geterror());
        return false;
    }
    const OIIO::ImageSpec& spec = in->spec();
    reason = ImageSizeRefusal(spec.width, spec.height);
    if (!reason.empty() || spec.nchannels < 1) {
        if (reason.empty()) {
            reason = "it has no channels";
        }
        return false;
    }
    orientation = spec.get_int_attribute("Orientation", 1);
    texels.width = spec.width;
    texels.height = spec.height;
    texels.channels = std::min(spec.nchannels, 4);
    texels.alphaChannel = spec.alpha_channel < texels.channels ? spec.alpha_channel : -1;
    if (texels.channels == 3 && texels.alphaChannel >= 0) {
        texels.alphaChannel = -1; // an alpha among three channels is not colour and alpha
    }
    texels.type = storedType(spec.format);
    try {
        texels.bytes.resize(static_cast<std::size_t>(spec.width) * spec.height *
                            texels.texelBytes());
    } catch (const std::bad_alloc&) {
        reason = "not enough memory for its " + std::to_string(spec.width) + " by " +
                 std::to_string(spec.height) + " texels";
        return false;
    }
    const bool read = in->read_image(0, 0, 0, texels.channels, texels.type, texels.bytes.data(),
                                     OIIO::AutoStride, OIIO::AutoStride, OIIO::AutoStride,
                                     stopWhenCancelled, const_cast<std::atomic<bool>*>(&cancelled));
    const std::string complaint = in->geterror();
    if (!read || !complaint.empty()) {
        reason = withoutFileName(firstLine(complaint), file);
        return false;
    }
    return !cancelled;
}

bool bringIntoSrgb(Texels& texels, std::string& reason) {
    OIIO::ImageBuf image(texels.spec(), texels.bytes.data());
    if (!OIIO::ImageBufAlgo::colorconvert(image, image, "linear", "sRGB", true)) {
        reason = "it cannot be brought from linear into sRGB: " + firstLine(image.geterror());
        return false;
    }
    return true;
}

void turnUpright(Texels& texels, const ImageOrientation& orientation) {
    std::vector<unsigned char> upright(texels.bytes.size());
    orientation.Apply(texels.bytes.data(), texels.width, texels.height, texels.texelBytes(),
                      upright.data());
    texels.bytes.swap(upright);
    if (orientation.SwapsSides()) {
        std::swap(texels.width, texels.height);
    }
}

template <typename Value>
std::vector<unsigned char> nextLevel(const std::vector<unsigned char>& level, MipLevelSize size,
                                     MipLevelSize next, int channels) {
    std::vector<unsigned char> smaller(static_cast<std::size_t>(next.width) * next.height *
                                       channels * sizeof(Value));
    AverageMipLevel(reinterpret_cast<const Value*>(level.data()), size,
                    reinterpret_cast<Value*>(smaller.data()), next, channels);
    return smaller;
}

// Writes the texels and their MIP levels as a tiled TIFF file, the key in
// its description; the texels are gone afterwards.
bool writePrepared(const std::string& path, Texels& texels, const std::string& key,
                   const std::atomic<bool>& cancelled, std::string& reason) {
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create("tiff");
    OIIO::ImageSpec spec = texels.spec();
    spec.tile_width = kTileSize;
    spec.tile_height = kTileSize;
    spec.attribute("compression", "none");
    spec.attribute("ImageDescription", key);
    // A texture's levels are the TIFF file's later images, each half the
    // size of the one before.
    spec.attribute("textureformat", "Plain Texture");
    const std::vector<MipLevelSize> sizes = MipLevelSizes(texels.width, texels.height);
    const std::size_t texelBytes = texels.texelBytes();
    std::vector<unsigned char> tile(static_cast<std::size_t>(kTileSize) * kTileSize * texelBytes);
    std::vector<unsigned char> level = std::move(texels.bytes);
    bool written = out && out->open(path, spec);
    for (std::size_t l = 0; written && l < sizes.size(); ++l) {
        const MipLevelSize size = sizes[l];
        if (l > 0) {
            OIIO::ImageSpec levelSpec = spec;
            levelSpec.width = levelSpec.full_width = size.width;
            levelSpec.height = levelSpec.full_height = size.height;
            written = out->open(path, levelSpec, OIIO::ImageOutput::AppendSubimage);
            // The library complains of the empty EXIF data of each level it
            // appends, and writes the level all the same.
            out->geterror();
        }
        // Tile by tile, edge tiles padded: the library's whole-image writer
        // reads past the end of a level narrower than a tile.
        const std::size_t rowBytes = static_cast<std::size_t>(size.width) * texelBytes;
        for (int ty = 0; written && ty < size.height; ty += kTileSize) {
            if (cancelled) {
                return false;
            }
            for (int tx = 0; written && tx < size.width; tx += kTileSize) {
                const int columns = std::min(kTileSize, size.width - tx);
                const int rows = std::min(kTileSize, size.height - ty);
                if (columns < kTileSize || rows < kTileSize) {
                    std::fill(tile.begin(), tile.end(), 0);
                }
                for (int y = 0; y < rows; ++y) {
                    std::memcpy(&tile[static_cast<std::size_t>(y) * kTileSize * texelBytes],
                                &level[(ty + y) * rowBytes + tx * texelBytes],
                                static_cast<std::size_t>(columns) * texelBytes);
                }
                written = out->write_tile(tx, ty, 0, texels.type, tile.data());
            }
        }
        if (written && l + 1 < sizes.size()) {
            const MipLevelSize next = sizes[l + 1];
            level = texels.type == OIIO::TypeDesc::UINT8
                        ? nextLevel<std::uint8_t>(level, size, next, texels.channels)
                    : texels.type == OIIO::TypeDesc::UINT16
                        ? nextLevel<std::uint16_t>(level, size, next, texels.channels)
                        : nextLevel<float>(level, size, next, texels.channels);
        }
    }
    written = written && out->close();
    if (!written) {
        reason = "its prepared copy cannot be written to " + path + ": " +
                 firstLine(out ? out->geterror() : OIIO::geterror());
    }
    return written;
}

} // namespace

struct BitmapImageData {
    OIIO::TextureSystem::TextureHandle* handle = nullptr;
    int channels = 0;
    int alphaChannel = -1;
    std::string path;
    std::unique_ptr<TemporaryFile> temporary;

    ~BitmapImageData() {
        if (temporary) {
            // Its descriptor's number, and so its name, may serve another
            // file next.
            BitmapCache::Get().System().invalidate(OIIO::ustring(path), true);
        }
    }
};

namespace {

// Whether a prepared copy holds every level down to one texel, the last it
// writes: a copy cut short on disk is not read.
bool holdsEveryLevel(OIIO::ImageCache& images, OIIO::ustring name) {
    int levels = 0;
    OIIO::ImageSpec coarsest;
    float texel[4];
    return images.get_image_info(name, 0, 0, OIIO::ustring("miplevels"), OIIO::TypeInt,
                                 &levels) &&
           levels > 0 && images.get_imagespec(name, coarsest, 0, levels - 1) &&
           coarsest.width == 1 && coarsest.height == 1 &&
           images.get_pixels(name, 0, levels - 1, 0, 1, 0, 1, 0, 1, 0,
                             std::min(coarsest.nchannels, 4), OIIO::TypeFloat, texel);
}

// The image of a prepared copy through the bitmap cache; null where it is
// not a whole copy of this key.
std::shared_ptr<BitmapImageData> openPrepared(std::shared_ptr<BitmapImageData> data,
                                              const std::string& key) {
    BitmapCache& cache = BitmapCache::Get();
    OIIO::TextureSystem& system = cache.System();
    const OIIO::ustring name(data->path);
    if (data->temporary) {
        // Named by its descriptor, without an extension to tell the format.
        cache.Images().add_file(name, createTiffInput, nullptr, true);
    }
    data->handle = system.get_texture_handle(name, cache.ThreadInfo());
    OIIO::ImageSpec spec;
    if (!data->handle || !system.get_imagespec(data->handle, cache.ThreadInfo(), 0, spec) ||
        spec.get_string_attribute("ImageDescription") != key ||
        !holdsEveryLevel(cache.Images(), name)) {
        system.geterror();
        // Its tiles, if any were read, are not this key's.
        system.invalidate(name, true);
        return nullptr;
    }
    data->channels = spec.nchannels;
    data->alphaChannel = spec.alpha_channel;
    return data;
}

std::string absolutePath(const std::string& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return error ? file : absolute.lexically_normal().string();
}

} // namespace

bool BitmapImage::ReadsExtension(const std::string& extension) {
    for (const auto& format : OIIO::get_extension_map()) {
        if (std::find(format.second.begin(), format.second.end(), extension) !=
            format.second.end()) {
            return true;
        }
    }
    return false;
}

bool BitmapImage::ReadSize(const std::string& path, int& width, int& height) {
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
    if (!in) {
        OIIO::geterror();
        return false;
    }
    width = in->spec().width;
    height = in->spec().height;
    if (ImageOrientation(in->spec().get_int_attribute("Orientation", 1)).SwapsSides()) {
        std::swap(width, height);
    }
    return width > 0 && height > 0;
}

std::shared_ptr<BitmapImageData> ReadBitmapImage(const std::string& file,
                                                 BitmapImage::FileColorSpace space,
                                                 const FileSignature& signature,
                                                 const std::atomic<bool>& cancelled,
                                                 std::string& reason) {
    const std::string key =
        std::string(kPreparedFormat) + "\n" + absolutePath(file) + "\n" +
        (space == BitmapImage::FileColorSpace::Linear ? "linear" : "as stored") + "\n" +
        signature.text;
    const PreparedImageFolder& folder = PreparedImageFolder::Get();
    auto data = std::make_shared<BitmapImageData>();
    data->path = folder.Find(key);
    if (!data->path.empty()) {
        if (std::shared_ptr<BitmapImageData> kept = openPrepared(data, key)) {
            return kept;
        }
        data = std::make_shared<BitmapImageData>();
    }

    Texels texels;
    int orientation = 1;
    if (!decode(file, cancelled, texels, orientation, reason)) {
        return nullptr;
    }
    if (space == BitmapImage::FileColorSpace::Linear && !bringIntoSrgb(texels, reason)) {
        return nullptr;
    }
    const ImageOrientation upright(orientation);
    if (!upright.IsUpright()) {
        turnUpright(texels, upright);
    }

    const std::string partial =
        signature.ChangedWithin(kSettledSeconds) ? std::string() : folder.PartialPath(key);
    if (partial.empty()) {
        data->temporary = std::make_unique<TemporaryFile>();
        data->path = data->temporary->path;
        if (data->path.empty()) {
            reason = data->temporary->reason;
            return nullptr;
        }
    } else {
        data->path = partial;
    }
    if (!writePrepared(data->path, texels, key, cancelled, reason)) {
        std::error_code ignored;
        if (!partial.empty()) {
            std::filesystem::remove(partial, ignored);
        }
        return nullptr;
    }
    if (!partial.empty()) {
        data->path = folder.Keep(partial, key);
        if (data->path.empty()) {
            reason = "its prepared copy cannot be kept in " + folder.Path();
            return nullptr;
        }
    }
    if (std::shared_ptr<BitmapImageData> opened = openPrepared(data, key)) {
        return opened;
    }
    reason = "its prepared copy cannot be read back";
    return nullptr;
}

AColor BitmapImage::Lookup(Filter filter, float blur, const Point3& uvw, const Point3& dx,
                           const Point3& dy) const {
    const BitmapImageData* data = loaded ? loaded->Data() : nullptr;
    if (!data) {
        return kNoImage;
    }
    OIIO::TextureOpt opt;
    switch (filter) {
    case Filter::SummedArea:
        opt.mipmode = OIIO::TextureOpt::MipModeAniso;
        opt.interpmode = OIIO::TextureOpt::InterpBilinear;
        break;
    case Filter::None:
        opt.mipmode = OIIO::TextureOpt::MipModeNoMIP;
        opt.interpmode = OIIO::TextureOpt::InterpClosest;
        break;
    case Filter::Pyramidal:
    default:
        opt.mipmode = OIIO::TextureOpt::MipModeTrilinear;
        opt.interpmode = OIIO::TextureOpt::InterpBilinear;
        break;
    }
    opt.swrap = OIIO::TextureOpt::WrapPeriodic;
    opt.twrap = OIIO::TextureOpt::WrapPeriodic;
    opt.swidth = blur;
    opt.twidth = blur;

    // The image's rows run top down, v runs up.
    const int channels = data->channels;
    const int n = channels < 4 ? channels : 4;
    float texel[4] = {};
    BitmapCache& cache = BitmapCache::Get();
    OIIO::TextureSystem& system = cache.System();
    if (!system.texture(data->handle, cache.ThreadInfo(), opt, uvw.x, 1.0f - uvw.y, dx.x, -dx.y,
                        dy.x, -dy.y, n, texel)) {
        // The lookup whose read failed holds the reason; others that meet
        // the file already marked broken hold none, and leave the telling
        // to that one.
        const std::string reason = system.geterror();
        if (!reason.empty() && !told.exchange(true)) {
            WarnUnreadableBitmap(file, reason);
        }
        return kNoImage;
    }

    // One or two channels are grey; the alpha channel, where the file has
    // one, is alpha, and without one the image is opaque.
    const bool grey = channels < 3;
    const int alphaChannel = data->alphaChannel;
    const float alpha =
        alphaChannel >= (grey ? 1 : 3) && alphaChannel < n ? texel[alphaChannel] : 1.0f;
    return grey ? AColor(texel[0], texel[0], texel[0], alpha)
                : AColor(texel[0], texel[1], texel[2], alpha);
}
