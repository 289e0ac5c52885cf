#include "tools/quiltra/images/UnreadableImages.h"

#include "host/bitmaps/BitmapWarnings.h"
#include "host/windows/HostLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace {

HostLock lock;
void (*teller)(const std::string& line) = nullptr;

std::set<std::string>& unreadable() {
    static std::set<std::string> files;
    return files;
}

// The system's reason where the file cannot even be opened, which the image
// library's message leaves out; empty where it can.
std::string systemReason(const std::string& file) {
    errno = 0;
    if (std::FILE* opened = std::fopen(file.c_str(), "rb")) {
        std::fclose(opened);
        return std::string();
    }
    return errno ? std::strerror(errno) : std::string();
}

void tell(const std::string& file, const std::string& reason) {
    std::lock_guard<HostLock> held(lock);
    // One line: the image library's reasons can run on.
    std::string line = systemReason(file);
    if (line.empty()) {
        line = reason.substr(0, reason.find('\n'));
    }
    if (line.empty()) {
        line = "no reason given";
    }
    if (!unreadable().insert(file).second) {
        return;
    }
    if (teller) {
        teller("image \"" + file + "\" cannot be read (" + line + "); it shows as black");
    }
}

} // namespace

void WatchUnreadableImages(void (*tellLine)(const std::string& line)) {
    teller = tellLine;
    SetBitmapWarningHandler(tell);
}

bool IsUnreadableImage(const std::string& file) {
    std::lock_guard<HostLock> held(lock);
    return unreadable().count(file) > 0;
}

void TellUnreadableImage(const std::string& file, const std::string& reason) {
    tell(file, reason);
}
