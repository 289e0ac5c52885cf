// Threads through OpenMP, which every build's compiler offers, the Windows
// builds' runtime included (it has no std::thread).
#include "tools/quiltra/WorkerThreads.h"

#include <chrono>
#include <thread>

#include <omp.h>

int processorCount() {
    return omp_get_num_procs();
}

void runOnThreads(int count, const std::function<void()>& work,
                  const std::function<bool()>& whileWorking) {
#pragma omp parallel num_threads(count + 1)
    {
        // A team smaller than asked for still gets the work done: with no
        // other thread, the first does it before it looks on.
        const bool alone = omp_get_num_threads() == 1;
        if (omp_get_thread_num() != 0 || alone) {
            work();
        }
        if (omp_get_thread_num() == 0) {
            while (whileWorking()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
}
