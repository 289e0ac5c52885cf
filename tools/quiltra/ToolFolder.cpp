/*
 * Finds files that ship alongside the tool, resolving names against the folder of the running
 * executable as Linux reports it through /proc/self/exe.
 */
#include "tools/quiltra/ToolFolder.h"

#include <filesystem>
#include <system_error>

// If the executable's path cannot be read, the name is returned unchanged, so it then resolves
// against the working directory.
std::string besideTheTool(const std::string& name) {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? name : (self.parent_path() / name).string();
}

// Prefers the file beside the build, then the installed location, normalised. If neither exists it
// returns the build path, so error messages name the place it was expected.
std::string toolFile(const std::string& beside, const std::string& installed) {
    const std::string built = besideTheTool(beside);
    std::error_code failed;
    if (std::filesystem::exists(built, failed)) {
        return built;
    }
    const std::string placed = besideTheTool(installed);
    return std::filesystem::exists(placed, failed)
               ? std::filesystem::path(placed).lexically_normal().string()
               : built;
}
