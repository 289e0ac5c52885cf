#pragma once

#include <cstddef>
#include <string>

// Files being written beside their target, renamed over it once complete.
// While one exists, an interrupt (SIGINT, SIGTERM) removes it before the tool
// ends as the signal ends it, so that no half-written file is left behind.

// The hidden name beside target that a partial file of this process takes:
// ".NAME.partial-PID.EXT", keeping the extension, which tells image writers
// the format.
std::string partialFileName(const std::string& target);

// Marks a partial file for removal on interrupt for as long as it lives.
class PartialFile {
  public:
    explicit PartialFile(const std::string& path);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

  private:
    std::size_t slot = static_cast<std::size_t>(-1); // none: too many, or too long a path
};
