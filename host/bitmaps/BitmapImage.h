#pragma once

#include "acolor.h"
#include "coreexp.h"
#include "point3.h"

#include <atomic>
#include <memory>
#include <string>

// What the image library keeps of an open file; each way of reading images
// defines its own (BitmapImageTiled.cpp, BitmapImageWhole.cpp).
struct BitmapImageData;

// The image file of one bitmap texture and its filtered lookup. Opening and
// reloading belong to the main thread; lookups may run on any number of
// threads at once.
//
// A file that cannot be read shows as transparent black, (0, 0, 0, 0), the
// same as a bitmap without a file; a warning naming it goes to stderr once.
// Colours come back with their alpha premultiplied, and without an alpha
// channel the image is opaque.
class CoreExport BitmapImage {
  public:
    // The bitmap texture's filtering selector.
    enum class Filter {
        Pyramidal = 0,  // MIP-mapped, trilinear over the footprint's larger side
        SummedArea = 1, // area average over the footprint's shape, anisotropic
        None = 2,       // the closest texel of the full-size image
    };

    BitmapImage();
    ~BitmapImage();
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    // Whether the host reads files of this name's type, by its extension.
    static bool ReadsFileType(const std::string& path);

    // Opens the file; an empty name means no image and no warning.
    void Open(const std::string& name);
    // Drops what is held of the file and opens it again, so that a changed
    // file is read anew and a missing one that has appeared is found.
    void Reload(const std::string& name);

    const std::string& File() const { return file; }
    bool Readable() const { return data != nullptr; }

    // The colour at texture coordinates uvw (v up, tiling in both
    // directions) over the footprint spanned by the change dx and dy of uvw
    // across one pixel; blur scales the footprint.
    AColor Lookup(Filter filter, float blur, const Point3& uvw, const Point3& dx,
                  const Point3& dy) const;

  private:
    // Whether the image library reads files with this extension (lower
    // case, without its dot).
    static bool ReadsExtension(const std::string& extension);

    std::string file;
    std::unique_ptr<BitmapImageData> data;
    // Set once the file's failure has been told, so that a failing lookup
    // costs no more than the lookup.
    mutable std::atomic<bool> told{false};
};
