#include "tools/quiltra/images/PartialFiles.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#if defined(_WIN32)
#include <process.h>
#define QUILTRA_PROCESS_ID _getpid
#else
#include <unistd.h>
#define QUILTRA_PROCESS_ID getpid
#endif

namespace {

// What the handler removes: a slot's path is complete before the slot is
// armed, and the handler reads only armed slots.
constexpr std::size_t kMaxPartials = 4;
constexpr std::size_t kMaxPath = 4096;
char partialPaths[kMaxPartials][kMaxPath];
volatile std::sig_atomic_t armed[kMaxPartials];

extern "C" void removePartialsAndEnd(int signal) {
    for (std::size_t i = 0; i < kMaxPartials; ++i) {
        if (armed[i]) {
            std::remove(partialPaths[i]);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers() {
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM}) {
            // A signal ignored from the start (SIGINT in a shell's background
            // job) stays ignored.
            if (std::signal(signal, removePartialsAndEnd) == SIG_IGN) {
                std::signal(signal, SIG_IGN);
            }
        }
        return true;
    }();
    (void)installed;
}

} // namespace

std::string partialFileName(const std::string& target) {
    const std::filesystem::path path(target);
    return (path.parent_path() / ("." + path.stem().string() + ".partial-" +
                                  std::to_string(QUILTRA_PROCESS_ID()) + path.extension().string()))
        .string();
}

PartialFile::PartialFile(const std::string& path) {
    installHandlers();
    for (std::size_t i = 0; i < kMaxPartials; ++i) {
        if (!armed[i] && path.size() < kMaxPath) {
            std::memcpy(partialPaths[i], path.c_str(), path.size() + 1);
            armed[i] = 1;
            slot = i;
            return;
        }
    }
}

PartialFile::~PartialFile() {
    if (slot < kMaxPartials) {
        armed[slot] = 0;
    }
}
