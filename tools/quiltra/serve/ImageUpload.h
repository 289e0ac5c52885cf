#pragma once

#include "tools/quiltra/images/PartialFiles.h"
#include "tools/quiltra/serve/ServeLimits.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

// An image file arriving in the folder of uploads, written whole or not at
// all: its bytes go to a hidden partial file beside the target (which no
// listing shows, and which an interrupt removes), and only a complete file
// whose header declares an image within the limits is renamed into place.
class ImageUpload {
  public:
    // Refuses at once (Failed) a name that is not a plain image file name, a
    // declared length over the limit, or a folder already full.
    ImageUpload(const std::string& uploadsFolder, const std::string& name,
                std::size_t declaredBytes, const ServeLimits& limits);
    ~ImageUpload();
    ImageUpload(const ImageUpload&) = delete;
    ImageUpload& operator=(const ImageUpload&) = delete;

    // Takes the next bytes; false once the upload has failed.
    bool Write(const char* data, std::size_t size);
    // Checks the whole file and moves it into place; false when it failed.
    bool Finish();

    bool Failed() const { return status != 0; }
    // The refusal's HTTP status and reason.
    int Status() const { return status; }
    const std::string& Error() const { return error; }
    // The stored file: the name given, or with a number added where a
    // different file of that name is there already.
    const std::string& StoredPath() const { return stored; }

  private:
    void fail(int code, const std::string& reason);

    std::string folder, name, partial, stored;
    ServeLimits limits;
    std::size_t expected = 0, received = 0;
    std::ofstream out;
    int status = 0;
    std::string error;
    // Removes the partial file if the process is interrupted meanwhile.
    std::unique_ptr<PartialFile> interruptGuard;
};
