#pragma once

// Threads of the host's own and waiting on them: the standard library's,
// except in the Windows builds, whose compiler runtime (the win32 thread
// model) has neither std::thread nor std::condition_variable; there the
// system's own.
#include "host/windows/HostLock.h"

#include <functional>
#include <memory>
#include <mutex>

#if defined(_WIN32)
#include <windows.h>

class HostCondition {
  public:
    HostCondition() = default;
    HostCondition(const HostCondition&) = delete;
    HostCondition& operator=(const HostCondition&) = delete;

    void wait(std::unique_lock<HostLock>& held) {
        SleepConditionVariableSRW(&variable, held.mutex()->native(), INFINITE, 0);
    }
    // Waits until notified, or this many milliseconds at most.
    void waitAtMost(std::unique_lock<HostLock>& held, int milliseconds) {
        SleepConditionVariableSRW(&variable, held.mutex()->native(),
                                  static_cast<DWORD>(milliseconds), 0);
    }
    void notify_one() { WakeConditionVariable(&variable); }
    void notify_all() { WakeAllConditionVariable(&variable); }

  private:
    CONDITION_VARIABLE variable = CONDITION_VARIABLE_INIT;
};

namespace host_threads {
inline DWORD WINAPI run(LPVOID work) {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
    (*owned)();
    return 0;
}
} // namespace host_threads

// Runs work on a thread of its own that nobody waits for; false where the
// system would start none.
inline bool StartDetachedThread(std::function<void()> work) {
    auto* owned = new std::function<void()>(std::move(work));
    HANDLE thread = CreateThread(nullptr, 0, host_threads::run, owned, 0, nullptr);
    if (!thread) {
        delete owned;
        return false;
    }
    CloseHandle(thread);
    return true;
}
#else
#include <chrono>
#include <condition_variable>
#include <system_error>
#include <thread>

class HostCondition {
  public:
    void wait(std::unique_lock<HostLock>& held) { variable.wait(held); }
    // Waits until notified, or this many milliseconds at most.
    void waitAtMost(std::unique_lock<HostLock>& held, int milliseconds) {
        variable.wait_for(held, std::chrono::milliseconds(milliseconds));
    }
    void notify_one() { variable.notify_one(); }
    void notify_all() { variable.notify_all(); }

  private:
    std::condition_variable variable;
};

inline bool StartDetachedThread(std::function<void()> work) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
#endif

// The processors this machine offers, at least one.
inline int HostProcessorCount() {
#if defined(_WIN32)
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const int count = static_cast<int>(system.dwNumberOfProcessors);
#else
    const int count = static_cast<int>(std::thread::hardware_concurrency());
#endif
    return count > 0 ? count : 1;
}
