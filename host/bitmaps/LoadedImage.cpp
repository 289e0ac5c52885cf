#include "host/bitmaps/LoadedImage.h"

#include "host/bitmaps/BitmapWarnings.h"
#include "host/windows/HostLock.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

HostLock sharedLock;

// The images bitmaps hold, by file, colour space and signature.
std::map<std::string, std::weak_ptr<LoadedImage>>& sharedImages() {
    static std::map<std::string, std::weak_ptr<LoadedImage>> images;
    return images;
}

// Images opened and not yet asked for, in the order they were opened.
std::deque<std::weak_ptr<LoadedImage>>& unread() {
    static std::deque<std::weak_ptr<LoadedImage>> images;
    return images;
}

// Set once a lookup has waited for an image: from then on the loader's
// threads read ahead whenever they would idle. Images opened but never
// looked up (as the picks of a map only name them) are not read.
std::atomic<bool> readingAhead{false};

} // namespace

std::shared_ptr<LoadedImage> LoadedImage::Of(const std::string& file,
                                             BitmapImage::FileColorSpace space, bool fresh) {
    const FileSignature signature = FileSignature::Of(file);
    if (!signature.Found()) {
        WarnUnreadableBitmap(file, signature.reason);
        return std::make_shared<LoadedImage>(file, space, signature);
    }
    const std::string key =
        file + '\n' + std::to_string(static_cast<int>(space)) + '\n' + signature.text;
    std::lock_guard<HostLock> held(sharedLock);
    std::deque<std::weak_ptr<LoadedImage>>& next = unread();
    while (!next.empty() && next.front().expired()) {
        next.pop_front();
    }
    std::weak_ptr<LoadedImage>& shared = sharedImages()[key];
    if (!fresh) {
        if (std::shared_ptr<LoadedImage> image = shared.lock()) {
            return image;
        }
    }
    auto image = std::make_shared<LoadedImage>(file, space, signature);
    image->key = key;
    shared = image;
    unread().push_back(image);
    return image;
}

void LoadedImage::readAhead(int freeThreads) {
    std::deque<std::weak_ptr<LoadedImage>>& next = unread();
    while (!next.empty() && freeThreads > 0) {
        if (const std::shared_ptr<LoadedImage> image = next.front().lock()) {
            if (!image->job) {
                image->startReading();
                --freeThreads;
            }
        }
        next.pop_front();
    }
}

void LoadedImage::startReading() {
    if (!job) {
        job = BitmapLoader::Get().Submit(
            [this](const std::atomic<bool>& cancelled) { read(cancelled); });
    }
}

LoadedImage::LoadedImage(const std::string& file, BitmapImage::FileColorSpace space,
                         const FileSignature& signature)
    : file(file), space(space), signature(signature) {}

LoadedImage::~LoadedImage() {
    std::shared_ptr<BitmapLoader::Job> reading;
    if (!key.empty()) {
        std::lock_guard<HostLock> held(sharedLock);
        reading = job;
        const auto entry = sharedImages().find(key);
        // Unless a fresh reading of the file took the entry over.
        if (entry != sharedImages().end() && entry->second.expired()) {
            sharedImages().erase(entry);
        }
    }
    if (reading) {
        BitmapLoader::Get().Cancel(*reading);
    }
}

void LoadedImage::read(const std::atomic<bool>& cancelled) {
    std::string reason;
    std::shared_ptr<BitmapImageData> image =
        ReadBitmapImage(file, space, signature, cancelled, reason);
    if (!image && !cancelled) {
        WarnUnreadableBitmap(file, reason);
    }
    data = std::move(image);
    finished.store(true, std::memory_order_release);
    if (readingAhead && !cancelled) {
        // This thread is free once it returns.
        std::lock_guard<HostLock> held(sharedLock);
        readAhead(BitmapLoader::Get().FreeThreads() + 1);
    }
}

const BitmapImageData* LoadedImage::Data() {
    if (finished.load(std::memory_order_acquire)) {
        return data.get();
    }
    if (key.empty()) {
        return nullptr; // not found when opened
    }
    std::shared_ptr<BitmapLoader::Job> reading;
    {
        std::lock_guard<HostLock> held(sharedLock);
        startReading();
        reading = job;
        if (!reading->Done()) {
            // Threads that would idle while this lookup waits read ahead.
            readingAhead = true;
            readAhead(BitmapLoader::Get().FreeThreads());
        }
    }
    BitmapLoader::Get().Wait(*reading);
    return data.get();
}
