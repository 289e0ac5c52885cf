/*
 * Keeps the set of modules that turned off thread notices, guarded by one mutex, so that
 * ThreadLibraryCallsDisabled can report it. A module is stored only once, and a null module is
 * refused.
 */
#include "host/windows/ThreadNotices.h"

#if !defined(_WIN32)
#include <algorithm>
#include <mutex>
#include <vector>

namespace {
std::mutex modulesLock;
std::vector<HINSTANCE> quietModules;
} // namespace

BOOL DisableThreadLibraryCalls(HINSTANCE module) {
    if (!module) {
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(modulesLock);
    if (std::find(quietModules.begin(), quietModules.end(), module) == quietModules.end()) {
        quietModules.push_back(module);
    }
    return TRUE;
}

BOOL ThreadLibraryCallsDisabled(HINSTANCE module) {
    std::lock_guard<std::mutex> hold(modulesLock);
    return std::find(quietModules.begin(), quietModules.end(), module) != quietModules.end();
}
#endif
