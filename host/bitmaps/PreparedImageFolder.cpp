/*
 * Keeps prepared images on disk under names made from a 64-bit fingerprint of their key. A writer
 * asks PartialPath for a unique file and writes it whole; Keep then renames it to the entry name
 * and trims the folder. Find touches an entry's modification time, which trim reads as its last
 * use. The path is read and set under a file-wide HostLock, and the limit is an atomic.
 */
#include "host/bitmaps/PreparedImageFolder.h"

#include "host/windows/HostLock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <OpenImageIO/hash.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEntryExtension = ".tif";
// Partial files older than this are left from a run that ended before it
// could finish them.
constexpr auto kAbandonedAfter = std::chrono::hours(1);

HostLock folderLock;

// Whether a file's name is one this folder gives its entries ("<16 hex
// digits>.tif") or their partial files (".<16 hex digits>.partial-..."): a
// folder the user names may hold files of their own, which stay.
bool isEntryName(const std::string& name) {
    // Exactly 16 lowercase hex digits, then the extension: find_first_not_of returns 16 only if
    // the first 16 characters are hex digits and the 17th is not.
    return name.size() == 16 + std::strlen(kEntryExtension) &&
           name.find_first_not_of("0123456789abcdef") == 16 &&
           name.compare(16, std::string::npos, kEntryExtension) == 0;
}

bool isPartialName(const std::string& name) {
    // A dot, 16 hex digits and ".partial-" make 26 characters, and more must follow.
    return name.size() > 26 && name[0] == '.' &&
           name.find_first_not_of("0123456789abcdef", 1) == 17 &&
           name.compare(17, 9, ".partial-") == 0;
}

std::string hexOf(std::uint64_t value) {
    char text[17];
    // Zero-padded to 16 lowercase digits, the form isEntryName accepts; the buffer holds those
    // digits and the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

PreparedImageFolder& PreparedImageFolder::Get() {
    // Allocated once and never deleted, so the reference stays valid for the rest of the process.
    static PreparedImageFolder* kept = new PreparedImageFolder();
    return *kept;
}

std::string PreparedImageFolder::DefaultPath() {
    if (const char* chosen = std::getenv("QUILTRA_BITMAP_CACHE")) {
        const std::string value = chosen;
        // "off" gives the empty path, which keeps no entries; any other value is taken as it
        // stands.
        return value == "off" ? std::string() : value;
    }
    // Relative paths in these are to be ignored.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') {
        return std::string(cache) + "/quiltra/bitmaps";
    }
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        return std::string(home) + "/.cache/quiltra/bitmaps";
    }
    return std::string();
}

PreparedImageFolder::PreparedImageFolder() : folder(DefaultPath()) {}

void PreparedImageFolder::SetPath(const std::string& path) {
    std::lock_guard<HostLock> held(folderLock);
    folder = path;
}

void PreparedImageFolder::SetLimitBytes(std::uint64_t bytes) {
    limitBytes = bytes;
}

std::string PreparedImageFolder::Path() const {
    std::lock_guard<HostLock> held(folderLock);
    return folder;
}

std::string PreparedImageFolder::entryPath(const std::string& key) const {
    const std::string path = Path();
    // Every caller takes an empty entry path to mean there is no folder.
    return path.empty() ? std::string()
                        : path + "/" + hexOf(OIIO::farmhash::Fingerprint64(key)) + kEntryExtension;
}

std::string PreparedImageFolder::Find(const std::string& key) const {
    const std::string entry = entryPath(key);
    std::error_code error;
    // The error_code overloads keep failures from throwing; a missing or non-regular file is not
    // an entry.
    if (entry.empty() || !fs::is_regular_file(entry, error)) {
        return std::string();
    }
    // Its time is when it was last used, for trimming.
    fs::last_write_time(entry, fs::file_time_type::clock::now(), error);
    return entry;
}

std::string PreparedImageFolder::PartialPath(const std::string& key) const {
    // Shared by every call, so together with the process id it keeps each partial name apart from
    // any other that this or another process makes.
    static std::atomic<unsigned> partials{0};
    const std::string entry = entryPath(key);
    if (entry.empty()) {
        return std::string();
    }
    std::error_code error;
    // The folder is made here, before the first write; a failure is ignored at this point.
    fs::create_directories(Path(), error);
    const fs::path path(entry);
    return (path.parent_path() /
            ("." + path.stem().string() + ".partial-" + std::to_string(getpid()) + "-" +
             std::to_string(++partials) + kEntryExtension))
        .string();
}

std::string PreparedImageFolder::Keep(const std::string& partial, const std::string& key) const {
    const std::string entry = entryPath(key);
    std::error_code error;
    if (!entry.empty()) {
        // Renaming within one folder puts the whole file in place at once and replaces any entry
        // already there.
        fs::rename(partial, entry, error);
    }
    if (entry.empty() || error) {
        // With no place for it, the partial file is removed rather than left behind.
        fs::remove(partial, error);
        return std::string();
    }
    trim(entry);
    return entry;
}

void PreparedImageFolder::trim(const fs::path& kept) const {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    for (fs::directory_iterator it(Path(), error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (!isEntryName(name) && !isPartialName(name)) {
            continue;
        }
        std::error_code unreadable;
        const auto used = fs::last_write_time(path, unreadable);
        const std::uintmax_t size = fs::file_size(path, unreadable);
        if (unreadable) {
            continue;
        }
        // The entry just kept counts toward the total but is never removed, so if it alone exceeds
        // the limit, the folder stays above it.
        if (path == kept) {
            total += size;
            continue;
        }
        // Partial files do not count toward the limit. Only those older than kAbandonedAfter are
        // removed, so one that another writer is still filling stays.
        if (isPartialName(name)) {
            if (now - used > kAbandonedAfter) {
                fs::remove(path, unreadable);
            }
            continue;
        }
        entries.push_back({path, used, size});
        total += size;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        if (total <= limitBytes) {
            break;
        }
        std::error_code gone;
        // The total falls only by what was actually removed, so a failed removal leaves more to
        // remove after it.
        if (fs::remove(entry.path, gone)) {
            total -= entry.size;
        }
    }
}
