#include "host/bitmaps/FileSignature.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// The system's reason where the file cannot be opened for reading: the
// image libraries would only say that they read nothing.
std::string whyNotReadable(const std::string& path) {
    errno = 0;
    if (std::FILE* opened = std::fopen(path.c_str(), "rb")) {
        std::fclose(opened);
        return std::string();
    }
    return errno ? std::strerror(errno) : "it cannot be opened";
}

double now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

FileSignature FileSignature::Of(const std::string& path) {
    FileSignature signature;
    // A folder or a device opens for reading too, and some image readers
    // never stop reading one: only files are handed to them.
#if defined(_WIN32)
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        signature.reason = whyNotReadable(path);
        if (signature.Found()) {
            signature.reason = "its attributes cannot be read";
        }
        return signature;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        signature.reason = "it is a folder";
        return signature;
    }
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const unsigned long long written = ticks(data.ftLastWriteTime);
    signature.text = std::to_string(size) + ":" + std::to_string(written) + ":" +
                     std::to_string(ticks(data.ftCreationTime));
    // File times count 100 ns from 1601.
    signature.changedAt = static_cast<double>(written) * 1e-7 - 11644473600.0;
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        signature.reason = std::strerror(errno);
        return signature;
    }
    if (!S_ISREG(status.st_mode)) {
        signature.reason = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a file";
        return signature;
    }
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    const long long modified = nanoseconds(status.st_mtim);
    const long long changed = nanoseconds(status.st_ctim);
    signature.text = std::to_string(status.st_size) + ":" + std::to_string(modified) + ":" +
                     std::to_string(changed) + ":" + std::to_string(status.st_dev) + ":" +
                     std::to_string(status.st_ino);
    signature.changedAt = static_cast<double>(modified > changed ? modified : changed) * 1e-9;
#endif
    signature.reason = whyNotReadable(path);
    return signature;
}

bool FileSignature::ChangedWithin(double seconds) const {
    return now() - changedAt < seconds;
}
