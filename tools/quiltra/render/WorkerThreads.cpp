// The standard library's threads, except in the Windows builds, whose
// compiler runtime (the win32 thread model) has no std::thread: there the
// system's own.
#include "tools/quiltra/render/WorkerThreads.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

#if defined(_WIN32)
DWORD WINAPI runWork(LPVOID work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}
#endif

} // namespace

void runOnThreads(int count, const std::function<void()>& work,
                  const std::function<bool()>& whileWorking) {
#if defined(_WIN32)
    std::vector<HANDLE> threads;
    for (int i = 0; i < count; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, runWork, const_cast<std::function<void()>*>(&work),
                                     0, nullptr);
        if (thread) {
            threads.push_back(thread);
        }
    }
    if (threads.empty()) {
        // No thread to be had: the work is done here, before looking on.
        work();
    }
    while (whileWorking()) {
        std::this_thread::sleep_for(kPollInterval);
    }
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
#else
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < count; ++i) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // As many as the system would start.
    }
    if (threads.empty()) {
        work();
    }
    while (whileWorking()) {
        std::this_thread::sleep_for(kPollInterval);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
#endif
}
