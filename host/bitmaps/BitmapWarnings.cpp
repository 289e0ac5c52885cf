#include "host/bitmaps/BitmapWarnings.h"

#include "host/windows/HostLock.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

HostLock toldLock;
std::atomic<BitmapWarningHandler> handler{nullptr};

std::set<std::string>& toldFiles() {
    static std::set<std::string> files;
    return files;
}

} // namespace

void WarnUnreadableBitmap(const std::string& file, const std::string& reason) {
    {
        std::lock_guard<HostLock> lock(toldLock);
        if (!toldFiles().insert(file).second) {
            return;
        }
    }
    if (const BitmapWarningHandler told = handler.load()) {
        told(file, reason);
        return;
    }
    // The reason as one line: the image library's messages can run on.
    const std::string firstLine = reason.substr(0, reason.find('\n'));
    std::fprintf(stderr, "warning: bitmap \"%s\" cannot be read (%s); it shows as black\n",
                 file.c_str(), firstLine.empty() ? "unknown error" : firstLine.c_str());
}

void SetBitmapWarningHandler(BitmapWarningHandler h) {
    handler.store(h);
}

void ForgetUnreadableBitmap(const std::string& file) {
    std::lock_guard<HostLock> lock(toldLock);
    toldFiles().erase(file);
}
