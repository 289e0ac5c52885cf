/*
 * Starts count minus one helper threads on the same work, does the work on the calling thread too,
 * and joins every helper before returning.
 */
#include "tools/quiltra/preview/SharedWork.h"

#include <system_error>
#include <thread>
#include <vector>

void runSharedWork(int count, const std::function<void()>& work) {
    std::vector<std::thread> helpers;
    try {
        for (int i = 1; i < count; ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // As many as the system would start.
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}
