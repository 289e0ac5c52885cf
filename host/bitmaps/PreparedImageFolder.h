#pragma once

#include "coreexp.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

// Where bitmaps' prepared images are kept between runs: tiled, MIP-mapped
// copies of image files (BitmapImageTiled.cpp), so that a later run over the
// same files decodes nothing and reads only the tiles its lookups ask for.
//
// An entry is named after its key, which holds the file's path, size, times
// and identity (FileSignature.h) and the way it was read, so that a changed
// file is never served from an entry of its earlier content. It is written
// whole under a partial name and renamed into place: no reader sees half of
// one. The folder is $QUILTRA_BITMAP_CACHE where that is set ("off" keeps no
// entries), else quiltra/bitmaps in the user's cache folder
// ($XDG_CACHE_HOME, or ~/.cache). It holds at most LimitBytes(): the entries
// used longest ago leave first. Only files of the names it gives are ever
// removed from it.
class CoreExport PreparedImageFolder {
  public:
    static PreparedImageFolder& Get();
    // The folder the environment names, as the host takes it at start.
    static std::string DefaultPath();

    static constexpr std::uint64_t kDefaultLimitBytes = 4ULL << 30;

    // Another folder, or none (an empty path) to keep no entries.
    void SetPath(const std::string& folder);
    // Empty where no entries are kept.
    std::string Path() const;
    void SetLimitBytes(std::uint64_t bytes);
    std::uint64_t LimitBytes() const { return limitBytes; }

    // The path of the key's entry where the folder holds one, marked as used
    // now; empty otherwise.
    std::string Find(const std::string& key) const;
    // A new file in the folder to write the key's entry to, before Keep;
    // empty where no entries are kept.
    std::string PartialPath(const std::string& key) const;
    // Renames a partial file written whole into place as the key's entry,
    // then trims the folder to its limit; the entry's path, or empty (and the
    // partial file removed) where that fails.
    std::string Keep(const std::string& partial, const std::string& key) const;

    PreparedImageFolder(const PreparedImageFolder&) = delete;
    PreparedImageFolder& operator=(const PreparedImageFolder&) = delete;

  private:
    PreparedImageFolder();
    std::string entryPath(const std::string& key) const;
    // Removes the entries used longest ago, never the one just kept, until
    // the folder is within its limit.
    void trim(const std::filesystem::path& kept) const;

    std::string folder;
    std::atomic<std::uint64_t> limitBytes{kDefaultLimitBytes};
};
