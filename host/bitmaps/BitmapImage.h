#pragma once

#include "acolor.h"
#include "coreexp.h"
#include "point3.h"

#include <atomic>
#include <memory>
#include <string>

class LoadedImage;

// The image file of one bitmap texture and its filtered lookup. Opening and
// reloading belong to the main thread; lookups may run on any number of
// threads at once.
//
// Opening a file only starts reading it: images are read on the host's
// loader threads (BitmapLoader.h), several at once, and a lookup waits for
// its own image. Bitmaps of the same file, as it stands on disk, share what
// was read of it. Each texel is the value the file stores, unless the file
// is said to be linear (FileColorSpace).
//
// A file that cannot be read, that is damaged, or whose image has more
// texels than the host's limit (BitmapLimits.h) shows as transparent black,
// (0, 0, 0, 0), the same as a bitmap without a file; a warning naming it and
// the reason goes to stderr once. Colours come back with their alpha
// premultiplied, and without an alpha channel the image is opaque.
class CoreExport BitmapImage {
  public:
    // The bitmap texture's filtering selector.
    enum class Filter {
        Pyramidal = 0,  // MIP-mapped, trilinear over the footprint's larger side
        SummedArea = 1, // area average over the footprint's shape, anisotropic
        None = 2,       // the closest texel of the full-size image
    };

    // What the file's values stand for. As stored: shading gets them as
    // they are, which for photographs and most images is sRGB-encoded.
    // Linear: the values are brought into sRGB encoding first, as a user
    // sets a bitmap's gamma, so that a linear file looks as its sRGB twin.
    enum class FileColorSpace {
        AsStored = 0,
        Linear = 1,
    };

    BitmapImage();
    ~BitmapImage();
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    // Whether the host reads files of this name's type, by its extension.
    static bool ReadsFileType(const std::string& path);
    // The size of the file's image as bitmaps show it, upright, read from its
    // header; false where the file cannot be read as an image.
    static bool ReadSize(const std::string& path, int& width, int& height);
    // Megabytes of images' texels held in memory at most, where the host
    // reads them in tiles (OpenImageIO); 0 where it holds each image whole
    // (stb), which no limit bounds. Setting it there does nothing.
    static float MemoryLimitMB();
    static void SetMemoryLimitMB(float megabytes);

    // Starts reading the file; an empty name means no image and no warning.
    void Open(const std::string& name, FileColorSpace space = FileColorSpace::AsStored);
    // Reads the file again, whether or not it changed, so that a changed
    // file is read anew and a missing one that has appeared is found.
    void Reload(const std::string& name, FileColorSpace space = FileColorSpace::AsStored);

    const std::string& File() const { return file; }
    FileColorSpace ColorSpace() const { return space; }
    // Waits until the image is read; whether it could be.
    bool Readable() const;

    // The colour at texture coordinates uvw (v up, tiling in both
    // directions) over the footprint spanned by the change dx and dy of uvw
    // across one pixel; blur scales the footprint. Waits until the image is
    // read.
    AColor Lookup(Filter filter, float blur, const Point3& uvw, const Point3& dx,
                  const Point3& dy) const;

  private:
    // Whether the image library reads files with this extension (lower
    // case, without its dot).
    static bool ReadsExtension(const std::string& extension);
    void open(const std::string& name, FileColorSpace fileSpace, bool fresh);

    std::string file;
    FileColorSpace space = FileColorSpace::AsStored;
    std::shared_ptr<LoadedImage> loaded;
    // Set once a failure of the image library while shading has been told,
    // so that a failing lookup costs no more than the lookup.
    mutable std::atomic<bool> told{false};
};
