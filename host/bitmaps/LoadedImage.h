#pragma once

#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapLoader.h"
#include "host/bitmaps/FileSignature.h"

#include <atomic>
#include <memory>
#include <string>

// What a way of reading images keeps of one image (BitmapImageTiled.cpp,
// BitmapImageWhole.cpp).
struct BitmapImageData;

// What the host read of one file as it stood, shared by every bitmap that
// shows it. It is read on a loader thread when a lookup first asks for it,
// so that images never shown are never decoded; while a lookup waits, idle
// loader threads read the images opened next, so that the machine's
// processors decode side by side whether shading runs on one thread or many.
// The last bitmap to let it go stops the reading if it is still under way.
class LoadedImage {
  public:
    // The image of the file as it stands now: the one that bitmaps already
    // hold, unless fresh; otherwise one to be read anew. A file that cannot
    // be opened is told of at once.
    static std::shared_ptr<LoadedImage> Of(const std::string& file,
                                           BitmapImage::FileColorSpace space, bool fresh);

    LoadedImage(const std::string& file, BitmapImage::FileColorSpace space,
                const FileSignature& signature);
    ~LoadedImage();
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;

    // Waits until the image is read: what was read, or null where the file
    // cannot be shown.
    const BitmapImageData* Data();

  private:
    // Queues the reading unless it is queued already; under the lock of the
    // images waiting to be read.
    void startReading();
    // Starts reading as many of the images opened and not yet asked for as
    // there are loader threads free, under the shared lock.
    static void readAhead(int freeThreads);
    void read(const std::atomic<bool>& cancelled);

    const std::string file;
    const BitmapImage::FileColorSpace space;
    const FileSignature signature;
    std::string key;
    std::shared_ptr<BitmapLoader::Job> job;
    std::shared_ptr<BitmapImageData> data; // written by the job only
    std::atomic<bool> finished{false};     // once data is written
};

// Each way of reading images: the file's image, or null with the reason
// where it cannot be shown. Runs on a loader thread; gives up, with no image,
// once cancelled turns true.
std::shared_ptr<BitmapImageData> ReadBitmapImage(const std::string& file,
                                                 BitmapImage::FileColorSpace space,
                                                 const FileSignature& signature,
                                                 const std::atomic<bool>& cancelled,
                                                 std::string& reason);
