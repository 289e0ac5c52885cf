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
#include "host/bitmaps/JpegHeader.h"
#include "host/bitmaps/LoadedImage.h"
#include "host/bitmaps/PreparedImageFolder.h"
#include "host/bitmaps/PreparedImageWriter.h"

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

// Texel buffers of one loader thread, kept from one image to the next:
// memory fresh from the system costs a page fault and a page of zeros for
// every 4 KiB of it, tens of milliseconds an image.
struct ThreadBuffers {
    std::vector<unsigned char> image; // a band of rows, or the whole image
    std::vector<unsigned char> upright;
    std::vector<unsigned char> level; // the smaller levels (PreparedImageWriter)
    std::vector<unsigned char> spare;
};

ThreadBuffers& threadBuffers() {
    thread_local ThreadBuffers buffers;
    return buffers;
}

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

// What the copy keeps of a file's image: up to four channels, eight bits,
// sixteen bits or floats, with its alpha if it has one among them.
OIIO::ImageSpec preparedSpec(const OIIO::ImageSpec& file) {
    const int channels = std::min(file.nchannels, 4);
    OIIO::ImageSpec spec(file.width, file.height, channels, storedType(file.format));
    spec.alpha_channel =
        file.alpha_channel < channels && !(channels == 3 && file.alpha_channel >= 0)
            ? file.alpha_channel
            : -1;
    if (channels == 1) {
        spec.channelnames = {"Y"};
    } else if (channels == 2) {
        spec.channelnames = {"Y", spec.alpha_channel == 1 ? "A" : "Y2"};
    }
    return spec;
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

// Rows of a linear file brought into sRGB encoding.
bool bringIntoSrgb(const OIIO::ImageSpec& spec, int rows, unsigned char* texels,
                   std::string& reason) {
    OIIO::ImageSpec band = spec;
    band.height = rows;
    OIIO::ImageBuf image(band, texels);
    if (!OIIO::ImageBufAlgo::colorconvert(image, image, "linear", "sRGB", true)) {
        reason = "it cannot be brought from linear into sRGB: " + firstLine(image.geterror());
        return false;
    }
    return true;
}

// Decodes the file's first image into its prepared copy, a band of rows at a
// time where it can: upright as stored, from a file of scanlines. Others are
// decoded whole, and turned upright. The decoder's complaints count, also
// where the library calls the reading done: a truncated JPEG is damaged, not
// grey.
bool prepare(const std::string& file, BitmapImage::FileColorSpace space,
             const std::atomic<bool>& cancelled, const std::string& path, const std::string& key,
             std::string& reason) {
    // Opening a progressive JPEG decodes all of it: its size is checked
    // first.
    const JpegHeader jpeg = ReadJpegFileHeader(file);
    reason = jpeg.width > 0 ? ImageSizeRefusal(jpeg.width, jpeg.height) : std::string();
    if (!reason.empty()) {
        return false;
    }
    std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(file);
    if (!in) {
        reason = firstLine(OIIO::geterror());
        return false;
    }
    const OIIO::ImageSpec& spec = in->spec();
    reason = ImageSizeRefusal(spec.width, spec.height);
    if (reason.empty() && spec.nchannels < 1) {
        reason = "it has no channels";
    }
    if (!reason.empty()) {
        return false;
    }
    const ImageOrientation orientation(spec.get_int_attribute("Orientation", 1));
    OIIO::ImageSpec stored = preparedSpec(spec);
    const std::size_t rowBytes = stored.scanline_bytes();
    const bool linear = space == BitmapImage::FileColorSpace::Linear;
    const auto complaint = [&in, &file, &reason]() {
        const std::string message = in->geterror();
        if (!message.empty()) {
            reason = withoutFileName(firstLine(message), file);
        }
        return !message.empty();
    };
    ThreadBuffers& buffers = threadBuffers();
    try {
        if (orientation.IsUpright() && spec.tile_width == 0) {
            PreparedImageWriter writer(path, stored, key, buffers.level, buffers.spare);
            const int bandRows = PreparedImageWriter::kTileSize;
            buffers.image.resize(bandRows * rowBytes);
            for (int y = 0; y < spec.height; y += bandRows) {
                const int rows = std::min(bandRows, spec.height - y);
                const bool read =
                    in->read_scanlines(0, 0, spec.y + y, spec.y + y + rows, 0, 0, stored.nchannels,
                                       stored.format, buffers.image.data());
                if (complaint() || !read) {
                    if (reason.empty()) {
                        reason = "it cannot be read";
                    }
                    return false;
                }
                if (cancelled ||
                    (linear && !bringIntoSrgb(stored, rows, buffers.image.data(), reason))) {
                    return false;
                }
                if (!writer.WriteRows(buffers.image.data(), rows)) {
                    break;
                }
            }
            if (!writer.Finish()) {
                reason = "its prepared copy cannot be written to " + path + ": " +
                         firstLine(writer.Error());
                return false;
            }
            return true;
        }

        buffers.image.resize(spec.height * rowBytes);
        const bool read =
            in->read_image(0, 0, 0, stored.nchannels, stored.format, buffers.image.data());
        if (complaint() || !read) {
            if (reason.empty()) {
                reason = "it cannot be read";
            }
            return false;
        }
        if (cancelled ||
            (linear && !bringIntoSrgb(stored, stored.height, buffers.image.data(), reason))) {
            return false;
        }
        const unsigned char* texels = buffers.image.data();
        if (!orientation.IsUpright()) {
            buffers.upright.resize(buffers.image.size());
            orientation.Apply(buffers.image.data(), stored.width, stored.height,
                              stored.pixel_bytes(), buffers.upright.data());
            texels = buffers.upright.data();
            if (orientation.SwapsSides()) {
                std::swap(stored.width, stored.height);
            }
        }
        PreparedImageWriter writer(path, stored, key, buffers.level, buffers.spare);
        const std::size_t uprightRowBytes = stored.scanline_bytes();
        for (int y = 0; y < stored.height; y += PreparedImageWriter::kTileSize) {
            const int rows = std::min(PreparedImageWriter::kTileSize, stored.height - y);
            if (cancelled || !writer.WriteRows(texels + y * uprightRowBytes, rows)) {
                break;
            }
        }
        if (cancelled) {
            return false;
        }
        if (!writer.Finish()) {
            reason =
                "its prepared copy cannot be written to " + path + ": " + firstLine(writer.Error());
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        reason = "not enough memory for its " + std::to_string(spec.width) + " by " +
                 std::to_string(spec.height) + " texels";
        return false;
    }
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
    return images.get_image_info(name, 0, 0, OIIO::ustring("miplevels"), OIIO::TypeInt, &levels) &&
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

float BitmapImage::MemoryLimitMB() {
    return BitmapCache::Get().MemoryLimitMB();
}

void BitmapImage::SetMemoryLimitMB(float megabytes) {
    BitmapCache::Get().SetMemoryLimitMB(megabytes);
}

bool BitmapImage::ReadSize(const std::string& path, int& width, int& height) {
    const JpegHeader jpeg = ReadJpegFileHeader(path);
    if (jpeg.width > 0 && jpeg.height > 0) {
        const bool swapped = ImageOrientation(jpeg.orientation).SwapsSides();
        width = swapped ? jpeg.height : jpeg.width;
        height = swapped ? jpeg.width : jpeg.height;
        return true;
    }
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

    // Kept in the folder, or where none is kept, or the file changed a
    // moment ago, a temporary file.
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
    if (!prepare(file, space, cancelled, data->path, key, reason)) {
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
