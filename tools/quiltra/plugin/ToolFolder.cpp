/*
 * Finds files relative to the running executable's folder. It uses the module file name on Windows
 * and /proc/self/exe elsewhere, and it chooses between a file in the build tree and an installed
 * one by which of them exists.
 */
#include "tools/quiltra/plugin/ToolFolder.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// The tool's own file, or an empty path where the system does not say.
std::filesystem::path toolFile() {
#if defined(_WIN32)
    char name[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    // A length of MAX_PATH means the name was truncated, so it is treated like failure.
    return length > 0 && length < MAX_PATH ? std::filesystem::path(name) : std::filesystem::path();
#else
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : self;
#endif
}

} // namespace

std::string besideTheTool(const std::string& name) {
    const std::filesystem::path self = toolFile();
    return self.empty() ? name : (self.parent_path() / name).string();
}

std::string besideOrInstalled(const std::string& beside, const std::string& installed) {
    const std::string built = besideTheTool(beside);
    std::error_code failed;
    // Errors from exists go into failed and read as "absent"; nothing throws.
    if (std::filesystem::exists(built, failed)) {
        return built;
    }
    const std::string placed = besideTheTool(installed);
    // When neither exists, the path beside the tool is still returned, so a later failure names
    // that location.
    return std::filesystem::exists(placed, failed)
               ? std::filesystem::path(placed).lexically_normal().string()
               : built;
}

std::string sampleTexturesFolder() {
    return besideOrInstalled("samples", QUILTRA_INSTALLED_SAMPLES);
}
