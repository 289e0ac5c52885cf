#include "host/bitmaps/BitmapLoader.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// How long a thread without work waits for more before it ends.
constexpr int kLingerMilliseconds = 2000;
} // namespace

BitmapLoader& BitmapLoader::Get() {
    // Never destroyed: its threads may still be leaving when the process
    // ends.
    static BitmapLoader* loader = new BitmapLoader();
    return *loader;
}

BitmapLoader::BitmapLoader() : maxThreads(HostProcessorCount()) {
#if defined(__GLIBC__)
    // Images are decoded into buffers of megabytes that come and go. By
    // default the C library keeps such blocks in its heaps once one has been
    // freed, raising its threshold each time, and the memory of the images
    // read so far stays with the process; a fixed threshold gives every large
    // block back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

std::shared_ptr<BitmapLoader::Job> BitmapLoader::Submit(Work work) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    std::unique_lock<HostLock> held(lock);
    queue.push_back(job);
    if (idle > 0) {
        arrived.notify_one();
    }
    if (static_cast<int>(queue.size()) > idle && threads < maxThreads) {
        ++threads;
        if (!StartDetachedThread([this] { runQueue(); })) {
            // Waiting for the job will run it.
            --threads;
        }
    }
    return job;
}

void BitmapLoader::run(Job& job, std::unique_lock<HostLock>& held) {
    job.started = true;
    ++running;
    held.unlock();
    job.work(job.cancelled);
    // What the work holds goes with it, not with the last holder of the job.
    job.work = nullptr;
    held.lock();
    --running;
    job.done.store(true, std::memory_order_release);
    finished.notify_all();
}

void BitmapLoader::runQueue() {
    std::unique_lock<HostLock> held(lock);
    for (;;) {
        if (queue.empty()) {
            ++idle;
            arrived.waitAtMost(held, kLingerMilliseconds);
            --idle;
            if (queue.empty()) {
                break;
            }
        }
        const std::shared_ptr<Job> job = queue.front();
        queue.pop_front();
        run(*job, held);
    }
    --threads;
}

void BitmapLoader::Wait(Job& job) {
    if (job.Done()) {
        return;
    }
    std::unique_lock<HostLock> held(lock);
    if (!job.started) {
        const auto queued = std::find_if(queue.begin(), queue.end(),
                                         [&job](const auto& j) { return j.get() == &job; });
        if (queued != queue.end()) {
            const std::shared_ptr<Job> kept = *queued;
            queue.erase(queued);
            if (threads == 0) {
                run(job, held);
                return;
            }
            queue.push_front(kept);
        }
    }
    while (!job.Done()) {
        finished.wait(held);
    }
}

void BitmapLoader::Cancel(Job& job) {
    std::unique_lock<HostLock> held(lock);
    if (!job.started) {
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&job](const auto& j) { return j.get() == &job; }),
                    queue.end());
        job.work = nullptr;
        job.done.store(true, std::memory_order_release);
        return;
    }
    job.cancelled = true;
    while (!job.Done()) {
        finished.wait(held);
    }
}

bool BitmapLoader::HasIdleThread() {
    return FreeThreads() > 0;
}

int BitmapLoader::FreeThreads() {
    std::lock_guard<HostLock> held(lock);
    return maxThreads - static_cast<int>(queue.size()) - running;
}

int BitmapLoader::JobsAhead(const Job& job) {
    std::lock_guard<HostLock> held(lock);
    const auto queued =
        std::find_if(queue.begin(), queue.end(), [&job](const auto& j) { return j.get() == &job; });
    return queued == queue.end() ? -1 : static_cast<int>(queued - queue.begin());
}
